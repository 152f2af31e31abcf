#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

// Moves by an offset. Moves that run together on one node add up: each applies only its own
// change since its previous step.
class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  MoveBy* clone() const override;
  MoveBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, const Vec2& delta);

  Vec2 delta_, start_, previous_;
};

// Moves to a position (the offset is taken when it starts; it adds up with other moves).
class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  MoveTo* clone() const override;
  // An absolute move has no opposite: a clone.
  MoveTo* reverse() const override;
  void startWithTarget(Node* target) override;

 protected:
  bool init(float duration, const Vec2& position);

  Vec2 end_;
};

// Hops along an offset in a number of parabolic jumps of a height. Adds up with other moves.
class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
  JumpBy* clone() const override;
  JumpBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, const Vec2& delta, float height, int jumps);

  Vec2 delta_, start_, previous_;
  float height_ = 0.f;
  int jumps_ = 1;
};

// Hops to a position.
class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
  JumpTo* clone() const override;
  // An absolute jump has no opposite: a clone.
  JumpTo* reverse() const override;
  void startWithTarget(Node* target) override;

 protected:
  bool init(float duration, const Vec2& position, float height, int jumps);

  Vec2 end_;
};

// A cubic Bezier path: two control points and the end point.
struct BezierConfig {
  Vec2 endPosition;
  Vec2 controlPoint_1;
  Vec2 controlPoint_2;
};

// Follows a Bezier path whose points are offsets from the start. Adds up with other moves.
class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  BezierBy* clone() const override;
  BezierBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, const BezierConfig& config);

  BezierConfig config_;
  Vec2 start_, previous_;
};

// Follows a Bezier path whose points are positions in the parent.
class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  BezierTo* clone() const override;
  // An absolute path has no opposite: a clone.
  BezierTo* reverse() const override;
  void startWithTarget(Node* target) override;

 protected:
  bool init(float duration, const BezierConfig& config);

  BezierConfig toConfig_;
};

}  // namespace engine
