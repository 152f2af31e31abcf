#include <gtest/gtest.h>

#include "PastryFingers.h"
#include "SeasoningFingers.h"
#include "document/VoLayerJson.h"
#include "framework/VoLayer.h"
#include "scenes/dishes/P006_01.h"
#include "scenes/dishes/P006_02.h"
#include "scenes/dishes/P006_03.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;
using DoughStage = P006_01::Stage;
using AssemblyStage = P006_03::Stage;

namespace {

// True once the node is enabled, visible, free of running actions and back at its saved position.
// Waiting for all four keeps a drag from starting on a board that is still moving. A missing node
// counts as not in.
bool isIn(GameHarness& game, const char* name) {
  auto* node = dynamic_cast<VoBase*>(game.findNode(name));
  return node && node->isEnabled() && node->nodeInstance()->isVisible() &&
         node->nodeInstance()->getNumberOfRunningActions() == 0 &&
         node->nodeInstance()->getPosition() == node->getSavedPosition();
}

// The whole pastry as a child plays it, each step handing over to the next through the switch.
TEST(PastryChainTest, ThePastryPlaysFromTheDoughThroughTheOvenToTheDishResult) {
  GameHarness game{seasoning_fingers::drawnGame()};
  POMEL_REQUIRE_GL(game.hasGraphics());
  ScopedSceneRegistration result{GAME_P021, &StandInScene<GAME_P021>::create, &StandInScene<GAME_P021>::preload};
  GameSaveData* save = GameSaveData::getInstance();
  // The save data is shared by the whole process, and the checks below compare running totals.
  save->setScore(0);

  // The dough.
  auto* dough = dynamic_cast<P006_01*>(game.enterScene(GAME_P006_01));
  ASSERT_NE(dough, nullptr);
  ASSERT_TRUE(game.stepUntil([&] { return isIn(game, "stick"); }, 10.f));
  ASSERT_TRUE(
      pastry_fingers::roll(game, "stick", {8.f, 0.f}, [&] { return dough->getStage() == DoughStage::Rolling; }));
  ASSERT_TRUE(game.stepUntil([&] { return isIn(game, "layer_sidebar"); }, 5.f));
  game.dragNode("butter", game.worldPoint("butter_touch_layer"), 0.4f);
  // The folds are swipes on the layout itself, so they wait until it is enabled again after the
  // butter.
  ASSERT_TRUE(game.stepUntil([&] { return dough->sceneJson->isEnabled(); }, 5.f));
  pastry_fingers::foldAll(game);
  ASSERT_TRUE(game.stepUntil([&] { return isIn(game, "stick_02"); }, 5.f));
  ASSERT_TRUE(pastry_fingers::roll(game, "stick_02", {0.f, 8.f},
                                   [&] { return dough->getStage() == DoughStage::SecondRolling; }));
  ASSERT_TRUE(game.stepUntil([&] { return dough->sceneJson->isEnabled(); }, 3.f));
  engine::Node* flat = game.findNode("dough_02");
  // Taps go round eleven cells of the 5 x 3 grid, leaving out the corners 0, 4, 10 and 14; cell 7
  // is the middle one. The twelfth tap starts again at cell 1. Forty taps bound the loop should
  // the stage never change.
  for (int i = 0; i < 40 && dough->getStage() == DoughStage::Hammering; ++i) {
    const int cells[] = {1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13};
    game.tapAt(pastry_fingers::doughCell(flat, cells[i % 11]));
    game.stepSeconds(0.55f);
  }
  EXPECT_EQ(save->getScore(), 200) << "a quick rolling and a quick hammering";

  // The oven.
  auto* oven = dynamic_cast<P006_02*>(game.waitForScene(GAME_P006_02, 10.f));
  ASSERT_NE(oven, nullptr);
  ASSERT_TRUE(game.stepUntil([&] { return oven->getOven().getDial()->isEnabled(); }, 10.f));
  pastry_fingers::DialFinger dial(game, oven->getOven().getDial());
  dial.grab();
  dial.turn(225.f);
  dial.letGo();
  ASSERT_TRUE(game.tapNode("switch_off"));
  ASSERT_TRUE(oven->getOven().isBaking());

  // The assembly.
  auto* assembly = dynamic_cast<P006_03*>(game.waitForScene(GAME_P006_03, 15.f));
  ASSERT_NE(assembly, nullptr);
  EXPECT_EQ(save->getScore(), 300);
  pastry_fingers::ForkFinger forks(game);
  // Adds one cake level: drags the cake onto the pastry, then stamps with the given fork until the
  // stage moves on. `onSauce` is in the mask's own coordinates. A failed ASSERT leaves only the
  // lambda, and the test carries on.
  auto level = [&](const char* cake, int fork, const char* mask, const Vec2& onSauce) {
    ASSERT_TRUE(game.stepUntil([&] { return isIn(game, "layer_sidebar02"); }, 10.f));
    // Read just before the drag, so a changed stage shows that the cake was accepted.
    const AssemblyStage before = assembly->getStage();
    pastry_fingers::dragItem(
        game, cake, CookingStep::worldPositionOf(game.findNode(assembly->getLayerIndex() == 0 ? "cake01" : "cake02")));
    ASSERT_NE(assembly->getStage(), before);
    ASSERT_TRUE(game.stepUntil([&] { return isIn(game, "layer_sidebar01"); }, 5.f));
    const AssemblyStage brushing = assembly->getStage();
    forks.take(fork);
    // Strokes alternate 5 points below and above the spot, 150 at most; the check after the
    // release tells whether they were enough.
    forks.stampUntil(game.findNode(mask)->convertToWorldSpace(onSauce),
                     [&] { return assembly->getStage() != brushing; });
    forks.release(0.f);
    ASSERT_NE(assembly->getStage(), brushing);
  };
  level("cake_02", 2, "mask01", {200.f, 80.f});
  level("cake_04", 1, "mask02", {15.f, 80.f});
  ASSERT_TRUE(game.stepUntil([&] { return isIn(game, "layer_sidebar03"); }, 10.f));
  pastry_fingers::dragItem(game, "orna_01", CookingStep::worldPositionOf(game.findNode("cake02")));

  ASSERT_NE(game.waitForScene(GAME_P021, 10.f), nullptr);
  EXPECT_EQ(save->getScore(), 400);
  auto* food = dynamic_cast<Food*>(save->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_PASTRY);
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_PASTRY)[0], 1) << "ornament 1 on cake 2 is the first recipe";
  // The save data outlives this test, so the dish is given up here, while the game still exists.
  food->releaseFood();
}

}  // namespace
