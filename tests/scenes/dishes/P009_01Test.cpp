/*
 * Plays the onion-slicing step through a game harness that taps the knife and advances the game's
 * time, and checks its two pure rules without a scene. A play test enters the scene, waits until
 * the knife takes touches and then cuts one tap at a time. The first tap drops the onion's end,
 * and the next five each lay a slice. The time from the first tap to the sixth decides the points,
 * and the next scene follows three seconds after the last cut. Score and random script are shared
 * between tests, so tests reset them or compare differences.
 */
#include "scenes/dishes/P009_01.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Random.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/QeClippingNode.h"
#include "scenes/dishes/SoupRules.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

TEST(P009_01RulesTest, TheSlicingIsGradedPerfectBelowThreeSecondsAndGreatBelowFive) {
  struct Case {
    float seconds;
    int grade;
  };
  // Each bound belongs to the slower grade: 2.999 s is still grade 0, while exactly 3 s is already
  // grade 1 and exactly 5 s is grade 2.
  for (const Case& c : std::vector<Case>{
           {0.f, 0}, {2.999f, 0}, {3.f, 1}, {4.999f, 1}, {5.f, 2}, {60.f, 2}}) {
    EXPECT_EQ(SoupRules::sliceGradeOf(c.seconds), c.grade) << c.seconds;
  }
}

TEST(P009_01RulesTest, SlicesLieInThreeColumnsGoingLeftAndTwoRowsGoingDown) {
  const Vec2 place(700.f, 400.f);
  const std::vector<Vec2> spots{{700.f, 400.f}, {700.f, 300.f}, {640.f, 400.f},
                                {640.f, 300.f}, {580.f, 400.f}, {580.f, 300.f}};
  // Spots fill a column downwards before moving left: index 3 is column 1, row 1, so 700 - 60 and
  // 400 - 100 give (640, 300).
  for (int i = 0; i < 6; ++i) EXPECT_EQ(SoupRules::sliceSpot(place, i), spots[static_cast<size_t>(i)]) << i;
}

class P009_01Test : public ::testing::Test {
 public:
  // The random script is static and outlives the fixture, so it is emptied here to keep one test's
  // values out of the next.
  void TearDown() override { engine::Random::scriptRand({}); }

  P009_01* enter() {
    scene = dynamic_cast<P009_01*>(game.enterScene(GAME_P009_01));
    // The knife ignores touches until it is enabled, so a tap sent earlier would be lost. Callers
    // must check for null before using the scene.
    if (!scene || !game.stepUntil([&] { return scene->getKnife()->isEnabled(); }, 10.f)) return nullptr;
    return scene;
  }
  // One tap on the knife, stepped until it stands ready at its next place (or has gone home).
  void tap() {
    const int before = scene->getCutCount();
    game.tapAt(GameHarness::worldPoint(scene->getKnife()));
    // The result is dropped: if the tap is not taken, this gives up after a second and the
    // caller's own check on the count has to notice.
    game.stepUntil([&] { return scene->getCutCount() > before; }, 1.f);
  }
  // The slices laid on the board: the template's visible copies.
  int slices() {
    int n = 0;
    for (engine::Node* child : game.findNode("layer_onion_s")->getParent()->getChildren())
      n += child->getName() == "layer_onion_s" && child->isVisible();
    return n;
  }

  GameHarness game;
  ScopedSceneRegistration secondStep{GAME_P009_02, &StandInScene<GAME_P009_02>::create,
                                     &StandInScene<GAME_P009_02>::preload};
  P009_01* scene = nullptr;
};

TEST_F(P009_01Test, TheKnifeCutsAtEachPlaceAndTheFirstTapDropsTheEndInsteadOfASlice) {
  ASSERT_NE(enter(), nullptr);
  VoSprite* knife = scene->getKnife();
  ASSERT_NE(scene->getClipper(), nullptr);
  ASSERT_NE(scene->getStencil(), nullptr);
  EXPECT_LT(knife->getPositionWorld().distance(scene->getCutPoints()[0]), 1.f);
  const float endOpacity = scene->getOnionEnd()->getOpacity();

  game.clearAsked();
  tap();
  EXPECT_TRUE(game.wasSoundAsked("P007:001"));
  EXPECT_EQ(slices(), 0);
  game.stepSeconds(0.5f);
  EXPECT_LT(scene->getOnionEnd()->getOpacity(), endOpacity) << "the end fell away";
  EXPECT_LT(knife->getPositionWorld().distance(scene->getCutPoints()[1]), 1.f);

  // Fixes the random values for the five taps that lay slices, so the run repeats exactly.
  engine::Random::scriptRand({30, 60, 90, 120, 150});
  for (int n = 2; n <= 6; ++n) {
    tap();
    EXPECT_EQ(slices(), n - 1) << "tap " << n;
    // The sixth tap is left out because the knife then goes home instead of moving to another
    // place.
    if (n < 6) {
      // The stencil's right edge stands at this tap's cutting place.
      engine::Sprite* stencil = scene->getStencil();
      // The stencil's position is in the clipper's space, so half its width is added there before
      // converting; only then can it be compared with the world-space cutting place.
      const float right = scene->getClipper()->convertToWorldSpace(
                                                   stencil->getPosition() +
                                                   Vec2(stencil->getContentSize().width / 2.f, 0.f))
                              .x;
      EXPECT_NEAR(right, scene->getCutPoints()[static_cast<size_t>(n - 1)].x, 0.5f) << "tap " << n;
    }
  }
  EXPECT_EQ(slices(), 5) << "the sixth spot is never taken";
  EXPECT_EQ(scene->getCutCount(), 6);
  EXPECT_FALSE(knife->isEnabled());
  game.stepSeconds(0.4f);
  EXPECT_LT(knife->getPosition().distance(knife->getSavedPosition()), 1.f);
  EXPECT_EQ(scene->getOnion()->getOpacity(), 0);
}

TEST_F(P009_01Test, ATapWhileTheKnifeIsPressedOrGoneCutsNothing) {
  ASSERT_NE(enter(), nullptr);
  const Vec2 at = GameHarness::worldPoint(scene->getKnife());
  game.tapAt(at);
  game.step();
  // Still pressing: a second tap is not taken.
  game.tapAt(at);
  // Long enough for a wrongly accepted second tap to finish its cut and show in the count.
  game.stepSeconds(0.3f);
  EXPECT_EQ(scene->getCutCount(), 1);
  for (int n = 2; n <= 6; ++n) tap();
  ASSERT_EQ(scene->getCutCount(), 6);
  game.tapAt(GameHarness::worldPoint(scene->getKnife()));
  game.stepSeconds(0.3f);
  EXPECT_EQ(scene->getCutCount(), 6);
}

TEST_F(P009_01Test, TheClockRunsFromTheFirstTapAndTheStepHandsOverThreeSecondsAfterTheLast) {
  ASSERT_NE(enter(), nullptr);
  // A long wait before the first tap costs nothing.
  game.stepSeconds(4.f);
  EXPECT_TRUE(scene->getFinger()->isVisible()) << "the hint comes 3 s after the knife is placed";
  const int before = GameSaveData::getInstance()->getScore();
  for (int n = 1; n <= 6; ++n) {
    tap();
    if (n == 1) {
      EXPECT_FALSE(scene->getFinger()->isVisible());
    }
  }
  // The full 100 in spite of the four-second wait shows that the clock did not start on entry.
  EXPECT_EQ(GameSaveData::getInstance()->getScore() - before, 100);
  ASSERT_NE(scene->backButton, nullptr);
  EXPECT_FALSE(scene->backButton->isEnabled()) << "no going back once the hand-over has begun";
  const int64_t end = game.now();
  ASSERT_NE(game.waitForScene(GAME_P009_02, 10.f), nullptr);
  ASSERT_FALSE(game.scenesAsked().empty());
  EXPECT_NEAR(static_cast<double>(game.scenesAsked().back().atMilliseconds - end), 3000.0, 50.0);
}

TEST_F(P009_01Test, SlowTapsGradeGreatThenGood) {
  struct Case {
    float pause;
    int points;
  };
  // Five pauses between six taps, each tap's press 0.098 s and its frames on top.
  for (const Case& c : std::vector<Case>{{0.7f, 80}, {1.1f, 60}}) {
    GameSaveData::getInstance()->setScore(0);
    ASSERT_NE(enter(), nullptr);
    for (int n = 1; n <= 6; ++n) {
      // Five pauses of 0.7 s make 3.5 s, and the presses keep the total under 5 s, so 80 points;
      // five of 1.1 s make 5.5 s, so 60.
      if (n > 1) game.stepSeconds(c.pause);
      tap();
    }
    EXPECT_EQ(GameSaveData::getInstance()->getScore(), c.points) << c.pause;
  }
}

}  // namespace
