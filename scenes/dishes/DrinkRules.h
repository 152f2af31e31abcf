#pragma once

#include <string>

// The drink's rules that need no scene: the pour and fill animations of each drink kind (0 to 4,
// which the fruit step leaves for the serving), the jug's idle animation, and the skin of each
// cup's milkshake topping.
class DrinkRules {
 public:
  static constexpr int kKinds = 5;

  // The jug's pour and the cup's fill of a kind; a kind outside 0 to 4 counts as 0.
  static std::string getJuicerCupAniName(int kind);
  static std::string getCupAniName(int kind);
  // The jug's idle animation of a pour animation: its first seven letters read "aniIdle".
  static std::string idleNameOf(const std::string& pourName);
  // The topping's skin of the cup with that tag: "ice1" for the first.
  static std::string milkshakeSkinOf(int cupTag);
};
