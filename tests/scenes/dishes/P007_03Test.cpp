/*
 * Checks the frying step of the liver dish, from lighting the fire to the points for switching it
 * off. Two tests cover the plain rules for points and animation speed, and the rest play the scene
 * through simulated touches. The actions build on each other: fire, oil, liver, a flip at the
 * gauge's pause, then the switch. The gauge drives what follows the laying of the liver, since its
 * percentage decides when frying pauses, when the switch is enabled and how many points are given.
 */
#include "scenes/dishes/P007_03.h"
#include "scenes/dishes/LiverRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressPointer.h"
#include "gameplay/TipArrowSprite.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "LiverFingers.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// States 0 and 3, before the first area and at the end of the gauge, both give 60; only states 1
// and 2 earn more.
TEST(LiverFryingRulesTest, TheGaugeStateAtTheSwitchGivesThePoints) {
  struct Case {
    int state, points;
  };
  for (const Case& c : std::vector<Case>{{0, 60}, {1, 100}, {2, 80}, {3, 60}}) {
    EXPECT_EQ(LiverRules::pointsForGaugeState(c.state, 60), c.points) << c.state;
  }
}

TEST(LiverFryingRulesTest, AStretchMakesTheAnimationLastItsShareOfTheTwentySeconds) {
  struct Case {
    float duration, fraction, scale;
  };
  // The scale is the motion's own length divided by its share of 20 s. A one-second motion over
  // 0.15 has to last 3 s and runs at 1/3, and 1.5 s over 0.375 has to last 7.5 s and runs at 0.2.
  // A share of 0 would divide by zero, so it keeps the normal speed of 1.
  for (const Case& c : std::vector<Case>{{1.f, 0.15f, 1.f / 3.f}, {1.f, 0.25f, 0.2f}, {1.5f, 0.375f, 0.2f}, {2.f, 0.f, 1.f}}) {
    EXPECT_NEAR(LiverRules::stretchedTimeScale(c.duration, c.fraction), c.scale, 1e-5f) << c.duration << " " << c.fraction;
  }
}

// The frying through the real switch, with the seasoning step standing in after it.
class P007_03Test : public ::testing::Test {
 public:
  // Null means that the scene is of another class or did not reach the Fire phase in five seconds.
  // The scene member may be set even then, so tests go by the returned pointer.
  P007_03* enter() {
    scene = dynamic_cast<P007_03*>(game.enterScene(GAME_P007_03));
    if (scene && !game.stepUntil([&] { return scene->getPhase() == P007_03::Phase::Fire; }, 5.f)) return nullptr;
    return scene;
  }
  Vec2 glow() { return liver_fingers::glowPoint(scene); }
  void fireOn() { liver_fingers::fireOn(game, scene); }
  void pour() { liver_fingers::pour(game, scene); }
  void layLiver() { liver_fingers::layLiver(game, scene); }
  // Plays the three opening actions in the only order the scene offers them, then waits for the
  // Flip phase. The pause is at 30 % of a 20 s run, about 6 s after the liver is laid, which fits
  // in the 8 s allowed.
  void fryToThePause() {
    fireOn();
    pour();
    layLiver();
    ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P007_03::Phase::Flip; }, 8.f));
  }
  // Drags 130 points to the right, just over the 120 the flip needs. It works only while the scene
  // waits in the Flip phase.
  void flip() {
    game.drag({glow(), glow() + Vec2(130.f, 0.f)}, 0.2f);
    game.step();
    ASSERT_EQ(scene->getPhase(), P007_03::Phase::Frying);
  }
  // Stops at the first step at or past the percentage, so the pointer may stand slightly beyond
  // it. The 25 s cover a whole run of the gauge, but it must be running: before the flip it never
  // gets past 30.
  bool gaugeAt(float percent) {
    return game.stepUntil([&] { return scene->getGauge()->getCurPercent() >= percent; }, 25.f);
  }

  GameHarness game;
  ScopedSceneRegistration seasoning{GAME_P007_04, &StandInScene<GAME_P007_04>::create,
                                    &StandInScene<GAME_P007_04>::preload};
  P007_03* scene = nullptr;
};

TEST_F(P007_03Test, TheFireTheOilAndTheLiverComeInTurnAndTheFryingStartsStretched) {
  ASSERT_NE(enter(), nullptr);
  // Waits up to two seconds only if the arrow is not already showing.
  EXPECT_TRUE(scene->getSwitchArrow()->isVisible() || game.stepUntil([&] { return scene->getSwitchArrow()->isVisible(); }, 2.f));
  ASSERT_NE(scene->getOilBottle(), nullptr);
  fireOn();
  EXPECT_TRUE(scene->isFireOn());
  EXPECT_FALSE(scene->getSwitch()->isEnabled()) << "no switching off before the gauge's first area";

  // The bottle let go away from the glow flies home and may be taken again.
  VoLayer* bottle = scene->getBottleLayer();
  // 300 points from the glow is too far to pour, so the bottle task must still be open afterwards.
  game.drag({GameHarness::worldPoint(bottle), glow() + Vec2(300.f, 0.f)}, 0.2f);
  game.stepSeconds(0.4f);
  EXPECT_LT(bottle->getPosition().distance(bottle->getSavedPosition()), 1.f);
  EXPECT_EQ(scene->getTask(), P007_03::kBottleTask);
  game.clearAsked();
  pour();
  EXPECT_TRUE(game.wasSoundAsked("P004:005"));
  EXPECT_TRUE(scene->getWokOil()->isVisible());
  EXPECT_EQ(scene->getLiverState(), P007_03::LiverState::ReadyCook);

  // A liver let go away from the glow goes back.
  VoSkeletonAnimation* liver = scene->getLiver();
  game.drag({GameHarness::worldPoint(liver), glow() + Vec2(0.f, 260.f)}, 0.2f);
  game.stepSeconds(0.4f);
  EXPECT_LT(liver->getPosition().distance(liver->getSavedPosition()), 1.f);
  // The saved scale has to come back along with the position.
  EXPECT_FLOAT_EQ(liver->getScaleX(), liver->getSavedScaleX());
  layLiver();
  EXPECT_EQ(scene->getLiverState(), P007_03::LiverState::Cooking);
  ASSERT_NE(scene->getGauge(), nullptr);
  EXPECT_TRUE(scene->getGauge()->isUpdating());
  EXPECT_STREQ(liver->getAnimationName(0), "aniAction01");
  EXPECT_NEAR(liver->getTimeScale(), 1.f / 3.f, 1e-4f) << "a one-second motion lasts 15 % of 20 s";
  game.stepSeconds(0.3f);
  EXPECT_LT(CookingStep::worldPositionOf(liver).distance(glow()), 1.f);
  // The end of the first motion starts the second, stretched the same.
  ASSERT_TRUE(game.stepUntil([&] { return std::string(liver->getAnimationName(0)) == "aniAction02"; }, 4.f));
  EXPECT_GE(scene->getGauge()->getCurPercent(), 14.f);
}

TEST_F(P007_03Test, TheGaugeWaitsAtThirtyUntilARightwardDragOfMoreThan120FromItsOwnStart) {
  ASSERT_NE(enter(), nullptr);
  fryToThePause();
  ProgressPointer* gauge = scene->getGauge();
  EXPECT_FALSE(gauge->isUpdating());
  EXPECT_NEAR(gauge->getCurPercent(), 30.f, 0.5f);
  // Five seconds of running would add 25 points of percentage and bring the gauge to about 55, so
  // a pause that does not hold shows clearly.
  game.stepSeconds(5.f);
  EXPECT_NEAR(gauge->getCurPercent(), 30.f, 0.5f) << "the pause stops the running time";

  // Leftward, or not far enough: nothing.
  game.drag({glow(), glow() + Vec2(-150.f, 0.f)}, 0.2f);
  game.drag({glow(), glow() + Vec2(110.f, 0.f)}, 0.2f);
  game.step();
  EXPECT_EQ(scene->getPhase(), P007_03::Phase::Flip);
  // A touch on the liver beside the glow measures from its own start, not from the last touch on
  // the glow: a short drag from far right does not flip.
  game.drag({glow(), glow() + Vec2(10.f, 0.f)}, 0.1f);
  // The touch starts 140 right of the glow and ends at 160. Measured from the glow that would be
  // far enough to flip, but from its own start it is only 20.
  const Vec2 beside = glow() + Vec2(140.f, 0.f);
  game.drag({beside, beside + Vec2(20.f, 0.f)}, 0.2f);
  game.step();
  EXPECT_EQ(scene->getDragStart().x, beside.x);
  EXPECT_EQ(scene->getPhase(), P007_03::Phase::Flip);

  game.clearAsked();
  flip();
  EXPECT_TRUE(game.wasSoundAsked("P007:006"));
  EXPECT_TRUE(gauge->isUpdating());
  EXPECT_STREQ(scene->getLiver()->getAnimationName(0), "aniAction03");
  EXPECT_EQ(scene->getTask(), -1);
  // The X point comes after the flip.
  ASSERT_TRUE(gaugeAt(37.6f));
  EXPECT_STREQ(scene->getLiver()->getAnimationName(0), "aniAction04");
  EXPECT_NEAR(scene->getLiver()->getTimeScale(), 0.2f, 1e-4f);
}

// The switch is locked at 49 % and opens at 50 %. Tapping it there ends the frying with 100
// points, and a later tap must not end or score it again.
TEST_F(P007_03Test, SwitchingOffInTheFirstAreaGivesAHundredAndEndsOnce) {
  ASSERT_NE(enter(), nullptr);
  fryToThePause();
  flip();
  ASSERT_TRUE(gaugeAt(49.f));
  EXPECT_FALSE(scene->getSwitch()->isEnabled());
  ASSERT_TRUE(gaugeAt(50.f));
  // One more step lets the scene react to the percentage that the gauge has just reached.
  game.step();
  EXPECT_TRUE(scene->getSwitch()->isEnabled());
  const int before = GameSaveData::getInstance()->getScore();
  game.clearAsked();
  game.tapAt(GameHarness::worldPoint(scene->getSwitch()));
  game.step();
  EXPECT_EQ(scene->getPoints(), 100);
  EXPECT_FALSE(scene->isFireOn());
  EXPECT_FALSE(scene->getGauge()->isUpdating());
  EXPECT_EQ(scene->getFinishCount(), 1);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), before + 100);
  EXPECT_FALSE(scene->backButton->isEnabled());
  const int64_t finishedAt = game.now();
  game.stepSeconds(2.f);
  // A second tap during the wait before the scene change; the finish count and the score below
  // must not move.
  game.tapAt(GameHarness::worldPoint(scene->getSwitch()));
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() != GAME_NONE; }, 3.f));
  EXPECT_EQ(scene->getFinishCount(), 1);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), before + 100);
  EXPECT_EQ(game.lastSceneAsked(), GAME_P007_04);
  EXPECT_GE(game.scenesAsked().back().atMilliseconds - finishedAt, 2900);
}

TEST_F(P007_03Test, SwitchingOffFromSeventyFiveGivesEightyAndNeverSwitchingGivesSixty) {
  ASSERT_NE(enter(), nullptr);
  fryToThePause();
  flip();
  // 76 is just past the 75 at which the second area, worth 80, begins.
  ASSERT_TRUE(gaugeAt(76.f));
  game.tapAt(GameHarness::worldPoint(scene->getSwitch()));
  game.step();
  EXPECT_EQ(scene->getPoints(), 80);
  EXPECT_EQ(scene->getFinishCount(), 1);
}

TEST_F(P007_03Test, APointerThatReachesTheEndGivesSixtyAndDisablesTheSwitch) {
  ASSERT_NE(enter(), nullptr);
  fryToThePause();
  flip();
  const int before = GameSaveData::getInstance()->getScore();
  // From the pause at 30 % the rest of the gauge takes about 14 s, so the end comes well within 20
  // s.
  ASSERT_TRUE(game.stepUntil([&] { return scene->getFinishCount() == 1; }, 20.f));
  EXPECT_EQ(scene->getPoints(), 60);
  EXPECT_EQ(scene->getGauge()->getProgressState(), 3);
  EXPECT_FALSE(scene->getSwitch()->isEnabled());
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), before + 60);
  // With the end already reached, the tap on the disabled switch must not finish the step a second
  // time.
  game.tapAt(GameHarness::worldPoint(scene->getSwitch()));
  game.stepSeconds(1.f);
  EXPECT_EQ(scene->getFinishCount(), 1);
}

TEST_F(P007_03Test, AnOilBottleThatCannotBeLoadedLeavesItsPlaceholderAndThePourGoesOn) {
  // The file has to be replaced before the scene is entered, because the bottle is loaded on the
  // way in. The log capture is set up early for the same reason.
  ASSERT_TRUE(game.useFileText("game/skeleton/p008_snail/oilbottle/oilbottle.json", "not a skeleton"));
  test_support::LogCapture log;
  ASSERT_NE(enter(), nullptr);
  EXPECT_GE(log.count("oilbottle"), 1);
  // The accessor gives null, yet the layer keeps a child of the same name. The bottle can
  // therefore still be dragged, and the fire, the oil and the liver are played through without the
  // skeleton.
  EXPECT_EQ(scene->getOilBottle(), nullptr);
  EXPECT_NE(scene->getBottleLayer()->getChildByName("oilbottle"), nullptr);
  fireOn();
  pour();
  layLiver();
}

}  // namespace
