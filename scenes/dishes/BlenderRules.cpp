/*
 * Plain arithmetic for a blender: a tick count becomes a speed, the speed a shaking level, and a
 * strip of two pictures is drifted and looped one tick at a time. Nothing is stored here, so the
 * caller holds the speed, the counts and the strip and passes them in again.
 */
#include "scenes/dishes/BlenderRules.h"

#include <algorithm>

#include "scenes/dishes/GradeLadder.h"

namespace {

constexpr float kSecondLevelFrom = 2.f;
constexpr float kThirdLevelFrom = 4.f;
// The grade of the blending, on its seconds from the first press.
constexpr GradeLadder<float, 2> kBlendingLadder{
    GradeBound::Below, {{{10.f, ScoreKind::Perfect, 100}, {15.f, ScoreKind::Great, 80}}}, ScoreKind::Good, 60};
// A picture joins the other's end with this much overlap, so no seam shows.
constexpr float kSeamOverlap = 1.f;

}  // namespace

float BlenderRules::addV(float count) { return std::min(kSpeedPerHeldTick * count, kTopSpeed); }

// The drop grows with the count: from 6, fed back with counts 1, 2 and 3, the speed goes 5, 3, 0.
float BlenderRules::subV(float speed, float count) { return std::max(speed - count, 0.f); }

int BlenderRules::getShackLevel(float speed) {
  if (speed < kSecondLevelFrom) return 1;
  if (speed < kThirdLevelFrom) return 2;
  return kTopLevel;
}

int BlenderRules::levelOf(bool held, float speed) {
  if (!held && speed <= 0.f) return kIdleLevel;
  return getShackLevel(speed);
}

BlenderRules::Strip BlenderRules::juiceTick(const Strip& strip, float targetY, float width) {
  Strip next = strip;
  next.firstX -= kDriftPerTick;
  if (next.firstY <= targetY) next.firstY += kRisePerTick;
  next.secondX -= kDriftPerTick;
  if (next.secondY <= targetY) next.secondY += kRisePerTick;
  // The wrap uses the second picture's already drifted place: with width 100 and the second at -1,
  // the first lands at 98. Copying the height keeps the strip level.
  if (next.firstX <= -width) {
    next.firstX = next.secondX + width - kSeamOverlap;
    next.firstY = next.secondY;
  }
  if (next.secondX <= -width) {
    next.secondX = next.firstX + width - kSeamOverlap;
    next.secondY = next.firstY;
  }
  return next;
}

float BlenderRules::juiceTargetY(float rate, float pictureHeight, float jugHeight) {
  return rate * pictureHeight / 2.f - jugHeight / 2.f;
}

SCORE_TYPE BlenderRules::gradeOf(float seconds) { return kBlendingLadder.gradeOf(seconds); }

int BlenderRules::pointsOf(SCORE_TYPE grade) { return kBlendingLadder.pointsOf(grade); }
