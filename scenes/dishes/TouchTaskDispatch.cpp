/*
 * Registers callbacks on a layer and forwards each touch to the handlers of whichever task is
 * current. The task number is looked up afresh on every callback, so a task changed during a touch
 * receives the rest of that touch. Tasks may be added or switched before or after bindTo, since
 * the callbacks capture only the dispatch.
 */
#include "scenes/dishes/TouchTaskDispatch.h"

#include <utility>

#include "framework/VoBase.h"
#include "framework/VoTouchEvent.h"

TouchTaskDispatch::~TouchTaskDispatch() {
  // The layer may outlive its scene's parts for a moment; it must not call into a gone dispatch.
  if (!layer_) return;
  layer_->setOnTouchAble({});
  layer_->setOnWillMoveTo({});
  layer_->setOnTouchEnded({});
}

void TouchTaskDispatch::bindTo(VoBase* layer) {
  layer_ = layer;
  if (!layer_) return;
  layer_->noClickMoveEffect();
  layer_->setOnTouchAble([this](engine::Node*, VoTouchEvent* event) { return onThingsTouchAble(event); });
  layer_->setOnWillMoveTo([this](engine::Node*, VoTouchEvent* event) { return onThingsWillMoveTo(event); });
  layer_->setOnTouchEnded([this](engine::Node*, VoTouchEvent* event) { onThingsTouchEnded(event); });
}

int TouchTaskDispatch::addTask(Task task) {
  tasks_.push_back(std::move(task));
  return static_cast<int>(tasks_.size()) - 1;
}

// The pointer goes into tasks_, so it holds only until the next addTask, which may move the
// elements.
const TouchTaskDispatch::Task* TouchTaskDispatch::current() const {
  if (task_ < 0 || task_ >= static_cast<int>(tasks_.size())) return nullptr;
  return &tasks_[static_cast<size_t>(task_)];
}

bool TouchTaskDispatch::onThingsTouchAble(VoTouchEvent* event) {
  const Task* task = current();
  // A task without a touchAble handler refuses the touch.
  return task && task->touchAble && task->touchAble(event);
}

bool TouchTaskDispatch::onThingsWillMoveTo(VoTouchEvent* event) {
  if (const Task* task = current(); task && task->moving) task->moving(event);
  return false;
}

void TouchTaskDispatch::onThingsTouchEnded(VoTouchEvent* event) {
  if (const Task* task = current(); task && task->touchEnded) task->touchEnded(event);
}
