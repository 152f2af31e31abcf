/*
 * Checks when functions given to VoUtils::delayExecute run: in a later frame and not inside the
 * call, once each, in the order they are due. Each test asks for a delay, steps the harness to
 * move time on and then looks at what ran. Delays sit in the engine's scheduler on a shared timer
 * object, while one given a node as owner is tied to that node's life.
 */
#include <string>
#include <vector>

#include "BridgeTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "platform/VoUtilsTimer.h"

using bridge_test::BridgeTest;

namespace {

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

// Steps one frame so that the new scene is the running one before a test adds nodes to it.
engine::Scene* runScene(engine::TestHarness& harness) {
  engine::Director::getInstance()->runWithScene(engine::Scene::create());
  harness.step();
  return harness.runningScene();
}

}  // namespace

using DelayTest = BridgeTest;

TEST_F(DelayTest, ZeroDelayRunsOnceInAFollowingFrameNeverInsideTheCall) {
  int runs = 0;
  VoUtils::delayExecute(0.f, [&](float) { ++runs; });
  EXPECT_EQ(runs, 0);
  harness_->step();
  EXPECT_EQ(runs, 1);
  harness_->step(5);
  EXPECT_EQ(runs, 1);
}

TEST_F(DelayTest, AZeroDelayAskedForByADelayWaitsForTheNextFrame) {
  int frame = 0;
  int outerFrame = -1;
  int innerFrame = -1;
  VoUtils::delayExecute(0.f, [&](float) {
    outerFrame = frame;
    VoUtils::delayExecute(0.f, [&](float) { innerFrame = frame; });
  });
  // The loop counter is what both functions record. The outer one runs in step 1 and the inner one
  // in step 2, so a chain of zero delays cannot keep a single frame busy forever.
  for (frame = 1; frame <= 3; ++frame) harness_->step();
  EXPECT_EQ(outerFrame, 1);
  EXPECT_EQ(innerFrame, 2);
}

TEST_F(DelayTest, DelaysRunOnceEachInTheOrderTheyAreDue) {
  std::vector<std::string> order;
  VoUtils::delayExecute(0.5f, [&](float) { order.push_back("late"); });
  VoUtils::delayExecute(0.1f, [&](float) { order.push_back("early"); });
  VoUtils::delayExecute(0.1f, [&](float) { order.push_back("early too"); });
  harness_->stepSeconds(0.2f);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "early too"}));
  harness_->stepSeconds(1.f);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "early too", "late"}));
}

TEST_F(DelayTest, EveryDelayHasAFreshNumberedKeyOnTheSharedTimer) {
  // The counter runs on across tests, as resetVoUtils leaves it alone, so the expected keys are
  // worked out from its present value.
  int before = VoUtilsTimer::s_delayCounter;
  VoUtils::delayExecute(1.f, [](float) {});
  VoUtils::delayExecute(1.f, [](float) {});
  VoUtilsTimer* timer = VoUtilsTimer::shared();
  EXPECT_TRUE(scheduler()->isScheduled("_utilsTimer" + std::to_string(before + 1), timer));
  EXPECT_TRUE(scheduler()->isScheduled("_utilsTimer" + std::to_string(before + 2), timer));
  EXPECT_EQ(VoUtilsTimer::s_delayCounter, before + 2);
}

TEST_F(DelayTest, ADelayAskedForBeforeStartStillRunsAfterStartReplacesTheTimer) {
  int runs = 0;
  VoUtils::delayExecute(0.1f, [&](float) { ++runs; });
  VoUtilsTimer* before = VoUtilsTimer::shared();
  // The delay above was scheduled on the old timer object, so swapping that object must not cancel
  // it.
  VoUtils::start();
  EXPECT_NE(VoUtilsTimer::shared(), before);
  harness_->stepSeconds(0.2f);
  EXPECT_EQ(runs, 1);
}

TEST_F(DelayTest, ADelayTiedToANodeRunsOnceWhileTheNodeLives) {
  engine::Scene* scene = runScene(*harness_);
  auto* node = engine::Node::create();
  scene->addChild(node);
  int runs = 0;
  VoUtils::delayExecute(0.1f, [&](float) { ++runs; }, node);
  harness_->stepSeconds(0.5f);
  EXPECT_EQ(runs, 1);
}

TEST_F(DelayTest, ADelayTiedToANodeIsDroppedWhenTheNodeIsRemovedAndDestroyed) {
  engine::Scene* scene = runScene(*harness_);
  auto* node = engine::Node::create();
  scene->addChild(node);
  bool ran = false;
  // The function reaches into the node: it must never run once the node is gone.
  VoUtils::delayExecute(0.1f, [&ran, node](float) {
    node->setTag(7);
    ran = true;
  }, node);
  // Nothing here retains the node, so leaving its parent destroys it before the 0.1 s are up, and
  // the delay has to go with it.
  node->removeFromParentAndCleanup(true);
  harness_->stepSeconds(0.5f);
  EXPECT_FALSE(ran);
}

TEST_F(DelayTest, ADelayWithoutOwnerOutlivesTheSceneThatAskedForIt) {
  runScene(*harness_);
  int runs = 0;
  VoUtils::delayExecute(0.2f, [&](float) { ++runs; });
  engine::Director::getInstance()->replaceScene(engine::Scene::create());
  harness_->stepSeconds(0.5f);
  EXPECT_EQ(runs, 1);
}
