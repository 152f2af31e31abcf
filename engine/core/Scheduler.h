#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;

using SchedulerFunc = std::function<void(float)>;

// Runs per-frame updates (ordered by priority, lower first) and timed callbacks of any target.
// A timed callback is known by its target and its key (a string or a member function); scheduling
// one again while it is pending only changes its interval, never adds a second run.
class Scheduler : public Ref {
 public:
  static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
  // Priority of the engine's own updates (actions), which run before every other update.
  static constexpr int PRIORITY_SYSTEM = INT_MIN;

  Scheduler();
  ~Scheduler() override;

  // `repeat` extra runs after the first (0 runs once, REPEAT_FOREVER never stops); the callback
  // receives the real time since its previous call (or since it was scheduled).
  void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                float delay, bool paused, const std::string& key);
  void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                const std::string& key);
  void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                bool paused);
  void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
  void unschedule(const std::string& key, void* target);
  void unschedule(SEL_SCHEDULE selector, Ref* target);
  bool isScheduled(const std::string& key, const void* target) const;
  bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

  // Calls `update(dt)` of the target every frame.
  void scheduleUpdate(Node* target, int priority, bool paused);
  // A per-frame function with a priority, for engine services that are not nodes.
  void scheduleUpdate(const SchedulerFunc& callback, void* target, int priority, bool paused);
  void unscheduleUpdate(void* target);

  void unscheduleAllForTarget(void* target);
  // Drops every update and timed callback except the engine's own updates (PRIORITY_SYSTEM).
  void unscheduleAll();
  // Drops everything, the engine's own updates too (a fresh scheduler for tests).
  void unscheduleAllIncludingSystem();
  void pauseTarget(void* target);
  void resumeTarget(void* target);
  bool isTargetPaused(const void* target) const;

  // Runs the function at the start of the next update on the main thread; callable from any thread.
  void performFunctionInMainThread(std::function<void()> function);

  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  // One frame: updates by priority, then timed callbacks in the order they were scheduled.
  void update(float dt);

 private:
  struct Timer;
  struct UpdateEntry;
  struct TargetState;
  TargetState* stateFor(const void* target, bool pausedWhenNew);
  TargetState* findState(const void* target) const;
  Timer* findTimer(const TargetState* state, SEL_SCHEDULE selector, const std::string& key) const;
  void addTimer(std::unique_ptr<Timer> timer, float interval, unsigned int repeat, float delay, bool paused);
  void removeTimer(Timer* timer);
  // Files an entry in priority order, behind the entries of equal priority already there.
  void insertUpdate(std::unique_ptr<UpdateEntry> entry);
  void removeUpdate(UpdateEntry* entry);
  // Removes every update, or every one but the engine's own (PRIORITY_SYSTEM).
  void dropUpdates(bool includingSystem);
  void releaseState(const void* target);
  void purgeRemoved();

  // Removed entries stay in these lists, marked, until no update walks them.
  std::vector<std::unique_ptr<UpdateEntry>> updates_;      // by priority, equal ones in order of arrival
  std::vector<std::unique_ptr<UpdateEntry>> updatesAdded_;  // added during an update, merged after it
  std::vector<std::unique_ptr<Timer>> timers_;              // in the order they were scheduled
  std::unordered_map<const void*, std::unique_ptr<TargetState>> targets_;
  bool updating_ = false;
  bool removedSomething_ = false;
  float timeScale_ = 1.f;
  std::mutex mainThreadMutex_;
  std::vector<std::function<void()>> mainThreadFunctions_;
  std::vector<std::function<void()>> mainThreadRunning_;
};

}  // namespace engine
