/*
 * Plays the snail dish in one game, from the wok through the eggs, the filling and the oven to the
 * dish result. The helper fingers do the touching, and waiting for the next scene proves each
 * handover, so the stages must stay in this order. The save data carries the choices and the score
 * across the scenes; it is checked along the way and once more at the end, together with the
 * finished food.
 */
#include <gtest/gtest.h>

#include <string>

#include "PastryFingers.h"
#include "SeasoningFingers.h"
#include "SnailFillingFingers.h"
#include "SnailFingers.h"
#include "document/VoLayerJson.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/P008_01.h"
#include "scenes/dishes/P008_02.h"
#include "scenes/dishes/P008_03.h"
#include "scenes/dishes/SnailRules.h"
#include "scenes/dishes/P008_04.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// The whole snail dish as a child plays it, from the wok to the dish result, each step handing over
// to the next through the switch.
TEST(SnailDishTest, TheSnailsPlayFromTheWokThroughTheOvenToTheDishResult) {
  // The game has to draw here, because the seasoning step reads the food's grid from its picture's
  // pixels.
  GameHarness game{seasoning_fingers::drawnGame()};
  POMEL_REQUIRE_GL(game.hasGraphics());
  ScopedSceneRegistration result{GAME_P021, &StandInScene<GAME_P021>::create, &StandInScene<GAME_P021>::preload};
  GameSaveData* save = GameSaveData::getInstance();

  // The wok: garnishes 0 and 5, fried at once; then the eggs.
  SnailFingers fingers{game};
  P008_01* wok = fingers.enterStep();
  ASSERT_NE(wok, nullptr);
  // Cleared once the wok is in, so that the later totals of 200, 400 and 500 count this run's
  // points alone.
  save->setScore(0);
  fingers.fryAtOnce(wok, 0, 5);
  auto* eggs = dynamic_cast<P008_02*>(game.waitForScene(GAME_P008_02, 8.f));
  ASSERT_NE(eggs, nullptr);
  ASSERT_TRUE(fingers.waitForEggTray(eggs));
  fingers.crackEggs(eggs, {0, 1, 2});
  EXPECT_EQ(save->getScore(), 200);

  // Seasoning, stirring and the shells; seasoned mostly from bottle 3, with garnish 0 that makes
  // recipe 1.
  auto* bowl = dynamic_cast<P008_03*>(game.waitForScene(GAME_P008_03, 8.f));
  ASSERT_NE(bowl, nullptr);
  // One piece is enough to show the handover, and either picture will do, since the test does not
  // fix which garnish lies at this place.
  auto* piece = dynamic_cast<VoSprite*>(game.findNode("garnish_7"));
  ASSERT_NE(piece, nullptr);
  const std::string garnish = piece->getSpriteFileName();
  EXPECT_TRUE(garnish == "game/p008_snail/food/garnish_small01_good.png" ||
              garnish == "game/p008_snail/food/garnish_small06_good.png")
      << "the bowl shows the wok's garnishes: " << garnish;
  auto* first = dynamic_cast<VoBase*>(game.findNode("seasoning01_bottle"));
  ASSERT_TRUE(game.stepUntil([&] { return first->isEnabled(); }, 10.f));
  const Vec2 mixture = CookingStep::worldPositionOf(game.findNode("snail01_egg_start"));
  filling_fingers::BottleFinger bottles(game);
  bottles.take(1);
  bottles.pourAround(mixture, 20);
  bottles.release();
  bottles.take(3);
  // Pours until the next button shows, swinging 9 points to either side of the middle so that the
  // spout keeps moving. The limit of 100 moves ends the loop if the button never comes, and the
  // assertion after it then fails.
  for (int i = 0; i < 100 && !bowl->nextButton->isVisible(); ++i) {
    bottles.pourAt(mixture + Vec2(i % 2 ? 9.f : -9.f, 0.f));
  }
  bottles.release();
  ASSERT_TRUE(bowl->nextButton->isVisible());
  game.stepSeconds(1.f);
  game.tapAt(CookingStep::worldPositionOf(bowl->nextButton));
  ASSERT_TRUE(game.stepUntil([&] { return bowl->getBowl()->isEnabled(); }, 5.f));
  pastry_fingers::DialFinger stir = filling_fingers::stirFinger(game, bowl->getBowl());
  stir.grab();
  // 1460 degrees is four full turns and 20 degrees more, made in 146 moves of 10 degrees. The same
  // is then stirred the other way, and only after both is the stage expected to be kStirred.
  stir.turn(1460.f);
  stir.letGo();
  stir.grab();
  stir.turn(-1460.f);
  stir.letGo();
  ASSERT_EQ(bowl->getStage(), SnailRules::kStirred);
  ASSERT_TRUE(game.stepUntil([&] { return bowl->getSpoon()->isEnabled(); }, 5.f));
  filling_fingers::SpoonFinger spoon(game);
  for (int i = 0; i < P008_03::kShells; ++i) {
    // The spoon has to be free again before each shell. It then goes to the filling first and to
    // the shell second, because it must be loaded before it can fill anything.
    ASSERT_TRUE(game.stepUntil([&] { return bowl->getSpoon()->isEnabled(); }, 5.f)) << "shell " << i;
    spoon.take();
    spoon.bringTo(CookingStep::worldPositionOf(game.findNode("snail_egg_complete")));
    spoon.bringTo(CookingStep::worldPositionOf(bowl->getShell(i)));
    spoon.release();
  }
  // Bottles are numbered from 1 but the saved seasoning counts from 0, so bottle 3 is stored as 2.
  EXPECT_EQ(save->getP008FoodKind4(), 2);
  EXPECT_EQ(save->getP008FoodKind3(), 1);

  // The oven.
  auto* oven = dynamic_cast<P008_04*>(game.waitForScene(GAME_P008_04, 10.f));
  ASSERT_NE(oven, nullptr);
  EXPECT_EQ(save->getScore(), 400) << "a quick stirring and the shells";
  EXPECT_STREQ(dynamic_cast<VoSprite*>(game.findNode("snail02_back"))->getSpriteFileName(),
               "game/p008_snail/snail/snail_01_back.png")
      << "the shells come with the filling of the third step";
  ASSERT_TRUE(game.stepUntil([&] { return oven->getOven().getDial()->isEnabled(); }, 10.f));
  // The last touch of the dish: once the oven is baking, the test just waits for the result scene.
  ASSERT_TRUE(pastry_fingers::turnDialAndPress(game, oven->getOven().getDial(), 225.f));
  ASSERT_TRUE(oven->getOven().isBaking());

  // The dish result.
  ASSERT_NE(game.waitForScene(GAME_P021, 15.f), nullptr);
  EXPECT_EQ(save->getScore(), 500);
  EXPECT_EQ(save->getP008FoodKind1(), 0);
  EXPECT_EQ(save->getP008FoodKind2(), 5);
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_SNAILS)[0], 1) << "garnish 0 with seasoning 2 is recipe 1";
  // The food is taken from the save data, not looked up in a scene, because the oven's scene has
  // been left by now.
  auto* food = dynamic_cast<Food*>(save->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_SNAILS);
  auto* deco = dynamic_cast<VoSprite*>(game.findNode("deco", food->getFoodNode()));
  ASSERT_NE(deco, nullptr) << "the dish outlives the oven's scene";
  EXPECT_STREQ(deco->getSpriteFileName(), "game/p008_snail/deco/deco01.png");
  // Released last, since the checks above still read the food and its node.
  food->releaseFood();
}

}  // namespace
