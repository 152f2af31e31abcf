/*
 * Works out frying values from states, picture names, distances and times. Nothing is stored
 * between calls; the caller keeps a piece's state and the collected stroke length, which
 * collectStroke updates in place. turnFrom yields the level that overlayOpacity turns into an
 * opacity.
 */
#include "scenes/dishes/WokCookingRules.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Replaces the first `from` in the text; whether there was one.
bool replaceFirst(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  return true;
}

}  // namespace

WokCookingRules::Turn WokCookingRules::turnFrom(int state) {
  const int next = state + 1;
  Turn turn{};
  turn.newState = next;
  // From state 2 the next is 3, so the level drops back to 2 - 1 = 1; from 3 it is 3 - 1 = 2.
  turn.level = next < 3 ? next : state - 1;
  turn.secondOverlay = state == 3;
  turn.swapsPicture = state == 1;
  return turn;
}

// Level 1 gives 255 / 2 = 127 in whole numbers and level 2 gives 255; the clamp keeps other levels
// within a byte.
uint8_t WokCookingRules::overlayOpacity(int level) { return static_cast<uint8_t>(std::clamp(level, 0, 2) * 255 / 2); }

std::string WokCookingRules::browner(const std::string& picture) {
  std::string name = picture;
  if (!replaceFirst(name, "leg_cook01", "leg_cook02")) replaceFirst(name, "wings_cook01", "wings_cook02");
  return name;
}

std::string WokCookingRules::cookedLook(const std::string& picture) {
  std::string name = picture;
  return replaceFirst(name, "raw", "cook") ? name : std::string();
}

WokCookingRules::Shape WokCookingRules::pieceShape(const std::string& picture) {
  if (picture.find("wings") != std::string::npos) return {"game/box2d/p004_leg02.plist", "wings_cook01"};
  return {"game/box2d/p004_leg01.plist", "leg_cook01"};
}

bool WokCookingRules::collectStroke(float& length, float travel, bool inside) {
  if (inside) length += travel;
  // The length is not reset here, so the stroke stays ready, even for a move outside, until the
  // caller lowers it. With 580 collected, 30 more inside makes 610 and passes 600.
  return length >= kStrokeLength;
}

bool WokCookingRules::rectMeetsCircle(const engine::Rect& rect, const engine::Vec2& centre, float radius) {
  // Clamping the centre to the box gives the box's nearest point, which is the centre itself when
  // it lies inside. For a box from (0, 0) to (10, 10), centre (13, 14) and radius 5, the gap is 3
  // and 4: 25 <= 25, so touching counts.
  const float nearestX = std::clamp(centre.x, rect.getMinX(), rect.getMaxX());
  const float nearestY = std::clamp(centre.y, rect.getMinY(), rect.getMaxY());
  const float dx = centre.x - nearestX;
  const float dy = centre.y - nearestY;
  return dx * dx + dy * dy <= radius * radius;
}

SCORE_TYPE WokCookingRules::gradeForMilliseconds(int64_t elapsed) {
  // Compared in milliseconds, so no rounding of the quotient can move a boundary.
  const int64_t milliseconds = std::llabs(elapsed);
  if (milliseconds <= kPerfectSeconds * 1000) return ScoreKind::Perfect;
  if (milliseconds <= kGreatSeconds * 1000) return ScoreKind::Great;
  return ScoreKind::Good;
}

SCORE_TYPE WokCookingRules::gradeForWholeSeconds(int64_t elapsed) {
  const int64_t seconds = std::llabs(elapsed) / 1000;
  if (seconds <= kPerfectSeconds) return ScoreKind::Perfect;
  if (seconds <= kGreatSeconds) return ScoreKind::Great;
  return ScoreKind::Good;
}
