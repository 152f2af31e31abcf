#pragma once

#include <cstdint>

#include "engine/base/Types.h"

namespace engine {
class Touch;
}

class VoBase;

// What a finger did, handed to every touch callback of a framework node. It lives only for the
// callback: keep none of its pointers. In a will-move-to callback `point` is the proposed
// position of the node, and writing it steers the node.
struct VoTouchEvent {
  // The touch point in the parent's space (during a drag: the node's proposed position).
  engine::Vec2 point;
  // Parent-space point now minus the parent-space point at touch begin.
  engine::Vec2 deltaInParent;
  // World location now minus the world location at touch begin.
  engine::Vec2 deltaInWorld;
  // The largest |x| and |y| that deltaInWorld reached during this touch.
  engine::Vec2 maxDeltaInWorld;
  // World location now minus the previous move's world location.
  engine::Vec2 deltaFromLast;
  // World location now minus where the drag last turned (the start until the first turn).
  engine::Vec2 deltaFromTurn;
  // Milliseconds since touch begin on VoUtils::millisecond.
  int64_t elapsed = 0;
  engine::Touch* touch = nullptr;
  VoBase* base = nullptr;

  // Whether the touch still counts as a tap.
  bool isClick() const;
  // Overwrites the tap state: false makes the release raise no click.
  void setIsClick(bool click);

  // Swipe tests: moved more than `distance` along the axis, never more than `crossLimit` across
  // it, and steeper than ratioLength / crossLimit toward the axis.
  bool isDragOutLeft(float ratioLength, float crossLimit, float distance) const;
  bool isDragOutRight(float ratioLength, float crossLimit, float distance) const;
  bool isDragOutLeftRight(float ratioLength, float crossLimit, float distance) const;
  bool isDragOutUp(float ratioLength, float crossLimit, float distance) const;
  bool isDragOutDown(float ratioLength, float crossLimit, float distance) const;
  bool isDragOutUpDown(float ratioLength, float crossLimit, float distance) const;
  // Left-right, or else up-down.
  bool isDragOut(float ratioLength, float crossLimit, float distance) const;
};
