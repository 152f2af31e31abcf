#pragma once

#include "engine/base/Types.h"

class VoTouchEvent;

namespace engine {
class Node;
}

// The restaurant's one-touch interlock, kept in the save data so that every touchable item of
// the restaurant sees the same state: while an item holds a touch no other item takes one
// (P051TouchedOneItem) and the floors do not scroll (P051SceneCanMove is false).
class RestaurantTouchLock {
 public:
  RestaurantTouchLock() = delete;

  // A finger this far from where it went down has left the item: the gesture is the floors'.
  static constexpr float kDriftLimit = 20.f;
  // After a tap the interlock stays held this long, so the same finger reaches nothing beneath.
  static constexpr float kReleaseDelay = 0.1f;

  // Whether another item holds a touch now.
  static bool isTaken();
  // Holds the touch for the calling item and stops the floors.
  static void take();
  // Gives the touch and the floors back.
  static void release();
  // Gives them back when `held` says the caller still holds them, and clears it: for an item
  // whose delayed release may die with it.
  static void releaseHeld(bool& held);

  // The steps of an item's touch that keep the interlock. The item's own drift flag and start
  // point are passed in, since only one item holds a touch at a time.
  // Touch-able: refused while another item holds a touch; otherwise taken, the flag cleared and
  // the touch's world location noted.
  static bool takeFor(VoTouchEvent* event, bool& moved, engine::Vec2& start);
  // Will-move-to: once the finger is kDriftLimit from the start the flag is set and the item's
  // touch ended, which delivers its touch-ended.
  static void endOnDrift(engine::Node* item, VoTouchEvent* event, bool& moved, const engine::Vec2& start);
  // Touch-ended after a tap: the interlock goes back kReleaseDelay later, as an action on the
  // item; at once when the item cannot run one, and when the action dies with the item (an
  // item the tap took out of the scene), so the restaurant never stays locked.
  static void releaseAfterTap(engine::Node* item);
};
