/*
 * Pure decisions on the values passed in: nothing is stored between calls, so the order of calls
 * does not matter. Grades and their points come from the same ladder, which keeps the two in step.
 */
#include "scenes/dishes/PastryRules.h"

#include <cmath>

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/GradeLadder.h"

namespace {

// The bounds are exclusive: 15.9 s is Perfect, exactly 16 s is already Great, and exactly 25 s is
// Good.
constexpr GradeLadder<float, 2> kRollingLadder{
    GradeBound::Below, {{{16.f, ScoreKind::Perfect, 100}, {25.f, ScoreKind::Great, 80}}}, ScoreKind::Good, 60};
constexpr GradeLadder<float, 2> kHammeringLadder{
    GradeBound::Below, {{{12.f, ScoreKind::Perfect, 100}, {20.f, ScoreKind::Great, 80}}}, ScoreKind::Good, 60};

}  // namespace

PastryRules::RollerMove PastryRules::rollerMoveOf(float distance) {
  // A length of 2 does nothing, 5 turns the picture, and 7 already grows the dough.
  if (distance <= kPictureTurnsAbove) return RollerMove::nothing;
  return distance < kDoughGrowsFrom ? RollerMove::picture : RollerMove::grows;
}

// Only the fold's own axis is tested, so (120, 300) still makes fold 1. World y grows upwards,
// which is why down is negative.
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

bool PastryRules::isCompleteThisStep(const Amounts& amounts, int& largest) {
  // Written even when the level is not done. Amounts of 40, 40, 20 and 0 add up to 100 and give
  // index 1, the later of the tied two.
  largest = CookingStep::largestLaterWins(amounts);
  float sum = 0.f;
  for (float amount : amounts) sum += amount;
  return sum >= kSauceComplete;
}

// The order decides when several rows hold: ornaments 0 and 1 with cake 1 and sauce 3 fit the
// first two rows and give 1. The fifth row ignores ornaments, but is reached only when the four
// above fail.
int PastryRules::variantOf(const Used& ornaUsed, const Used& cakeUsed, const Used& sauceUsed) {
  if (ornaUsed[0] && cakeUsed[1]) return 1;
  if (ornaUsed[1] && sauceUsed[3]) return 2;
  if (ornaUsed[2] && sauceUsed[0]) return 3;
  if (ornaUsed[3] && cakeUsed[0]) return 4;
  if (sauceUsed[1] && sauceUsed[2] && cakeUsed[2] && cakeUsed[3]) return 5;
  return 0;
}

// Both edges count: for a layer at 300 the band runs from 280 to 320.
bool PastryRules::isInDropBand(float x, float layerX) { return std::fabs(x - layerX) <= kDropBand; }
