#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

// Turns the rotation (x and y rotation skew) to an angle the shortest way round.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  static RotateTo* create(float duration, float degreesX, float degreesY);
  RotateTo* clone() const override;
  // An absolute turn has no opposite: a clone.
  RotateTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, float degreesX, float degreesY);

  Vec2 dst_, start_, diff_;
};

// Turns by an angle. Several turns on one node at once add up.
class RotateBy final : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaDegrees);
  static RotateBy* create(float duration, float deltaX, float deltaY);
  RotateBy* clone() const override;
  RotateBy* reverse() const override;
  void startWithTarget(Node* target) override;
  // The step of every interval, reaching update without a virtual call: a busy scene runs turns
  // on many nodes at once.
  void step(float dt) override;
  void update(float t) override;

 protected:
  bool init(float duration, float deltaX, float deltaY);

  Vec2 delta_, start_, previous_;
};

// Skews to the given angles.
class SkewTo : public ActionInterval {
 public:
  static SkewTo* create(float duration, float skewX, float skewY);
  SkewTo* clone() const override;
  // An absolute skew has no opposite: a clone.
  SkewTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, float skewX, float skewY);

  Vec2 start_, end_, delta_;
};

// Skews by the given angles.
class SkewBy : public ActionInterval {
 public:
  static SkewBy* create(float duration, float deltaX, float deltaY);
  SkewBy* clone() const override;
  SkewBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, float deltaX, float deltaY);

  Vec2 start_, delta_;
};

// Scales to the given x and y scales.
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  ScaleTo* clone() const override;
  // An absolute scale has no opposite: a clone.
  ScaleTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, float scaleX, float scaleY);

  Vec2 start_, end_, delta_;
};

// Scales by factors of the starting scale. Several scale-bys on one node at once add up.
class ScaleBy : public ActionInterval {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);
  ScaleBy* clone() const override;
  // Scales by the inverse factors (a zero factor, which cannot be undone, reverses to 1).
  ScaleBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, float factorX, float factorY);

  Vec2 factor_, start_, delta_, previous_;
};

}  // namespace engine
