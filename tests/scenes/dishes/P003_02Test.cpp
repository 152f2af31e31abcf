/*
 * Plays the wok frying step inside a running game with simulated touches, then checks node state,
 * requested sounds and scenes, score and the looks carried to the next step. The fixture's helpers
 * build on one another: entering finds the two switches, the ginger must be placed before the wok
 * front, and the wok front before the fire can be lit. From there the tests follow frying time,
 * which drives the fish's opacities, the ginger's animations and the grade. GameManager carries
 * nodes into and out of the step and outlives the scene, so tests that leave something in it
 * release it themselves.
 */
#include "scenes/dishes/P003_02.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/base/RefPtr.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressPointer.h"
#include "scenes/dishes/CodRules.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

using test_support::GameHarness;
using test_support::ScopedSceneRegistration;

namespace {

// The wok frying step playing through the real switch, with the toppings step standing in after it.
class P003_02Test : public ::testing::Test {
 public:
  // Enters the step and waits until the ginger's tray has slid in and can be used.
  P003_02* enterStep() {
    // Gives nullptr if the scene, its ginger or a switch is absent, or if the tray is not in
    // within 5 s, so callers assert on the result before using it. Both switch pointers are looked
    // up again at each entry because they belong to the scene just entered.
    auto* scene = dynamic_cast<P003_02*>(game.enterScene(GAME_P003_02));
    if (!scene || !scene->getGinger()) return nullptr;
    offButton = dynamic_cast<VoSprite*>(game.findNode("button_off"));
    onButton = dynamic_cast<VoSprite*>(game.findNode("button_on"));
    if (!offButton || !onButton) return nullptr;
    // Being enabled is not enough: the ginger must also be left of x 1363 in world space, so that
    // a drag starts from a place on the table. The later check that the tray has left uses the
    // same edge plus 100.
    const auto trayIn = [&] {
      return scene->getGinger()->isEnabled() && GameHarness::worldPoint(scene->getGinger()).x < 1363.f;
    };
    if (!game.stepUntil(trayIn, 5.f)) return nullptr;
    game.stepSeconds(0.1f);
    return scene;
  }

  engine::Vec2 fishPoint(P003_02* scene) { return GameHarness::worldPoint(scene->getRawFish()); }
  engine::Vec2 wokAreaPoint() { return game.worldPoint("wokArea"); }
  // A place on the table away from the fish and the wok.
  static engine::Vec2 awayPoint() { return {200.f, 650.f}; }

  // Starts from wherever the ginger is now and leaves the outcome unchecked, so the caller can
  // drop it on the fish or elsewhere.
  void dragGingerTo(P003_02* scene, const engine::Vec2& to) {
    game.drag({GameHarness::worldPoint(scene->getGinger()), to}, 0.3f);
  }

  // The ginger dropped on the fish and the tray gone: the wok front can be taken.
  void placeGinger(P003_02* scene) {
    // A failed ASSERT here returns from this helper alone; the calling test runs on with the
    // failure recorded.
    dragGingerTo(scene, fishPoint(scene));
    ASSERT_TRUE(game.stepUntil([&] { return scene->isWokReady(); }, 3.f));
  }

  // The wok front dropped in its place: the switch can be used.
  void placeWokFront(P003_02* scene) {
    // Needs the offButton found by enterStep() and a wok front that is already free to take, so
    // placeGinger() has to come first.
    game.drag({GameHarness::worldPoint(scene->getWokFront()), wokAreaPoint()}, 0.3f);
    ASSERT_TRUE(game.stepUntil([&] { return offButton->isEnabled(); }, 3.f));
  }

  // The order is the step's own: the ginger frees the wok front, and the wok front in place
  // enables the switch. The tap then swaps the off switch for the on switch, whose visibility is
  // the proof that the fire burns.
  void fireOn(P003_02* scene) {
    placeGinger(scene);
    placeWokFront(scene);
    game.tapAt(GameHarness::worldPoint(offButton));
    ASSERT_TRUE(onButton->isVisible()) << "the fire is on";
  }

  GameHarness game;
  // Declared after the game, so it is destroyed before it. The registration puts a simple scene
  // under the toppings step's number, which lets the hand-over be observed without playing that
  // step.
  ScopedSceneRegistration toppingsStep{GAME_P003_03, &test_support::StandInScene<GAME_P003_03>::create,
                                       &test_support::StandInScene<GAME_P003_03>::preload};
  // Both switches are owned by the scene and not by the fixture; they are valid just while the
  // scene from the last enterStep() lives.
  VoSprite* offButton = nullptr;
  VoSprite* onButton = nullptr;
};

TEST_F(P003_02Test, TheGingerAndTheWokFrontGoInPlaceOnlyOnTheirTargetsAndOnlyInTurn) {
  P003_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  VoSprite* ginger = scene->getGinger();
  VoSprite* wokFront = scene->getWokFront();
  ASSERT_NE(wokFront, nullptr);
  const engine::Vec2 gingerHome = ginger->getPosition();
  const engine::Vec2 wokHome = wokFront->getPosition();
  EXPECT_FALSE(scene->getGingerSkeleton()->isVisible());
  EXPECT_FALSE(offButton->isEnabled());

  // The wok front stays where it is before the ginger is on the fish.
  game.clearAsked();
  game.drag({GameHarness::worldPoint(wokFront), wokAreaPoint()}, 0.3f);
  game.stepSeconds(0.5f);
  EXPECT_EQ(wokFront->getPosition(), wokHome);
  EXPECT_FALSE(game.wasSoundAsked("Common:grab_item"));

  // Dropped away from the fish the ginger flies home; while its copy is out it cannot be taken.
  game.touchBegin(0, GameHarness::worldPoint(ginger));
  game.step();
  EXPECT_TRUE(game.wasSoundAsked("Common:take"));
  // The user reference holds the copy while the ginger itself is hidden. It therefore also tells
  // whether the ginger is out: set from the touch until the flight home ends, null again
  // afterwards.
  ASSERT_NE(ginger->getUserRef(), nullptr) << "a copy follows the ginger in hand";
  EXPECT_FALSE(ginger->isVisible());
  game.touchMove(0, awayPoint());
  game.step();
  game.touchEnd(0, awayPoint());
  game.step();
  EXPECT_NE(ginger->getUserRef(), nullptr) << "the copy flies home with it";
  // Asks the touch rule directly, without going through a tap, so the refusal cannot be explained
  // by a touch that merely missed the hidden ginger.
  EXPECT_FALSE(scene->onAddedFoodTouchAble(ginger, nullptr)) << "refused while its copy exists";
  game.stepSeconds(0.3f);
  EXPECT_EQ(ginger->getUserRef(), nullptr);
  EXPECT_TRUE(ginger->isVisible());
  EXPECT_EQ(ginger->getPosition(), gingerHome);
  EXPECT_FALSE(scene->getGingerSkeleton()->isVisible());
  EXPECT_FALSE(scene->isWokReady());

  // On the fish it stays: the ginger in the wok plays its put-down, the tray leaves.
  game.clearAsked();
  dragGingerTo(scene, fishPoint(scene));
  EXPECT_TRUE(game.wasSoundAsked("P003:002"));
  EXPECT_TRUE(scene->getGingerSkeleton()->isVisible());
  EXPECT_STREQ(scene->getGingerSkeleton()->getPlayingAnimationName(0), "aniPut");
  EXPECT_EQ(ginger->getUserRef(), nullptr);
  EXPECT_FALSE(ginger->isVisible());
  ASSERT_TRUE(game.stepUntil([&] { return scene->isWokReady(); }, 3.f));
  EXPECT_GT(game.findNode("sidebar")->getPosition().x, 1363.f + 100.f) << "the tray has left";
  // Never again: neither the hidden ginger nor a direct touch takes it back.
  EXPECT_FALSE(scene->onAddedFoodTouchAble(ginger, nullptr));
  game.clearAsked();
  game.drag({GameHarness::worldPoint(ginger), fishPoint(scene)}, 0.3f);
  EXPECT_FALSE(game.wasSoundAsked("Common:take"));

  // The wok front dropped beside the wok flies home, and can be taken again.
  game.drag({GameHarness::worldPoint(wokFront), awayPoint()}, 0.3f);
  EXPECT_TRUE(game.wasSoundAsked("Common:grab_item"));
  // Checked straight after the drop, before the 0.3 s given to the flight home. Readiness comes
  // back once the wok front is at its old position and saved scale.
  EXPECT_FALSE(scene->isWokReady()) << "not while it is in hand or flying home";
  game.stepSeconds(0.3f);
  EXPECT_EQ(wokFront->getPosition(), wokHome);
  EXPECT_FLOAT_EQ(wokFront->getScaleX(), wokFront->getSavedScale());
  EXPECT_TRUE(scene->isWokReady());

  // In the wok area it settles there: the bar and the switch come.
  game.clearAsked();
  placeWokFront(scene);
  EXPECT_TRUE(game.wasSoundAsked("P003:003"));
  EXPECT_TRUE(scene->getPointer()->isShown());
  EXPECT_LT(wokFront->getPosition().distance(game.findNode("wokArea")->getPosition()), 1.f);
  EXPECT_FALSE(scene->isWokReady()) << "once in place it cannot be taken off";
  game.clearAsked();
  game.drag({GameHarness::worldPoint(wokFront), awayPoint()}, 0.3f);
  EXPECT_FALSE(game.wasSoundAsked("Common:grab_item"));
}

TEST_F(P003_02Test, TheSwitchActsAtTouchDownAndTheFireGoesOffOnlyFromTheFirstArea) {
  P003_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  placeGinger(scene);
  placeWokFront(scene);

  game.clearAsked();
  // The finger is put down and not lifted until the checks below are done, so the sounds, the
  // swapped switches and the running pointer can come from the touch down alone.
  game.touchBegin(0, GameHarness::worldPoint(offButton));
  game.step();
  EXPECT_TRUE(game.wasSoundAsked("Common:switch"));
  EXPECT_TRUE(game.wasSoundAsked("P003:004"));
  EXPECT_TRUE(onButton->isVisible());
  EXPECT_FALSE(offButton->isVisible());
  EXPECT_FALSE(offButton->isTouching()) << "the switch never takes the touch";
  EXPECT_TRUE(scene->getPointer()->isUpdating());
  game.touchEnd(0, GameHarness::worldPoint(offButton));
  game.step();

  // Pressing the on switch before the first area changes nothing.
  game.stepSeconds(5.f);
  EXPECT_FALSE(onButton->isEnabled());
  game.tapAt(GameHarness::worldPoint(onButton));
  game.stepSeconds(0.1f);
  EXPECT_FALSE(scene->isFireOff());
  EXPECT_TRUE(scene->getPointer()->isUpdating());
  // The bound lies below the 5 s just stepped, which leaves room for a late start of the count but
  // still shows that the ignored tap did not stop it.
  EXPECT_GT(scene->getFryingTime(), 4.f);

  // Roughly 5 s have been fried, so 6 s more reach past the opening of the first area near 10 s.
  // The lower bound of 9.9 rules out a switch enabled too early.
  ASSERT_TRUE(game.stepUntil([&] { return onButton->isEnabled(); }, 6.f));
  EXPECT_TRUE(scene->getPointer()->isInGreatArea());
  EXPECT_GE(scene->getFryingTime(), 9.9f);
}

TEST_F(P003_02Test, WhereTheFireGoesOffGradesTheFryingAndTheLooksGoOnCookedFirst) {
  struct Case {
    const char* name;
    float offAt;  // frying seconds at which the switch is pressed; 0: the fire is left on
    int points;
  };
  // Each case enters the step afresh in the same game and the score adds up across them, so points
  // are compared with the score before frying. Fire off at 11 s must add 100, at 17 s 80, and a
  // fire left on 60.
  for (const Case& c : std::vector<Case>{{"first area", 11.f, 100}, {"second area", 17.f, 80}, {"left on", 0.f, 60}}) {
    SCOPED_TRACE(c.name);
    P003_02* scene = enterStep();
    ASSERT_NE(scene, nullptr);
    fireOn(scene);
    GameSaveData* save = GameSaveData::getInstance();
    const int before = save->getScore();
    if (c.offAt > 0.f) {
      ASSERT_TRUE(game.stepUntil([&] { return scene->getFryingTime() >= c.offAt; }, 25.f));
      // Lighting the fire already asked for the switch sound; without clearing, the check below
      // would pass on that earlier request.
      game.clearAsked();
      game.tapAt(GameHarness::worldPoint(onButton));
      ASSERT_TRUE(scene->isFireOff());
      EXPECT_TRUE(game.wasSoundAsked("Common:switch"));
    } else {
      game.clearAsked();
      ASSERT_TRUE(game.stepUntil([&] { return scene->isFireOff(); }, 25.f));
      EXPECT_FLOAT_EQ(scene->getFryingTime(), CodRules::kFryingSeconds) << "held at its end";
    }
    // Read before any further step, because it serves twice: to show that the time stands still
    // once the fire is off, and to work out which opacities must be carried over.
    const float friedFor = scene->getFryingTime();
    // From the fire going off the step hands over: the back button no longer leaves.
    game.pressBack();
    game.step();
    EXPECT_TRUE(game.wasSoundAsked("P003:005"));
    EXPECT_FALSE(offButton->isEnabled());
    EXPECT_FALSE(onButton->isEnabled());
    EXPECT_FALSE(scene->getPointer()->isUpdating());
    EXPECT_FLOAT_EQ(scene->getGingerSkeleton()->getTimeScale(), 0.f) << "the ginger freezes";
    EXPECT_EQ(save->getScore(), before) << "graded once the wok front is back";
    game.stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(scene->getFryingTime(), friedFor) << "the frying stops with the fire";

    // Times are in milliseconds. Half a second has already been stepped, so with these 600 the
    // grade has to come within about 1.1 s of the fire going off.
    const int64_t gradedBy = game.now() + 600;
    ASSERT_TRUE(game.stepUntil([&] { return scene->isFinished(); }, 1.f));
    EXPECT_LE(game.now(), gradedBy);
    EXPECT_EQ(save->getScore(), before + c.points);
    EXPECT_FALSE(scene->sceneJson->isEnabled());

    GameManager* carried = GameManager::getInstance();
    // Names and opacities are parallel lists: entry 0 is the cooked fish and entry 1 the second
    // look in both. Swapping the order in one of them would give a fish the other's opacity.
    const std::vector<std::string> names = carried->getReplaceNodeNames();
    const std::vector<float> opacities = carried->getReplaceNodeOpacitys();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], P003_02::kCookedImage);
    EXPECT_EQ(names[1], P003_02::kSecondLookImage);
    const CodRules::Look look = CodRules::lookAt(friedFor);
    ASSERT_EQ(opacities.size(), 2u);
    // A look may have no value for a fish at a given time; here that counts as opacity 0.
    EXPECT_FLOAT_EQ(opacities[0], look.cooked.value_or(0));
    EXPECT_FLOAT_EQ(opacities[1], look.secondLook.value_or(0));
    // Fixed numbers for the fire left on, so this case does not rest on CodRules alone: the cooked
    // fish is gone and the second look is whole.
    if (c.offAt == 0.f) {
      EXPECT_FLOAT_EQ(opacities[0], 0.f);
      EXPECT_FLOAT_EQ(opacities[1], 255.f);
    }

    // The toppings step follows 3 s after the grade; a back press meanwhile does nothing.
    EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
    const int64_t finishedAt = game.now();
    game.clearAsked();
    game.pressBack();
    game.stepSeconds(1.f);
    EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
    ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() != GAME_NONE; }, 5.f));
    ASSERT_EQ(game.scenesAsked().size(), 1u);
    EXPECT_EQ(game.scenesAsked()[0].number, GAME_P003_03);
    // The 3 s delay is checked against 2900 ms, since the finish is noticed at the end of a step
    // and may be slightly older than the time noted.
    EXPECT_GE(game.scenesAsked()[0].atMilliseconds - finishedAt, 2900);
    ASSERT_NE(game.waitForScene(GAME_P003_03, 10.f), nullptr);
    EXPECT_EQ(save->getScore(), before + c.points) << "the step adds its points once";
    // The manager keeps the carried looks after the scene is gone; released here, they cannot
    // reach the next case's entry.
    carried->releaseReplace();
  }
}

TEST_F(P003_02Test, TheFishCooksThroughItsLooksAndTheGingerPlaysEachAnimationOverTenSeconds) {
  P003_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  VoSprite* raw = scene->getRawFish();
  VoSprite* water = scene->getWater();
  VoSprite* cooked = scene->getCookedFish();
  VoSprite* second = scene->getSecondLookFish();
  ASSERT_TRUE(raw && water && cooked && second);
  EXPECT_EQ(raw->getOpacity(), 255);
  EXPECT_EQ(water->getOpacity(), 0);
  EXPECT_EQ(cooked->getOpacity(), 0);
  EXPECT_EQ(second->getOpacity(), 0);
  EXPECT_EQ(cooked->getParent(), raw->getParent());
  fireOn(scene);
  VoSkeletonAnimation* ginger = scene->getGingerSkeleton();
  EXPECT_EQ(scene->getGingerStage(), P003_02::GingerStage::FirstAnimation);
  EXPECT_STREQ(ginger->getPlayingAnimationName(0), "aniAct01");
  // The pack's "aniAct01" lasts 2 s and "aniAct02" 4 s.
  EXPECT_FLOAT_EQ(ginger->getTimeScale(), 5.f);
  EXPECT_TRUE(game.findNode("glow")->isVisible());
  EXPECT_FALSE(game.findNode("Particle_smoke")->isVisible());
  game.stepSeconds(2.5f);
  EXPECT_TRUE(game.findNode("Particle_smoke")->isVisible()) << "the smoke comes 2 s after the fire";

  ASSERT_TRUE(game.stepUntil([&] { return scene->getFryingTime() >= 5.f; }, 5.f));
  // Computed from the scene's own frying time and not from a flat 5 s, because the wait may
  // overshoot by part of a frame. The opacities can then be compared exactly.
  const CodRules::Look atFive = CodRules::lookAt(scene->getFryingTime());
  // Dereferencing requires that the raw fish, the water and the cooked fish each have a value at
  // this time, which holds during the first ten seconds.
  EXPECT_EQ(raw->getOpacity(), *atFive.raw);
  EXPECT_EQ(water->getOpacity(), *atFive.water);
  EXPECT_EQ(cooked->getOpacity(), *atFive.cooked);
  EXPECT_EQ(second->getOpacity(), 0);

  ASSERT_TRUE(game.stepUntil([&] { return scene->getFryingTime() > CodRules::kFirstLookSeconds; }, 6.f));
  EXPECT_EQ(scene->getGingerStage(), P003_02::GingerStage::SecondAnimation)
      << "the second animation starts in the first frame past 10 s";
  EXPECT_STREQ(ginger->getPlayingAnimationName(0), "aniAct02");
  // The speed is ten seconds divided by the animation's length: 10 / 4 = 2.5 here, as 10 / 2 = 5
  // for the first one.
  EXPECT_FLOAT_EQ(ginger->getTimeScale(), 2.5f);
  EXPECT_EQ(raw->getOpacity(), 0);
  // One below full is accepted, as the last value written depends on where the final frame before
  // ten seconds fell. The exact value is kept to show that it no longer changes.
  EXPECT_GE(water->getOpacity(), 254);
  const uint8_t waterAfterTen = water->getOpacity();
  ASSERT_TRUE(game.stepUntil([&] { return scene->getFryingTime() >= 15.f; }, 6.f));
  EXPECT_EQ(raw->getOpacity(), 0) << "the raw fish and the water keep their last values";
  EXPECT_EQ(water->getOpacity(), waterAfterTen);
  // The two looks cross-fade, so their opacities add up to 255; the tolerance of 1 covers
  // rounding, such as 127 + 127 = 254.
  EXPECT_NEAR(cooked->getOpacity() + second->getOpacity(), 255, 1);
  EXPECT_EQ(scene->getGingerStage(), P003_02::GingerStage::SecondAnimation);
  ASSERT_TRUE(game.stepUntil([&] { return scene->isFireOff(); }, 6.f));
  EXPECT_EQ(cooked->getOpacity(), 0);
  EXPECT_EQ(second->getOpacity(), 255);
  EXPECT_FALSE(game.findNode("glow")->isVisible());
}

TEST_F(P003_02Test, TheCarriedSeasoningLayerIsClonedOntoTheRawFishReleasedAndFadesWithIt) {
  // As the cutting step leaves it: the layer of seasoning marks, tagged with its game number.
  engine::RefPtr<VoLayer> seasoning(VoLayer::create());
  for (int i = 0; i < 3; ++i) {
    VoSprite* mark = VoSprite::create("game/common/arrowSmall.png", true);
    ASSERT_NE(mark, nullptr);
    mark->setPosition(20.f * i, 10.f);
    seasoning->addChild(mark);
  }
  // Must happen before the step is entered, since the step picks up the carried node on entry. The
  // call also tags the node with the game number, as the next check shows.
  GameManager::getInstance()->setReplaceNode(seasoning.get(), GAME_P003_01);
  EXPECT_EQ(seasoning->getTag(), GAME_P003_01);

  P003_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  VoBase* clone = scene->getCarriedSeasoning();
  ASSERT_NE(clone, nullptr);
  engine::Node* cloneNode = clone->nodeInstance();
  EXPECT_NE(cloneNode, seasoning.get());
  EXPECT_EQ(cloneNode->getChildrenCount(), 3u);
  EXPECT_EQ(cloneNode->getPosition(), engine::Vec2::ZERO);
  EXPECT_EQ(cloneNode->getLocalZOrder(), 999);
  ASSERT_NE(cloneNode->getParent(), nullptr);
  ASSERT_NE(cloneNode->getParent()->getParent(), nullptr);
  EXPECT_EQ(cloneNode->getParent()->getParent()->getParent(), scene->getRawFish()->getParent())
      << "in the clipping node over the raw fish";
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), nullptr);
  // The one reference left is the test's own RefPtr, so neither the manager nor the scene still
  // holds the original.
  EXPECT_EQ(seasoning->getReferenceCount(), 1u) << "the carried layer is let go of";

  fireOn(scene);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getFryingTime() >= 5.f; }, 6.f));
  EXPECT_EQ(cloneNode->getOpacity(), scene->getRawFish()->getOpacity());
  // Without this the equality above would also hold if neither had faded and both were still at
  // 255.
  EXPECT_LT(cloneNode->getOpacity(), 255);
}

TEST_F(P003_02Test, ACarriedNodeThatIsNoLayerIsNeitherClonedNorDroppedAndTheStepPlaysOn) {
  engine::RefPtr<VoSprite> stray(VoSprite::create("game/common/arrowSmall.png", true));
  GameManager::getInstance()->setReplaceNode(stray.get(), GAME_P003_01);
  P003_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getCarriedSeasoning(), nullptr);
  // The refused node stays with the manager, so the test has to release it at its end, before the
  // local RefPtr goes.
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), stray.get());
  fireOn(scene);
  EXPECT_TRUE(scene->getPointer()->isUpdating());
  GameManager::getInstance()->releaseReplace();
}

TEST_F(P003_02Test, DelaysWhoseSceneIsGoneNeverRun) {
  struct Case {
    const char* name;
    bool finish;  // left during the hand-over; otherwise by the back button before the smoke
  };
  for (const Case& c : std::vector<Case>{{"hand-over", true}, {"smoke", false}}) {
    SCOPED_TRACE(c.name);
    P003_02* scene = enterStep();
    ASSERT_NE(scene, nullptr);
    fireOn(scene);
    if (c.finish) {
      ASSERT_TRUE(game.stepUntil([&] { return scene->isFinished(); }, 25.f));
      game.clearAsked();
      ASSERT_NE(game.enterScene(GAME_P051), nullptr);
    } else {
      game.clearAsked();
      // The back button still works here because the fire is burning; it is refused once the fire
      // is off.
      game.pressBack();
      ASSERT_NE(game.waitForScene(GAME_P051, 10.f), nullptr);
    }
    // Five seconds outlast both pending delays, the 2 s before the smoke and the 3 s before the
    // toppings step, so either would have come due by now.
    game.stepSeconds(5.f);
    for (const auto& asked : game.scenesAsked()) EXPECT_NE(asked.number, GAME_P003_03);
    GameManager::getInstance()->releaseReplace();
  }
}

}  // namespace
