#pragma once

#include <string>

#include "shell/PBase.h"

// The drink's rules that need no scene: the grade of the water's pouring, the pour and fill
// animations of each drink kind (0 to 4, which the fruit step leaves for the serving), the jug's
// idle animation, and the skin of each cup's milkshake topping. The blending's are BlenderRules.
class DrinkRules {
 public:
  static constexpr int kKinds = 5;

  // The grade of a pour that took that long: perfect under 5 s, great under 10 s, else good; and
  // its points, 100, 80 and 60.
  static SCORE_TYPE waterGradeOf(float seconds);
  static int waterPointsOf(SCORE_TYPE grade);

  // The jug's pour and the cup's fill of a kind; a kind outside 0 to 4 counts as 0.
  static std::string getJuicerCupAniName(int kind);
  static std::string getCupAniName(int kind);
  // The jug's idle animation of a pour animation: its first seven letters read "aniIdle".
  static std::string idleNameOf(const std::string& pourName);
  // The topping's skin of the cup with that tag: "ice1" for the first.
  static std::string milkshakeSkinOf(int cupTag);
};
