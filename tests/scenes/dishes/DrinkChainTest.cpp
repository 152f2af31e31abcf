/*
 * Drives the four drink scenes in one harness run with scripted touches and checks the running
 * score at each hand-over. The first scene is entered directly; the later ones are awaited with
 * waitForScene, so a block can start only after the one before it has finished its scene. The
 * score, the chosen fruit and the finished food are read from the shared GameSaveData, which
 * carries them from scene to scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "scenes/dishes/P005_01.h"
#include "scenes/dishes/P005_02.h"
#include "scenes/dishes/P005_03.h"
#include "scenes/dishes/P005_04.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "DrinkFingers.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;
using namespace drink_fingers;

namespace {

// The whole drink as a child plays it, each step handing over to the next through the switch.
TEST(DrinkChainTest, TheDrinkPlaysFromTheWaterThroughTheBlenderToTheDishResult) {
  GameHarness game;
  ScopedSceneRegistration result{GAME_P021, &StandInScene<GAME_P021>::create, &StandInScene<GAME_P021>::preload};
  GameSaveData* save = GameSaveData::getInstance();
  // The checks below compare absolute totals (100, 200, 300, 400), so the shared score has to
  // start from 0.
  save->setScore(0);

  // The water, poured quickly.
  P005_01* water = enterWaterStep(game);
  ASSERT_NE(water, nullptr);
  pourEveryCompartment(game, water);

  // The freezer.
  auto* freezer = dynamic_cast<P005_02*>(game.waitForScene(GAME_P005_02, 10.f));
  // The cast gives null for a timeout or a wrong scene, and the assertion ends the test before the
  // pointer is used.
  ASSERT_NE(freezer, nullptr);
  EXPECT_EQ(save->getScore(), 100);
  ASSERT_TRUE(game.stepUntil([&] { return freezer->getIceBox()->isEnabled(); }, 5.f));
  game.drag({GameHarness::worldPoint(freezer->getIceBox()), GameHarness::worldPoint(freezer->getSlotMarker())}, 0.2f);

  // The blender: the fourth fruit, held until the jug is full.
  auto* blender = dynamic_cast<P005_03*>(game.waitForScene(GAME_P005_03, 20.f));
  ASSERT_NE(blender, nullptr);
  EXPECT_EQ(save->getScore(), 200);
  ASSERT_TRUE(game.stepUntil([&] { return blender->getSideBoard()->isEnabled(); }, 6.f));
  ASSERT_TRUE(dropFruitAndWaitForTheLid(game, blender, "garnish04"));
  // Fruit names count from 1 and the saved kind from 0, so garnish04 is stored as 3.
  EXPECT_EQ(save->getP005FoodKind1(), 3);
  const Vec2 button = GameHarness::worldPoint(blender->getButton());
  // Finger 1 stays down while the frames run; lifting it before isComplete would end the hold
  // early.
  game.touchBegin(1, button);
  ASSERT_TRUE(game.stepUntil([&] { return blender->isComplete(); }, 12.f));
  game.touchEnd(1, button);

  // The serving: the second cup, the pour, the swipe, an ornament and a straw.
  auto* serving = dynamic_cast<P005_04*>(game.waitForScene(GAME_P005_04, 10.f));
  ASSERT_NE(serving, nullptr);
  EXPECT_EQ(save->getScore(), 300);
  auto* jug = dynamic_cast<VoSkeletonAnimation*>(serving->getPour().getJug()->getChildByName("cup"));
  EXPECT_STREQ(jug->getAnimationName(0), "aniIdle_yellow") << "the jug holds the blended fruit's drink";
  ASSERT_TRUE(game.stepUntil([&] { return serving->getBelt().isBeltTouchAllowed(); }, 5.f));
  tapBeltCup(game, serving, 2);
  // This helper presses Next itself and returns once the ornament board is enabled, so the
  // ornament can be tapped straight away.
  ASSERT_TRUE(pourAndTopTheDrink(game, serving));
  tapBoardItem(game, serving->getOrnaments().getOrnamentItems(), 1);
  ASSERT_TRUE(pressNext(game, serving));
  // pressNext returns one frame after its tap, so the straw board needs its own wait.
  ASSERT_TRUE(game.stepUntil([&] { return serving->getOrnaments().getStrawBoard()->isEnabled(); }, 5.f));
  tapBoardItem(game, serving->getOrnaments().getStrawItems(), 1);
  ASSERT_TRUE(pressNext(game, serving));

  ASSERT_NE(game.waitForScene(GAME_P021, 10.f), nullptr);
  EXPECT_EQ(save->getScore(), 400);
  auto* food = dynamic_cast<Food*>(save->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_DRINK);
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_DRINK), (std::vector<int>{0, 0, 0, 1, 0}));
  food->releaseFood();
  std::vector<GameNumber> switches;
  for (const auto& asked : game.scenesAsked()) switches.push_back(asked.number);
  // Comparing the whole list also catches a repeated or extra switch, which the separate waits
  // would miss.
  EXPECT_EQ(switches, (std::vector<GameNumber>{GAME_P005_01, GAME_P005_02, GAME_P005_03, GAME_P005_04, GAME_P021}));
}

}  // namespace
