/*
 * Drives a node's position over a duration along straight lines, parabolic hops and cubic Bezier
 * paths, each in a relative and an absolute form. startWithTarget has to run before update,
 * because it records the node's position in start_ and previous_. Each update shifts start_ by
 * whatever else moved the node since the last step, then writes start_ plus the path's offset at
 * t, so actions running together sum up. The absolute forms only turn their destination into an
 * offset when they start and inherit update from the relative ones.
 */
#include "engine/actions/ActionMoveJumpBezier.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/TweenFunction.h"
#include "engine/nodes/Node.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Moves

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  return createAutoreleasedWith<MoveBy>([&](MoveBy* action) { return action->init(duration, delta); });
}
bool MoveBy::init(float duration, const Vec2& delta) {
  initWithDuration(duration);
  delta_ = delta;
  return true;
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }
void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}
void MoveBy::update(float t) {
  if (!target_) return;
  // Whatever moved the node since our previous step (another move) is kept.
  start_ += target_->getPosition() - previous_;
  // With start_ at x 0, delta_ 100 and t 0.5 the node goes to 50. If another action then adds 10,
  // the next step finds 60 against previous_ 50, shifts start_ to 10 and ends at 110 for t 1.
  Vec2 next = start_ + delta_ * t;
  target_->setPosition(next);
  previous_ = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  return createAutoreleasedWith<MoveTo>([&](MoveTo* action) { return action->init(duration, position); });
}
bool MoveTo::init(float duration, const Vec2& position) {
  initWithDuration(duration);
  end_ = position;
  return true;
}
// Passes the destination, not delta_, so the clone works out its own offset from wherever its
// target stands.
MoveTo* MoveTo::clone() const { return create(duration_, end_); }
MoveTo* MoveTo::reverse() const { return clone(); }
void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // The offset is fixed here once. Displacement added by other moves while this one runs stays on
  // top, so the node then ends at end_ plus that displacement.
  delta_ = end_ - target->getPosition();
}

// ---------------------------------------------------------------------------------------------
// Jumps

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
  return createAutoreleasedWith<JumpBy>(
      [&](JumpBy* action) { return action->init(duration, delta, height, jumps); });
}
bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
  initWithDuration(duration);
  delta_ = delta;
  height_ = height;
  // A negative count becomes 0, which keeps frac at 0 in update and leaves a plain straight move.
  jumps_ = std::max(jumps, 0);
  return true;
}
JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// Only the offset is negated; the height keeps its sign so that the way back hops upwards too.
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }
void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}
void JumpBy::update(float t) {
  if (!target_) return;
  // Progress inside the current hop: with 2 jumps, t 0.75 gives 1.5 and so 0.5, the top of the
  // second hop. At t 1 the product is a whole number, frac is 0 and the node lands exactly on the
  // offset.
  float frac = std::fmod(t * static_cast<float>(jumps_), 1.f);
  // 4 * frac * (1 - frac) is 0 at both ends of a hop and 1 in its middle, so height_ is the true
  // peak above the straight line.
  float y = height_ * 4.f * frac * (1.f - frac) + delta_.y * t;
  float x = delta_.x * t;
  start_ += target_->getPosition() - previous_;
  Vec2 next = start_ + Vec2(x, y);
  target_->setPosition(next);
  previous_ = next;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
  return createAutoreleasedWith<JumpTo>(
      [&](JumpTo* action) { return action->init(duration, position, height, jumps); });
}
bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
  // The zero offset is a placeholder; startWithTarget replaces it once the node's position is
  // known.
  JumpBy::init(duration, Vec2::ZERO, height, jumps);
  end_ = position;
  return true;
}
JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }
JumpTo* JumpTo::reverse() const { return clone(); }
void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  delta_ = end_ - target->getPosition();
}

// ---------------------------------------------------------------------------------------------
// Bezier paths

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  return createAutoreleasedWith<BezierBy>([&](BezierBy* action) { return action->init(duration, config); });
}
bool BezierBy::init(float duration, const BezierConfig& config) {
  initWithDuration(duration);
  config_ = config;
  return true;
}
BezierBy* BezierBy::clone() const { return create(duration_, config_); }
BezierBy* BezierBy::reverse() const {
  BezierConfig back;
  // The same curve walked backwards: the control points swap places and are measured from the old
  // end, which is the new start. On x, points 10 and 30 with end 40 become -10 and -30 with end
  // -40.
  back.controlPoint_1 = config_.controlPoint_2 - config_.endPosition;
  back.controlPoint_2 = config_.controlPoint_1 - config_.endPosition;
  back.endPosition = -config_.endPosition;
  return create(duration_, back);
}
void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}
void BezierBy::update(float t) {
  if (!target_) return;
  // The first point is 0 because the path is relative to start_, which is added afterwards.
  float x = tweenfunc::bezieratFunction(0.f, config_.controlPoint_1.x, config_.controlPoint_2.x,
                                        config_.endPosition.x, t);
  float y = tweenfunc::bezieratFunction(0.f, config_.controlPoint_1.y, config_.controlPoint_2.y,
                                        config_.endPosition.y, t);
  start_ += target_->getPosition() - previous_;
  Vec2 next = start_ + Vec2(x, y);
  target_->setPosition(next);
  previous_ = next;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  return createAutoreleasedWith<BezierTo>([&](BezierTo* action) { return action->init(duration, config); });
}
bool BezierTo::init(float duration, const BezierConfig& config) {
  initWithDuration(duration);
  toConfig_ = config;
  return true;
}
BezierTo* BezierTo::clone() const { return create(duration_, toConfig_); }
BezierTo* BezierTo::reverse() const { return clone(); }
void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  // config_ is derived afresh from toConfig_ at each start, so the absolute points survive and a
  // restart from another position still reaches the same end. The base call must come first, as it
  // sets start_.
  config_.controlPoint_1 = toConfig_.controlPoint_1 - start_;
  config_.controlPoint_2 = toConfig_.controlPoint_2 - start_;
  config_.endPosition = toConfig_.endPosition - start_;
}

}  // namespace engine
