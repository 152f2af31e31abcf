#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/VoSprite.h"
#include "scenes/dishes/P008_01.h"
#include "scenes/dishes/P008_02.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "SnailFingers.h"

using test_support::GameHarness;
using test_support::ScopedSceneRegistration;

namespace {

// The snails from the wok to the eggs through the real switch, with the seasoning step standing in
// after them: the garnishes chosen in the wok are what the bowl shows, and the points add up.
TEST(SnailChainTest, TheWokHandsItsGarnishesToTheBowlAndTheEggsHandOnToTheThirdStep) {
  GameHarness game;
  ScopedSceneRegistration seasoningStep{GAME_P008_03, &test_support::StandInScene<GAME_P008_03>::create,
                                        &test_support::StandInScene<GAME_P008_03>::preload};
  SnailFingers fingers{game};
  P008_01* wok = fingers.enterStep();
  ASSERT_NE(wok, nullptr);
  GameSaveData::getInstance()->setScore(0);
  fingers.fryAtOnce(wok, 0, 5);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 100) << "eleven strokes at once are perfect";

  auto* bowlStep = dynamic_cast<P008_02*>(game.waitForScene(GAME_P008_02, 8.f));
  ASSERT_NE(bowlStep, nullptr);
  ASSERT_TRUE(fingers.waitForEggTray(bowlStep));
  std::map<std::string, int> pictures;
  for (int k = 0; k < P008_02::kBowlPieces; ++k) {
    auto* piece = dynamic_cast<VoSprite*>(bowlStep->getBowl()->getChildByName("garnish_" + std::to_string(k)));
    ASSERT_NE(piece, nullptr);
    ++pictures[piece->getSpriteFileName()];
  }
  EXPECT_EQ(pictures, (std::map<std::string, int>{{"game/p008_snail/food/garnish_small01_good.png", 8},
                                                  {"game/p008_snail/food/garnish_small06_good.png", 8}}));

  fingers.crackEggs(bowlStep, {0, 1, 2});
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 200);
  ASSERT_NE(game.waitForScene(GAME_P008_03, 5.f), nullptr);
}

}  // namespace
