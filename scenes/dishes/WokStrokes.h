#pragma once

#include <cstdint>
#include <functional>

#include "shell/PBase.h"

// The strokes of the spatula through a frying wok: the travel a held blade collects toward the
// next stroke, the strokes counted so far and the clock between the first counted stroke and the
// last, from which the frying is graded. The clock starts at the first counted stroke, not at the
// first touch, so a player who waits before stirring is not held to it.
class WokStrokes {
 public:
  // Fastest times, in seconds, for perfect and for great.
  static constexpr float kPerfectSeconds = 6.f;
  static constexpr float kGreatSeconds = 8.f;

  // No stroke counted yet; strokes counting, the clock running; the last stroke counted (or the
  // step that counts its own strokes said the frying is over).
  enum class Phase { Waiting, Counting, Finished };

  // ----- the rules -----
  // The cooked look after `count` strokes of `strokes`: count / strokes of full, truncated.
  static uint8_t cookedOpacity(int count, int strokes);
  // The half-cooked look after `count` strokes: an eighth of full a stroke, truncated, and full
  // from the eighth on (a byte past full would wrap to a paler look).
  static uint8_t halfCookedOpacity(int count);
  // Whether the count smokes: every `every`-th from the first multiple on.
  static bool isSmokeStroke(int count, int every);
  // The travel collected toward a stroke after one move, and whether a stroke is ready: travel
  // counts only while the blade is inside; once a stroke's length is in, it stays ready.
  static bool collectStroke(float& collected, float travel, bool bladeInside, float strokeLength);
  // The grade of the seconds between the first and the last stroke: perfect up to 6, great up to
  // 8, good beyond.
  static SCORE_TYPE gradeOf(float seconds);
  // The points of that grade: 100, 80, 60.
  static int pointsOf(SCORE_TYPE grade);
  // The time between two clock readings, either way round, in seconds.
  static float secondsBetween(int64_t start, int64_t end);

  // The travel that makes one stroke and the strokes that finish the frying.
  void setUp(float strokeLength, int strokesToFinish);
  // One move of the held blade, with its travel and whether the blade is inside the wok. A ready
  // stroke counts only when `touchesPiece` says the blade lies on a piece; then the travel starts
  // over, so one long move counts one stroke at most. True when a stroke counted.
  bool collect(float travel, bool bladeInside, const std::function<bool()>& touchesPiece);
  // The frying is over: the clock stops.
  void finish();
  // Whether the strokes counted so far finish the frying.
  bool isEnough() const { return count_ >= strokesToFinish_; }
  // The grade of the time between the first counted stroke and the end.
  SCORE_TYPE grade() const { return gradeOf(secondsBetween(startTime_, endTime_)); }

  Phase getPhase() const { return phase_; }
  float getDistance() const { return distance_; }
  int getCount() const { return count_; }
  bool isFinished() const { return phase_ == Phase::Finished; }
  int64_t getStartTime() const { return startTime_; }
  int64_t getEndTime() const { return endTime_; }

 private:
  float strokeLength_ = 0.f;
  int strokesToFinish_ = 0;
  Phase phase_ = Phase::Waiting;
  float distance_ = 0.f;
  int count_ = 0;
  int64_t startTime_ = 0;
  int64_t endTime_ = 0;
};
