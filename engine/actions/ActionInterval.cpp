#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/TweenFunction.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr int kMaxCatchUpRuns = 100000;

// The signed difference from `from` to `to` folded into -180..180 degrees: the shorter way round.
float shortestTurn(float from, float to) {
  float diff = std::fmod(to - from, 360.f);
  if (diff > 180.f) diff -= 360.f;
  if (diff < -180.f) diff += 360.f;
  return diff;
}

uint8_t toByte(float value) {
  // Overshooting eases leave 0..255, and a broken duration or ease gives infinities or NaN, which
  // std::clamp passes through unchanged: saturate by comparison, NaN failing every one as 0.
  if (!(value > 0.f)) return 0;
  if (value >= 255.f) return 255;
  return static_cast<uint8_t>(value);
}

bool checkAction(const void* action, const char* who) {
  if (action) return true;
  logPrint(LogPriority::WARN, "engine", "%s: no action given", who);
  return false;
}

// Joins the actions up to the first null into nested pairs, ((a, b), c) ...; one action is paired
// with an empty delay. Null when there is none.
template <typename Pair>
Pair* joinPairs(const std::vector<FiniteTimeAction*>& actions,
                Pair* (*makePair)(FiniteTimeAction*, FiniteTimeAction*), const char* who) {
  FiniteTimeAction* result = nullptr;
  size_t count = 0;
  for (FiniteTimeAction* action : actions) {
    if (!action) break;
    result = count == 0 ? action : makePair(result, action);
    ++count;
  }
  if (count == 0) {
    checkAction(nullptr, who);
    return nullptr;
  }
  if (count == 1) return makePair(result, DelayTime::create(0.f));
  return static_cast<Pair*>(result);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ActionInterval

bool ActionInterval::initWithDuration(float duration) {
  duration_ = std::max(duration, 0.f);
  elapsed_ = 0.0;
  firstTick_ = true;
  done_ = false;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0.0;
  firstTick_ = true;
  done_ = false;
}

void ActionInterval::step(float dt) {
  bool done;
  update(advanceClock(dt, done));
  done_ = done;
}

// ---------------------------------------------------------------------------------------------
// Sequence

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
  if (!checkAction(one, "Sequence") || !checkAction(two, "Sequence")) return nullptr;
  return createAutoreleasedWith<Sequence>(
      [&](Sequence* sequence) { return sequence->initWithTwoActions(one, two); });
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return joinPairs<Sequence>(actions, &Sequence::createWithTwoActions, "Sequence");
}

bool Sequence::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
  initWithDuration(0.f);
  setSplit(one->getDuration(), two->getDuration());
  actions_[0] = one;
  actions_[1] = two;
  instant_[0] = dynamic_cast<ActionInstant*>(one) != nullptr;
  instant_[1] = dynamic_cast<ActionInstant*>(two) != nullptr;
  return true;
}

void Sequence::setSplit(float d1, float d2) {
  duration_ = std::max(d1 + d2, 0.f);
  // With no length at all both halves run in the one step that passes t = 1.
  split_ = duration_ > 0.f ? d1 / duration_ : 1.f;
}

float Sequence::refreshDuration() {
  setSplit(actions_[0]->refreshDuration(), actions_[1]->refreshDuration());
  return duration_;
}

void Sequence::apply(int index, float t) {
  if (!instant_[index]) {
    actions_[index]->update(t);
  } else if (!fired_[index]) {
    // Through step, so that instant actions written with either override work; and once, even
    // when an overshooting ease carries the sequence back and forth over the seam.
    fired_[index] = true;
    actions_[index]->step(0.f);
  }
}

Sequence::~Sequence() = default;

Sequence* Sequence::clone() const {
  return createWithTwoActions(actions_[0]->clone(), actions_[1]->clone());
}

Sequence* Sequence::reverse() const {
  return createWithTwoActions(actions_[1]->reverse(), actions_[0]->reverse());
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  refreshDuration();
  last_ = -1;
  fired_[0] = fired_[1] = false;
}

void Sequence::stop() {
  if (last_ != -1) actions_[last_]->stop();
  ActionInterval::stop();
}

void Sequence::update(float t) {
  int found;
  float local;
  // With an empty first half (split 0) everything is the second half, also t below 0.
  if (split_ > 0.f && t < split_) {
    found = 0;
    local = t / split_;
  } else {
    found = 1;
    local = split_ == 1.f ? 1.f : (t - split_) / (1.f - split_);
  }

  bool restart = found != last_;
  if (found == 1) {
    if (last_ == -1) {
      // The first half was jumped over: it still runs, whole, once.
      actions_[0]->startWithTarget(target_);
      apply(0, 1.f);
      actions_[0]->stop();
    } else if (last_ == 0) {
      apply(0, 1.f);
      actions_[0]->stop();
    }
  } else if (last_ == 1) {
    // Back from the second half (an overshooting ease): undo it and resume the first half where
    // it stood, without starting it again, which would take its start from the current state.
    if (!instant_[1]) actions_[1]->update(0.f);
    actions_[1]->stop();
    actions_[0]->setTarget(target_);
    restart = false;
  }

  if (found == last_ && actions_[found]->isDone()) return;
  if (restart) actions_[found]->startWithTarget(target_);
  apply(found, local);
  last_ = found;
}

// ---------------------------------------------------------------------------------------------
// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
  if (!checkAction(action, "Repeat")) return nullptr;
  return createAutoreleasedWith<Repeat>([&](Repeat* repeat) { return repeat->init(action, times); });
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
  initWithDuration(action->getDuration() * static_cast<float>(times));
  inner_ = action;
  innerInstant_ = dynamic_cast<ActionInstant*>(action) != nullptr;
  times_ = times;
  return true;
}

float Repeat::refreshDuration() {
  duration_ = inner_->refreshDuration() * static_cast<float>(times_);
  return duration_;
}

Repeat::~Repeat() = default;

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }
Repeat* Repeat::reverse() const { return create(inner_->reverse(), times_); }

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  refreshDuration();
  total_ = 0;
  innerRunning_ = times_ > 0;
  if (innerRunning_) inner_->startWithTarget(target);
}

void Repeat::stop() {
  if (innerRunning_) inner_->stop();
  innerRunning_ = false;
  ActionInterval::stop();
}

void Repeat::update(float t) {
  if (total_ >= times_) return;
  double progress = 0.0;
  unsigned int complete;
  if (duration_ <= 0.f || t >= 1.f) {
    // Runs of no length all happen in the step that reaches them.
    complete = times_;
  } else {
    progress = static_cast<double>(std::max(t, 0.f)) * times_;
    complete = std::min(times_, static_cast<unsigned int>(progress));
  }
  while (total_ < complete) {
    if (innerInstant_) {
      inner_->step(0.f);
    } else {
      inner_->update(1.f);
    }
    inner_->stop();
    innerRunning_ = false;
    ++total_;
    if (total_ < times_) {
      inner_->startWithTarget(target_);
      innerRunning_ = true;
    }
  }
  if (total_ < times_ && !innerInstant_) inner_->update(static_cast<float>(progress - total_));
}

// ---------------------------------------------------------------------------------------------
// RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
  if (!checkAction(action, "RepeatForever")) return nullptr;
  return createAutoreleasedWith<RepeatForever>([&](RepeatForever* repeat) { return repeat->init(action); });
}

bool RepeatForever::init(ActionInterval* action) {
  initWithDuration(action->getDuration());
  inner_ = action;
  return true;
}

RepeatForever::~RepeatForever() = default;

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }
RepeatForever* RepeatForever::reverse() const { return create(inner_->reverse()); }

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  inner_->stop();
  ActionInterval::stop();
}

void RepeatForever::step(float dt) {
  inner_->step(dt);
  if (!inner_->isDone()) return;
  if (inner_->getDuration() <= 0.f) {
    // A run of no length repeats once per frame, not endlessly within one.
    inner_->stop();
    inner_->startWithTarget(target_);
    return;
  }
  for (int runs = 0; inner_->isDone() && runs < kMaxCatchUpRuns; ++runs) {
    float over = inner_->getElapsed() - inner_->getDuration();
    inner_->stop();
    inner_->startWithTarget(target_);
    inner_->step(0.f);  // the first tick of the new run applies its start
    if (over > 0.f) inner_->step(over);
  }
}

// ---------------------------------------------------------------------------------------------
// Spawn

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
  if (!checkAction(one, "Spawn") || !checkAction(two, "Spawn")) return nullptr;
  return createAutoreleasedWith<Spawn>([&](Spawn* spawn) { return spawn->initWithTwoActions(one, two); });
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  return joinPairs<Spawn>(actions, &Spawn::createWithTwoActions, "Spawn");
}

bool Spawn::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
  float d1 = one->getDuration(), d2 = two->getDuration();
  initWithDuration(std::max(d1, d2));
  if (d1 > d2) {
    two = Sequence::createWithTwoActions(two, DelayTime::create(d1 - d2));
  } else if (d2 > d1) {
    one = Sequence::createWithTwoActions(one, DelayTime::create(d2 - d1));
  }
  one_ = one;
  two_ = two;
  oneInstant_ = dynamic_cast<ActionInstant*>(one) != nullptr;
  twoInstant_ = dynamic_cast<ActionInstant*>(two) != nullptr;
  return true;
}

void Spawn::apply(FiniteTimeAction* action, bool instant, bool& fired, float t) {
  if (!instant) {
    action->update(t);
  } else if (!fired) {
    fired = true;
    action->step(0.f);
  }
}

Spawn::~Spawn() = default;

Spawn* Spawn::clone() const { return createWithTwoActions(one_->clone(), two_->clone()); }
Spawn* Spawn::reverse() const { return createWithTwoActions(one_->reverse(), two_->reverse()); }

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  oneFired_ = twoFired_ = false;
  one_->startWithTarget(target);
  two_->startWithTarget(target);
}

void Spawn::stop() {
  one_->stop();
  two_->stop();
  ActionInterval::stop();
}

void Spawn::update(float t) {
  apply(one_, oneInstant_, oneFired_, t);
  apply(two_, twoInstant_, twoFired_, t);
}

// ---------------------------------------------------------------------------------------------
// DelayTime

DelayTime* DelayTime::create(float duration) {
  return createAutoreleasedWith<DelayTime>(
      [&](DelayTime* delay) { return delay->initWithDuration(duration); });
}
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }
void DelayTime::update(float) {}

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
  update(advanceClock(dt, done));
  done_ = done;
}
void RotateBy::update(float t) {
  if (!target_) return;
  Vec2 current(target_->getRotationSkewX(), target_->getRotationSkewY());
  start_ += current - previous_;
  Vec2 next = start_ + delta_ * t;
  target_->setRotationSkewX(next.x);
  target_->setRotationSkewY(next.y);
  previous_ = next;
}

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
MoveTo* MoveTo::clone() const { return create(duration_, end_); }
MoveTo* MoveTo::reverse() const { return clone(); }
void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  delta_ = end_ - target->getPosition();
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
// Jumps

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
  return createAutoreleasedWith<JumpBy>(
      [&](JumpBy* action) { return action->init(duration, delta, height, jumps); });
}
bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
  initWithDuration(duration);
  delta_ = delta;
  height_ = height;
  jumps_ = std::max(jumps, 0);
  return true;
}
JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }
void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}
void JumpBy::update(float t) {
  if (!target_) return;
  float frac = std::fmod(t * static_cast<float>(jumps_), 1.f);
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
  config_.controlPoint_1 = toConfig_.controlPoint_1 - start_;
  config_.controlPoint_2 = toConfig_.controlPoint_2 - start_;
  config_.endPosition = toConfig_.endPosition - start_;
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
  return create(duration_, factor_.x != 0.f ? 1.f / factor_.x : 1.f,
                factor_.y != 0.f ? 1.f / factor_.y : 1.f);
}
void ScaleBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = Vec2(target->getScaleX(), target->getScaleY());
  delta_ = Vec2(start_.x * factor_.x - start_.x, start_.y * factor_.y - start_.y);
}
void ScaleBy::update(float t) {
  if (!target_) return;
  Vec2 current(target_->getScaleX(), target_->getScaleY());
  start_ += current - previous_;
  Vec2 next = start_ + delta_ * t;
  target_->setScaleX(next.x);
  target_->setScaleY(next.y);
  previous_ = next;
}

// ---------------------------------------------------------------------------------------------
// Blink

Blink* Blink::create(float duration, int times) {
  return createAutoreleasedWith<Blink>([&](Blink* action) { return action->init(duration, times); });
}
bool Blink::init(float duration, int times) {
  initWithDuration(duration);
  times_ = std::max(times, 1);
  return true;
}
Blink* Blink::clone() const { return create(duration_, times_); }
Blink* Blink::reverse() const { return clone(); }
void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  originalVisible_ = target->isVisible();
}
void Blink::stop() {
  if (target_) target_->setVisible(originalVisible_);
  ActionInterval::stop();
}
void Blink::update(float t) {
  if (!target_) return;
  float slice = 1.f / static_cast<float>(times_);
  float m = std::fmod(t, slice);
  target_->setVisible(m > slice / 2.f);
}

// ---------------------------------------------------------------------------------------------
// Fades

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  return createAutoreleasedWith<FadeTo>([&](FadeTo* action) { return action->init(duration, opacity); });
}
bool FadeTo::init(float duration, uint8_t opacity) {
  initWithDuration(duration);
  to_ = opacity;
  return true;
}
FadeTo* FadeTo::clone() const { return create(duration_, to_); }
FadeTo* FadeTo::reverse() const { return clone(); }
void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}
void FadeTo::update(float t) {
  if (!target_) return;
  target_->setOpacity(toByte(from_ + (static_cast<float>(to_) - from_) * t));
}

FadeIn* FadeIn::create(float duration) {
  return createAutoreleasedWith<FadeIn>([&](FadeIn* action) { return action->init(duration, 255); });
}
FadeIn* FadeIn::clone() const { return create(duration_); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
  return createAutoreleasedWith<FadeOut>([&](FadeOut* action) { return action->init(duration, 0); });
}
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// ---------------------------------------------------------------------------------------------
// Tints

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  return create(duration, Color3B(red, green, blue));
}
TintTo* TintTo::create(float duration, const Color3B& color) {
  return createAutoreleasedWith<TintTo>([&](TintTo* action) { return action->init(duration, color); });
}
bool TintTo::init(float duration, const Color3B& color) {
  initWithDuration(duration);
  to_ = color;
  return true;
}
TintTo* TintTo::clone() const { return create(duration_, to_); }
TintTo* TintTo::reverse() const { return clone(); }
void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}
void TintTo::update(float t) {
  if (!target_) return;
  auto channel = [t](uint8_t from, uint8_t to) {
    return toByte(from + (static_cast<float>(to) - from) * t);
  };
  target_->setColor(Color3B(channel(from_.r, to_.r), channel(from_.g, to_.g), channel(from_.b, to_.b)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  return createAutoreleasedWith<TintBy>(
      [&](TintBy* action) { return action->init(duration, deltaRed, deltaGreen, deltaBlue); });
}
bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  initWithDuration(duration);
  deltaR_ = deltaRed;
  deltaG_ = deltaGreen;
  deltaB_ = deltaBlue;
  return true;
}
TintBy* TintBy::clone() const { return create(duration_, deltaR_, deltaG_, deltaB_); }
TintBy* TintBy::reverse() const {
  return create(duration_, static_cast<int16_t>(-deltaR_), static_cast<int16_t>(-deltaG_),
                static_cast<int16_t>(-deltaB_));
}
void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  const Color3B& color = target->getColor();
  fromR_ = color.r;
  fromG_ = color.g;
  fromB_ = color.b;
}
void TintBy::update(float t) {
  if (!target_) return;
  target_->setColor(Color3B(toByte(fromR_ + deltaR_ * t), toByte(fromG_ + deltaG_ * t),
                            toByte(fromB_ + deltaB_ * t)));
}

}  // namespace engine
