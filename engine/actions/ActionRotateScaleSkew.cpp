/*
 * Animates a node's rotation, skew and scale, with x and y handled separately, in relative and
 * absolute forms. startWithTarget captures the node's current values and has to run before update,
 * which writes the start value plus the change times t. RotateBy and ScaleBy also take in what
 * others changed since their last step, so they combine with other actions. The remaining ones
 * write from the values captured at the start, replacing changes made to the property in between.
 */
#include "engine/actions/ActionRotateScaleSkew.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

namespace {

// The signed difference from `from` to `to` folded into -180..180 degrees: the shorter way round.
float shortestTurn(float from, float to) {
  // fmod keeps the sign of the difference and leaves it strictly between -360 and 360, so one
  // correction by a full turn is enough. From 350 to 10 the difference is -340, which becomes 20.
  float diff = std::fmod(to - from, 360.f);
  // Exactly 180 either way is left alone, so a half turn keeps its direction: 0 to 180 turns by
  // 180, and 180 to 0 by -180.
  if (diff > 180.f) diff -= 360.f;
  if (diff < -180.f) diff += 360.f;
  return diff;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rotation

RotateTo* RotateTo::create(float duration, float degrees) { return create(duration, degrees, degrees); }
RotateTo* RotateTo::create(float duration, float degreesX, float degreesY) {
  return createAutoreleasedWith<RotateTo>(
      [&](RotateTo* action) { return action->init(duration, degreesX, degreesY); });
}
bool RotateTo::init(float duration, float degreesX, float degreesY) {
  initWithDuration(duration);
  dst_ = Vec2(degreesX, degreesY);
  return true;
}
RotateTo* RotateTo::clone() const { return create(duration_, dst_.x, dst_.y); }
RotateTo* RotateTo::reverse() const { return clone(); }
void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = Vec2(target->getRotationSkewX(), target->getRotationSkewY());
  // The end angle equals dst_ only up to whole turns: a node at 350 sent to 10 gets a diff_ of 20
  // and finishes at 370.
  diff_ = Vec2(shortestTurn(start_.x, dst_.x), shortestTurn(start_.y, dst_.y));
}
void RotateTo::update(float t) {
  if (!target_) return;
  target_->setRotationSkewX(start_.x + diff_.x * t);
  target_->setRotationSkewY(start_.y + diff_.y * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
  return create(duration, deltaDegrees, deltaDegrees);
}
RotateBy* RotateBy::create(float duration, float deltaX, float deltaY) {
  return createAutoreleasedWith<RotateBy>(
      [&](RotateBy* action) { return action->init(duration, deltaX, deltaY); });
}
bool RotateBy::init(float duration, float deltaX, float deltaY) {
  initWithDuration(duration);
  delta_ = Vec2(deltaX, deltaY);
  return true;
}
RotateBy* RotateBy::clone() const { return create(duration_, delta_.x, delta_.y); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_.x, -delta_.y); }
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = Vec2(target->getRotationSkewX(), target->getRotationSkewY());
}
void RotateBy::step(float dt) {
  bool done;
  // advanceClock returns the progress for update and reports through `done` whether the interval
  // has ended. done_ is set only after update has applied the final values.
  update(advanceClock(dt, done));
  done_ = done;
}
void RotateBy::update(float t) {
  if (!target_) return;
  Vec2 current(target_->getRotationSkewX(), target_->getRotationSkewY());
  // Shifts the base by what others turned since our last write. With a delta_ of 90, half way we
  // write 45; if another action adds 10, the next step finds 55, moves start_ from 0 to 10 and
  // ends at 100.
  start_ += current - previous_;
  Vec2 next = start_ + delta_ * t;
  target_->setRotationSkewX(next.x);
  target_->setRotationSkewY(next.y);
  previous_ = next;
}

// ---------------------------------------------------------------------------------------------
// Skews

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
  return createAutoreleasedWith<SkewTo>([&](SkewTo* action) { return action->init(duration, skewX, skewY); });
}
bool SkewTo::init(float duration, float skewX, float skewY) {
  initWithDuration(duration);
  end_ = Vec2(skewX, skewY);
  return true;
}
SkewTo* SkewTo::clone() const { return create(duration_, end_.x, end_.y); }
SkewTo* SkewTo::reverse() const { return clone(); }
void SkewTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = Vec2(target->getSkewX(), target->getSkewY());
  // Skews are treated as angles like rotations, so 170 to -170 goes forward by 20 and ends at 190.
  delta_ = Vec2(shortestTurn(start_.x, end_.x), shortestTurn(start_.y, end_.y));
}
void SkewTo::update(float t) {
  if (!target_) return;
  target_->setSkewX(start_.x + delta_.x * t);
  target_->setSkewY(start_.y + delta_.y * t);
}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
  return createAutoreleasedWith<SkewBy>(
      [&](SkewBy* action) { return action->init(duration, deltaX, deltaY); });
}
bool SkewBy::init(float duration, float deltaX, float deltaY) {
  initWithDuration(duration);
  delta_ = Vec2(deltaX, deltaY);
  return true;
}
SkewBy* SkewBy::clone() const { return create(duration_, delta_.x, delta_.y); }
// Negated angles undo the skew relative to wherever the reversed action starts, not to this
// action's own start value.
SkewBy* SkewBy::reverse() const { return create(duration_, -delta_.x, -delta_.y); }
void SkewBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = Vec2(target->getSkewX(), target->getSkewY());
}
void SkewBy::update(float t) {
  if (!target_) return;
  target_->setSkewX(start_.x + delta_.x * t);
  target_->setSkewY(start_.y + delta_.y * t);
}

// ---------------------------------------------------------------------------------------------
// Scales

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return createAutoreleasedWith<ScaleTo>(
      [&](ScaleTo* action) { return action->init(duration, scaleX, scaleY); });
}
bool ScaleTo::init(float duration, float scaleX, float scaleY) {
  initWithDuration(duration);
  end_ = Vec2(scaleX, scaleY);
  return true;
}
ScaleTo* ScaleTo::clone() const { return create(duration_, end_.x, end_.y); }
ScaleTo* ScaleTo::reverse() const { return clone(); }
void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = Vec2(target->getScaleX(), target->getScaleY());
  // A plain difference, unlike the angles: going from -1 to 1 passes through 0, so a mirrored node
  // shrinks to nothing before it grows again.
  delta_ = end_ - start_;
}
void ScaleTo::update(float t) {
  if (!target_) return;
  target_->setScaleX(start_.x + delta_.x * t);
  target_->setScaleY(start_.y + delta_.y * t);
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }
ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
  return createAutoreleasedWith<ScaleBy>(
      [&](ScaleBy* action) { return action->init(duration, factorX, factorY); });
}
bool ScaleBy::init(float duration, float factorX, float factorY) {
  initWithDuration(duration);
  factor_ = Vec2(factorX, factorY);
  return true;
}
ScaleBy* ScaleBy::clone() const { return create(duration_, factor_.x, factor_.y); }
ScaleBy* ScaleBy::reverse() const {
  // The inverse factor undoes the scaling when run after it: a factor of 4 takes scale 1 to 4, and
  // 0.25 brings it back to 1. The test keeps a zero factor from dividing by zero.
  return create(duration_, factor_.x != 0.f ? 1.f / factor_.x : 1.f,
                factor_.y != 0.f ? 1.f / factor_.y : 1.f);
}
void ScaleBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = Vec2(target->getScaleX(), target->getScaleY());
  // The factor becomes a fixed amount at the start: scale 2 with factor 3 gives 4, ending at 6.
  // Because amounts are added, two doublings that both start at scale 1 end together at 3, not 4.
  delta_ = Vec2(start_.x * factor_.x - start_.x, start_.y * factor_.y - start_.y);
}
void ScaleBy::update(float t) {
  if (!target_) return;
  Vec2 current(target_->getScaleX(), target_->getScaleY());
  // Must run before the new scale is written, as it compares the node's present scale with our
  // last write to find what others changed.
  start_ += current - previous_;
  Vec2 next = start_ + delta_ * t;
  target_->setScaleX(next.x);
  target_->setScaleY(next.y);
  previous_ = next;
}

}  // namespace engine
