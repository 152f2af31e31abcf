#include <gtest/gtest.h>

#include "PastryFingers.h"
#include "SeasoningFingers.h"
#include "TartFingers.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/P010_01.h"
#include "scenes/dishes/P010_02.h"
#include "scenes/dishes/P010_03.h"
#include "scenes/dishes/TartRecord.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// The whole tart as a child plays it, each step handing over to the next through the switch.
TEST(TartChainTest, TheTartPlaysFromTheSacksThroughTheBakeToTheDishResult) {
  GameHarness game{seasoning_fingers::drawnGame()};
  POMEL_REQUIRE_GL(game.hasGraphics());
  ScopedSceneRegistration result{GAME_P021, &StandInScene<GAME_P021>::create, &StandInScene<GAME_P021>::preload};
  GameSaveData* save = GameSaveData::getInstance();
  // The score checks below are absolute totals, so the count has to start from zero.
  save->setScore(0);

  // Sacks, egg and butter, quickly: perfect.
  auto* mixing = dynamic_cast<P010_01*>(game.enterScene(GAME_P010_01));
  ASSERT_NE(mixing, nullptr);
  ASSERT_TRUE(tart_fingers::pourSacks(game, mixing));
  ASSERT_TRUE(tart_fingers::crackTheEgg(game));
  tart_fingers::ButterFinger butter(game);
  butter.grab();
  butter.rubToTheEnd();
  // The loop before stops as soon as the butter is thin enough, so one more rub is made with the
  // finger still down before it lifts.
  butter.rub({30.f, 0.f});
  butter.letGo();

  // The dough: kneaded and rolled quickly, sauced mostly with sauce 3, four garnishes of plate 10
  // and then one of plate 2: type 1.
  P010_02* dough = nullptr;
  dough = dynamic_cast<P010_02*>(game.waitForScene(GAME_P010_02, 10.f));
  ASSERT_NE(dough, nullptr);
  EXPECT_EQ(save->getScore(), 100);
  // The scene exists before its dough can be used; the kneading finger needs the layer enabled and
  // with no action running.
  ASSERT_TRUE(game.stepUntil([&] { return tart_fingers::isOn(game, "daughlayer"); }, 10.f));
  tart_fingers::DoughFingers fingers(game, dough);
  tart_fingers::BottleFinger bottles(game);
  ASSERT_TRUE(fingers.knead());
  ASSERT_TRUE(fingers.carry());
  ASSERT_TRUE(fingers.rollPerfectly());
  ASSERT_TRUE(fingers.intoTheMould());
  // Bottle 1 gives 30 spots and bottle 3 the other 70 of the hundred, so sauce 3 has the majority
  // and is the index expected in the record.
  ASSERT_TRUE(fingers.sauceAndGoOn(bottles, 1, 30, 3));
  for (int n = 1; n <= 4; ++n) fingers.lay(10, n);
  fingers.lay(2, 1);
  // Three more garnishes from another plate leave the type at 1.
  for (int n = 1; n <= 3; ++n) fingers.lay(4, n);
  EXPECT_EQ(TartRecord::current().dishType, 1);

  // The bake, with the dial in its perfect band.
  auto* bake = dynamic_cast<P010_03*>(game.waitForScene(GAME_P010_03, 10.f));
  ASSERT_NE(bake, nullptr);
  // 100 from the mixing and 4 * 100 from the dough step's stages.
  EXPECT_EQ(save->getScore(), 500) << "the dough step adds its four stages at once";
  EXPECT_EQ(TartRecord::current().sauceIdx, 3);
  EXPECT_EQ(TartRecord::current().collectLayer.get(), nullptr) << "the bake took the collected tart";
  EXPECT_EQ(bake->getFadingNode()->getName(), "A Dish Name");
  // The dial takes no turn until the oven enables it, so grabbing it earlier would leave the bake
  // unset.
  ASSERT_TRUE(game.stepUntil([&] { return bake->getOven().getDial()->isEnabled(); }, 10.f));
  pastry_fingers::DialFinger dial(game, bake->getOven().getDial());
  dial.grab();
  dial.turn(225.f);
  dial.letGo();
  ASSERT_TRUE(game.tapNode("switch_off"));

  ASSERT_NE(game.waitForScene(GAME_P021, 15.f), nullptr);
  // The bake adds the last 100 to the 500.
  EXPECT_EQ(save->getScore(), 600);
  auto* food = dynamic_cast<Food*>(save->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_TART);
  auto* chips = dynamic_cast<VoSprite*>(game.findNode("chips", food->getFoodNode()));
  auto* sauce = dynamic_cast<VoSprite*>(game.findNode("sauce", food->getFoodNode()));
  ASSERT_NE(chips, nullptr);
  ASSERT_NE(sauce, nullptr);
  // The file names carry the record's values: dish type 1 in tart01, sauce 3 in tart00_3.
  EXPECT_STREQ(chips->getSpriteFileName(), "game/p010_tart/tart01.png");
  EXPECT_STREQ(sauce->getSpriteFileName(), "game/p010_tart/tart00_3.png");
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_TART)[0], 1) << "the first recipe found";
  // This comes last because the sprites checked above hang under the food's node.
  food->releaseFood();
}

}  // namespace
