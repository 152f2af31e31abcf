#pragma once

#include <algorithm>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine {

// An action that lasts a given time. Each step adds dt to the elapsed time and applies
// update(elapsed / duration) clamped to [0, 1]; the first step after starting applies 0 (the
// time before the action was started does not count). A zero duration finishes in one step.
// Subclasses override update (and startWithTarget for their starting values), clone and reverse.
class ActionInterval : public FiniteTimeAction {
 public:
  float getElapsed() const { return static_cast<float>(elapsed_); }
  bool isDone() const override { return done_; }
  void step(float dt) override;
  void startWithTarget(Node* target) override;
  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override = 0;

  // Sets the duration and resets the clock; what subclasses' init functions call first.
  bool initWithDuration(float duration);

 protected:
  // Summing float frame times drifts a little below the exact total (0.1f + 0.1f + 0.1f < 0.3f);
  // without a tolerance an action would need one more frame than its duration says.
  static constexpr double kDoneTolerance = 1e-6;

  // Moves the clock on by dt: the progress to apply now, and whether this step ends the run.
  // Inline, for the classes that step themselves to reach their update without a virtual call.
  float advanceClock(float dt, bool& done) {
    if (firstTick_) {
      firstTick_ = false;
      elapsed_ = 0.0;
    } else {
      elapsed_ += dt;
    }
    if (duration_ <= 0.f) {
      done = true;
      return 1.f;
    }
    done = elapsed_ + kDoneTolerance * std::max(1.0, static_cast<double>(duration_)) >= duration_;
    return done ? 1.f : std::clamp(static_cast<float>(elapsed_ / duration_), 0.f, 1.f);
  }

  double elapsed_ = 0.0;
  bool firstTick_ = true;
  bool done_ = false;
};

// Runs two actions one after the other (longer lists nest pairs). Instant actions at the seams run
// exactly once per run, even when one long step jumps over them or an overshooting ease swings
// back over a seam. Each start re-reads the lengths of the parts (see refreshDuration).
class Sequence : public ActionInterval {
 public:
  // Null when either action is null.
  static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
  // The actions up to the first null (a trailing nullptr ends the list); null when there is none.
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <typename... Rest>
  static Sequence* create(FiniteTimeAction* first, Rest... rest) {
    return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
  }
  ~Sequence() override;

  Sequence* clone() const override;
  Sequence* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  float refreshDuration() override;

 protected:
  bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
  void setSplit(float d1, float d2);
  // Applies progress to one half; an instant half fires once per run of the sequence.
  void apply(int index, float t);

  RefPtr<FiniteTimeAction> actions_[2];
  bool instant_[2] = {false, false};
  bool fired_[2] = {false, false};
  float split_ = 0.f;
  int last_ = -1;
};

// Runs an action a number of times in a row; the runs share the length read when it starts.
class Repeat : public ActionInterval {
 public:
  // Null when the action is null.
  static Repeat* create(FiniteTimeAction* action, unsigned int times);
  ~Repeat() override;

  Repeat* clone() const override;
  Repeat* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  float refreshDuration() override;

 protected:
  bool init(FiniteTimeAction* action, unsigned int times);

  RefPtr<FiniteTimeAction> inner_;
  bool innerInstant_ = false;
  unsigned int times_ = 0;
  unsigned int total_ = 0;
  bool innerRunning_ = false;
};

// Runs an interval action again and again; it is never done. Time left over when one run ends is
// carried into the next, so a loop keeps its rhythm at any frame rate.
class RepeatForever final : public ActionInterval {
 public:
  // Null when the action is null.
  static RepeatForever* create(ActionInterval* action);
  ~RepeatForever() override;

  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return false; }

 protected:
  bool init(ActionInterval* action);

  RefPtr<ActionInterval> inner_;
};

// Runs two actions at the same time; the shorter one is padded with a delay, so both end together.
class Spawn : public ActionInterval {
 public:
  static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
  // The actions up to the first null; null when there is none.
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <typename... Rest>
  static Spawn* create(FiniteTimeAction* first, Rest... rest) {
    return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
  }
  ~Spawn() override;

  Spawn* clone() const override;
  Spawn* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 protected:
  bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

  void apply(FiniteTimeAction* action, bool instant, bool& fired, float t);

  RefPtr<FiniteTimeAction> one_;
  RefPtr<FiniteTimeAction> two_;
  bool oneInstant_ = false, twoInstant_ = false;
  bool oneFired_ = false, twoFired_ = false;
};

// Waits; in a sequence it spaces the other actions.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  DelayTime* clone() const override;
  DelayTime* reverse() const override;
  void update(float t) override;
};
}  // namespace engine

// The families of interval actions, so that one include reaches any of them.
#include "engine/actions/ActionFadeTintBlink.h"
#include "engine/actions/ActionMoveJumpBezier.h"
#include "engine/actions/ActionRotateScaleSkew.h"
