#pragma once

#include "engine/base/Types.h"
#include "support/GameHarness.h"

namespace test_support {

// A finger kept down on the screen between calls, as a child holds a tool taken from a board: put
// down, moved and let go where it is. Each call steps the game by the frames it is given (none:
// the caller steps), so a finger's path and its timing stay the test's own.
class HeldFinger {
 public:
  explicit HeldFinger(GameHarness& game, int id = 0) : game_(game), id_(id) {}

  // Down at the point, then the frames.
  void down(const engine::Vec2& at, int frames = 1);
  // Down on a board's tool at the point and a first small move, which lifts it; the lift is let
  // run out over the seconds.
  void lift(const engine::Vec2& at, const engine::Vec2& nudge = engine::Vec2(4.f, 4.f), float seconds = 0.3f);
  // To the point (or by the offset), then the frames.
  void moveTo(const engine::Vec2& to, int frames = 1);
  void moveBy(const engine::Vec2& offset, int frames = 1);
  // To the point in even moves from where it is, a frame after each.
  void carryTo(const engine::Vec2& to, int moves);
  // Up where it is (or at the point), then the frames.
  void up(int frames = 1);
  void upAt(const engine::Vec2& at, int frames = 1);

  const engine::Vec2& at() const { return at_; }

 private:
  GameHarness& game_;
  int id_;
  engine::Vec2 at_;
};

}  // namespace test_support
