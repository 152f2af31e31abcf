#pragma once

// The restaurant's heart level: the hearts that leaving guests leave raise "heartCount", and
// once it reaches the target of the level in "heartLevel" the gift pop-up levels up. The
// head-up display and the gift pop-up read the same rule here, so the counter they show and the
// level-up they make cannot disagree.
class HeartLevel {
 public:
  HeartLevel() = delete;

  // The top level: from here on no hearts are earned and the gift item shows the cup.
  static constexpr int kTopLevel = 23;
  // What target() gives for a level that has none.
  static constexpr int kNoTarget = -1;

  // "heartLevel" (0 to 23; `fallback` when absent or outside) and "heartCount" (0 or more; 0
  // when absent or outside) of the settings store, each outside value with a warning.
  static int level(int fallback = 0);
  static int count();
  // The restaurant level (1 to 23) at which a decoration was placed, under its key of the
  // decoration table; 0 when it was not placed (or the store holds no level there).
  static int placedLevel(const char* key);
  // Hearts are earned only below the top level.
  static bool canGetHeart();
  // "heartCount" += n (not flushed: the next flush of the store takes it); it stops at the ends
  // of int instead of wrapping.
  static void addHearts(int n);
  // The hearts the level needs to reach the next: 2 below level 1, the upgrade table's row of
  // the level up to 22, none from the top level on (and none, with a log line, for a level whose
  // row is missing, so a damaged table never levels up on every heart).
  static int target(int level);
  // Whether the counter has reached the target of the current level.
  static bool isFull();
};
