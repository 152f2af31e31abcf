/*
 * Reshapes the progress of a wrapped interval action: the ease runs as an interval action itself,
 * and its update bends t through a tweenfunc curve before calling the inner action's update. The
 * inner action is started and stopped along with the ease but is not stepped here, so the ease's
 * clock is the one that counts. Clone and reverse build a new ease around a cloned or reversed
 * inner action, so no two eases share one. The duration is copied from the inner action and has to
 * be read again whenever that may have changed.
 */
#include "engine/actions/ActionEase.h"

#include "engine/actions/TweenFunction.h"
#include "engine/platform/Log.h"

namespace engine {

ActionEase::~ActionEase() = default;

// The shared last step of the create functions. A null action makes it fail before inner_ is set,
// and the other methods use inner_ without a check, so an ease that failed here must not be used.
bool ActionEase::initWithAction(ActionInterval* action) {
  if (!action) {
    logPrint(LogPriority::WARN, "engine", "ease: no action given");
    return false;
  }
  initWithDuration(action->getDuration());
  inner_ = action;
  return true;
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
  // Read again after the inner start, because starting may give the inner action a new length.
  // With the old value the ease would run t over the wrong time.
  duration_ = inner_->getDuration();
}

void ActionEase::stop() {
  // The inner action was started on the same target, so it needs its own stop to let go of it.
  inner_->stop();
  ActionInterval::stop();
}

// Plain linear pass-through. The curves below override it and call the inner update directly, so
// the progress is bent once and not twice.
void ActionEase::update(float t) { inner_->update(t); }

// Asks the inner action first and stores the answer, so that getDuration on the ease agrees with
// what a surrounding sequence is told.
float ActionEase::refreshDuration() {
  duration_ = inner_->refreshDuration();
  return duration_;
}

// ---------------------------------------------------------------------------------------------
// Rate forms

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
  // Stored without a range check. EaseIn and EaseOut divide by the rate when reversed, so it must
  // not be zero there.
  rate_ = rate;
  return ActionEase::initWithAction(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
  return createAutoreleasedWith<EaseIn>([&](EaseIn* ease) { return ease->initWithAction(action, rate); });
}
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }
// Rate 2 becomes 0.5: at t = 0.25 the forward ease passes on 0.0625, the reversed one 0.5.
// Reversing twice gives the first rate back, up to rounding.
EaseIn* EaseIn::reverse() const { return create(inner_->reverse(), 1.f / rate_); }
void EaseIn::update(float t) { inner_->update(tweenfunc::easeIn(t, rate_)); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
  return createAutoreleasedWith<EaseOut>([&](EaseOut* ease) { return ease->initWithAction(action, rate); });
}
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }
// Inverts the rate as EaseIn does, but the effect is opposite: rate 2 passes on t^0.5, and its
// reverse with rate 0.5 passes on t^2.
EaseOut* EaseOut::reverse() const { return create(inner_->reverse(), 1.f / rate_); }
void EaseOut::update(float t) { inner_->update(tweenfunc::easeOut(t, rate_)); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
  return createAutoreleasedWith<EaseInOut>(
      [&](EaseInOut* ease) { return ease->initWithAction(action, rate); });
}
EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }
// The rate is kept, not inverted, since an in-out curve is its own mirror image about the
// midpoint.
EaseInOut* EaseInOut::reverse() const { return create(inner_->reverse(), rate_); }
void EaseInOut::update(float t) { inner_->update(tweenfunc::easeInOut(t, rate_)); }

// ---------------------------------------------------------------------------------------------
// Elastic

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
  // A zero period does not make the creation fail: it is logged and stored as it is, and clones
  // and reverses carry it on, each logging again.
  if (period == 0.f) {
    // Elastic in and out divide by the period; a zero one would fill the node with NaN.
    logPrint(LogPriority::WARN, "engine", "elastic ease: zero period, eased linearly");
  }
  period_ = period;
  return ActionEase::initWithAction(action);
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
  return createAutoreleasedWith<EaseElasticIn>(
      [&](EaseElasticIn* ease) { return ease->initWithAction(action, period); });
}
EaseElasticIn* EaseElasticIn::clone() const { return create(inner_->clone(), period_); }
// In and out are separate classes, so the result is typed as their common base EaseElastic. The
// period goes along unchanged, and reversing twice comes back to an elastic in with the same
// period.
EaseElastic* EaseElasticIn::reverse() const {
  return EaseElasticOut::create(inner_->reverse(), period_);
}
void EaseElasticIn::update(float t) { inner_->update(tweenfunc::elasticEaseIn(t, period_)); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
  return createAutoreleasedWith<EaseElasticOut>(
      [&](EaseElasticOut* ease) { return ease->initWithAction(action, period); });
}
EaseElasticOut* EaseElasticOut::clone() const { return create(inner_->clone(), period_); }
EaseElastic* EaseElasticOut::reverse() const {
  return EaseElasticIn::create(inner_->reverse(), period_);
}
void EaseElasticOut::update(float t) { inner_->update(tweenfunc::elasticEaseOut(t, period_)); }

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
  return createAutoreleasedWith<EaseElasticInOut>(
      [&](EaseElasticInOut* ease) { return ease->initWithAction(action, period); });
}
EaseElasticInOut* EaseElasticInOut::clone() const { return create(inner_->clone(), period_); }
// In-out mirrors onto itself, so this one can keep its own class as the return type.
EaseElasticInOut* EaseElasticInOut::reverse() const {
  return create(inner_->reverse(), period_);
}
void EaseElasticInOut::update(float t) {
  inner_->update(tweenfunc::elasticEaseInOut(t, period_));
}

// ---------------------------------------------------------------------------------------------
// Bezier

EaseBezierAction* EaseBezierAction::create(ActionInterval* action) {
  return createAutoreleasedWith<EaseBezierAction>(
      [&](EaseBezierAction* ease) { return ease->initWithAction(action); });
}
// Takes effect at the next update, even on a running ease. The values are not checked: the curve
// starts at p0 and ends at p3, so anything but 0 and 1 there makes the inner action start or
// finish off its end points.
void EaseBezierAction::setBezierParameters(float p0, float p1, float p2, float p3) {
  p0_ = p0;
  p1_ = p1;
  p2_ = p2;
  p3_ = p3;
}
EaseBezierAction* EaseBezierAction::clone() const {
  EaseBezierAction* ease = create(inner_->clone());
  // A new ease starts with the default curve, so the four values have to be copied over or the
  // clone would move differently.
  ease->setBezierParameters(p0_, p1_, p2_, p3_);
  return ease;
}
EaseBezierAction* EaseBezierAction::reverse() const {
  // Running f backwards over the reversed action is g(t) = 1 - f(1 - t), whose values these are.
  EaseBezierAction* ease = create(inner_->reverse());
  // Both the order and the values flip: (0, 0.2, 0.9, 1) becomes (0, 0.1, 0.8, 1). Doing it again
  // returns the first set, up to rounding.
  ease->setBezierParameters(1.f - p3_, 1.f - p2_, 1.f - p1_, 1.f - p0_);
  return ease;
}
void EaseBezierAction::update(float t) {
  // Here t is the curve parameter itself, not a horizontal coordinate to solve for. The default
  // values turn t = 0.25 into 0.15625 and leave 0.5 as it is.
  inner_->update(tweenfunc::bezieratFunction(p0_, p1_, p2_, p3_, t));
}

// ---------------------------------------------------------------------------------------------
// The fixed curves

#define ENGINE_DEFINE_EASE(Name, Function, Reverse)                                    \
  Name* Name::create(ActionInterval* action) {                                         \
    return createAutoreleasedWith<Name>(                                               \
        [&](Name* ease) { return ease->initWithAction(action); });                     \
  }                                                                                    \
  Name* Name::clone() const { return create(inner_->clone()); }                        \
  ActionEase* Name::reverse() const { return Reverse::create(inner_->reverse()); }     \
  void Name::update(float t) { inner_->update(tweenfunc::Function(t)); }

// Each row gives the class, its tweenfunc curve and the class that reverse creates. In and out
// rows name each other, and in-out rows name themselves. A wrong third entry still compiles,
// because reverse returns a plain ActionEase, so check the pairs by eye. A new curve needs a row
// here and a matching declaration in the header.
ENGINE_DEFINE_EASE(EaseSineIn, sineEaseIn, EaseSineOut)
ENGINE_DEFINE_EASE(EaseSineOut, sineEaseOut, EaseSineIn)
ENGINE_DEFINE_EASE(EaseSineInOut, sineEaseInOut, EaseSineInOut)
ENGINE_DEFINE_EASE(EaseQuadraticActionIn, quadEaseIn, EaseQuadraticActionOut)
ENGINE_DEFINE_EASE(EaseQuadraticActionOut, quadEaseOut, EaseQuadraticActionIn)
ENGINE_DEFINE_EASE(EaseQuadraticActionInOut, quadEaseInOut, EaseQuadraticActionInOut)
ENGINE_DEFINE_EASE(EaseCubicActionIn, cubicEaseIn, EaseCubicActionOut)
ENGINE_DEFINE_EASE(EaseCubicActionOut, cubicEaseOut, EaseCubicActionIn)
ENGINE_DEFINE_EASE(EaseCubicActionInOut, cubicEaseInOut, EaseCubicActionInOut)
ENGINE_DEFINE_EASE(EaseQuarticActionIn, quartEaseIn, EaseQuarticActionOut)
ENGINE_DEFINE_EASE(EaseQuarticActionOut, quartEaseOut, EaseQuarticActionIn)
ENGINE_DEFINE_EASE(EaseQuarticActionInOut, quartEaseInOut, EaseQuarticActionInOut)
ENGINE_DEFINE_EASE(EaseQuinticActionIn, quintEaseIn, EaseQuinticActionOut)
ENGINE_DEFINE_EASE(EaseQuinticActionOut, quintEaseOut, EaseQuinticActionIn)
ENGINE_DEFINE_EASE(EaseQuinticActionInOut, quintEaseInOut, EaseQuinticActionInOut)
ENGINE_DEFINE_EASE(EaseExponentialIn, expoEaseIn, EaseExponentialOut)
ENGINE_DEFINE_EASE(EaseExponentialOut, expoEaseOut, EaseExponentialIn)
ENGINE_DEFINE_EASE(EaseExponentialInOut, expoEaseInOut, EaseExponentialInOut)
ENGINE_DEFINE_EASE(EaseCircleActionIn, circEaseIn, EaseCircleActionOut)
ENGINE_DEFINE_EASE(EaseCircleActionOut, circEaseOut, EaseCircleActionIn)
ENGINE_DEFINE_EASE(EaseCircleActionInOut, circEaseInOut, EaseCircleActionInOut)
ENGINE_DEFINE_EASE(EaseBackIn, backEaseIn, EaseBackOut)
ENGINE_DEFINE_EASE(EaseBackOut, backEaseOut, EaseBackIn)
ENGINE_DEFINE_EASE(EaseBackInOut, backEaseInOut, EaseBackInOut)
ENGINE_DEFINE_EASE(EaseBounceIn, bounceEaseIn, EaseBounceOut)
ENGINE_DEFINE_EASE(EaseBounceOut, bounceEaseOut, EaseBounceIn)
ENGINE_DEFINE_EASE(EaseBounceInOut, bounceEaseInOut, EaseBounceInOut)

#undef ENGINE_DEFINE_EASE

}  // namespace engine
