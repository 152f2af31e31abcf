/*
 * Plays the four goose liver scenes in order, leaving the finger work to the liver_fingers helpers
 * and checking the shared save between them. Each helper returns once its scene's work is done, so
 * the score is read before the next scene is awaited.
 */
#include <gtest/gtest.h>

#include "LiverFingers.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// The whole goose liver as a child plays it, each step handing over to the next through the switch.
TEST(LiverChainTest, TheGooseLiverPlaysFromTheCuttingBoardToTheDishResult) {
  GameHarness game;
  ScopedSceneRegistration result{GAME_P021, &StandInScene<GAME_P021>::create, &StandInScene<GAME_P021>::preload};
  GameSaveData* save = GameSaveData::getInstance();
  save->setScore(0);

  auto* cutting = dynamic_cast<P007_01*>(game.enterScene(GAME_P007_01));
  ASSERT_NE(cutting, nullptr);
  // An ASSERT inside a helper returns only from that helper; this wrapper makes the test stop too.
  ASSERT_NO_FATAL_FAILURE(liver_fingers::cutEverything(game, cutting));
  EXPECT_EQ(save->getScore(), 100) << "a quick cutting is perfect";

  auto* pot = dynamic_cast<P007_02*>(game.waitForScene(GAME_P007_02, 10.f));
  ASSERT_NE(pot, nullptr);
  ASSERT_NO_FATAL_FAILURE(liver_fingers::cookInThePot(game, pot));
  EXPECT_EQ(save->getScore(), 200);

  auto* frying = dynamic_cast<P007_03*>(game.waitForScene(GAME_P007_03, 10.f));
  ASSERT_NE(frying, nullptr);
  ASSERT_NO_FATAL_FAILURE(liver_fingers::fryWell(game, frying));
  EXPECT_EQ(save->getScore(), 300);

  auto* plating = dynamic_cast<P007_04*>(game.waitForScene(GAME_P007_04, 10.f));
  ASSERT_NE(plating, nullptr);
  ASSERT_NO_FATAL_FAILURE(liver_fingers::seasonAndPlate(game, plating, 8, "dishes01", "orna03"));
  EXPECT_EQ(save->getScore(), 400);
  // The recipe mark and the food are read before the result scene is awaited, so both must already
  // be saved when the last Next is pressed.
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_GOOSE_LIVER)[4], 1) << "seasoning 08 with ornament 03 is the fifth recipe";
  auto* food = dynamic_cast<Food*>(save->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_GOOSE_LIVER);
  EXPECT_NE(game.waitForScene(GAME_P021, 10.f), nullptr);
  // Released last, because the checks above still read through this pointer.
  food->releaseFood();
}

}  // namespace
