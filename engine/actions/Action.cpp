/*
 * Gives actions their default behaviour: a bare action only records its target and reports itself
 * done. Speed wraps an interval action and forwards start, step, stop and the done test to it. It
 * keeps no progress of its own, so the inner action decides when it ends.
 */
#include "engine/actions/Action.h"

#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"

namespace engine {

void Action::startWithTarget(Node* target) {
  originalTarget_ = target;
  target_ = target;
}

// originalTarget_ keeps its value after a stop.
void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

void Action::step(float) {}

void Action::update(float) {}

// ---------------------------------------------------------------------------------------------
// Speed

Speed* Speed::create(ActionInterval* action, float speed) {
  return createAutoreleasedWith<Speed>([&](Speed* result) { return result->init(action, speed); });
}

bool Speed::init(ActionInterval* action, float speed) {
  if (!action) {
    logPrint(LogPriority::WARN, "engine", "Speed: no action given");
    return false;
  }
  inner_ = action;
  speed_ = speed;
  return true;
}

Speed::~Speed() = default;

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

Speed* Speed::reverse() const { return create(inner_->reverse(), speed_); }

void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void Speed::stop() {
  inner_->stop();
  Action::stop();
}

// Speed 2 turns a 0.1 s frame into 0.2 s of inner time, and a new speed counts from the next step.
void Speed::step(float dt) { inner_->step(dt * speed_); }

bool Speed::isDone() const { return inner_->isDone(); }

}  // namespace engine
