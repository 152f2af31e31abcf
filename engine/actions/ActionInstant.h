#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

// An action that happens at once: its step applies update(1) and it is done. Subclasses override
// update (and clone and reverse).
class ActionInstant : public FiniteTimeAction {
 public:
  ActionInstant* clone() const override = 0;
  ActionInstant* reverse() const override = 0;
  bool isDone() const override { return true; }
  void step(float dt) override;
  void update(float t) override;
};

// Makes the node visible.
class Show : public ActionInstant {
 public:
  static Show* create();
  Show* clone() const override;
  ActionInstant* reverse() const override;
  void update(float t) override;
};

// Makes the node invisible.
class Hide : public ActionInstant {
 public:
  static Hide* create();
  Hide* clone() const override;
  ActionInstant* reverse() const override;
  void update(float t) override;
};

// Flips the node's visibility.
class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  ToggleVisibility* clone() const override;
  ToggleVisibility* reverse() const override;
  void update(float t) override;
};

// Removes the node from its parent (with clean-up by default, which stops its actions).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  RemoveSelf* clone() const override;
  // Removal cannot be undone: a clone.
  RemoveSelf* reverse() const override;
  void update(float t) override;

 protected:
  bool cleanup_ = true;
};

// Sets the horizontal flip of a flippable node (a sprite); other nodes are left alone.
class FlipX : public ActionInstant {
 public:
  static FlipX* create(bool flipped);
  FlipX* clone() const override;
  // The opposite flip.
  FlipX* reverse() const override;
  void update(float t) override;

 protected:
  bool flipped_ = false;
};

// Sets the vertical flip of a flippable node (a sprite); other nodes are left alone.
class FlipY : public ActionInstant {
 public:
  static FlipY* create(bool flipped);
  FlipY* clone() const override;
  // The opposite flip.
  FlipY* reverse() const override;
  void update(float t) override;

 protected:
  bool flipped_ = false;
};

// Puts the node at a position.
class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  Place* clone() const override;
  // A placement has no opposite: a clone.
  Place* reverse() const override;
  void update(float t) override;

 protected:
  Vec2 position_;
};

// Calls a function; with an empty function it is a step that does nothing, which keeps the shape
// of a sequence whatever callback a caller passes.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(const std::function<void()>& function);
  CallFunc* clone() const override;
  // A call has no opposite: a clone.
  CallFunc* reverse() const override;
  void update(float t) override;
  // Runs the function now.
  virtual void execute();

 protected:
  std::function<void()> function_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public CallFunc {
 public:
  static CallFuncN* create(const std::function<void(Node*)>& function);
  CallFuncN* clone() const override;
  CallFuncN* reverse() const override;
  void execute() override;

 protected:
  std::function<void(Node*)> functionN_;
};

}  // namespace engine
