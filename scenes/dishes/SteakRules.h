#pragma once

#include <array>
#include <cstdint>

#include "scenes/dishes/GradeLadder.h"
#include "shell/PBase.h"

// The steak's rules that need no scene, from the pounding to the sauce: the grade of the pounding
// time; when a rub of the turner lets the doneness pointer run, the grade of where the pointer
// stood when the stove went off and how brown the steak's two overlays are; the five sauce pumps,
// what one pump fills, the sauce that decides the steak's face and the recipe variant of a steak
// kind with that sauce.
class SteakRules {
 public:
  // ----- pounding -----
  // The tag the seasoning layer carries from the pounding to the frying step.
  static constexpr int kSeasoningLayerTag = 20160718;
  // The pounding, in seconds from its first counted hit: under 17 s perfect, under 25 s great,
  // else good.
  static constexpr GradeLadder<float, 2> kPoundingLadder{
      GradeBound::Below, {{{17.f, ScoreKind::Perfect, 100}, {25.f, ScoreKind::Great, 80}}}, ScoreKind::Good, 60};
  static SCORE_TYPE patGrade(float seconds) { return kPoundingLadder.gradeOf(seconds); }

  // ----- frying -----
  // The pointer crosses its bar in this much running time; its first area starts at 50 %, its
  // second at 80 %, and 100 % is the end.
  static constexpr float kPointerSeconds = 20.f;
  static constexpr float kFirstAreaPercent = 50.f;
  static constexpr float kSecondAreaPercent = 80.f;
  // Below this the steak has not started to brown and the gravy waits.
  static constexpr float kBrowningStartPercent = 10.f;

  // Whether a rub on the steak lets the pointer run, given the distance (in the steak's space)
  // from the place of the last advance and the milliseconds since it. The first rub after the
  // turner came onto the steak is easier to qualify than the ones that follow it.
  static bool rubAdvances(bool firstRub, float distance, int64_t elapsedMilliseconds);
  // The grade for the pointer's state when the step ends. The pointer's own names for its areas
  // ("great" for the first, "good" for the second, "close" for the end) are one better than the
  // grades they give: the first area is perfect, the second great, the end good.
  static SCORE_TYPE gradeForPointerState(int state);
  // The first overlay browns in over the pointer's first half.
  static float firstOverlayOpacity(float percent);
  // The second overlay counts from the middle of the bar, so it already stands at 153 when the
  // second area begins.
  static float secondOverlayOpacity(float percent);

  // ----- sauce -----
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
inline constexpr std::array<const char*, SteakRules::kWareCount> g_wareName = {
    "layer_wine", "layer_bepper", "layer_mushroom", "layer_chesse", "layer_curry"};
// What the pump skeleton's slot "t04" shows for each ware.
inline constexpr std::array<const char*, SteakRules::kWareCount> g_skinName = {
    "claret", "bpepper", "mushroom", "chesse", "curry"};
// What the slot "shui" of a dragged copy's skeleton shows for each ware.
inline constexpr std::array<const char*, SteakRules::kWareCount> g_skinName2 = {
    "shuiclaret", "shuibpepper", "shuimushroom", "shuichesse", "shuicurry"};
