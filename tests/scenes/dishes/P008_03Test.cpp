#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SeasoningFingers.h"
#include "SnailFingers.h"
#include "StepOnDocument.h"
#include "document/VoLayerJson.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressDefault.h"
#include "scenes/dishes/P008_03.h"
#include "scenes/dishes/SeasoningBottles.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// ----- the rules -----

TEST(SeasoningBottlesRulesTest, ACellIsColumnPlusFortyRowsAndOnlyTheIndexIsBounded) {
  // A 400 x 400 grid node: cells of 10 x 10 points.
  const engine::Size size(400.f, 400.f);
  struct Case {
    Vec2 point;
    int cell;
  };
  for (const Case& c : std::vector<Case>{{{5.f, 5.f}, 0},
                                         {{395.f, 5.f}, 39},
                                         {{5.f, 15.f}, 40},
                                         {{395.f, 395.f}, 1599},
                                         // Just left of or below the node cuts toward zero: still the first column or row.
                                         {{-5.f, 15.f}, 40},
                                         {{5.f, -5.f}, 0},
                                         // Right of the node: the next row up.
                                         {{405.f, 5.f}, 40},
                                         {{405.f, 395.f}, -1},
                                         // Left of the node, far enough for a whole column: the row below.
                                         {{-25.f, 15.f}, 38},
                                         {{-25.f, 5.f}, -1},
                                         // Above and below.
                                         {{5.f, 405.f}, -1},
                                         {{5.f, -15.f}, -1}}) {
    EXPECT_EQ(SeasoningBottles::cellOf(c.point, size), c.cell) << c.point.x << ", " << c.point.y;
  }
  EXPECT_EQ(SeasoningBottles::cellOf({5.f, 5.f}, engine::Size(0.f, 400.f)), -1) << "an empty node has no cells";
}

TEST(SeasoningBottlesRulesTest, TheBottleUsedMostWinsAndATieGoesToTheLowerIndex) {
  struct Case {
    std::vector<int> counts;
    int most;
  };
  for (const Case& c : std::vector<Case>{{{30, 30, 30, 30}, 0},
                                         {{10, 20, 20, 5}, 1},
                                         {{0, 0, 0, 1}, 3},
                                         {{5, 6, 7, 7}, 2},
                                         {{0, 0, 0, 0}, 0},
                                         {{}, 0}}) {
    EXPECT_EQ(SeasoningBottles::mostUsed(c.counts), c.most);
  }
}

TEST(P008_03RulesTest, TheFillingIsTheFirstRowOfTheGarnishesAndSeasoningThatHolds) {
  struct Case {
    int garnish1, garnish2, seasoning, image;
  };
  for (const Case& c : std::vector<Case>{{1, 3, 3, 5},
                                         {1, 4, 0, 2},
                                         {0, 4, 0, 2},
                                         {2, 3, 1, 3},
                                         {0, 5, 1, 4},
                                         {0, 4, 2, 1},
                                         {0, 3, 2, 1},
                                         {0, 4, 1, 0},
                                         {1, 4, 3, 5},
                                         {2, 5, 3, 0},
                                         {0, 3, 0, 0}}) {
    EXPECT_EQ(P008_03::getSnailEggImageIndex(c.garnish1, c.garnish2, c.seasoning), c.image)
        << c.garnish1 << " " << c.garnish2 << " " << c.seasoning;
  }
}

TEST(P008_03RulesTest, TheCountedAngleGrowsOnlyTheStagesWayAndNeverPassesZero) {
  struct Case {
    P008_03::Stage stage;
    float angle, turn, after;
  };
  for (const Case& c : std::vector<Case>{{P008_03::kStirOneWay, 0.f, 10.f, 10.f},
                                         {P008_03::kStirOneWay, 100.f, -10.f, 100.f},
                                         {P008_03::kStirOneWay, 0.f, -10.f, 0.f},
                                         {P008_03::kStirBack, 0.f, -10.f, -10.f},
                                         {P008_03::kStirBack, -100.f, 10.f, -100.f},
                                         {P008_03::kStirBack, 0.f, 10.f, 0.f}}) {
    EXPECT_FLOAT_EQ(P008_03::countedAngle(c.stage, c.angle, c.turn), c.after) << c.stage << " " << c.turn;
  }
}

TEST(P008_03RulesTest, StirringInSixSecondsIsPerfectInEightGreatLaterGood) {
  struct Case {
    float seconds;
    SCORE_TYPE grade;
  };
  for (const Case& c : std::vector<Case>{{0.f, 0}, {6.f, 0}, {6.01f, 1}, {8.f, 1}, {8.01f, 2}, {60.f, 2}}) {
    EXPECT_EQ(P008_03::stirGrade(c.seconds), c.grade) << c.seconds;
  }
}

// ----- the step, through the bottles, the bowl and the spoon -----

class P008_03Test : public ::testing::Test {
 public:
  P008_03* enter(int garnish1 = 0, int garnish2 = 3) {
    GameSaveData::getInstance()->setP008FoodKind1(garnish1);
    GameSaveData::getInstance()->setP008FoodKind2(garnish2);
    scene = dynamic_cast<P008_03*>(game.enterScene(GAME_P008_03));
    if (!scene) return nullptr;
    auto* bottle = dynamic_cast<VoBase*>(game.findNode("seasoning01_bottle"));
    if (!bottle || !game.stepUntil([&] { return bottle->isEnabled(); }, 10.f)) return nullptr;
    return scene;
  }
  engine::Node* mixture() { return game.findNode("snail01_egg_start"); }
  Vec2 mixtureWorld() { return CookingStep::worldPositionOf(mixture()); }
  int spotsOn() {
    int n = 0;
    for (engine::Node* child : mixture()->getChildren()) {
      auto* sprite = dynamic_cast<VoSprite*>(child);
      n += sprite && std::string(sprite->getSpriteFileName()).find("_spot.png") != std::string::npos;
    }
    return n;
  }
  int sounds(const std::string& key) {
    int n = 0;
    for (const auto& asked : game.soundsAsked()) n += asked.key == key;
    return n;
  }
  bool nextShown() { return scene->nextButton && scene->nextButton->isVisible(); }
  // Seasons with the bottle until the next button shows, then presses it.
  void seasonAndGoOn(int bottle) {
    bottles.take(bottle);
    for (int i = 0; i < 110 && !nextShown(); ++i) bottles.pourAt(mixtureWorld() + Vec2(i % 2 ? 20.f : -20.f, 0.f));
    bottles.release();
    ASSERT_TRUE(nextShown());
    game.stepSeconds(1.f);
    game.tapAt(CookingStep::worldPositionOf(scene->nextButton));
    ASSERT_TRUE(game.stepUntil([&] { return scene->getBowl()->isEnabled(); }, 5.f));
  }

  GameHarness game{seasoning_fingers::drawnGame()};
  ScopedSceneRegistration oven{GAME_P008_04, &StandInScene<GAME_P008_04>::create,
                               &StandInScene<GAME_P008_04>::preload};
  P008_03* scene = nullptr;
  snail_fingers::BottleFinger bottles{game};
};

TEST_F(P008_03Test, EachMoveWithTheSpoutInReachLaysOneSpotWhateverTheDistance) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(game.hasGraphics());
  EXPECT_EQ(scene->getBottles().getCells().size(), 1600u);
  EXPECT_EQ(scene->getBottles().getCells().front(), -1) << "the outline's corner is transparent";
  EXPECT_FALSE(game.findNode("circle_layer")->isVisible());
  bottles.take(2);
  EXPECT_FALSE(bottles.bottle()->isVisible()) << "a clone is drawn in the bottle's place";
  EXPECT_TRUE(game.wasSoundAsked("Common:take"));
  EXPECT_EQ(spotsOn(), 0) << "the lift pours nothing";

  game.clearAsked();
  // Three short moves, then three long ones across the mixture: one spot each.
  bottles.pourAround(mixtureWorld(), 3);
  EXPECT_EQ(spotsOn(), 3);
  for (float x : {-120.f, 120.f, -120.f}) bottles.pourAt(mixtureWorld() + Vec2(x, 0.f));
  EXPECT_EQ(spotsOn(), 6);
  EXPECT_EQ(sounds("Common:spot"), 1) << "the spot's sound is not started again while it plays";
  EXPECT_FLOAT_EQ(scene->getBottles().getTotal(), 6.f);
  EXPECT_EQ(scene->getBottles().getCounts(), (std::vector<int>{0, 6, 0, 0}));
  // Near the outline's corner, off its shape but inside the grid and in reach: it takes a spot too.
  const Vec2 offShape(293.f, 190.f);
  ASSERT_EQ(scene->getBottles().getCells()[SeasoningBottles::cellOf(offShape, {340.f, 220.f})], -1);
  bottles.pourAt(game.findNode("circle_layer")->convertToWorldSpace(offShape));
  EXPECT_EQ(spotsOn(), 7);

  // Spots stack in the order laid.
  int z = 499;
  for (engine::Node* child : mixture()->getChildren()) {
    if (!dynamic_cast<VoSprite*>(child) || child->getLocalZOrder() < 500) continue;
    EXPECT_EQ(child->getLocalZOrder(), z + 1);
    z = child->getLocalZOrder();
  }
  EXPECT_EQ(z, 506);
  EXPECT_EQ(scene->getBottles().getNextSpotZOrder(), 507);

  // Out of reach, and in reach but above the grid: nothing is laid or heard.
  game.stepSeconds(1.f);
  game.clearAsked();
  bottles.pourAt(mixtureWorld() + Vec2(0.f, 200.f));
  bottles.pourAt(mixtureWorld() + Vec2(0.f, 130.f));
  EXPECT_EQ(spotsOn(), 7);
  EXPECT_FALSE(game.wasSoundAsked("Common:spot"));
  EXPECT_FLOAT_EQ(scene->getBottles().getTotal(), 7.f);
}

TEST_F(P008_03Test, TheBarFollowsTheSpotsToAHundredAndLaterSpotsAskForTheNextButton) {
  ASSERT_NE(enter(), nullptr);
  ProgressDefault* bar = scene->getBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  bottles.take(1);
  bottles.pourAround(mixtureWorld(), 50);
  game.stepSeconds(0.3f);
  EXPECT_NEAR(bar->getPercentage(), 50.f, 0.5f);
  bottles.pourAround(mixtureWorld(), 50);
  game.stepSeconds(0.3f);
  EXPECT_FLOAT_EQ(scene->getBottles().getTotal(), 100.f);
  EXPECT_FALSE(nextShown()) << "the hundredth spot fills the bar only";
  bottles.pourAt(mixtureWorld());
  EXPECT_TRUE(nextShown());
  bottles.pourAround(mixtureWorld(), 5);
  EXPECT_FLOAT_EQ(scene->getBottles().getTotal(), 106.f) << "no cap: every spot counts";
  EXPECT_EQ(scene->getBottles().getCounts()[0], 106);
}

TEST_F(P008_03Test, ALetGoBottleFliesHomeAndTheHintComesBack) {
  ASSERT_NE(enter(), nullptr);
  auto* bottle = dynamic_cast<VoSprite*>(game.findNode("seasoning03_bottle"));
  const Vec2 home = bottle->getSavedPosition();
  // Lifted before any move: it goes back untouched.
  game.touchBegin(0, CookingStep::worldPositionOf(bottle));
  game.step();
  EXPECT_FALSE(bottle->isEnabled()) << "taken, a bottle takes no second finger";
  game.touchEnd(0, CookingStep::worldPositionOf(bottle));
  game.stepSeconds(0.5f);
  EXPECT_TRUE(bottle->isEnabled());
  EXPECT_EQ(bottle->getPosition(), home);

  bottles.take(3);
  bottles.pourAround(mixtureWorld(), 4);
  const int shown = static_cast<int>(scene->sceneJson->getChildren().size());
  bottles.release();
  EXPECT_EQ(bottle->getPosition(), home);
  EXPECT_FLOAT_EQ(bottle->getRotation(), bottle->getSavedRotation());
  EXPECT_TRUE(bottle->isVisible());
  EXPECT_TRUE(bottle->isEnabled());
  EXPECT_EQ(bottle->getUserRef(), nullptr);
  EXPECT_EQ(static_cast<int>(scene->sceneJson->getChildren().size()), shown - 1) << "the clone is gone";
  game.stepSeconds(3.5f);
  EXPECT_GT(scene->fingerTip->getOpacity(), 0) << "the finger hint runs again";
}

TEST_F(P008_03Test, TheNextButtonHandsOnTheSeasoningUsedMostAndTheFillingsPicture) {
  // Garnishes 0 and 4 with seasoning 2 make filling 1.
  ASSERT_NE(enter(0, 4), nullptr);
  for (int bottle : {1, 2, 3}) {
    bottles.take(bottle);
    bottles.pourAround(mixtureWorld(), 10);
    bottles.release();
  }
  seasonAndGoOn(4);
  EXPECT_EQ(scene->getBottles().getCounts(), (std::vector<int>{10, 10, 10, 71}));
  EXPECT_EQ(GameSaveData::getInstance()->getP008FoodKind4(), 3) << "bottle 4 above all three others";

  GameSaveData::getInstance()->setP008FoodKind4(-1);
  ASSERT_NE(enter(0, 4), nullptr);
  bottles.take(2);
  bottles.pourAround(mixtureWorld(), 30);
  bottles.release();
  seasonAndGoOn(3);
  EXPECT_EQ(GameSaveData::getInstance()->getP008FoodKind4(), 2);
  EXPECT_EQ(GameSaveData::getInstance()->getP008FoodKind3(), 1);
  EXPECT_EQ(scene->getImageIndex(), 1);
  EXPECT_STREQ(dynamic_cast<VoSprite*>(game.findNode("snail_egg_complete"))->getSpriteFileName(),
               "game/p008_snail/egg/snail01_egg.png");
  EXPECT_STREQ(dynamic_cast<VoSprite*>(game.findNode("snail03_back"))->getSpriteFileName(),
               "game/p008_snail/snail/snail_01_back.png");
  EXPECT_STREQ(dynamic_cast<VoSprite*>(game.findNode("snail03_cover"))->getSpriteFileName(),
               "game/p008_snail/snail/snail_01.png");
  EXPECT_FALSE(dynamic_cast<VoBase*>(game.findNode("layer_sidebar"))->isEnabled()) << "the board leaves";
}

}  // namespace
