#include "scenes/dishes/PastryRules.h"

#include "scenes/dishes/GradeLadder.h"

namespace {

constexpr GradeLadder<float, 2> kRollingLadder{
    GradeBound::Below, {{{16.f, ScoreKind::Perfect, 100}, {25.f, ScoreKind::Great, 80}}}, ScoreKind::Good, 60};
constexpr GradeLadder<float, 2> kHammeringLadder{
    GradeBound::Below, {{{12.f, ScoreKind::Perfect, 100}, {20.f, ScoreKind::Great, 80}}}, ScoreKind::Good, 60};

}  // namespace

PastryRules::RollerMove PastryRules::rollerMoveOf(float distance) {
  if (distance <= kPictureTurnsAbove) return RollerMove::nothing;
  return distance < kDoughGrowsFrom ? RollerMove::picture : RollerMove::grows;
}

bool PastryRules::isFoldSwipe(int fold, const engine::Vec2& delta) {
  switch (fold) {
    case 1:
      return delta.x >= kSwipeLength;
    case 2:
      return delta.x <= -kSwipeLength;
    case 3:
      return delta.y <= -kSwipeLength;
    default:
      return false;
  }
}

float PastryRules::blowPoints(int cellState) { return (cellState == 0 ? kFreshCellGain : kStruckCellGain) + kBlowGain; }

SCORE_TYPE PastryRules::rollingGrade(float seconds) { return kRollingLadder.gradeOf(seconds); }

int PastryRules::rollingPoints(SCORE_TYPE grade) { return kRollingLadder.pointsOf(grade); }

SCORE_TYPE PastryRules::hammeringGrade(float seconds) { return kHammeringLadder.gradeOf(seconds); }

int PastryRules::hammeringPoints(SCORE_TYPE grade) { return kHammeringLadder.pointsOf(grade); }
