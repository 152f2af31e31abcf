/*
 * Actions that do all their work in a single call instead of over time. A step ignores the elapsed
 * time and calls update once, and each class puts its effect there, ignoring the progress value.
 * Those that touch the node do nothing without a target. Nothing about the node's earlier state is
 * saved, so reverse can only pick an opposite where one is known in advance, and otherwise repeats
 * the action.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/actions/Flippable.h"
#include "engine/nodes/Node.h"

namespace engine {

namespace {

// Hands the creating reference to the autorelease pool, so a caller that keeps the action must
// retain it. These actions have no init that could fail, so create does not return null.
template <typename T>
T* autoreleased(T* action) {
  action->autorelease();
  return action;
}

}  // namespace

// Every call applies the effect again, so a second step would, for example, undo a
// ToggleVisibility.
void ActionInstant::step(float) { update(1.f); }

void ActionInstant::update(float) {}

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
  if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Its own opposite: a second toggle restores the first state, provided nothing else changed the
// visibility in between.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
void ToggleVisibility::update(float) {
  if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
  auto* action = new RemoveSelf();
  action->cleanup_ = cleanup;
  return autoreleased(action);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
// Removes the node as well; it does not add it back.
RemoveSelf* RemoveSelf::reverse() const { return create(cleanup_); }
void RemoveSelf::update(float) {
  // Kept as the last statement, since removal may drop the last reference to the node.
  if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

FlipX* FlipX::create(bool flipped) {
  auto* action = new FlipX();
  action->flipped_ = flipped;
  return autoreleased(action);
}
FlipX* FlipX::clone() const { return create(flipped_); }
// Sets the opposite fixed state, whatever the node had before: the reverse of FlipX(true) always
// unflips.
FlipX* FlipX::reverse() const { return create(!flipped_); }
void FlipX::update(float) {
  // The cast yields null both for a missing target and for a node that is not Flippable, so either
  // is skipped silently.
  if (auto* flippable = dynamic_cast<Flippable*>(target_)) flippable->setFlippedX(flipped_);
}

FlipY* FlipY::create(bool flipped) {
  auto* action = new FlipY();
  action->flipped_ = flipped;
  return autoreleased(action);
}
FlipY* FlipY::clone() const { return create(flipped_); }
FlipY* FlipY::reverse() const { return create(!flipped_); }
void FlipY::update(float) {
  if (auto* flippable = dynamic_cast<Flippable*>(target_)) flippable->setFlippedY(flipped_);
}

Place* Place::create(const Vec2& position) {
  auto* action = new Place();
  action->position_ = position;
  return autoreleased(action);
}
Place* Place::clone() const { return create(position_); }
// The earlier position is not recorded, so the reverse places the node at the same point.
Place* Place::reverse() const { return create(position_); }
void Place::update(float) {
  if (target_) target_->setPosition(position_);
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
  auto* action = new CallFunc();
  action->function_ = function;
  return autoreleased(action);
}
// Copies the function object, so state captured by value is separate in each clone, while captured
// pointers and references are shared.
CallFunc* CallFunc::clone() const { return create(function_); }
CallFunc* CallFunc::reverse() const { return clone(); }
void CallFunc::update(float) { execute(); }
void CallFunc::execute() {
  // Held, so that the function may drop this action (stop it, or remove its node) while it runs.
  retain();
  // Calling an empty std::function throws, so an action without a function does nothing.
  if (function_) function_();
  // May free this action, so no member may be touched after it.
  release();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
  auto* action = new CallFuncN();
  action->functionN_ = function;
  return autoreleased(action);
}
CallFuncN* CallFuncN::clone() const { return create(functionN_); }
CallFuncN* CallFuncN::reverse() const { return clone(); }
void CallFuncN::execute() {
  // Held for the same reason as in CallFunc::execute.
  retain();
  // The target is passed on unchecked, so the function has to cope with null if the action runs
  // without one.
  if (functionN_) functionN_(target_);
  release();
}

}  // namespace engine
