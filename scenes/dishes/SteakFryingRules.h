#pragma once

#include <cstdint>

#include "shell/PBase.h"

// The frying step's rules that need no scene: when a rub of the turner lets the doneness pointer
// run, the grade of where the pointer stood when the stove went off, and how brown the steak's
// two overlays are at a pointer percentage.
class SteakFryingRules {
 public:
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
};
