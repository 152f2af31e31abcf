/*
 * Keeps per-frame updates and timers in two ordered lists, with a record per target that points to
 * its live entries and carries its paused flag. Scheduling makes an entry and links it to the
 * record; removal unlinks it at once but only marks it in the list, and purgeRemoved deletes it
 * when no update is walking. Each update runs the queued main-thread functions, the updates by
 * priority and the due timers, then merges updates added meanwhile and purges. Only the
 * main-thread queue is locked; everything else belongs on one thread.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

namespace engine {

// Lives while its target has a timer, an update or a pause to remember. Its pointers are borrowed:
// the scheduler's lists own the entries.
struct Scheduler::TargetState {
  bool paused = false;
  std::vector<Timer*> timers;  // the live ones
  UpdateEntry* update = nullptr;
};

// Known either by selector or by key, with the other left empty. state is null once removed is
// set, so removed has to be tested before state is read.
struct Scheduler::Timer {
  const void* target = nullptr;
  Ref* selectorTarget = nullptr;
  SEL_SCHEDULE selector = nullptr;
  SchedulerFunc callback;
  std::string key;
  double interval = 0.0;
  double delay = 0.0;
  double elapsed = 0.0;
  unsigned int repeat = 0;
  unsigned int timesExecuted = 0;
  bool useDelay = false;
  bool removed = false;
  TargetState* state = nullptr;
};

struct Scheduler::UpdateEntry {
  const void* target = nullptr;
  SchedulerFunc callback;
  int priority = 0;
  bool removed = false;
  TargetState* state = nullptr;
};

namespace {
// Frame times add up in floats; a timer due after a whole number of frames must not slip a frame
// because the sum fell a hair short of its interval.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Defined here because destroying the lists needs the full Timer, UpdateEntry and TargetState,
// which the header only declares.
Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

Scheduler::TargetState* Scheduler::findState(const void* target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? nullptr : it->second.get();
}

// pausedWhenNew counts only when the record is created. A target already known keeps its own flag:
// scheduling with paused false does not wake it, and with true does not pause it.
Scheduler::TargetState* Scheduler::stateFor(const void* target, bool pausedWhenNew) {
  auto [it, inserted] = targets_.try_emplace(target, nullptr);
  if (inserted) {
    it->second = std::make_unique<TargetState>();
    it->second->paused = pausedWhenNew;
  }
  return it->second.get();
}

void Scheduler::releaseState(const void* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  const TargetState& state = *it->second;
  // A paused target keeps its state so that what it schedules next starts paused too.
  if (state.timers.empty() && !state.update && !state.paused) targets_.erase(it);
}

Scheduler::Timer* Scheduler::findTimer(const TargetState* state, SEL_SCHEDULE selector,
                                       const std::string& key) const {
  if (!state) return nullptr;
  for (Timer* timer : state->timers) {
    // Without a selector only key timers are compared, so a member function's timer, whose key is
    // empty, is never found by an empty key.
    if (selector ? timer->selector == selector : (!timer->selector && timer->key == key)) return timer;
  }
  return nullptr;
}

void Scheduler::addTimer(std::unique_ptr<Timer> timer, float interval, unsigned int repeat, float delay,
                         bool paused) {
  timer->interval = interval;
  timer->delay = delay;
  // A delay replaces the interval for the first run only: with delay 0.5 and interval 2 the runs
  // fall due at 0.5, 2.5 and 4.5. Without one, the first run waits a full interval.
  timer->useDelay = delay > 0.f;
  timer->repeat = repeat;
  timer->state = stateFor(timer->target, paused);
  timer->state->timers.push_back(timer.get());
  timers_.push_back(std::move(timer));
}

void Scheduler::removeTimer(Timer* timer) {
  if (timer->removed) return;
  timer->removed = true;
  removedSomething_ = true;
  auto& list = timer->state->timers;
  list.erase(std::remove(list.begin(), list.end(), timer), list.end());
  const void* target = timer->target;
  // Cleared before releaseState, which may free the record. The timer itself stays in timers_,
  // since update may be walking that list.
  timer->state = nullptr;
  releaseState(target);
}

void Scheduler::removeUpdate(UpdateEntry* entry) {
  if (entry->removed) return;
  entry->removed = true;
  removedSomething_ = true;
  entry->state->update = nullptr;
  const void* target = entry->target;
  entry->state = nullptr;
  releaseState(target);
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
  if (!callback || !target || key.empty()) {
    logPrint(LogPriority::WARN, "engine", "schedule: a callback needs a target and a key");
    return;
  }
  if (Timer* timer = findTimer(findState(target), nullptr, key)) {
    // Elapsed time, repeat count and the old callback stay. A timer 3 seconds into an interval of
    // 5 that is changed to 2 therefore runs on the next update, unless it is paused or still in
    // its delay.
    timer->interval = interval;
    return;
  }
  auto timer = std::make_unique<Timer>();
  timer->target = target;
  timer->callback = callback;
  timer->key = key;
  addTimer(std::move(timer), interval, repeat, delay, paused);
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
  schedule(callback, target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat,
                         float delay, bool paused) {
  if (!selector || !target) {
    logPrint(LogPriority::WARN, "engine", "schedule: a selector needs a target");
    return;
  }
  if (Timer* timer = findTimer(findState(target), selector, std::string())) {
    timer->interval = interval;
    return;
  }
  auto timer = std::make_unique<Timer>();
  timer->target = target;
  timer->selectorTarget = target;
  timer->selector = selector;
  addTimer(std::move(timer), interval, repeat, delay, paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
  schedule(selector, target, interval, REPEAT_FOREVER, 0.f, paused);
}

void Scheduler::unschedule(const std::string& key, void* target) {
  if (Timer* timer = findTimer(findState(target), nullptr, key)) removeTimer(timer);
  // During an update the marked timer waits for the purge at its end; deleting it now would shift
  // the indexes being walked and could destroy a callback that is still running.
  if (!updating_) purgeRemoved();
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
  if (!selector) return;
  if (Timer* timer = findTimer(findState(target), selector, std::string())) removeTimer(timer);
  if (!updating_) purgeRemoved();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  return findTimer(findState(target), nullptr, key) != nullptr;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
  return selector && findTimer(findState(target), selector, std::string()) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
  if (!target) return;
  // Holds the bare node pointer, so the node must be unscheduled before it goes away.
  scheduleUpdate([target](float dt) { target->update(dt); }, target, priority, paused);
}

void Scheduler::scheduleUpdate(const SchedulerFunc& callback, void* target, int priority, bool paused) {
  if (!callback || !target) return;
  TargetState* state = stateFor(target, paused);
  if (state->update) {
    // The old callback stays in force; a new one is taken only together with a new priority.
    if (state->update->priority == priority) return;
    removeUpdate(state->update);
    // Looked up again because removeUpdate frees the record when the target has no timers and is
    // not paused. A record that survived keeps its paused flag.
    state = stateFor(target, paused);
  }
  auto entry = std::make_unique<UpdateEntry>();
  entry->target = target;
  entry->callback = callback;
  entry->priority = priority;
  entry->state = state;
  state->update = entry.get();
  if (updating_) {
    // Joins the list after this frame's updates, so the order being walked stays put.
    updatesAdded_.push_back(std::move(entry));
  } else {
    insertUpdate(std::move(entry));
  }
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
  // With priorities 0, 0, 5 a new 0 lands at index 2, just before the 5.
  auto at = std::upper_bound(updates_.begin(), updates_.end(), entry->priority,
                             [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
  updates_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
  if (TargetState* state = findState(target); state && state->update) removeUpdate(state->update);
  if (!updating_) purgeRemoved();
}

void Scheduler::unscheduleAllForTarget(void* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  TargetState* state = it->second.get();
  // While the flag is set releaseState would keep the record, and whatever the target scheduled
  // next would start paused.
  state->paused = false;  // forgotten with the rest
  if (state->update) removeUpdate(state->update);
  // removeTimer may free the state once its list is empty; work from a copy of the list.
  std::vector<Timer*> timers = findState(target) ? state->timers : std::vector<Timer*>();
  for (Timer* timer : timers) removeTimer(timer);
  releaseState(target);
  if (!updating_) purgeRemoved();
}

// Covers updates still waiting to be merged as well. removeUpdate only marks entries, so both
// lists can be walked while it is called.
void Scheduler::dropUpdates(bool includingSystem) {
  for (auto* list : {&updates_, &updatesAdded_}) {
    for (auto& entry : *list) {
      if (!entry->removed && (includingSystem || entry->priority != PRIORITY_SYSTEM)) removeUpdate(entry.get());
    }
  }
}

void Scheduler::unscheduleAll() {
  for (auto& timer : timers_) {
    if (!timer->removed) removeTimer(timer.get());
  }
  dropUpdates(false);
  // Paused targets whose everything is gone are forgotten too.
  std::erase_if(targets_, [](const auto& entry) { return entry.second->timers.empty() && !entry.second->update; });
  if (!updating_) purgeRemoved();
}

void Scheduler::unscheduleAllIncludingSystem() {
  unscheduleAll();
  dropUpdates(true);
  // By now no live entry points to a record; what is left are paused targets with nothing
  // scheduled.
  targets_.clear();
  if (!updating_) purgeRemoved();
}

void Scheduler::pauseTarget(void* target) {
  if (!target) return;
  // A target with nothing scheduled gets a record too, so the pause holds for what it schedules
  // later.
  stateFor(target, true)->paused = true;
}

void Scheduler::resumeTarget(void* target) {
  TargetState* state = findState(target);
  if (!state) return;
  // Timers kept their elapsed time during the pause, so they go on from where they stood.
  state->paused = false;
  releaseState(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
  const TargetState* state = findState(target);
  return state && state->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
  if (!function) return;
  std::lock_guard<std::mutex> lock(mainThreadMutex_);
  mainThreadFunctions_.push_back(std::move(function));
}

void Scheduler::purgeRemoved() {
  // Spares the scan of all three lists when nothing was removed since the last purge.
  if (!removedSomething_) return;
  removedSomething_ = false;
  auto purge = [](auto& list) { std::erase_if(list, [](const auto& item) { return item->removed; }); };
  purge(updates_);
  purge(updatesAdded_);
  purge(timers_);
}

void Scheduler::update(float dt) {
  // Scaled once for updates and timers alike: at scale 0.5 a frame of 0.02 counts as 0.01, and
  // timer callbacks are told scaled time too.
  dt *= timeScale_;

  {
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    // The lock covers only the swap. The functions run without it, so one of them can queue
    // another without a deadlock; that one waits for the next update.
    mainThreadRunning_.swap(mainThreadFunctions_);
  }
  for (auto& function : mainThreadRunning_) function();
  mainThreadRunning_.clear();

  // While this is set, new updates are parked in updatesAdded_ and removed entries stay in place,
  // which keeps the indexes below valid.
  updating_ = true;
  // Indexes, not iterators: callbacks may schedule or unschedule anything.
  for (size_t i = 0; i < updates_.size(); ++i) {
    UpdateEntry* entry = updates_[i].get();
    if (entry->removed || entry->state->paused) continue;
    entry->callback(dt);
  }

  // Timers scheduled during this frame start counting from the next one.
  const size_t count = timers_.size();
  for (size_t i = 0; i < count; ++i) {
    // A callback that schedules a timer may make timers_ reallocate, but this pointer stays good
    // because the timer has its own allocation.
    Timer* timer = timers_[i].get();
    if (timer->removed || timer->state->paused) continue;
    timer->elapsed += dt;
    const double due = timer->useDelay ? timer->delay : timer->interval;
    // With an interval of 1, a sum of 0.9999995 already counts as due.
    if (timer->elapsed + kTimeEpsilon < due) continue;
    const float passed = static_cast<float>(timer->elapsed);
    // Time beyond the due point is not carried over, and a timer runs at most once per update:
    // with an interval of 0.1 a frame of 0.25 gives one call that receives 0.25.
    timer->elapsed = 0.0;
    timer->useDelay = false;
    // timesExecuted does not yet include this run. With repeat 2 the runs see 0, 1 and 2, so the
    // third is the last; with repeat 0 the first is.
    const bool last = timer->repeat != REPEAT_FOREVER && timer->timesExecuted >= timer->repeat;
    ++timer->timesExecuted;
    // Taken out before the call, so that the callback can schedule the same key anew.
    if (last) removeTimer(timer);
    if (timer->selector) {
      (timer->selectorTarget->*timer->selector)(passed);
    } else {
      timer->callback(passed);
    }
  }
  updating_ = false;

  // Merged updates get their first call in the next update. One unscheduled while it waited is
  // merged with its mark and dropped by the purge.
  for (auto& entry : updatesAdded_) insertUpdate(std::move(entry));
  updatesAdded_.clear();
  purgeRemoved();
}

}  // namespace engine
