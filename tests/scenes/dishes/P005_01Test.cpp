#include "scenes/dishes/P005_01.h"

#include <gtest/gtest.h>

#include <string>

#include "document/VoSkeletonAnimation.h"
#include "engine/skeleton/Animation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/DrinkRules.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "DrinkFingers.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using namespace drink_fingers;

namespace {

// The water step playing through the real switch, with the freezer step standing in after it.
class P005_01Test : public ::testing::Test {
 public:
  P005_01* enterStep() { return enterWaterStep(game); }

  GameHarness game;
  ScopedSceneRegistration freezerStep{GAME_P005_02, &test_support::StandInScene<GAME_P005_02>::create,
                                      &test_support::StandInScene<GAME_P005_02>::preload};
};

TEST(P005_01GradeTest, ThePourIsGradedByItsSecondsFromTheFirstPour) {
  struct Case {
    float seconds;
    int grade;
  };
  for (const Case& c : {Case{0.f, 0}, Case{4.99f, 0}, Case{5.f, 1}, Case{9.99f, 1}, Case{10.f, 2}, Case{60.f, 2}}) {
    EXPECT_EQ(DrinkRules::waterGradeOf(c.seconds), c.grade) << c.seconds;
  }
}

TEST_F(P005_01Test, EachCompartmentFillsOnceOnItsOwnTrackAndCountsAsFullAfterItsStoredLength) {
  P005_01* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->getTrayLayer()->isVisible());
  EXPECT_EQ(scene->getCompartments().size(), 6u);
  VoSkeletonAnimation* tray = scene->getTraySkeleton();
  const float stored = tray->getAnimation("aniAction1")->getDuration();

  game.clearAsked();
  grabWaterBox(game, scene);
  EXPECT_TRUE(game.wasSoundAsked("Common:grab_plate"));
  EXPECT_FALSE(game.findNode("shadow", scene->getWaterBox())->isVisible());
  moveSpoutTo(game, scene, compartmentPoint(scene, 0));
  EXPECT_TRUE(scene->isPouring());
  EXPECT_STREQ(scene->getBoxSkeleton()->getAnimationName(0), "aniUse");
  EXPECT_EQ(soundCount(game, "P005:001"), 1);
  EXPECT_TRUE(scene->isPourBegun(0));
  EXPECT_FLOAT_EQ(tray->getTimeScale(), P005_01::kFillTimeScale);
  EXPECT_STREQ(tray->getAnimationName(0), "aniAction1");
  const int64_t pouredAt = scene->getStartTime();
  EXPECT_NEAR(static_cast<double>(pouredAt), static_cast<double>(game.now()), 20.) << "the clock starts at the first pour";

  // The next compartment fills on a track of its own while the first goes on.
  moveSpoutTo(game, scene, compartmentPoint(scene, 1));
  EXPECT_STREQ(tray->getAnimationName(1), "aniAction2");
  EXPECT_STREQ(tray->getAnimationName(0), "aniAction1");
  // Back over the first: it is not poured into again.
  moveSpoutTo(game, scene, compartmentPoint(scene, 0));
  EXPECT_EQ(soundCount(game, "P005:001"), 2);

  ASSERT_TRUE(game.stepUntil([&] { return scene->isFilled(0); }, 3.f));
  EXPECT_NEAR(static_cast<float>(game.now() - pouredAt) / 1000.f, stored, 0.05f)
      << "full after the stored length, not four times it";
  EXPECT_NE(tray->getCurrent(0), nullptr) << "the fill itself still plays at a quarter of its speed";

  // Off the tray: the pour sound stops and the box stands up again; back over it, it tips again.
  moveSpoutTo(game, scene, {100.f, 700.f});
  EXPECT_FALSE(scene->isPouring());
  EXPECT_STREQ(scene->getBoxSkeleton()->getAnimationName(0), "aniUseback");
  moveSpoutTo(game, scene, compartmentPoint(scene, 2));
  EXPECT_STREQ(scene->getBoxSkeleton()->getAnimationName(0), "aniUse");

  // Let go: the box flies home, is on again, and its shadow shows.
  game.touchEnd(0, scene->getWaterBox()->getPositionWorld());
  game.stepSeconds(0.3f);
  EXPECT_FALSE(scene->isPouring());
  EXPECT_TRUE(scene->getWaterBox()->isEnabled());
  EXPECT_TRUE(game.findNode("shadow", scene->getWaterBox())->isVisible());
  EXPECT_LT(scene->getWaterBox()->getPosition().distance(scene->getWaterBox()->getSavedPosition()), 1.f);
  EXPECT_FALSE(scene->isCompleted());
}

TEST_F(P005_01Test, TheLastFillEndsAHeldTouchAndTheGradeCountsTheChecksWaitAndTheStepHandsOver) {
  P005_01* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  GameSaveData* save = GameSaveData::getInstance();
  save->setScore(0);
  // A long wait before the first pour does not count.
  game.stepSeconds(6.f);
  grabWaterBox(game, scene);
  for (int i = 0; i < P005_01::kCompartmentCount; ++i) {
    moveSpoutTo(game, scene, compartmentPoint(scene, i));
    game.stepSeconds(0.1f);
  }
  // Still held while the last one fills and the check notices it.
  ASSERT_TRUE(game.stepUntil([&] { return scene->isCompleted(); }, 3.f));
  const float seconds = static_cast<float>(game.now() - scene->getStartTime()) / 1000.f;
  EXPECT_EQ(save->getScore(), seconds < 5.f ? 100 : 80);
  EXPECT_FALSE(scene->getWaterBox()->isEnabled());
  EXPECT_FALSE(scene->backButton->isEnabled()) << "no way back once the pour is graded";
  game.step(2);
  EXPECT_FALSE(scene->isPouring());
  // The step ended the touch: moves of the finger no longer carry the box.
  game.touchMove(0, {300.f, 300.f});
  game.step();
  EXPECT_NE(scene->getWaterBox()->getPosition(), Vec2(300.f, 300.f));
  game.touchEnd(0, {300.f, 300.f});

  // The box leaves to the left; from then on there is no way back, and 1 s later the freezer.
  ASSERT_TRUE(game.stepUntil([&] { return scene->isHandingOver(); }, 3.f));
  const int64_t leftAt = game.now();
  game.clearAsked();
  EXPECT_LT(scene->getWaterBox()->getPositionWorld().x, scene->visibleRect.getMinX());
  EXPECT_FALSE(scene->backButton->isEnabled());
  game.pressBack();
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() != GAME_NONE; }, 5.f));
  EXPECT_EQ(game.lastSceneAsked(), GAME_P005_02);
  EXPECT_GE(game.scenesAsked().back().atMilliseconds - leftAt, 950);
  EXPECT_NE(game.waitForScene(GAME_P005_02, 10.f), nullptr);
}

}  // namespace
