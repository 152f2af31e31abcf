/*
 * Sends one finger's touches to the game harness, keeping the last point so that offsets, even
 * strides and a release in place start from it; a frame count of zero sends the touch without
 * stepping.
 */
#include "support/HeldFinger.h"

namespace test_support {

void HeldFinger::down(const engine::Vec2& at, int frames) {
  at_ = at;
  game_.touchBegin(id_, at_);
  if (frames > 0) game_.step(frames);
}

void HeldFinger::lift(const engine::Vec2& at, const engine::Vec2& nudge, float seconds) {
  down(at);
  moveBy(nudge, 0);
  game_.stepSeconds(seconds);
}

void HeldFinger::moveTo(const engine::Vec2& to, int frames) {
  at_ = to;
  game_.touchMove(id_, at_);
  if (frames > 0) game_.step(frames);
}

void HeldFinger::moveBy(const engine::Vec2& offset, int frames) { moveTo(at_ + offset, frames); }

void HeldFinger::carryTo(const engine::Vec2& to, int moves) {
  const engine::Vec2 from = at_;
  // Measured from the copied start, since moveTo changes at_; four moves land at 0.25, 0.5, 0.75
  // and exactly 1 of the way.
  for (int i = 1; i <= moves; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
}

void HeldFinger::up(int frames) { upAt(at_, frames); }

void HeldFinger::upAt(const engine::Vec2& at, int frames) {
  at_ = at;
  game_.touchEnd(id_, at_);
  if (frames > 0) game_.step(frames);
}

}  // namespace test_support
