/*
 * Turns a rub, a pointer state or a pointer percentage into an answer by fixed thresholds, keeping
 * nothing between calls.
 */
#include "scenes/dishes/SteakFryingRules.h"

#include <algorithm>

namespace {

constexpr float kFirstRubDistance = 50.f;
constexpr int64_t kFirstRubMilliseconds = 500;
constexpr int64_t kFirstRubAloneMilliseconds = 1000;
constexpr float kLaterRubDistance = 100.f;
constexpr int64_t kLaterRubMilliseconds = 1000;
constexpr float kFullOpacity = 255.f;
constexpr float kOverlaySpanPercent = 50.f;

// Pointer states.
constexpr int kInFirstArea = 1;
constexpr int kAtEnd = 3;

}  // namespace

bool SteakFryingRules::rubAdvances(bool firstRub, float distance, int64_t elapsedMilliseconds) {
  if (firstRub) {
    // There are two ways to pass: 60 units after 500 ms will do, and so will no movement at all
    // once 1000 ms have gone by.
    return (distance >= kFirstRubDistance && elapsedMilliseconds >= kFirstRubMilliseconds) ||
           elapsedMilliseconds >= kFirstRubAloneMilliseconds;
  }
  return distance >= kLaterRubDistance && elapsedMilliseconds >= kLaterRubMilliseconds;
}

SCORE_TYPE SteakFryingRules::gradeForPointerState(int state) {
  switch (state) {
    case kInFirstArea:
      return ScoreKind::Perfect;
    case kAtEnd:
      return ScoreKind::Good;
    default:
      // Each state other than 1 and 3 lands here, not just the one of the second area.
      return ScoreKind::Great;
  }
}

float SteakFryingRules::firstOverlayOpacity(float percent) {
  return std::min(kFullOpacity, percent * kFullOpacity / kOverlaySpanPercent);
}

float SteakFryingRules::secondOverlayOpacity(float percent) {
  // Worked through at 80 %: 30 * 255 / 50 = 153. The cap is reached at 100 %.
  return std::min(kFullOpacity, (percent - kOverlaySpanPercent) * kFullOpacity / kOverlaySpanPercent);
}
