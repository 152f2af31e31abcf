/*
 * Plays the four soup scenes in a row through the game's scene switch and checks what passes
 * between them: the score, the food kind and type in the shared save data, and the bowl that ends
 * up inside the finished dish. The gestures come from the finger helper, and each scene is awaited
 * before it is touched, because it appears only after the step before has ended.
 */
#include <gtest/gtest.h>

#include "PastryFingers.h"
#include "SoupFingers.h"
#include "document/VoLayerJson.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/P009_01.h"
#include "scenes/dishes/P009_02.h"
#include "scenes/dishes/P009_03.h"
#include "scenes/dishes/P009_04.h"
#include "shell/Food.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// The whole onion soup through the real switch, from the knife to the dish result.
TEST(SoupChainTest, TheSoupPlaysFromTheOnionToTheDishResult) {
  GameHarness game;
  ScopedSceneRegistration result{GAME_P021, &StandInScene<GAME_P021>::create, &StandInScene<GAME_P021>::preload};
  SoupFingers fingers(game);
  GameSaveData* save = GameSaveData::getInstance();
  // The save data is a singleton and the checks below compare absolute totals, so points left from
  // earlier play would break them.
  save->setScore(0);

  auto* first = dynamic_cast<P009_01*>(game.enterScene(GAME_P009_01));
  ASSERT_NE(first, nullptr);
  fingers.slice(first);
  EXPECT_EQ(save->getScore(), 100);

  auto* second = fingers.waitForBurner(dynamic_cast<P009_02*>(game.waitForScene(GAME_P009_02, 6.f)));
  ASSERT_NE(second, nullptr);
  fingers.burnerAndOil(second);
  fingers.dropOnion(second, SoupFingers::world(second->getGlow()));
  // fry reports through its return value: an ASSERT failing inside a helper leaves only that
  // helper, while this one stops the test.
  ASSERT_TRUE(fingers.fry(second));
  fingers.seasonAndGoOn(second);
  fingers.pourPot(second, 0);
  fingers.stir(second);
  // The wok step brings 200 on top of the knife's 100.
  EXPECT_EQ(save->getScore(), 300);
  EXPECT_EQ(save->getP009FoodKind1(), 0);

  auto* third = dynamic_cast<P009_03*>(game.waitForScene(GAME_P009_03, 6.f));
  ASSERT_NE(third, nullptr);
  EXPECT_STREQ(third->getBowl()->getSpriteFileName(), "game/p009_soup/face/wareface01.png");
  fingers.layBread(third);
  // The first pot's soup with plates 1 and 7 is the third recipe.
  fingers.layToppings(third, {{1, 1}, {1, 2}, {7, 1}, {7, 2}, {3, 1}});
  fingers.layCheese(third);
  EXPECT_EQ(save->getP009FoodType(), 3);
  EXPECT_EQ(save->getScore(), 400);

  auto* fourth = dynamic_cast<P009_04*>(game.waitForScene(GAME_P009_04, 6.f));
  ASSERT_NE(fourth, nullptr);
  ASSERT_NE(fourth->getBowl(), nullptr) << "the bowl came along";
  // The fourth step has to empty the carry slot when it takes the bowl.
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), nullptr);
  ASSERT_TRUE(game.stepUntil([&] { return fourth->getOven().getDial()->isEnabled(); }, 10.f));
  pastry_fingers::DialFinger dial(game, fourth->getOven().getDial());
  dial.grab();
  dial.turn(225.f);
  dial.letGo();
  ASSERT_TRUE(game.tapNode("switch_off"));

  ASSERT_NE(game.waitForScene(GAME_P021, 15.f), nullptr);
  EXPECT_EQ(save->getScore(), 500);
  // Recipes count from 1 but this list from 0, so type 3 is found at index 2.
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_ONION_SOUP)[2], 1);
  auto* food = dynamic_cast<Food*>(save->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_ONION_SOUP);
  auto* bowl = dynamic_cast<VoSprite*>(game.findNode("wareface", food->getFoodNode()));
  ASSERT_NE(bowl, nullptr) << "the dish holds the bowl laid in the third step";
  EXPECT_STREQ(bowl->getSpriteFileName(), "game/p009_soup/face/wareface01.png");
  int toppings = 0;
  // rfind from position 0 matches only a name that begins with "food", and each match adds 1.
  for (engine::Node* child : bowl->getChildren()) toppings += child->getName().rfind("food", 0) == 0;
  EXPECT_EQ(toppings, 5);
  std::vector<GameNumber> chain;
  for (const auto& asked : game.scenesAsked()) chain.push_back(asked.number);
  // Comparing the whole list also catches a scene asked for twice or out of order.
  EXPECT_EQ(chain, (std::vector<GameNumber>{GAME_P009_01, GAME_P009_02, GAME_P009_03, GAME_P009_04, GAME_P021}));
  // The restaurant lets go of the dish once it is eaten; here the test does.
  food->releaseFood();
}

}  // namespace
