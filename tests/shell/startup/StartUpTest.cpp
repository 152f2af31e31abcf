/*
 * Drives the game from launch through the splash and the opening story to the restaurant, on a
 * clock the tests move themselves, and checks what each stage shows and asks of the platform. A
 * harness built from launched() runs the app's own start, while the picture tests leave launch
 * off, turn graphics on and bring the splash up by hand. The splash builds the story in the frame
 * after it appears and hands over once three seconds have gone by. Requests pile up in JavaBridge,
 * and sounds and scene switches in the harness, so a test that counts later ones clears them
 * first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/VoLayerJsonPreload.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/renderer/ResourceFiles.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/WhiteTexture.h"
#include "platform/JavaBridge.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/GameApplication.h"
#include "shell/Loading.h"
#include "shell/P054.h"
#include "shell/Splash.h"
#include "framework/VoSprite.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"
#include "support/ScratchFolder.h"

namespace {

using test_support::GameHarness;

GameHarness::Options launched(engine::Size frame = {1363.f, 768.f}) {
  GameHarness::Options options;
  options.frameSize = frame;
  options.launch = true;
  return options;
}

int countRequests(int action) {
  int n = 0;
  for (const JavaBridge::Request& request : JavaBridge::requests()) n += request.action == action;
  return n;
}

// Null when there is no scene, when it has no child yet, or when its first child is of another
// type; front() is not reached on an empty list.
Splash* runningSplash(GameHarness& game) {
  engine::Scene* scene = game.runningScene();
  return scene && !scene->getChildren().empty() ? dynamic_cast<Splash*>(scene->getChildren().front()) : nullptr;
}

// 2160 x 1080 has a ratio of 2.0, wider than 1363 / 768 = 1.775, so the height stays 768 and the
// width grows to 768 * 2 = 1536. 1920 x 1080 is 1.778, and NO_BORDER takes the larger scale, 1920
// / 1363 = 1.4087, which fills the width and cuts under two pixels off the height in all.
TEST(StartUp, LaunchSetsUpTheScreenForTheScreensShape) {
  struct Case {
    engine::Size frame;
    engine::ResolutionPolicy policy;
    engine::Size design;  // as the view reports it after its policy
  };
  const Case cases[] = {
      {{2160, 1080}, engine::ResolutionPolicy::FIXED_HEIGHT, {1536, 768}},
      {{1920, 1080}, engine::ResolutionPolicy::NO_BORDER, {1363, 768}},
      {{1363, 768}, engine::ResolutionPolicy::NO_BORDER, {1363, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame.width);
    engine::GLView* before = nullptr;
    GameHarness game(launched(c.frame));
    engine::Director* director = engine::Director::getInstance();
    before = director->getOpenGLView();
    EXPECT_EQ(before, game.view()) << "the view the engine made is kept";
    EXPECT_EQ(before->getResolutionPolicy(), c.policy);
    EXPECT_EQ(before->getDesignResolutionSize(), c.design);
    EXPECT_EQ(director->getProjection(), engine::Director::Projection::TWO_D);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
  }
}

TEST(StartUp, LaunchRunsTheSplashInChineseWithTheGamesServicesStarted) {
  GameHarness game(launched());
  EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("LanguageType", -1), 1);
  const std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
  ASSERT_FALSE(paths.empty());
  EXPECT_TRUE(paths.front().ends_with("zh-cn/")) << paths.front();
  game.step();
  EXPECT_NE(runningSplash(game), nullptr);
  EXPECT_TRUE(VoUtils::s_started);
  EXPECT_EQ(countRequests(89), 1) << "the more-games events are asked for";
  EXPECT_FALSE(VoUtils::getEffectKeyByFileName("sound/button.mp3").empty()) << "the common sounds are registered";
  // The start-up gate is told to skip: no interstitial in the first seconds.
  game.stepSeconds(2.5f);
  EXPECT_EQ(countRequests(31), 0);
  EXPECT_EQ(countRequests(21), 1) << "more-games data two seconds after launch";
  EXPECT_EQ(countRequests(22), 1) << "the rating check";
}

TEST(StartUp, TheSplashHandsOverToTheStoryThreeSecondsAfterItStarted) {
  GameHarness game(launched());
  game.step();
  Splash* splash = runningSplash(game);
  ASSERT_NE(splash, nullptr);
  const int64_t start = splash->getStartTime();
  ASSERT_TRUE(game.stepUntil([&] { return game.sceneAs<P054>() != nullptr; }, 5.f));
  // The director takes the story at the start of the frame after the hand-over.
  EXPECT_GE(game.now() - start, 3000);
  // 50 ms is three frames of 16.7 ms: room for the frame that notices the time is up and the one
  // in which the director swaps the scenes.
  EXPECT_LE(game.now() - start, 3050);
  EXPECT_EQ(countRequests(14), 1);
  EXPECT_TRUE(game.wasSoundAsked("Story:Opening"));
}

// The three seconds run from the splash's start, not from the end of the build. A build frame of
// 1.2 s leaves about 1.8 s to wait, so the story still comes at 3000; one of 3.5 s has used up the
// wait already, so it comes right after that frame, at 3500.
TEST(StartUp, ASplashThatBuiltTheStoryLateHandsOverAtOnce) {
  struct Case {
    float creationFrame;  // seconds the frame that builds the story takes
    int64_t shownAfter;   // the story's hand-over, from the splash's start
  };
  for (const Case& c : {Case{1.2f, 3000}, Case{3.5f, 3500}}) {
    SCOPED_TRACE(c.creationFrame);
    GameHarness game(launched());
    game.step();
    Splash* splash = runningSplash(game);
    ASSERT_NE(splash, nullptr);
    const int64_t start = splash->getStartTime();
    game.step(1, c.creationFrame);
    ASSERT_TRUE(game.stepUntil([&] { return game.sceneAs<P054>() != nullptr; }, 5.f));
    EXPECT_GE(game.now() - start, c.shownAfter);
    EXPECT_LE(game.now() - start, c.shownAfter + 50);
  }
}

TEST(StartUp, TheStoryEndsInTheRestaurantThroughTheLoadingScreenOnce) {
  GameHarness game(launched());
  ASSERT_TRUE(game.stepUntil([&] { return game.sceneAs<P054>() != nullptr; }, 5.f));
  P054* story = game.sceneAs<P054>();
  ASSERT_EQ(story->getStoryLayers().size(), 7u);
  for (VoSkeletonAnimation* layer : story->getStoryLayers()) EXPECT_NE(layer, nullptr);
  EXPECT_TRUE(g_isHomeGoTo);
  ASSERT_NE(game.waitForScene(GAME_P051, 20.f), nullptr);
  // The splash's hand-over to the story is not recorded as a switch, so the restaurant is the one
  // entry here. A second entry would mean that the story's end fired twice.
  ASSERT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_EQ(game.scenesAsked()[0].number, GAME_P051);
}

TEST(Story, ATapShowsTheSkipButtonAndASecondHidesIt) {
  GameHarness game(launched());
  ASSERT_TRUE(game.stepUntil([&] { return game.sceneAs<P054>() != nullptr; }, 5.f));
  P054* story = game.sceneAs<P054>();
  VoSprite* skip = story->getSkipButton();
  ASSERT_NE(skip, nullptr);
  EXPECT_FALSE(skip->isVisible());
  game.tapAt(engine::Vec2(300.f, 200.f));
  game.stepSeconds(0.6f);
  EXPECT_TRUE(skip->isVisible());
  EXPECT_EQ(skip->getOpacity(), 255);
  game.tapAt(engine::Vec2(300.f, 200.f));
  // Off at the tap itself, before the fade out has run, so that the vanishing button cannot still
  // be pressed.
  EXPECT_FALSE(skip->isEnabled());
  game.stepSeconds(0.6f);
  EXPECT_FALSE(skip->isVisible());
  EXPECT_TRUE(game.scenesAsked().empty());
}

TEST(Story, TheSkipButtonLeavesOnceWithTheClickSound) {
  GameHarness game(launched());
  ASSERT_TRUE(game.stepUntil([&] { return game.sceneAs<P054>() != nullptr; }, 5.f));
  P054* story = game.sceneAs<P054>();
  game.tapAt(engine::Vec2(300.f, 200.f));
  game.stepSeconds(0.6f);
  game.clearAsked();
  ASSERT_TRUE(game.tapNode("skip"));
  game.step(2);
  EXPECT_TRUE(story->isLeaving());
  EXPECT_TRUE(game.wasSoundAsked("Common:button"));
  // The story's own end in the same moment makes no second switch.
  story->HideBeginLayer(false);
  ASSERT_NE(game.waitForScene(GAME_P051), nullptr);
  EXPECT_EQ(game.scenesAsked().size(), 1u);
}

TEST(Sessions, ANewSessionBeginsAfterNinetySecondsAway) {
  struct Case {
    int64_t away;
    bool newSession;
  };
  // The limit itself belongs to the new session: 89999 ms is one short of it, 90000 begins one.
  const Case cases[] = {{89999, false}, {90000, true}, {5000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    GameHarness game(launched());
    // Launch makes its own 21 and 22 requests after two seconds. Stepping past them and then
    // clearing leaves just the requests of the return to be counted.
    game.stepSeconds(2.5f);
    JavaBridge::clearRequests();
    GameApplication* app = game.application();
    app->didEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    engine::Clock::advance(static_cast<double>(c.away) / 1000.0);
    app->willEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    // Looked up before another frame is stepped, so the interstitial has to be asked for inside
    // willEnterForeground() itself. Its data is "2" here, while a scene switch sends "0".
    const JavaBridge::Request* interstitial = JavaBridge::lastRequest(31);
    EXPECT_EQ(interstitial != nullptr, c.newSession);
    if (interstitial) {
      EXPECT_EQ(interstitial->data, "2");
    }
    game.stepSeconds(2.1f);
    EXPECT_EQ(countRequests(21), c.newSession ? 1 : 0);
    EXPECT_EQ(countRequests(22), c.newSession ? 1 : 0);
  }
}

TEST(Sessions, TheStoreWithoutMoreGamesGetsNoSessionDataButStillTheResumeInterstitial) {
  // The store's name is static and outlives the harness, so it is put back once the inner block
  // has ended the game. The checks in that block are EXPECTs, which carry on after a failure; an
  // ASSERT would return from the test and leave the changed name to later ones.
  const std::string kept = VoUtils::s_platformStoreName;
  VoUtils::s_platformStoreName = "Huawei_InTouch";
  {
    GameHarness game(launched());
    game.stepSeconds(2.5f);
    EXPECT_EQ(countRequests(21), 0);
    EXPECT_EQ(countRequests(22), 0);
    game.application()->didEnterBackground();
    engine::Clock::advance(90.0);
    game.application()->willEnterForeground();
    EXPECT_NE(JavaBridge::lastRequest(31), nullptr);
    game.stepSeconds(2.5f);
    EXPECT_EQ(countRequests(21), 0);
    EXPECT_EQ(countRequests(22), 0);
  }
  VoUtils::s_platformStoreName = kept;
}

TEST(MoreGames, DialogEventsPlayTheirSounds) {
  struct Case {
    const char* text;
    const char* key;  // null: nothing
  };
  const Case cases[] = {
      {"show", "Common:popup"}, {"close", "Common:close"}, {"selected", "Common:button"}, {"other", nullptr}};
  GameHarness game(launched());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    game.clearAsked();
    // The event carries its data as a plain pointer to non-const, hence the cast; a listener must
    // not write through it, as the text is a string literal.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("kuMoreGameEvent",
                                                                                const_cast<char*>(c.text));
    if (c.key) {
      ASSERT_EQ(game.soundsAsked().size(), 1u);
      EXPECT_EQ(game.soundsAsked()[0].key, c.key);
    } else {
      EXPECT_TRUE(game.soundsAsked().empty());
    }
  }
}


// The splash on its own (no launch), drawn for real, so that its story's textures are made.
GameHarness::Options drawnWithoutLaunch() {
  GameHarness::Options options;
  options.graphics = true;
  return options;
}

// Runs the splash until it has built the story.
void buildTheStory(GameHarness& game) {
  // The first frame puts the splash on screen and the second builds the story, the same two steps
  // the launched tests take.
  engine::Director::getInstance()->replaceScene(Splash::createScene());
  game.step(2);
}

TEST(StartUp, EveryPictureTheStorysBuildLoadsWasDecodedAheadAndOnlyMadeIntoATexture) {
  GameHarness game(drawnWithoutLaunch());
  POMEL_REQUIRE_GL(game.hasGraphics());
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  const std::vector<std::string> pictures = P054::buildPictures();
  ASSERT_GT(pictures.size(), 10u) << "the document's sprites and pages, the scene base's and the badge";
  // Copies of the pictures in a folder ahead of the pack: once decoded, they are spoilt, so a
  // picture the build read again itself would fail to load.
  const std::string folder = test_support::scratchFolder("startup");
  for (const std::string& picture : pictures) {
    const std::string packed = engine::resource::fullPath(picture);
    ASSERT_FALSE(packed.empty()) << picture;
    std::filesystem::create_directories(std::filesystem::path(folder + picture).parent_path());
    std::filesystem::copy_file(packed, folder + picture);
  }
  engine::FileUtils::getInstance()->addSearchPath(folder, true);
  // The colour layers' white texture is made, not read.
  ASSERT_NE(engine::whiteTexture(), nullptr);
  // Counted after the white texture exists, or it would show up as one picture too many at the
  // end.
  const size_t before = cache->getTextureCount();

  // The order matters: the folder is in front before the decoding starts, so the copies are what
  // gets decoded, and the wait ends before they are cut, so no worker is still reading one.
  Splash::prepareAhead();
  VoLayerJsonPreload::getInstance()->waitUntilIdle();
  for (const std::string& picture : pictures) {
    // 16 bytes are too few to decode, while the file still exists and is found by the search.
    std::filesystem::resize_file(folder + picture, 16);
  }
  buildTheStory(game);
  ASSERT_NE(game.sceneAs<Splash>(), nullptr);
  for (const std::string& picture : pictures) {
    engine::Texture2D* texture = cache->getTextureForKey(folder + picture);
    ASSERT_NE(texture, nullptr) << picture;
    // The cache holds one reference itself; a second one means that something else holds the
    // texture too.
    EXPECT_GT(texture->getReferenceCount(), 1u) << picture << " is shown by the story";
  }
  // Nothing beyond them: no other picture was read.
  EXPECT_EQ(cache->getTextureCount(), before + pictures.size());
}

TEST(StartUp, APictureDecodedAheadThatTheStorysBuildDoesNotLoadIsLetGo) {
  GameHarness game(drawnWithoutLaunch());
  POMEL_REQUIRE_GL(game.hasGraphics());
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  // Resolved before the folder is added, since afterwards the same name leads to the folder's
  // copy.
  const std::string packPicture = engine::resource::fullPath("button/next.png");
  ASSERT_FALSE(packPicture.empty());
  Splash::prepareAhead();
  VoLayerJsonPreload::getInstance()->waitUntilIdle();
  // A folder put ahead after the decoding (as launch puts the language's) has its own next
  // button: the build shows that one, so the pack's, decoded ahead, is not used.
  const std::string folder = test_support::scratchFolder("startup");
  std::filesystem::create_directories(folder + "button");
  std::filesystem::copy_file(packPicture, folder + "button/next.png");
  engine::FileUtils::getInstance()->addSearchPath(folder, true);
  // The build asks for the button by its name and now gets the folder's path, a key under which
  // nothing was decoded ahead, so this one picture is read from its file.
  buildTheStory(game);
  ASSERT_NE(game.sceneAs<Splash>(), nullptr);
  engine::Texture2D* shown = cache->getTextureForKey(folder + "button/next.png");
  ASSERT_NE(shown, nullptr);
  EXPECT_GT(shown->getReferenceCount(), 1u);
  EXPECT_EQ(cache->getTextureForKey(packPicture), nullptr) << "the unused picture decoded ahead is let go";
  EXPECT_NE(cache->getTextureForKey(engine::resource::fullPath("game/story/backdrop.png")), nullptr)
      << "the used ones stay";
}

}  // namespace
