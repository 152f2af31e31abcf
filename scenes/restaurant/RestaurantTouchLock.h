#pragma once

// The restaurant's one-touch interlock, kept in the save data so that every touchable item of
// the restaurant sees the same state: while an item holds a touch no other item takes one
// (P051TouchedOneItem) and the floors do not scroll (P051SceneCanMove is false).
class RestaurantTouchLock {
 public:
  RestaurantTouchLock() = delete;

  // Whether another item holds a touch now.
  static bool isTaken();
  // Holds the touch for the calling item and stops the floors.
  static void take();
  // Gives the touch and the floors back.
  static void release();
  // Gives them back when `held` says the caller still holds them, and clears it: for an item
  // whose delayed release may die with it.
  static void releaseHeld(bool& held);
};
