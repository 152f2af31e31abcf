#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Wraps an interval action and hands it eased progress f(t) instead of the linear t, over the
// same duration. Curves that overshoot (back, elastic) carry the inner action past its end and
// back. The curves are those of tweenfunc.
class ActionEase : public ActionInterval {
 public:
  ~ActionEase() override;

  ActionEase* clone() const override = 0;
  ActionEase* reverse() const override = 0;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  float refreshDuration() override;

 protected:
  bool initWithAction(ActionInterval* action);

  RefPtr<ActionInterval> inner_;
};

// An ease with a rate: in is t^rate, out t^(1/rate); rate 1 is linear.
class EaseRateAction : public ActionEase {
 public:

 protected:
  bool initWithAction(ActionInterval* action, float rate);

  float rate_ = 2.f;
};

class EaseIn : public EaseRateAction {
 public:
  // Null when the action is null.
  static EaseIn* create(ActionInterval* action, float rate);
  EaseIn* clone() const override;
  // Eases in at the inverse rate over the reversed action.
  EaseIn* reverse() const override;
  void update(float t) override;
};

class EaseOut : public EaseRateAction {
 public:
  static EaseOut* create(ActionInterval* action, float rate);
  EaseOut* clone() const override;
  // Eases out at the inverse rate over the reversed action.
  EaseOut* reverse() const override;
  void update(float t) override;
};

class EaseInOut : public EaseRateAction {
 public:
  static EaseInOut* create(ActionInterval* action, float rate);
  EaseInOut* clone() const override;
  EaseInOut* reverse() const override;
  void update(float t) override;
};

// An elastic ease with its period (0.3 by default).
class EaseElastic : public ActionEase {
 public:

 protected:
  bool initWithAction(ActionInterval* action, float period);

  float period_ = 0.3f;
};

class EaseElasticIn : public EaseElastic {
 public:
  static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
  EaseElasticIn* clone() const override;
  EaseElastic* reverse() const override;
  void update(float t) override;
};

class EaseElasticOut : public EaseElastic {
 public:
  static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
  EaseElasticOut* clone() const override;
  EaseElastic* reverse() const override;
  void update(float t) override;
};

class EaseElasticInOut : public EaseElastic {
 public:
  static EaseElasticInOut* create(ActionInterval* action, float period = 0.3f);
  EaseElasticInOut* clone() const override;
  EaseElasticInOut* reverse() const override;
  void update(float t) override;
};

// Eases by the one-dimensional cubic Bezier of four values (0, a, b, 1 keeps the end points).
class EaseBezierAction : public ActionEase {
 public:
  // The curve starts as (0, 0, 1, 1), a smooth in-out, until the parameters are set.
  static EaseBezierAction* create(ActionInterval* action);
  void setBezierParameters(float p0, float p1, float p2, float p3);
  EaseBezierAction* clone() const override;
  // The same path run backwards in time: values (1 - p3, 1 - p2, 1 - p1, 1 - p0).
  EaseBezierAction* reverse() const override;
  void update(float t) override;

 protected:
  float p0_ = 0.f, p1_ = 0.f, p2_ = 1.f, p3_ = 1.f;
};

// The fixed curves: each is an ActionEase whose reverse is its mirror family member (in <-> out,
// in-out stays in-out) over the reversed action.
#define ENGINE_DECLARE_EASE(Name)                          \
  class Name : public ActionEase {                         \
   public:                                                 \
    static Name* create(ActionInterval* action);           \
    Name* clone() const override;                          \
    ActionEase* reverse() const override;                  \
    void update(float t) override;                         \
  };

ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseQuadraticActionIn)
ENGINE_DECLARE_EASE(EaseQuadraticActionOut)
ENGINE_DECLARE_EASE(EaseQuadraticActionInOut)
ENGINE_DECLARE_EASE(EaseCubicActionIn)
ENGINE_DECLARE_EASE(EaseCubicActionOut)
ENGINE_DECLARE_EASE(EaseCubicActionInOut)
ENGINE_DECLARE_EASE(EaseQuarticActionIn)
ENGINE_DECLARE_EASE(EaseQuarticActionOut)
ENGINE_DECLARE_EASE(EaseQuarticActionInOut)
ENGINE_DECLARE_EASE(EaseQuinticActionIn)
ENGINE_DECLARE_EASE(EaseQuinticActionOut)
ENGINE_DECLARE_EASE(EaseQuinticActionInOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)
ENGINE_DECLARE_EASE(EaseCircleActionIn)
ENGINE_DECLARE_EASE(EaseCircleActionOut)
ENGINE_DECLARE_EASE(EaseCircleActionInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE(EaseBounceIn)
ENGINE_DECLARE_EASE(EaseBounceOut)
ENGINE_DECLARE_EASE(EaseBounceInOut)

#undef ENGINE_DECLARE_EASE

}  // namespace engine
