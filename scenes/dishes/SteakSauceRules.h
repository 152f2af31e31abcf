#pragma once

#include <array>

// The sauce step's rules that need no scene: the five sauce pumps (their board layers and the
// pictures their skeleton shows), how much one pump tick fills the sauce bar, the sauce that
// decides the steak's face, and the recipe variant of a steak kind with that sauce.
class SteakSauceRules {
 public:
  static constexpr int kWareCount = 5;
  // Sauce bar percent added by one pump tick over the steak: 34 ticks fill it.
  static constexpr float kPumpStep = 3.f;

  // The number of the ware pumped longest; among equal counts the lower number (0 when none
  // was pumped at all).
  static int bestWare(const std::array<int, kWareCount>& counts);
  // The recipe variant (1 to 5) of the steak kind (0 to 2) sauced mostly with the ware; 0 for a
  // pair that is no recipe.
  static int steakVariant(int steakKind, int bestWare);
};

// The ware layers of the board, by ware number (which is also each layer's tag). The spellings
// are those of the layout document.
inline constexpr std::array<const char*, SteakSauceRules::kWareCount> g_wareName = {
    "layer_wine", "layer_bepper", "layer_mushroom", "layer_chesse", "layer_curry"};
// What the pump skeleton's slot "t04" shows for each ware.
inline constexpr std::array<const char*, SteakSauceRules::kWareCount> g_skinName = {
    "claret", "bpepper", "mushroom", "chesse", "curry"};
// What the slot "shui" of a dragged copy's skeleton shows for each ware.
inline constexpr std::array<const char*, SteakSauceRules::kWareCount> g_skinName2 = {
    "shuiclaret", "shuibpepper", "shuimushroom", "shuichesse", "shuicurry"};
