/*
 * Checks when and how often a Scheduler runs its callbacks, by feeding update() frame times by
 * hand, without a director or nodes. A keyed timer is identified by its target's address and its
 * key together, so many tests use plain local ints as targets and never read them. Callbacks count
 * their runs or record an order, which is compared after a known number of updates. In one update,
 * per-frame updates run by priority first and timers after them. Several tests change the schedule
 * from inside a callback to pin down what happens to entries whose turn is still to come.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scheduler.h"

using namespace engine;

namespace {

// A target with a member function to schedule as a selector.
class Counter : public Ref {
 public:
  // Keeps every time step it is given, so received holds one entry per call.
  void tick(float dt) {
    ++calls;
    received.push_back(dt);
  }
  int calls = 0;
  std::vector<float> received;
};

// One timer and the runs expected from it. repeat counts the runs after the first, so 2 means
// three runs; an interval of 0 means a run on each frame.
struct RepeatCase {
  const char* name;
  float interval;
  unsigned int repeat;
  float delay;
  int frames;  // of 0.1 s
  int expectedCalls;
};

class SchedulerRepeatTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(SchedulerRepeatTest, RunsTheExpectedNumberOfTimes) {
  const RepeatCase& c = GetParam();
  Scheduler scheduler;
  Counter target;
  // The last argument is the paused flag, so the timer is live from the first update.
  scheduler.schedule(schedule_selector(Counter::tick), &target, c.interval, c.repeat, c.delay, false);
  for (int i = 0; i < c.frames; ++i) scheduler.update(0.1f);
  EXPECT_EQ(target.calls, c.expectedCalls);
}

// With an interval of 0.3 over ten frames, runs fall at 0.3, 0.6 and 0.9 s, which makes 3. With a
// delay of 0.5 and an interval of 0.2, four frames reach 0.4 s and run nothing; seven reach 0.7 s
// and run at 0.5 and 0.7.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerRepeatTest,
    ::testing::Values(RepeatCase{"RepeatZeroRunsOnce", 0.f, 0, 0.f, 10, 1},
                      RepeatCase{"RepeatTwoRunsThreeTimes", 0.f, 2, 0.f, 10, 3},
                      RepeatCase{"ForeverRunsEveryFrame", 0.f, Scheduler::REPEAT_FOREVER, 0.f, 10, 10},
                      RepeatCase{"IntervalSpacesTheRuns", 0.3f, Scheduler::REPEAT_FOREVER, 0.f, 10, 3},
                      RepeatCase{"DelayComesBeforeTheFirstRun", 0.2f, 1, 0.5f, 4, 0},
                      RepeatCase{"DelayThenIntervalRuns", 0.2f, 1, 0.5f, 7, 2},
                      RepeatCase{"OnceAfterDelay", 0.f, 0, 0.5f, 10, 1}),
    [](const ::testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

TEST(SchedulerTest, EachRunReceivesTheTimeSinceTheLastRunOrSinceScheduling) {
  struct Case {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    int frames;
    float frameTime;
    std::vector<float> received;  // one per run
  };
  // At 0.25 the first run waits for the frame at 0.3 and the next for 0.6. Both receive 0.3, so
  // the overshoot of 0.05 is not carried over, which would have put the second run at 0.5. A delay
  // of 0.35 likewise ends at 0.4. Thirty rounded steps of a sixtieth need not sum to exactly 0.5,
  // yet the run must fall on the thirtieth.
  const Case cases[] = {
      {"an interval between whole frames", 0.25f, Scheduler::REPEAT_FOREVER, 0.f, 6, 0.1f, {0.3f, 0.3f}},
      {"a delay between whole frames", 0.f, 0, 0.35f, 5, 0.1f, {0.4f}},
      {"sixtieths adding up to the interval", 0.5f, Scheduler::REPEAT_FOREVER, 0.f, 30, 1.f / 60.f, {0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scheduler scheduler;
    Counter target;
    scheduler.schedule(schedule_selector(Counter::tick), &target, c.interval, c.repeat, c.delay, false);
    for (int i = 0; i < c.frames; ++i) scheduler.update(c.frameTime);
    // Must stop the test on a mismatch, because the loop below indexes both vectors by the same
    // count.
    ASSERT_EQ(target.received.size(), c.received.size());
    for (size_t i = 0; i < c.received.size(); ++i) EXPECT_NEAR(target.received[i], c.received[i], 1e-5f) << i;
  }
}

TEST(SchedulerTest, SchedulingAPendingKeyAgainOnlyChangesItsInterval) {
  Scheduler scheduler;
  int target = 0;
  int calls = 0;
  auto callback = [&](float) { ++calls; };
  scheduler.schedule(callback, &target, 0.5f, Scheduler::REPEAT_FOREVER, 0.f, false, "key");
  // The key is still pending, so its timer goes from 0.5 to 0.2. Two frames then give one run: the
  // old interval would give none, and a second timer would give two.
  scheduler.schedule(callback, &target, 0.2f, Scheduler::REPEAT_FOREVER, 0.f, false, "key");
  EXPECT_TRUE(scheduler.isScheduled("key", &target));
  for (int i = 0; i < 2; ++i) scheduler.update(0.1f);
  EXPECT_EQ(calls, 1);  // one timer, at the new interval
  for (int i = 0; i < 2; ++i) scheduler.update(0.1f);
  EXPECT_EQ(calls, 2);
}

TEST(SchedulerTest, SchedulingAPendingOnceAgainAddsNoSecondRun) {
  Scheduler scheduler;
  int target = 0;
  int calls = 0;
  for (int i = 0; i < 3; ++i) {
    // An interval of 0 with repeat 0 and a delay runs once after the delay. The second and third
    // calls find the key pending, and after the single run the key is no longer scheduled.
    scheduler.schedule([&](float) { ++calls; }, &target, 0.f, 0, 0.2f, false, "once");
  }
  for (int i = 0; i < 10; ++i) scheduler.update(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(scheduler.isScheduled("once", &target));
}

TEST(SchedulerTest, SameKeyOnOtherTargetsIsAnotherTimer) {
  Scheduler scheduler;
  int a = 0, b = 0;
  int calls = 0;
  // This shorter overload takes no repeat or delay, and the timer runs on each update.
  scheduler.schedule([&](float) { ++calls; }, &a, 0.f, false, "key");
  scheduler.schedule([&](float) { ++calls; }, &b, 0.f, false, "key");
  scheduler.update(0.1f);
  EXPECT_EQ(calls, 2);
  scheduler.unschedule("key", &a);
  scheduler.update(0.1f);
  // Two runs from the first update plus one from the second, where b's timer is left alone under
  // the shared key.
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(scheduler.isScheduled("key", &b));
}

TEST(SchedulerTest, PausedTargetsWaitAndResumeWhereTheyWere) {
  Scheduler scheduler;
  Counter target;
  int updates = 0;
  // The timer and the per-frame update share one target, so a single pause or resume governs both.
  scheduler.schedule(schedule_selector(Counter::tick), &target, 0.f, true);
  scheduler.scheduleUpdate([&](float) { ++updates; }, &target, 0, true);
  scheduler.update(0.1f);
  EXPECT_EQ(target.calls, 0);
  EXPECT_EQ(updates, 0);
  EXPECT_TRUE(scheduler.isTargetPaused(&target));
  // Time spent paused is not made up: the next update gives one run of each, not two.
  scheduler.resumeTarget(&target);
  scheduler.update(0.1f);
  EXPECT_EQ(target.calls, 1);
  EXPECT_EQ(updates, 1);
  scheduler.pauseTarget(&target);
  scheduler.update(0.1f);
  EXPECT_EQ(target.calls, 1);
  EXPECT_EQ(updates, 1);
}

TEST(SchedulerTest, UpdatesRunByPriorityThenArrivalBeforeTimers) {
  Scheduler scheduler;
  std::vector<std::string> order;
  // Five distinct addresses to serve as targets; the values are never read, so they stay unset.
  int t[5];
  // Scheduled first but expected last, which shows that updates go ahead of timers whatever the
  // order of arrival. Among the updates the lower priority number runs first, and p0a precedes p0b
  // because it arrived earlier.
  scheduler.schedule([&](float) { order.push_back("timer"); }, &t[0], 0.f, false, "timer");
  scheduler.scheduleUpdate([&](float) { order.push_back("p1"); }, &t[1], 1, false);
  scheduler.scheduleUpdate([&](float) { order.push_back("p0a"); }, &t[2], 0, false);
  scheduler.scheduleUpdate([&](float) { order.push_back("system"); }, &t[3], Scheduler::PRIORITY_SYSTEM,
                           false);
  scheduler.scheduleUpdate([&](float) { order.push_back("p0b"); }, &t[4], 0, false);
  scheduler.update(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"system", "p0a", "p0b", "p1", "timer"}));
}

TEST(SchedulerTest, RemovingDuringAnUpdateIsSafe) {
  Scheduler scheduler;
  int a = 0, b = 0, c = 0, d = 0;
  std::vector<std::string> order;
  // The first timer removes the second before its turn and itself; an update removes a later one.
  scheduler.schedule(
      [&](float) {
        order.push_back("a");
        scheduler.unschedule("b", &b);
        // Unschedules the timer whose callback is running at this moment. The entry for a is
        // logged before this, and nothing follows it.
        scheduler.unschedule("a", &a);
      },
      &a, 0.f, false, "a");
  scheduler.schedule([&](float) { order.push_back("b"); }, &b, 0.f, false, "b");
  scheduler.scheduleUpdate(
      [&](float) {
        order.push_back("u1");
        scheduler.unscheduleUpdate(&d);
      },
      &c, 0, false);
  scheduler.scheduleUpdate([&](float) { order.push_back("u2"); }, &d, 1, false);
  scheduler.update(0.1f);
  scheduler.update(0.1f);
  // In the first frame u1 removes u2 before its turn, then a removes b and itself. That leaves u1
  // alone for the second frame.
  EXPECT_EQ(order, (std::vector<std::string>{"u1", "a", "u1"}));
}

TEST(SchedulerTest, UnscheduleAllForTargetDuringItsOwnCallback) {
  Scheduler scheduler;
  int target = 0;
  int calls = 0;
  scheduler.schedule(
      [&](float) {
        ++calls;
        // Drops both timers of the target while the first is running, so "two" loses its turn in
        // this same update and calls stays at 1.
        scheduler.unscheduleAllForTarget(&target);
      },
      &target, 0.f, false, "one");
  scheduler.schedule([&](float) { ++calls; }, &target, 0.f, false, "two");
  scheduler.update(0.1f);
  scheduler.update(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(scheduler.isScheduled("two", &target));
}

TEST(SchedulerTest, CallbacksAddedDuringAnUpdateStartNextFrame) {
  Scheduler scheduler;
  int target = 0, other = 0;
  int late = 0;
  // Repeat 0 makes the spawner run once, so it adds its two callbacks a single time.
  scheduler.schedule(
      [&](float) {
        scheduler.schedule([&](float) { ++late; }, &other, 0.f, false, "late");
        scheduler.scheduleUpdate([&](float) { ++late; }, &other, 0, false);
      },
      &target, 0.f, 0, 0.f, false, "spawner");
  scheduler.update(0.1f);
  EXPECT_EQ(late, 0);
  scheduler.update(0.1f);
  // One run from the timer and one from the per-frame update, both held back until the second
  // frame.
  EXPECT_EQ(late, 2);
}

TEST(SchedulerTest, AOnceCallbackCanScheduleItsOwnKeyAgain) {
  Scheduler scheduler;
  int target = 0;
  int calls = 0;
  // A named std::function, because the lambda has to refer to itself. It captures by reference, so
  // again must outlive the scheduled runs.
  std::function<void(float)> again = [&](float) {
    ++calls;
    // While its last run is in progress the key must not count as pending, or this call would
    // merely change an interval and the chain would end at 1. Each new timer waits for the next
    // frame, so three of the five frames make a call.
    if (calls < 3) scheduler.schedule(again, &target, 0.f, 0, 0.f, false, "again");
  };
  scheduler.schedule(again, &target, 0.f, 0, 0.f, false, "again");
  for (int i = 0; i < 5; ++i) scheduler.update(0.1f);
  EXPECT_EQ(calls, 3);
}

TEST(SchedulerTest, UnscheduleAllKeepsTheEngineUpdates) {
  Scheduler scheduler;
  int system = 0, game = 0, timer = 0;
  int t1 = 0, t2 = 0;
  scheduler.scheduleUpdate([&](float) { ++system; }, &t1, Scheduler::PRIORITY_SYSTEM, false);
  scheduler.scheduleUpdate([&](float) { ++game; }, &t2, 0, false);
  scheduler.schedule([&](float) { ++timer; }, &t2, 0.f, false, "t");
  // Updates at PRIORITY_SYSTEM survive this call; the update at priority 0 and the timer are
  // dropped.
  scheduler.unscheduleAll();
  scheduler.update(0.1f);
  EXPECT_EQ(system, 1);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(timer, 0);
}

TEST(SchedulerTest, TimeScaleStretchesTime) {
  Scheduler scheduler;
  Counter target;
  scheduler.setTimeScale(0.5f);
  scheduler.schedule(schedule_selector(Counter::tick), &target, 0.f, false);
  scheduler.update(0.2f);
  ASSERT_EQ(target.calls, 1);
  // The scaled time is what reaches the callback: 0.2 * 0.5 is 0.1.
  EXPECT_NEAR(target.received[0], 0.1f, 1e-6f);
}

TEST(SchedulerTest, FunctionsFromOtherThreadsRunAtTheNextUpdate) {
  Scheduler scheduler;
  int runs = 0;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) scheduler.performFunctionInMainThread([&] { ++runs; });
  });
  // Joining first means all 100 functions are queued before the check. runs being still 0 shows
  // that none ran on the worker, which is also why a plain int is enough.
  worker.join();
  EXPECT_EQ(runs, 0);
  // A frame time of zero still runs the queued functions.
  scheduler.update(0.f);
  EXPECT_EQ(runs, 100);
}

}  // namespace
