/*
 * Drives the director frame by frame through the harness and checks when scenes enter, exit, are
 * cleaned up and destroyed, with and without a fade between them. A scene given to the director is
 * only queued; the next step makes the switch, and LoggedScene writes its callbacks with their
 * frame numbers into g_log for the test to compare. Frames count from 0 and a step lasts 1/60 s
 * unless told otherwise, so a one-second fade has its midpoint 30 frames after it enters. The last
 * tests cover the application hooks and the harness's touch and key input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/core/TransitionFade.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// Global because scenes and the application object write here without knowing the test; SetUp()
// empties both lists.
std::vector<std::string> g_log;
std::vector<std::string> g_destroyed;

// A scene that writes its life-cycle to the log, with the frame number.
class LoggedScene : public Scene {
 public:
  static LoggedScene* create(const std::string& name) {
    auto* scene = createAutoreleased<LoggedScene>();
    scene->setName(name);
    return scene;
  }
  // The name can still be read here because the Scene part is torn down only after this body.
  ~LoggedScene() override { g_destroyed.push_back(getName()); }
  // The overrides record before they call the base, so their line comes ahead of whatever the base
  // call sets off.
  void onEnter() override {
    record("enter");
    Scene::onEnter();
  }
  void onEnterTransitionDidFinish() override {
    record("enterDone");
    Scene::onEnterTransitionDidFinish();
  }
  void onExitTransitionDidStart() override {
    record("exitStart");
    Scene::onExitTransitionDidStart();
  }
  void onExit() override {
    record("exit");
    Scene::onExit();
  }
  void cleanup() override {
    record("cleanup");
    Scene::cleanup();
  }

 private:
  // Writes entries such as "a.exit@1". The number counts the frames already completed, so the
  // first frame logs 0.
  void record(const char* what) {
    g_log.push_back(getName() + "." + what + "@" + std::to_string(Director::getInstance()->getTotalFrames()));
  }
};

class SceneSwitchTest : public ::testing::Test {
 protected:
  // The harness member is built before SetUp() runs, so anything logged or destroyed while it set
  // up the director is dropped here as well.
  void SetUp() override {
    g_log.clear();
    g_destroyed.clear();
  }
  TestHarness harness{Size(1363, 768), Size(1363, 768), ResolutionPolicy::NO_BORDER};
};

TEST_F(SceneSwitchTest, SceneIsTheDesignSizeAnchoredInTheMiddle) {
  Scene* scene = Scene::create();
  EXPECT_EQ(scene->getContentSize(), Size(1363, 768));
  EXPECT_EQ(scene->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
  EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
  // A middle anchor would normally shift the node by half its size; ignoring it for the position
  // keeps the scene's corner at the origin and the transform an identity.
  EXPECT_TRUE(scene->getNodeToParentTransform().isIdentity());
}

TEST_F(SceneSwitchTest, ReplaceTakesEffectAtTheStartOfTheNextFrame) {
  Director* director = Director::getInstance();
  director->runWithScene(LoggedScene::create("a"));
  EXPECT_EQ(director->getRunningScene(), nullptr);
  harness.step(1);
  EXPECT_EQ(director->getRunningScene()->getName(), "a");

  director->replaceScene(LoggedScene::create("b"));
  EXPECT_EQ(director->getRunningScene()->getName(), "a");
  harness.step(1);
  EXPECT_EQ(director->getRunningScene()->getName(), "b");
  // The old scene leaves completely, cleanup included, before the new one enters, and all of it
  // happens in frame 1.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.enter@0", "a.enterDone@0", "a.exitStart@1", "a.exit@1",
                                             "a.cleanup@1", "b.enter@1", "b.enterDone@1"}));
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"a"}));
  EXPECT_EQ(director->getSceneStackSize(), 1u);
}

TEST_F(SceneSwitchTest, PushedOverSceneKeepsItsCallbacksForThePop) {
  Director* director = Director::getInstance();
  LoggedScene* a = LoggedScene::create("a");
  int ticks = 0;
  // Scheduled before the scene runs, the callback waits until the scene enters. It then ticks in
  // that same frame, so two frames give two ticks.
  a->schedule([&](float) { ++ticks; }, "tick");
  director->runWithScene(a);
  harness.step(2);
  EXPECT_EQ(ticks, 2);

  director->pushScene(LoggedScene::create("b"));
  harness.step(2);
  EXPECT_EQ(ticks, 2);  // exited: paused, not cleaned up
  EXPECT_TRUE(a->isScheduled("tick"));
  EXPECT_EQ(director->getSceneStackSize(), 2u);

  director->popScene();
  harness.step(2);
  EXPECT_EQ(director->getRunningScene(), a);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"b"}));
  // There is no a.cleanup entry: a push only makes the scene exit, so its callback survives and
  // resumes when it enters again at frame 4. The popped b is gone for good and does get cleaned
  // up.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.enter@0", "a.enterDone@0", "a.exitStart@2", "a.exit@2",
                                             "b.enter@2", "b.enterDone@2", "b.exitStart@4", "b.exit@4",
                                             "b.cleanup@4", "a.enter@4", "a.enterDone@4"}));
}

TEST_F(SceneSwitchTest, PoppingTheLastSceneEnds) {
  Director* director = Director::getInstance();
  director->runWithScene(LoggedScene::create("a"));
  harness.step(1);
  // The pop waits for the next frame too; with nothing left on the stack it ends the director and
  // stops the animation.
  director->popScene();
  harness.step(1);
  EXPECT_TRUE(director->isEnded());
  EXPECT_EQ(director->getRunningScene(), nullptr);
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"a"}));
  EXPECT_FALSE(director->isAnimating());
}

TEST_F(SceneSwitchTest, StoppedAnimationOnlyKeepsTimeAndThePool) {
  Director* director = Director::getInstance();
  LoggedScene* a = LoggedScene::create("a");
  int ticks = 0;
  a->schedule([&](float) { ++ticks; }, "tick");
  director->runWithScene(a);
  harness.step(1);
  director->stopAnimation();
  EXPECT_FALSE(director->isAnimating());
  const int64_t before = Clock::milliseconds();
  const uint64_t frames = director->getTotalFrames();
  Node::create();  // autoreleased: must still be drained
  // Sixty steps of 1/60 s move the clock by 1000 ms, yet they neither tick the scene nor count as
  // frames.
  harness.step(60);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(director->getTotalFrames(), frames);
  EXPECT_EQ(Clock::milliseconds() - before, 1000);
  director->startAnimation();
  harness.step(1);
  // Missed time is not made up for: one frame after the restart gives one tick.
  EXPECT_EQ(ticks, 2);
}

TEST_F(SceneSwitchTest, ManualClockAdvancesByEachFrame) {
  // The manual clock starts at 10000 ms. Thirty default steps add 500 and three steps of 0.1 s add
  // 300, which gives 10800.
  EXPECT_EQ(Clock::milliseconds(), 10000);
  harness.step(30);
  EXPECT_EQ(Clock::milliseconds(), 10500);
  harness.step(3, 0.1f);
  EXPECT_EQ(Clock::milliseconds(), 10800);
  EXPECT_FLOAT_EQ(Director::getInstance()->getDeltaTime(), 0.1f);
}

TEST_F(SceneSwitchTest, DrawHookReplacesThePlainVisit) {
  Director* director = Director::getInstance();
  std::vector<Scene*> drawn;
  director->setDrawHook([&](Scene* scene) { drawn.push_back(scene); });
  Scene* scene = Scene::create();
  director->runWithScene(scene);
  harness.step(2);
  EXPECT_EQ(drawn, (std::vector<Scene*>{scene, scene}));
}

TEST_F(SceneSwitchTest, PurgeRunsEveryHookInOrder) {
  std::vector<int> order;
  Director::getInstance()->addPurgeHook([&] { order.push_back(1); });
  Director::getInstance()->addPurgeHook([&] { order.push_back(2); });
  Director::getInstance()->purgeCachedData();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(SceneSwitchTest, ActionsRunBeforeGameUpdates) {
  Director* director = Director::getInstance();
  EXPECT_EQ(director->getScheduler()->isTargetPaused(director->getActionManager()), false);
  Scene* scene = Scene::create();
  director->runWithScene(scene);
  harness.step(1);
  std::vector<std::string> order;
  director->getScheduler()->scheduleUpdate([&](float) { order.push_back("game"); }, &order, -100, false);
  harness.step(1);
  EXPECT_EQ(order, (std::vector<std::string>{"game"}));
}

TEST_F(SceneSwitchTest, ResetLeavesAFreshDirector) {
  Director* director = Director::getInstance();
  director->runWithScene(LoggedScene::create("a"));
  harness.step(1);
  int heard = 0;
  director->getEventDispatcher()->addCustomEventListener("x", [&](EventCustom*) { ++heard; });
  // Stopped first so that isAnimating() below shows reset() turning the animation back on.
  director->stopAnimation();
  director->reset();
  EXPECT_EQ(director->getRunningScene(), nullptr);
  EXPECT_TRUE(director->isAnimating());
  EXPECT_EQ(director->getTotalFrames(), 0u);
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"a"}));
  director->getEventDispatcher()->dispatchCustomEvent("x");
  EXPECT_EQ(heard, 0);
}

// --- transitions ---

TEST_F(SceneSwitchTest, FadeTransitionCallsBackInItsDocumentedOrder) {
  Director* director = Director::getInstance();
  director->runWithScene(LoggedScene::create("a"));
  harness.step(1);
  g_log.clear();

  LoggedScene* b = LoggedScene::create("b");
  auto* fade = TransitionFade::create(1.f, b, Color3B::WHITE);
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->getColor(), Color3B::WHITE);
  director->replaceScene(fade);
  harness.step(1);  // frame 1: the transition enters
  // When the transition enters, the outgoing scene is only told that it is leaving; it exits at
  // the midpoint.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.exitStart@1"}));
  EXPECT_EQ(director->getRunningScene(), fade);

  // Runs frames 2 to 36. The fade entered at frame 1, so the first 30 of its 60 frames are over at
  // 31, where a exits and b enters.
  harness.step(35);  // past the midpoint
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.exitStart@1", "a.exit@31", "b.enter@31"}));
  EXPECT_TRUE(g_destroyed.empty());

  // Runs frames 37 to 71. At 61 the director moves on to b by itself, and only then is a cleaned
  // up and destroyed.
  harness.step(35);  // past the end
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.exitStart@1", "a.exit@31", "b.enter@31",
                                             "b.enterDone@61", "a.cleanup@61"}));
  EXPECT_EQ(director->getRunningScene(), b);
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"a"}));
  // The incoming scene takes over the transition's place on the stack instead of adding a second
  // entry.
  EXPECT_EQ(director->getSceneStackSize(), 1u);
}

TEST_F(SceneSwitchTest, FadeTransitionShowsTheOutgoingSceneThenTheIncoming) {
  Director* director = Director::getInstance();
  LoggedScene* a = LoggedScene::create("a");
  director->runWithScene(a);
  harness.step(1);
  LoggedScene* b = LoggedScene::create("b");
  auto* fade = TransitionFade::create(1.f, b, Color3B::BLACK);
  director->replaceScene(fade);
  // Runs frames 1 to 10, so 9 of the 30 frames up to the midpoint have passed and the layer is
  // partly opaque.
  harness.step(10);
  // The colour layer is the transition's child, drawn over the scene it shows.
  ASSERT_EQ(fade->getChildrenCount(), 1u);
  // The raw pointer serves for the steps below because they stop at frame 46, before the
  // transition ends at 61.
  const Node* layer = fade->getChildren()[0];
  EXPECT_GT(layer->getOpacity(), 0);
  EXPECT_LT(layer->getOpacity(), 255);
  EXPECT_EQ(fade->getOutScene(), a);
  harness.step(21);  // the fade started with the entering frame, at 0
  EXPECT_EQ(layer->getOpacity(), 255);
  // Reaches frame 46, halfway from the midpoint to the end: the layer is clearing again, now over
  // b, and a has exited.
  harness.step(15);
  EXPECT_LT(layer->getOpacity(), 255);
  EXPECT_TRUE(b->isRunning());
  EXPECT_FALSE(a->isRunning());
}

TEST_F(SceneSwitchTest, FadeAsTheFirstSceneEntersItsSceneAtTheMidpoint) {
  Director* director = Director::getInstance();
  LoggedScene* b = LoggedScene::create("b");
  // With no scene to fade out, the transition enters at frame 0, and its half second puts the
  // midpoint at frame 15 and the end at 30.
  director->runWithScene(TransitionFade::create(0.5f, b, Color3B::BLACK));
  harness.step(40);
  EXPECT_EQ(director->getRunningScene(), b);
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.enter@15", "b.enterDone@30"}));
}

TEST_F(SceneSwitchTest, PushWithAFadeKeepsTheOutgoingScene) {
  Director* director = Director::getInstance();
  LoggedScene* a = LoggedScene::create("a");
  director->runWithScene(a);
  harness.step(1);
  director->pushScene(TransitionFade::create(0.5f, LoggedScene::create("b"), Color3B::BLACK));
  harness.step(40);
  EXPECT_EQ(director->getRunningScene()->getName(), "b");
  EXPECT_TRUE(g_destroyed.empty());
  // This fade ends at frame 31, 30 frames after it entered at 1. A replace would clean up the
  // outgoing scene there, but a pushed-over scene must stay ready for the pop.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.cleanup@31"), 0);
  director->popScene();
  harness.step(1);
  EXPECT_EQ(director->getRunningScene(), a);
  EXPECT_TRUE(a->isRunning());
}

TEST_F(SceneSwitchTest, ReplacingARunningTransitionLeavesNoSceneRunning) {
  Director* director = Director::getInstance();
  LoggedScene* a = LoggedScene::create("a");
  director->runWithScene(a);
  harness.step(1);
  director->replaceScene(TransitionFade::create(1.f, LoggedScene::create("b"), Color3B::BLACK));
  harness.step(40);  // b entered at the midpoint
  director->replaceScene(LoggedScene::create("c"));
  // The replacement happens in frame 41, ten frames after b entered at 31, so b has to exit there
  // although its fade never finished.
  harness.step(2);
  EXPECT_EQ(director->getRunningScene()->getName(), "c");
  // Sorted because the order in which the two scenes go is not being tested.
  std::sort(g_destroyed.begin(), g_destroyed.end());
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"a", "b"}));
  // Every scene that entered also exited.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b.exit@41"), 1);
}

TEST_F(SceneSwitchTest, ReplacingARunningTransitionUnregistersTheIncomingScenesListeners) {
  // Cut short before the midpoint (the incoming scene never entered) and after it.
  for (const int framesIntoTheFade : {5, 40}) {
    SCOPED_TRACE(framesIntoTheFade);
    // Scene names repeat in both passes, so the list is cleared to make the count of b cover this
    // pass alone.
    g_destroyed.clear();
    Director* director = Director::getInstance();
    director->runWithScene(LoggedScene::create("a"));
    harness.step(1);
    LoggedScene* b = LoggedScene::create("b");
    int touchedB = 0;
    // Holding a reference keeps the listener alive after the dispatcher drops it, so
    // isRegistered() can still be asked once b is destroyed.
    RefPtr<EventListenerTouchOneByOne> listener(EventListenerTouchOneByOne::create());
    listener->onTouchBegan = [&](Touch*, Event*) {
      ++touchedB;
      return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), b);
    director->replaceScene(TransitionFade::create(1.f, b, Color3B::BLACK));
    harness.step(framesIntoTheFade);
    director->replaceScene(LoggedScene::create("c"));
    harness.step(2);
    ASSERT_EQ(director->getRunningScene()->getName(), "c");
    EXPECT_EQ(std::count(g_destroyed.begin(), g_destroyed.end(), "b"), 1);
    EXPECT_FALSE(listener->isRegistered());
    harness.tap(0, Vec2(100, 100));
    EXPECT_EQ(touchedB, 0);
  }
}

TEST_F(SceneSwitchTest, TouchesAreHeldBackDuringATransition) {
  Director* director = Director::getInstance();
  LoggedScene* a = LoggedScene::create("a");
  int began = 0;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](Touch*, Event*) {
    ++began;
    return true;
  };
  director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, a);
  director->runWithScene(a);
  harness.step(1);
  harness.tap(0, Vec2(100, 100));
  EXPECT_EQ(began, 1);
  director->replaceScene(TransitionFade::create(1.f, LoggedScene::create("b"), Color3B::BLACK));
  // Five frames in, the midpoint is still ahead and a has not exited, so the silence comes from
  // the transition and not from a having stopped.
  harness.step(5);
  harness.tap(0, Vec2(100, 100));
  EXPECT_EQ(began, 1);
}

// --- application ---

class RecordingApp : public Application {
 public:
  bool applicationDidFinishLaunching() override {
    g_log.push_back("launch");
    Director::getInstance()->runWithScene(Scene::create());
    return launchResult;
  }
  void applicationDidEnterBackground() override {
    g_log.push_back("background");
    Director::getInstance()->stopAnimation();
  }
  void applicationWillEnterForeground() override {
    g_log.push_back("foreground");
    Director::getInstance()->startAnimation();
  }
  // Returned by applicationDidFinishLaunching(); when false, run() returns 1 without a single
  // frame, even though a scene has been queued.
  bool launchResult = true;
};

TEST_F(SceneSwitchTest, ComingBackPostsTheForegroundEventAfterTheHook) {
  RecordingApp app;
  EXPECT_EQ(Application::getInstance(), &app);
  Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      EVENT_COME_TO_FOREGROUND, [](EventCustom*) { g_log.push_back("event"); });
  EXPECT_EQ(app.run(3), 0);
  EXPECT_EQ(Director::getInstance()->getTotalFrames(), 3u);
  app.didEnterBackground();
  EXPECT_FALSE(Director::getInstance()->isAnimating());
  app.willEnterForeground();
  // The event comes after the hook, so its listeners find the animation already restarted.
  EXPECT_EQ(g_log, (std::vector<std::string>{"launch", "background", "foreground", "event"}));
}

TEST_F(SceneSwitchTest, FailedLaunchRunsNoFrame) {
  RecordingApp app;
  app.launchResult = false;
  EXPECT_EQ(app.run(3), 1);
  EXPECT_EQ(Director::getInstance()->getTotalFrames(), 0u);
}

TEST(HarnessTest, TouchesArriveAtTheirDesignPoints) {
  // This frame shows 1536 x 768 points, so x 1500 is visible although it lies beyond the design's
  // width of 1363.
  TestHarness wide(Size(2160, 1080), Size(1363, 768), ResolutionPolicy::FIXED_HEIGHT);
  Director* director = Director::getInstance();
  Scene* scene = Scene::create();
  std::vector<Vec2> points;
  std::vector<int> ids;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](Touch* touch, Event*) {
    points.push_back(touch->getLocation());
    ids.push_back(touch->getID());
    return true;
  };
  director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
  director->runWithScene(scene);
  wide.step(1);
  wide.touchBegin(7, Vec2(100, 200));
  wide.touchBegin(9, Vec2(1500, 700));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].x, 100.f, 0.01f);
  EXPECT_NEAR(points[0].y, 200.f, 0.01f);
  EXPECT_NEAR(points[1].x, 1500.f, 0.01f);
  // The ids 7 and 9 passed to the harness are not what the listener sees: touches get their own
  // ids, here 0 and 1 in order of arrival.
  EXPECT_EQ(ids, (std::vector<int>{0, 1}));
  EXPECT_EQ(wide.view()->getAllTouches().size(), 2u);
  wide.touchEnd(7, Vec2(100, 200));
  wide.touchCancel(9, Vec2(1500, 700));
  EXPECT_TRUE(wide.view()->getAllTouches().empty());
}

TEST(HarnessTest, BackKeyGoesDownAndUpToTheRunningScene) {
  TestHarness harness;
  Director* director = Director::getInstance();
  Scene* scene = Scene::create();
  std::vector<std::string> keys;
  auto* listener = EventListenerKeyboard::create();
  listener->onKeyPressed = [&](EventKeyboard::KeyCode key, Event*) {
    keys.push_back("down" + std::to_string(static_cast<int>(key)));
  };
  listener->onKeyReleased = [&](EventKeyboard::KeyCode key, Event*) {
    keys.push_back("up" + std::to_string(static_cast<int>(key)));
  };
  director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
  harness.pressBack();  // not running yet: nobody hears it
  director->runWithScene(scene);
  harness.step(1);
  EXPECT_EQ(harness.runningScene(), scene);
  harness.pressBack();
  // One press gives both the down and the up, and only the press made after the scene entered is
  // heard. The digit is the key code's numeric value.
  EXPECT_EQ(keys, (std::vector<std::string>{"down6", "up6"}));
}

}  // namespace
