#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine {

class ActionInterval;
class Node;

// Something a node does over time. The action manager calls `startWithTarget`, then `step`
// every frame until `isDone`, then `stop`. Every action can be cloned (a fresh copy, not started)
// and reversed (a fresh action doing the opposite, or a clone where no opposite exists).
class Action : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  virtual Action* clone() const = 0;
  virtual Action* reverse() const = 0;
  // Binds the action to the node it drives and takes its starting values from it.
  virtual void startWithTarget(Node* target);
  // Called once the action is done; the action lets go of its target.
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
  // The duration, re-read first from the parts of a composite action. A part may take a new
  // length each time it starts (a random delay), and a sequence that starts again picks that up.
  virtual float refreshDuration() { return duration_; }

 protected:
  float duration_ = 0.f;
};

// Runs an interval action faster (speed above 1) or slower; it never ends on its own when the
// inner action repeats forever.
class Speed : public Action {
 public:
  // Null when the action is null.
  static Speed* create(ActionInterval* action, float speed);
  ~Speed() override;

  void setSpeed(float speed) { speed_ = speed; }

  Speed* clone() const override;
  Speed* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override;

 protected:
  bool init(ActionInterval* action, float speed);

  RefPtr<ActionInterval> inner_;
  float speed_ = 1.f;
};

// Moves its target (usually a layer) so that the followed node stays at the middle of the view,
// kept inside a world rectangle when one is given. The followed node is retained while the
// action lives, and the action ends once that node has left the scene.
class Follow : public Action {
 public:
  // With a zero rectangle the target follows without bounds. Null when the node is null.
  static Follow* create(Node* followedNode, const Rect& worldBoundary = Rect::ZERO);
  // The same, with the followed node held at the middle of the view plus the offset.
  static Follow* createWithOffset(Node* followedNode, float xOffset, float yOffset,
                                  const Rect& worldBoundary = Rect::ZERO);
  ~Follow() override;

  Node* getFollowedNode() const { return followed_; }

  Follow* clone() const override;
  // Following has no opposite: a clone.
  Follow* reverse() const override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;

 protected:
  bool init(Node* followedNode, float xOffset, float yOffset, const Rect& worldBoundary);

  RefPtr<Node> followed_;
  bool boundarySet_ = false;
  bool boundaryFullyCovered_ = false;
  Vec2 halfScreenSize_;
  Vec2 fullScreenSize_;
  Vec2 offset_;
  Rect worldRect_;
  float leftBoundary_ = 0.f, rightBoundary_ = 0.f, topBoundary_ = 0.f, bottomBoundary_ = 0.f;
};

}  // namespace engine
