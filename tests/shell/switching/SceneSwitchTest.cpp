/*
 * Runs switches between scenes through the loading screen and checks their timing and what they
 * build, refuse and ask of the platform. Loading::gotoScene() fades into the loading screen, holds
 * it for the time its type calls for, runs the target's preload function, creates the target once
 * no preload is outstanding, and fades into it. Scoped registrations swap in create and preload
 * stubs that record their calls in file-wide counters, and runSwitch() steps frame by frame and
 * turns what it sees into times. Those counters outlive a test, so each is reset before it is
 * read.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Clock.h"
#include "engine/core/TransitionScene.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/UserDefault.h"
#include "platform/JavaBridge.h"
#include "platform/KuToolbar.h"
#include "shell/EmptyScene.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/PLoader.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using test_support::GameHarness;
using test_support::ScopedSceneRegistration;

// What one switch did, in clock milliseconds from the call.
struct SwitchTimes {
  int64_t loadingEntered = -1;  // the loading screen runs alone (the fade into it has ended)
  int64_t created = -1;         // the target's create function ran
  int64_t handedOver = -1;      // the director runs the fade into the target
  int64_t entered = -1;         // the target runs alone
};

// Set by the create stub and cleared by runSwitch(). Its address also serves as the scheduler
// target of the delayed completions below.
int64_t s_createdAt = -1;
int s_createCount = 0;

// The page made here bears GAME_P020 whatever number the stub is registered for, so a test that
// puts it under GAME_P051 waits for GAME_P020.
engine::Node* createCounted(void* data) {
  ++s_createCount;
  s_createdAt = engine::Clock::milliseconds();
  return PBase::createScene<EmptyScene>(data, GAME_P020);
}

engine::Node* createNothing(void*) { return nullptr; }

void postPreload(const char* name) { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name); }
void postStarted() { postPreload("AsyncPreloadStartNotification"); }
void postCompleted() { postPreload("AsyncPreloadCompleteNotification"); }

// Two requests started by the preload function, completed one and two seconds later.
void preloadTwoSlowDocuments() {
  // Both requests are announced before either can complete, so the count goes to two and the first
  // completion cannot bring it to zero.
  postStarted();
  postStarted();
  // Interval 0, no repeat and a delay of 1 s: it fires once. The two callbacks share a target, so
  // their keys must differ for the second not to replace the first.
  engine::Director::getInstance()->getScheduler()->schedule([](float) { postCompleted(); }, &s_createdAt, 0.f, 0,
                                                            1.f, false, "first");
  engine::Director::getInstance()->getScheduler()->schedule([](float) { postCompleted(); }, &s_createdAt, 0.f, 0,
                                                            2.f, false, "second");
}

void preloadNothing() {}

// Documents of the pack, read on the preloader's workers.
const char* const kPackDocuments[] = {"game/json/p054_story.json", "game/json/loading01.json",
                                      "game/json/progressDefault.json"};
void preloadPackDocuments() {
  for (const char* document : kPackDocuments) VoLayerJsonPreload::getInstance()->asyncPreload(document, nullptr, {});
}
int s_completedAtCreation = -1;
int s_completed = 0;
engine::Node* createAfterPreloads(void* data) {
  // Copied at the moment of creation, because completions that came in later would hide a target
  // built too early.
  s_completedAtCreation = s_completed;
  return createCounted(data);
}

// While a fade runs, the running scene is a TransitionScene wrapped around both screens, so the
// loading screen counts as alone just between its two fades.
bool loadingAlone(engine::Scene* scene) {
  return scene && !dynamic_cast<engine::TransitionScene*>(scene) && !scene->getChildren().empty() &&
         dynamic_cast<Loading*>(scene->getChildren().front());
}

Loading* runningLoading(GameHarness& game) {
  engine::Scene* scene = game.runningScene();
  return loadingAlone(scene) ? static_cast<Loading*>(scene->getChildren().front()) : nullptr;
}

// Steps frame by frame from the call until the target runs alone, noting each moment.
SwitchTimes runSwitch(GameHarness& game, GameNumber number) {
  SwitchTimes times;
  s_createdAt = -1;
  const int64_t start = game.now();
  EXPECT_NE(Loading::gotoScene(number, nullptr), nullptr);
  // At most 1200 frames, 20 s at 60 frames a second, so a stuck switch ends the loop with the
  // times it did not reach still at -1.
  for (int frame = 0; frame < 60 * 20 && times.entered < 0; ++frame) {
    game.step();
    engine::Scene* scene = game.runningScene();
    if (times.loadingEntered < 0 && loadingAlone(scene)) times.loadingEntered = game.now() - start;
    if (times.created < 0 && s_createdAt >= 0) times.created = s_createdAt - start;
    auto* fade = dynamic_cast<engine::TransitionScene*>(scene);
    // There are two fades in a switch. The first brings in the loading screen and is passed over
    // by the type of the incoming scene's first child; the second brings in the target.
    if (times.handedOver < 0 && fade && fade->getInScene() && !fade->getInScene()->getChildren().empty() &&
        !dynamic_cast<Loading*>(fade->getInScene()->getChildren().front())) {
      times.handedOver = game.now() - start;
    }
    if (!Loading::isSwitching() && game.runningGameNumber() != GAME_NONE) times.entered = game.now() - start;
  }
  return times;
}

class SceneSwitch : public ::testing::Test {
 protected:
  // gtest builds a new fixture, and so a new game, for each test, but the counter is file-wide and
  // would carry over.
  void SetUp() override { s_createCount = 0; }
  GameHarness game;
  // One frame is 16.7 ms; a step seen at the end of its frame is at most two frames late.
  static constexpr int64_t kFrames = 34;
};

TEST_F(SceneSwitch, EachLoadingTypeKeepsItsTimes) {
  struct Case {
    GameNumber number;
    Loading::LoadingType type;
    const char* sound;
    int64_t created;     // from the call: 0.8 s fade, the wait, 0.1 s before the work
    int64_t handedOver;  // at least 500 ms of work
  };
  // Character and cooking screens take 800 fade + 2000 wait + 100 = 2900 to the creation. White
  // ones have no wait: 800 + 100 = 900. The hand-over is 400 ms after the creation in both, so the
  // 500 ms of work are counted from the end of the wait: 2800 + 500 = 3300 and 800 + 500 = 1300.
  const Case cases[] = {
      {GAME_P051, Loading::LOADING_CHARACTER, "loading:001", 2900, 3300},
      {GAME_P001, Loading::LOADING_COOKING, "loading:003", 2900, 3300},
      {GAME_P002_02, Loading::LOADING_WHITE, nullptr, 900, 1300},
      {GAME_P021, Loading::LOADING_WHITE, nullptr, 900, 1300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    ScopedSceneRegistration scene(c.number, &createCounted, &preloadNothing);
    EXPECT_EQ(Loading::getLoadingType(c.number), c.type);
    game.clearAsked();
    const SwitchTimes times = runSwitch(game, c.number);
    EXPECT_NEAR(times.loadingEntered, 800, kFrames);
    EXPECT_NEAR(times.created, c.created, kFrames);
    EXPECT_GE(times.handedOver, c.handedOver);
    EXPECT_LE(times.handedOver, c.handedOver + kFrames);
    // The fade into the target takes another 800 ms. The tolerance is doubled because the
    // hand-over's own lateness adds to that of the fade's end.
    EXPECT_NEAR(times.entered, c.handedOver + 800, 2 * kFrames);
    EXPECT_EQ(game.wasSoundAsked("loading:001") || game.wasSoundAsked("loading:003"), c.sound != nullptr);
    if (c.sound) {
      EXPECT_TRUE(game.wasSoundAsked(c.sound));
    }
    EXPECT_EQ(game.scenesAsked().size(), 1u);
  }
}

TEST_F(SceneSwitch, TheBackKeyIsOffFromTheCallUntilTheTargetIsHandedOver) {
  ScopedSceneRegistration scene(GAME_P051, &createCounted, &preloadNothing);
  ASSERT_NE(Loading::gotoScene(GAME_P051, nullptr), nullptr);
  EXPECT_FALSE(KuToolbar::s_backKeyEnabled);
  // The hand-over is due at 3.3 s: the checks at 3.2 s and 3.4 s lie on either side of it.
  game.stepSeconds(3.2f);
  EXPECT_FALSE(KuToolbar::s_backKeyEnabled);
  game.stepSeconds(0.2f);
  EXPECT_TRUE(KuToolbar::s_backKeyEnabled);
}

TEST_F(SceneSwitch, ASecondSwitchDuringOneIsIgnoredWithALogLine) {
  ScopedSceneRegistration scene(GAME_P051, &createCounted, &preloadNothing);
  test_support::LogCapture log;
  ASSERT_NE(Loading::gotoScene(GAME_P051, nullptr), nullptr);
  // Early, on the loading screen, while the target is created and while the director fades in.
  for (float wait : {0.1f, 2.0f, 1.05f, 0.5f}) {
    // The waits add up to 0.1, 2.1, 3.15 and 3.65 s. With the creation at 2.9 s, the hand-over at
    // 3.3 s and its fade ending at 4.1 s, each falls into a different stage.
    game.stepSeconds(wait);
    EXPECT_EQ(Loading::gotoScene(GAME_P053, nullptr), nullptr);
  }
  EXPECT_EQ(log.count("ignored"), 4);
  ASSERT_NE(game.waitForScene(GAME_P020), nullptr);
  EXPECT_EQ(s_createCount, 1);
  EXPECT_EQ(game.scenesAsked().size(), 1u);
  // Once the switch is over the next one runs.
  EXPECT_NE(game.enterScene(GAME_P053), nullptr);
}

TEST_F(SceneSwitch, NumbersWithoutASceneAreRefusedWithALogLine) {
  ASSERT_NE(game.enterScene(GAME_P053), nullptr);
  engine::Node* before = game.sceneRoot();
  for (int number : {0, 32, 38, 39, 41, 49, 50}) {
    SCOPED_TRACE(number);
    test_support::LogCapture log;
    EXPECT_EQ(Loading::gotoScene(static_cast<GameNumber>(number), nullptr), nullptr);
    EXPECT_EQ(log.count("not registered"), 1);
    EXPECT_FALSE(Loading::isSwitching());
    EXPECT_TRUE(KuToolbar::s_backKeyEnabled);
    // A scene change would show only in the next frame, so one is stepped before the comparison.
    game.step();
    EXPECT_EQ(game.sceneRoot(), before);
  }
}

TEST_F(SceneSwitch, TheTargetWaitsForItsPreloadsAndIsBuiltOnce) {
  ScopedSceneRegistration scene(GAME_P051, &createCounted, &preloadTwoSlowDocuments);
  const SwitchTimes times = runSwitch(game, GAME_P051);
  // The work starts at 2.9 s; the second document completes 2 s later.
  EXPECT_NEAR(times.created, 4900, kFrames);
  // The 500 ms of work are long over by then, so the hand-over comes with the creation instead of
  // after a further wait.
  EXPECT_NEAR(times.handedOver, 4900, kFrames);
  EXPECT_EQ(s_createCount, 1);
}

TEST_F(SceneSwitch, TheTargetIsBuiltOnceItsPackDocumentsArePreloaded) {
  ScopedSceneRegistration scene(GAME_P020, &createAfterPreloads, &preloadPackDocuments);
  s_completed = 0;
  s_completedAtCreation = -1;
  engine::EventListenerCustom* listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      VoLayerJsonPreload::kCompleteNotification, [](engine::EventCustom*) { ++s_completed; });
  ASSERT_NE(game.enterScene(GAME_P020), nullptr);
  engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
  EXPECT_EQ(s_createCount, 1);
  // One completion for each entry of kPackDocuments; the number has to change with that list.
  EXPECT_EQ(s_completedAtCreation, 3);
}

TEST_F(SceneSwitch, StrayCompletionsNeitherTakeTheCountBelowZeroNorBuildTwice) {
  // Requests of an earlier screen still completing: two stray completions before the work and
  // two after a preload function that asks for nothing.
  ScopedSceneRegistration scene(GAME_P020, &createCounted, [] {
    postCompleted();
    postCompleted();
  });
  ASSERT_NE(Loading::gotoScene(GAME_P020, nullptr), nullptr);
  // 2.85 s lies between the end of the wait at 2.8 s and the work at 2.9 s, so nothing has been
  // asked for when the next completion comes. Counted down, it would leave -1 and throw off the
  // preloads that follow.
  game.stepSeconds(2.85f);
  postCompleted();
  Loading* loading = runningLoading(game);
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->getPreloadCount(), 0);
  game.stepSeconds(0.1f);
  EXPECT_EQ(s_createCount, 1);
  EXPECT_EQ(loading->getPreloadCount(), 0);
  // The target exists but is not handed over until 3.3 s. One start and one completion bring the
  // count back to zero a second time, which must not build again.
  postStarted();
  postCompleted();
  postCompleted();
  ASSERT_NE(game.waitForScene(GAME_P020), nullptr);
  EXPECT_EQ(s_createCount, 1);
}

TEST_F(SceneSwitch, ASceneThatMakesNoNodeEndsInItsStandInPageWithTheBackKeyOn) {
  ScopedSceneRegistration scene(GAME_P053, &createNothing, &preloadNothing);
  test_support::LogCapture log;
  ASSERT_NE(Loading::gotoScene(GAME_P053, nullptr), nullptr);
  EXPECT_TRUE(game.stepUntil([&] { return !Loading::isSwitching() && game.sceneRoot(); }, 10.f));
  auto* page = game.sceneAs<EmptyScene>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getGameNumber(), GAME_P053);
  EXPECT_TRUE(KuToolbar::s_backKeyEnabled);
  EXPECT_EQ(log.count("the scene could not be made; the stand-in page \"P053\" is shown instead"), 1);
}

TEST_F(SceneSwitch, TheCharacterScreenFollowsTheChosenChef) {
  struct Case {
    int chef;  // -1: never chosen
    const char* layout;
    const char* sound;
  };
  // A stored chef that is neither (another program's number) is as none chosen: the screen and
  // its sound are named by it, and only these files exist.
  const Case cases[] = {{-1, "game/json/loading02.json", "loading:001"},
                        {1, "game/json/loading02.json", "loading:001"},
                        {2, "game/json/loading01.json", "loading:002"},
                        {INT_MIN, "game/json/loading02.json", "loading:001"},
                        {3, "game/json/loading02.json", "loading:001"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chef);
    // The unchosen case leaves the key unset and has to come first: a stored chef stays for the
    // cases after it, each of which writes its own.
    if (c.chef != -1) engine::UserDefault::getInstance()->setIntegerForKey("npcSelected", c.chef);
    game.clearAsked();
    ASSERT_NE(Loading::gotoScene(GAME_P053, nullptr), nullptr);
    game.stepSeconds(0.85f);
    Loading* loading = runningLoading(game);
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->getLayout(), nullptr);
    EXPECT_EQ(loading->getLayout()->getJsonFileName(), c.layout);
    EXPECT_TRUE(game.wasSoundAsked(c.sound));
    auto* flower = loading->getLayout()->getSubSkeleton("flower");
    ASSERT_NE(flower, nullptr);
    EXPECT_TRUE(flower->isVisible());
    EXPECT_STREQ(flower->getAnimationName(0), "aniAction");
    // One more thing every 18 frames (27 degrees at 1.5 a frame) while the screen lasts.
    engine::Node* things = loading->getLayout()->getSubLayer("ThingsLayer");
    ASSERT_NE(things, nullptr);
    auto shown = [&] {
      int n = 0;
      for (engine::Node* thing : things->getChildren()) n += thing->isVisible();
      return n;
    };
    const int before = shown();
    for (int more = 1; more <= 6; ++more) {
      // Six rounds of 18 frames are 1.8 s, which ends at 2.65 s, still inside the wait that lasts
      // to 2.8 s.
      game.step(18);
      EXPECT_EQ(shown(), before + more);
    }
    ASSERT_NE(game.waitForScene(GAME_P053), nullptr);
  }
}

TEST_F(SceneSwitch, TheWhiteFlagTurnsTheNextCharacterScreenWhiteOnce) {
  GameSaveData* save = GameSaveData::getInstance();
  save->setLoadingP051NeedWhite(true);
  // A cooking screen neither heeds nor uses up the flag; it stays for the next character screen.
  EXPECT_EQ(Loading::getLoadingType(GAME_P001), Loading::LOADING_COOKING);
  ASSERT_NE(game.enterScene(GAME_P001), nullptr);
  EXPECT_TRUE(save->getLoadingP051NeedWhite());
  EXPECT_EQ(Loading::getLoadingType(GAME_P051), Loading::LOADING_WHITE);
  game.clearAsked();
  ASSERT_NE(game.enterScene(GAME_P051), nullptr);
  EXPECT_FALSE(save->getLoadingP051NeedWhite());
  EXPECT_FALSE(game.wasSoundAsked("loading:001"));
  EXPECT_EQ(Loading::getLoadingType(GAME_P051), Loading::LOADING_CHARACTER);
}

TEST_F(SceneSwitch, InterstitialsFollowTheCountAndTheFlags) {
  struct Case {
    int intoGameCount;
    GameNumber target;
    bool homeGoTo;
    bool goToHome;
    bool crossPromotion;
    bool interstitial;
    int countAfter;
  };
  // At a count of 3 the first case gets its interstitial and the count starts over at 0;
  // g_isGoToHome holds the interstitial back, yet the count still starts over. The GAME_P053 cases
  // keep their count of 2 and differ in g_isHomeGoTo, which holds back the cross promotion.
  const Case cases[] = {
      {3, GAME_P001, false, false, false, true, 0},
      {3, GAME_P001, false, true, false, false, 0},
      {2, GAME_P053, false, false, true, false, 2},
      {2, GAME_P053, true, false, false, false, 2},
      {0, GAME_P002_02, false, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.intoGameCount * 100 + c.target);
    JavaBridge::setAnswer(64, "Y");
    GameSaveData::getInstance()->setIntoGameCount(c.intoGameCount);
    g_isHomeGoTo = c.homeGoTo;
    g_isGoToHome = c.goToHome;
    JavaBridge::clearRequests();
    ASSERT_NE(Loading::gotoScene(c.target, nullptr), nullptr);
    game.stepSeconds(0.9f);
    EXPECT_EQ(JavaBridge::lastRequest(135) != nullptr, c.crossPromotion);
    const JavaBridge::Request* interstitial = JavaBridge::lastRequest(31);
    EXPECT_EQ(interstitial != nullptr, c.interstitial);
    if (interstitial) {
      EXPECT_EQ(interstitial->data, "0");
    }
    EXPECT_EQ(GameSaveData::getInstance()->getIntoGameCount(), c.countAfter);
    ASSERT_NE(game.waitForScene(c.target), nullptr);
    // The flags are globals and would reach into later tests.
    g_isHomeGoTo = g_isGoToHome = false;
  }
}

TEST_F(SceneSwitch, TouchesDuringTheLoadingScreenReachNothingBelowIt) {
  ASSERT_NE(Loading::gotoScene(GAME_P053, nullptr), nullptr);
  game.stepSeconds(0.9f);
  Loading* loading = runningLoading(game);
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->isClickAble());
  EXPECT_TRUE(loading->isTouchSwallowsTouches());
  game.tapAt(engine::Vec2(10.f, 10.f));
  game.tapAt(engine::Vec2(1350.f, 760.f));
  EXPECT_NE(game.waitForScene(GAME_P053), nullptr);
}

TEST(SceneSwitchScreens, WideScreensGetWhiteSideBarsOverTheLoadingScreen) {
  struct Case {
    engine::Size frame;
    float barWidth;  // 0: none
  };
  // At 2160 x 1080 the window is 1536 wide and the design 1363, so each bar is (1536 - 1363) / 2 =
  // 86.5. The other two shapes keep a width of 1363 and need none.
  const Case cases[] = {{{2160, 1080}, 86.5f}, {{1920, 1080}, 0.f}, {{1363, 768}, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame.width);
    GameHarness game({c.frame});
    ASSERT_NE(Loading::gotoScene(GAME_P053, nullptr), nullptr);
    game.stepSeconds(0.9f);
    Loading* loading = runningLoading(game);
    ASSERT_NE(loading, nullptr);
    std::vector<engine::Node*> bars;
    for (engine::Node* child : loading->getChildren()) {
      if (child->getLocalZOrder() == 999999 && dynamic_cast<engine::LayerColor*>(child)) bars.push_back(child);
    }
    if (c.barWidth == 0.f) {
      EXPECT_TRUE(bars.empty());
      continue;
    }
    ASSERT_EQ(bars.size(), 2u);
    const float win = engine::Director::getInstance()->getWinSize().width;
    EXPECT_FLOAT_EQ(bars[0]->getContentSize().width, c.barWidth);
    EXPECT_FLOAT_EQ(bars[0]->getBoundingBox().getMinX(), 0.f);
    EXPECT_FLOAT_EQ(bars[1]->getBoundingBox().getMaxX(), win);
  }
}

}  // namespace

namespace {

// The numbers with a scene class; the others have only a name.
const int kSceneNumbers[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                             22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 40, 45, 46, 47, 48};

// One game runs the whole list, so each switch after the first starts from the scene before it.
// The number is compared after entering as well, which shows that the running scene is the one
// asked for and not a leftover of the last round.
TEST(EverySceneNumber, IsReachedThroughTheRealSwitch) {
  test_support::GameHarness game;
  for (int number : kSceneNumbers) {
    SCOPED_TRACE(number);
    const GameNumber target = static_cast<GameNumber>(number);
    ASSERT_NE(PLoader::getLoader(target), nullptr);
    EXPECT_EQ(PLoader::getLoader(target)->getGameNumber(), target);
    EXPECT_NE(game.enterScene(target), nullptr);
    EXPECT_EQ(game.runningGameNumber(), target);
  }
}

}  // namespace
