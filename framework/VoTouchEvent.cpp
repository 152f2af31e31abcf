/*
 * Answers swipe and tap questions about one touch from the deltas stored in the event. Each single
 * swipe test asks for enough net travel along its axis, then a small enough peak travel across it,
 * then a steep enough slope, and stops at the first that fails. The tap state is not held here: it
 * is read from and written to the node in `base`.
 */
#include "framework/VoTouchEvent.h"

#include <cmath>

#include "framework/VoBase.h"

// Without a node the touch is no tap, and setIsClick has no effect.
bool VoTouchEvent::isClick() const { return base && base->isClick(); }

void VoTouchEvent::setIsClick(bool click) {
  if (base) base->setIsClick(click);
}

// The ratio is float division on purpose: a move exactly along the axis divides by zero and
// gives infinity, which passes.
bool VoTouchEvent::isDragOutLeft(float ratioLength, float crossLimit, float distance) const {
  if (!(deltaInWorld.x < -distance)) return false;
  // The peak is compared, not the present offset, so a finger that strayed and came back still
  // fails.
  if (!(maxDeltaInWorld.y < crossLimit)) return false;
  // With ratioLength 100 and crossLimit 50 the slope must exceed 2: a delta of (-90, 40) gives
  // 2.25 and passes, (-90, 45) gives exactly 2 and fails.
  return std::fabs(deltaInWorld.x) / std::fabs(deltaInWorld.y) > ratioLength / crossLimit;
}

bool VoTouchEvent::isDragOutRight(float ratioLength, float crossLimit, float distance) const {
  if (!(deltaInWorld.x > distance)) return false;
  if (!(maxDeltaInWorld.y < crossLimit)) return false;
  return std::fabs(deltaInWorld.x) / std::fabs(deltaInWorld.y) > ratioLength / crossLimit;
}

bool VoTouchEvent::isDragOutLeftRight(float ratioLength, float crossLimit, float distance) const {
  if (!(std::fabs(deltaInWorld.x) > distance)) return false;
  if (!(maxDeltaInWorld.y < crossLimit)) return false;
  return std::fabs(deltaInWorld.x) / std::fabs(deltaInWorld.y) > ratioLength / crossLimit;
}

// World y grows upward, so up is the positive side.
bool VoTouchEvent::isDragOutUp(float ratioLength, float crossLimit, float distance) const {
  if (!(deltaInWorld.y > distance)) return false;
  if (!(maxDeltaInWorld.x < crossLimit)) return false;
  return std::fabs(deltaInWorld.y) / std::fabs(deltaInWorld.x) > ratioLength / crossLimit;
}

bool VoTouchEvent::isDragOutDown(float ratioLength, float crossLimit, float distance) const {
  if (!(deltaInWorld.y < -distance)) return false;
  if (!(maxDeltaInWorld.x < crossLimit)) return false;
  return std::fabs(deltaInWorld.y) / std::fabs(deltaInWorld.x) > ratioLength / crossLimit;
}

bool VoTouchEvent::isDragOutUpDown(float ratioLength, float crossLimit, float distance) const {
  if (!(std::fabs(deltaInWorld.y) > distance)) return false;
  if (!(maxDeltaInWorld.x < crossLimit)) return false;
  return std::fabs(deltaInWorld.y) / std::fabs(deltaInWorld.x) > ratioLength / crossLimit;
}

bool VoTouchEvent::isDragOut(float ratioLength, float crossLimit, float distance) const {
  return isDragOutLeftRight(ratioLength, crossLimit, distance) ||
         isDragOutUpDown(ratioLength, crossLimit, distance);
}
