/*
 * Turns the travel of a held blade into counted strokes and a timed grade. Each move inside the
 * wok adds to a running distance; once that is long enough and the blade touches a piece, a stroke
 * counts and the distance restarts. setUp has to come first, and counting never ends the frying by
 * itself: finish has to be called.
 */
#include "scenes/dishes/WokStrokes.h"

#include <cstdlib>

#include "platform/VoUtils.h"
#include "scenes/dishes/GradeLadder.h"

namespace {

constexpr float kHalfShare = 0.125f;

// The frying's grade, on the seconds between the first counted stroke and the last.
constexpr GradeLadder<float, 2> kFryingLadder{GradeBound::AtMost,
                                              {{{WokStrokes::kPerfectSeconds, ScoreKind::Perfect, 100},
                                                {WokStrokes::kGreatSeconds, ScoreKind::Great, 80}}},
                                              ScoreKind::Good,
                                              60};

}  // namespace

uint8_t WokStrokes::cookedOpacity(int count, int strokes) {
  if (strokes <= 0 || count <= 0) return 0;
  if (count >= strokes) return 255;
  // Three strokes of eleven give about 69.5, cut to 69.
  return static_cast<uint8_t>(static_cast<float>(count) / static_cast<float>(strokes) * 255.f);
}

uint8_t WokStrokes::halfCookedOpacity(int count) {
  if (count <= 0) return 0;
  const float opacity = static_cast<float>(count) * kHalfShare * 255.f;
  return opacity >= 255.f ? 255 : static_cast<uint8_t>(opacity);
}

bool WokStrokes::isSmokeStroke(int count, int every) { return every > 0 && count >= 1 && count % every == 0; }

bool WokStrokes::collectStroke(float& collected, float travel, bool bladeInside, float strokeLength) {
  if (bladeInside) collected += travel;
  return collected >= strokeLength;
}

SCORE_TYPE WokStrokes::gradeOf(float seconds) { return kFryingLadder.gradeOf(seconds); }

int WokStrokes::pointsOf(SCORE_TYPE grade) { return kFryingLadder.pointsOf(grade); }

float WokStrokes::secondsBetween(int64_t start, int64_t end) {
  // Subtracting as integers first keeps the milliseconds that a float would lose in a large clock
  // reading; readings 7500 apart give 7.5.
  return static_cast<float>(std::llabs(end - start)) / 1000.f;
}

void WokStrokes::setUp(float strokeLength, int strokesToFinish) {
  *this = WokStrokes();
  strokeLength_ = strokeLength;
  strokesToFinish_ = strokesToFinish;
}

bool WokStrokes::collect(float travel, bool bladeInside, const std::function<bool()>& touchesPiece) {
  if (phase_ == Phase::Finished) return false;
  // touchesPiece is asked only once the distance is long enough. A miss keeps the distance, so the
  // next move that touches a piece counts at once, however short.
  if (!collectStroke(distance_, travel, bladeInside, strokeLength_) || !touchesPiece()) return false;
  if (phase_ == Phase::Waiting) {
    phase_ = Phase::Counting;
    startTime_ = VoUtils::millisecond();
  }
  ++count_;
  distance_ = 0.f;
  return true;
}

void WokStrokes::finish() {
  phase_ = Phase::Finished;
  endTime_ = VoUtils::millisecond();
}
