/*
 * Turns frame time into progress and spreads it over nested actions: in sequence, side by side, a
 * set number of times or without end. ActionInterval::step asks the clock for a progress from 0 to
 * 1 and hands it to update; Sequence, Repeat and Spawn pass it on through the update of their
 * interval parts, so only the outermost clock runs. RepeatForever steps its inner action instead,
 * which then keeps its own time. A run has to begin with startWithTarget, which resets the clock
 * and the counters and flags that update relies on.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionInstant.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Bounds the work of one RepeatForever::step when a long frame meets a very short action.
constexpr int kMaxCatchUpRuns = 100000;

bool checkAction(const void* action, const char* who) {
  if (action) return true;
  logPrint(LogPriority::WARN, "engine", "%s: no action given", who);
  return false;
}

// Joins the actions up to the first null into nested pairs, ((a, b), c) ...; one action is paired
// with an empty delay. Null when there is none.
template <typename Pair>
Pair* joinPairs(const std::vector<FiniteTimeAction*>& actions,
                Pair* (*makePair)(FiniteTimeAction*, FiniteTimeAction*), const char* who) {
  FiniteTimeAction* result = nullptr;
  size_t count = 0;
  for (FiniteTimeAction* action : actions) {
    if (!action) break;
    result = count == 0 ? action : makePair(result, action);
    ++count;
  }
  if (count == 0) {
    // Called only for its warning.
    checkAction(nullptr, who);
    return nullptr;
  }
  // The zero delay lets a single action come back as a Pair too.
  if (count == 1) return makePair(result, DelayTime::create(0.f));
  // From two actions on, result came from makePair, so the cast holds.
  return static_cast<Pair*>(result);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ActionInterval

bool ActionInterval::initWithDuration(float duration) {
  duration_ = std::max(duration, 0.f);
  elapsed_ = 0.0;
  firstTick_ = true;
  done_ = false;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0.0;
  firstTick_ = true;
  done_ = false;
}

// done_ changes only after update returns. A parent that calls update directly never sets it,
// which Sequence::update relies on.
void ActionInterval::step(float dt) {
  bool done;
  update(advanceClock(dt, done));
  done_ = done;
}

// ---------------------------------------------------------------------------------------------
// Sequence

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
  if (!checkAction(one, "Sequence") || !checkAction(two, "Sequence")) return nullptr;
  return createAutoreleasedWith<Sequence>(
      [&](Sequence* sequence) { return sequence->initWithTwoActions(one, two); });
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return joinPairs<Sequence>(actions, &Sequence::createWithTwoActions, "Sequence");
}

// initWithDuration resets the clock; its zero length is replaced at once by setSplit.
bool Sequence::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
  initWithDuration(0.f);
  setSplit(one->getDuration(), two->getDuration());
  actions_[0] = one;
  actions_[1] = two;
  instant_[0] = dynamic_cast<ActionInstant*>(one) != nullptr;
  instant_[1] = dynamic_cast<ActionInstant*>(two) != nullptr;
  return true;
}

// split_ is the share of the progress that belongs to the first half: lengths 1 and 3 give a
// duration of 4 and a split of 0.25.
void Sequence::setSplit(float d1, float d2) {
  duration_ = std::max(d1 + d2, 0.f);
  // With no length at all both halves run in the one step that passes t = 1.
  split_ = duration_ > 0.f ? d1 / duration_ : 1.f;
}

float Sequence::refreshDuration() {
  setSplit(actions_[0]->refreshDuration(), actions_[1]->refreshDuration());
  return duration_;
}

void Sequence::apply(int index, float t) {
  if (!instant_[index]) {
    actions_[index]->update(t);
  } else if (!fired_[index]) {
    // Through step, so that instant actions written with either override work; and once, even
    // when an overshooting ease carries the sequence back and forth over the seam.
    fired_[index] = true;
    actions_[index]->step(0.f);
  }
}

Sequence::~Sequence() = default;

Sequence* Sequence::clone() const {
  return createWithTwoActions(actions_[0]->clone(), actions_[1]->clone());
}

// Both the order and the halves are reversed: (a, b) becomes (b reversed, a reversed).
Sequence* Sequence::reverse() const {
  return createWithTwoActions(actions_[1]->reverse(), actions_[0]->reverse());
}

// Neither half starts here. Each starts when update reaches it, so the second takes its starting
// values from what the first left behind. A last_ of -1 means that no half has been reached yet.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  refreshDuration();
  last_ = -1;
  fired_[0] = fired_[1] = false;
}

// Only the half reached last needs stopping; update stops a half when it leaves it.
void Sequence::stop() {
  if (last_ != -1) actions_[last_]->stop();
  ActionInterval::stop();
}

// Picks the half that t falls in and rescales t to it. With a split of 0.25, t = 0.1 gives the
// first half 0.4, and t = 0.5 gives the second about 0.33.
void Sequence::update(float t) {
  int found;
  float local;
  // With an empty first half (split 0) everything is the second half, also t below 0.
  if (split_ > 0.f && t < split_) {
    found = 0;
    local = t / split_;
  } else {
    found = 1;
    // A split of 1 means the second half has no length, and the division would be by zero.
    local = split_ == 1.f ? 1.f : (t - split_) / (1.f - split_);
  }

  bool restart = found != last_;
  if (found == 1) {
    if (last_ == -1) {
      // The first half was jumped over: it still runs, whole, once.
      actions_[0]->startWithTarget(target_);
      // An instant first half gives a split of 0, so it is run here on the first tick, at t = 0.
      apply(0, 1.f);
      actions_[0]->stop();
    } else if (last_ == 0) {
      // The last frame may have left the first half at, say, 0.9; it is brought to its end before
      // the second half starts from there.
      apply(0, 1.f);
      actions_[0]->stop();
    }
  } else if (last_ == 1) {
    // Back from the second half (an overshooting ease): undo it and resume the first half where
    // it stood, without starting it again, which would take its start from the current state.
    if (!instant_[1]) actions_[1]->update(0.f);
    actions_[1]->stop();
    actions_[0]->setTarget(target_);
    restart = false;
  }

  // Instant halves are always done, so they end here. An interval half driven through update does
  // not report done and goes on.
  if (found == last_ && actions_[found]->isDone()) return;
  if (restart) actions_[found]->startWithTarget(target_);
  apply(found, local);
  last_ = found;
}

// ---------------------------------------------------------------------------------------------
// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
  if (!checkAction(action, "Repeat")) return nullptr;
  return createAutoreleasedWith<Repeat>([&](Repeat* repeat) { return repeat->init(action, times); });
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
  // With times 0 the length is 0 and the inner action is never started.
  initWithDuration(action->getDuration() * static_cast<float>(times));
  inner_ = action;
  innerInstant_ = dynamic_cast<ActionInstant*>(action) != nullptr;
  times_ = times;
  return true;
}

float Repeat::refreshDuration() {
  duration_ = inner_->refreshDuration() * static_cast<float>(times_);
  return duration_;
}

Repeat::~Repeat() = default;

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }
Repeat* Repeat::reverse() const { return create(inner_->reverse(), times_); }

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  refreshDuration();
  total_ = 0;
  innerRunning_ = times_ > 0;
  if (innerRunning_) inner_->startWithTarget(target);
}

// After the last run update has already stopped the inner action, and innerRunning_ keeps it from
// being stopped twice.
void Repeat::stop() {
  if (innerRunning_) inner_->stop();
  innerRunning_ = false;
  ActionInterval::stop();
}

// Finishes the runs that t has passed, then applies the rest to the current one. With 3 times and
// t = 0.5, progress is 1.5: one run is completed and restarted, and the next gets 0.5. total_ only
// grows, so a finished run is not taken back.
void Repeat::update(float t) {
  if (total_ >= times_) return;
  double progress = 0.0;
  unsigned int complete;
  if (duration_ <= 0.f || t >= 1.f) {
    // Runs of no length all happen in the step that reaches them.
    complete = times_;
  } else {
    progress = static_cast<double>(std::max(t, 0.f)) * times_;
    complete = std::min(times_, static_cast<unsigned int>(progress));
  }
  while (total_ < complete) {
    if (innerInstant_) {
      inner_->step(0.f);
    } else {
      inner_->update(1.f);
    }
    inner_->stop();
    innerRunning_ = false;
    ++total_;
    // Nothing restarts after the last run, so the node keeps its end state.
    if (total_ < times_) {
      inner_->startWithTarget(target_);
      innerRunning_ = true;
    }
  }
  if (total_ < times_ && !innerInstant_) inner_->update(static_cast<float>(progress - total_));
}

// ---------------------------------------------------------------------------------------------
// RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
  if (!checkAction(action, "RepeatForever")) return nullptr;
  return createAutoreleasedWith<RepeatForever>([&](RepeatForever* repeat) { return repeat->init(action); });
}

bool RepeatForever::init(ActionInterval* action) {
  // This is the length of one run; step reads the inner action's own clock instead.
  initWithDuration(action->getDuration());
  inner_ = action;
  return true;
}

RepeatForever::~RepeatForever() = default;

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }
RepeatForever* RepeatForever::reverse() const { return create(inner_->reverse()); }

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  inner_->stop();
  ActionInterval::stop();
}

void RepeatForever::step(float dt) {
  inner_->step(dt);
  if (!inner_->isDone()) return;
  if (inner_->getDuration() <= 0.f) {
    // A run of no length repeats once per frame, not endlessly within one.
    inner_->stop();
    inner_->startWithTarget(target_);
    return;
  }
  for (int runs = 0; inner_->isDone() && runs < kMaxCatchUpRuns; ++runs) {
    // Read before the restart, which clears the elapsed time. A run of length 1 that stands at 2.5
    // leaves 1.5: the next run completes as well and leaves 0.5 for the one after.
    float over = inner_->getElapsed() - inner_->getDuration();
    inner_->stop();
    inner_->startWithTarget(target_);
    inner_->step(0.f);  // the first tick of the new run applies its start
    // The zero step above used up the first tick, which ignores its dt; otherwise this time would
    // be lost. The done tolerance can leave over slightly negative, and then nothing is carried.
    if (over > 0.f) inner_->step(over);
  }
}

// ---------------------------------------------------------------------------------------------
// Spawn

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
  if (!checkAction(one, "Spawn") || !checkAction(two, "Spawn")) return nullptr;
  return createAutoreleasedWith<Spawn>([&](Spawn* spawn) { return spawn->initWithTwoActions(one, two); });
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  return joinPairs<Spawn>(actions, &Spawn::createWithTwoActions, "Spawn");
}

// Lengths 1 and 3 turn the first action into a sequence of itself and a delay of 2, so one
// progress value fits both.
bool Spawn::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
  float d1 = one->getDuration(), d2 = two->getDuration();
  initWithDuration(std::max(d1, d2));
  if (d1 > d2) {
    two = Sequence::createWithTwoActions(two, DelayTime::create(d1 - d2));
  } else if (d2 > d1) {
    one = Sequence::createWithTwoActions(one, DelayTime::create(d2 - d1));
  }
  one_ = one;
  two_ = two;
  // Tested after the padding: a padded instant is now a Sequence, which takes care of firing it
  // once.
  oneInstant_ = dynamic_cast<ActionInstant*>(one) != nullptr;
  twoInstant_ = dynamic_cast<ActionInstant*>(two) != nullptr;
  return true;
}

void Spawn::apply(FiniteTimeAction* action, bool instant, bool& fired, float t) {
  if (!instant) {
    action->update(t);
  } else if (!fired) {
    // Set before the step, so a call that leads back here cannot fire the action twice.
    fired = true;
    action->step(0.f);
  }
}

Spawn::~Spawn() = default;

Spawn* Spawn::clone() const { return createWithTwoActions(one_->clone(), two_->clone()); }
// A padded half reverses with its delay in front, so the shorter action now waits first and both
// still end together.
Spawn* Spawn::reverse() const { return createWithTwoActions(one_->reverse(), two_->reverse()); }

// Both start before either is updated, unlike the halves of a Sequence.
void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  oneFired_ = twoFired_ = false;
  one_->startWithTarget(target);
  two_->startWithTarget(target);
}

void Spawn::stop() {
  one_->stop();
  two_->stop();
  ActionInterval::stop();
}

// The second action is applied last, so its value stays where both set the same property.
void Spawn::update(float t) {
  apply(one_, oneInstant_, oneFired_, t);
  apply(two_, twoInstant_, twoFired_, t);
}

// ---------------------------------------------------------------------------------------------
// DelayTime

DelayTime* DelayTime::create(float duration) {
  return createAutoreleasedWith<DelayTime>(
      [&](DelayTime* delay) { return delay->initWithDuration(duration); });
}
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }
// Nothing to apply: the wait comes from the duration alone, as counted by the clock or by the
// parent's split.
void DelayTime::update(float) {}

}  // namespace engine
