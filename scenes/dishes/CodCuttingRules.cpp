/*
 * Computes knife positions along a cut line from finger movements, without keeping any state: the
 * caller passes in the current knife position and takes the returned one as the next.
 */
#include "scenes/dishes/CodCuttingRules.h"

#include <cmath>
#include <numbers>

namespace {

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.f; }

}  // namespace

CodCuttingRules::KnifeMove CodCuttingRules::straightCutMove(const engine::Vec2& knife, float dy, const Line& line) {
  KnifeMove move{knife, false};
  move.position.y = knife.y + dy;
  if (move.position.y >= line.start.y) {
    move.position.y = line.start.y;
  } else if (move.position.y <= line.start.y - line.size.height) {
    // The overshoot is kept, not pulled back: with the start at y = 300 and a height of 200, a
    // knife at 120 moved by -30 lands on 90 and reports the end.
    move.reachedEnd = true;
  }
  return move;
}

CodCuttingRules::KnifeMove CodCuttingRules::slantedCutMove(const engine::Vec2& knife, float dx, const Line& line) {
  KnifeMove move{knife, false};
  const float r = radians(line.rotation);
  move.position.x = knife.x + dx;
  if (move.position.x >= line.start.x) {
    move.position.x = line.start.x;
  } else if (move.position.x <= line.start.x - std::cos(r) * line.size.width) {
    move.reachedEnd = true;
  }
  // The finger's whole dx, also where x was held at the start.
  move.position.y = knife.y - std::tan(r) * dx;
  return move;
}

engine::Vec2 CodCuttingRules::slantedCutEnd(const Line& line) {
  const float r = radians(line.rotation);
  // At 30 degrees and a width of 200 the end lies about 173 left of the start and 100 above it.
  return line.start + engine::Vec2(-std::cos(r) * line.size.width, std::sin(r) * line.size.width);
}

float CodCuttingRules::finishSeconds(float distance) { return std::fabs(distance) / kFinishSpeed; }

SCORE_TYPE CodCuttingRules::gradeForCuttingTime(float seconds) { return seconds >= kPerfectSeconds ? ScoreKind::Great : ScoreKind::Perfect; }
