/*
 * Works out the filling's picture number and recipe, the counted stirring angle and the stirring's
 * score from the arguments alone, keeping no state between calls.
 */
#include "scenes/dishes/SnailRules.h"

#include "scenes/dishes/GradeLadder.h"

namespace {

// The stirring, on its seconds from the first counted move to the last.
constexpr GradeLadder<float, 2> kStirLadder{
    GradeBound::AtMost, {{{6.f, ScoreKind::Perfect, 100}, {8.f, ScoreKind::Great, 80}}}, ScoreKind::Good, 60};

}  // namespace

int SnailRules::getSnailEggImageIndex(int garnish1, int garnish2, int seasoning) {
  // No two rows can hold at once, since they differ in the seasoning or in garnish2, so their
  // order does not change the result.
  if (garnish1 == 1 && seasoning == 3) return 5;
  if (garnish2 == 4 && seasoning == 0) return 2;
  if (garnish2 == 3 && seasoning == 1) return 3;
  if (garnish2 == 5 && seasoning == 1) return 4;
  if (garnish1 == 0 && seasoning == 2) return 1;
  return 0;
}

int SnailRules::variantOf(int garnish1, int garnish2, int seasoning) {
  return getSnailEggImageIndex(garnish1, garnish2, seasoning);
}

float SnailRules::countedAngle(Stage stage, float angle, float turn) {
  if (stage == kStirOneWay) {
    // A turn of -30 leaves a counted 100 at 100.
    if (turn > 0.f) angle += turn;
    return angle <= 0.f ? 0.f : angle;
  }
  if (turn < 0.f) angle += turn;
  return angle >= 0.f ? 0.f : angle;
}

SCORE_TYPE SnailRules::stirGrade(float seconds) { return kStirLadder.gradeOf(seconds); }
