#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something a node does over time. The action manager calls `startWithTarget`, then `step`
// every frame until `isDone`, then `stop`. Every action can be cloned (a fresh copy, not started)
// and reversed (a fresh action doing the opposite, or a clone where no opposite exists).
class Action : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  virtual Action* clone() const = 0;
  virtual Action* reverse() const = 0;
  virtual void startWithTarget(Node* target);
  virtual void stop();
  virtual bool isDone() const;
  // Advances by dt seconds.
  virtual void step(float dt);
  // Applies progress t in 0..1.
  virtual void update(float t);

  Node* getTarget() const { return target_; }
  void setTarget(Node* target) { target_ = target; }
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* originalTarget_ = nullptr;
  Node* target_ = nullptr;
  int tag_ = INVALID_TAG;
};

// An action with a duration, stepped by elapsed time.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }
  FiniteTimeAction* clone() const override = 0;
  FiniteTimeAction* reverse() const override = 0;

 protected:
  float duration_ = 0.f;
};

}  // namespace engine
