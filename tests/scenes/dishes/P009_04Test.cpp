/*
 * Plays the oven step of the onion soup in a simulated game and checks what it leaves behind:
 * layers, opacities, score, stored dish and recipe book. Each test first leaves a node with
 * GameManager, because the scene takes it over at set-up; enter() then sets the soup type and
 * waits for the dial, and press() starts the bake. After that the tests only step time until the
 * dish is stored and the following scene is reached. The managers outlive a scene, so TearDown
 * clears the dish, the carried node and the sound flags.
 */
#include "scenes/dishes/P009_04.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PastryFingers.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "framework/VoSprite.h"
#include "shell/Food.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// The bowl the third step carries: the soup's face with the laid cheese on it.
VoSprite* carriedBowl() {
  VoSprite* bowl = VoSprite::create("game/p009_soup/face/wareface02.png", true);
  VoSkeletonAnimation* cheese = VoSkeletonAnimation::createWithFile("game/skeleton/p009_soup/chesse", 1.f);
  // If the picture or the skeleton cannot be made, nothing is handed to the manager and the test
  // stops on the null result.
  if (!bowl || !cheese) return nullptr;
  cheese->setName("ani_chesse");
  bowl->addChild(cheese);
  GameManager::getInstance()->setReplaceNode(bowl, 20160901);
  return bowl;
}

class P009_04Test : public ::testing::Test {
 public:
  void TearDown() override {
    // The restaurant lets go of the dish once it is eaten; here the test does.
    if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) food->releaseFood();
    GameManager::getInstance()->releaseReplace();
    // The array is static, so flags set in one test would still be set in the next one's scene.
    P009_04::g_bP009PlayTimeSound.fill(false);
  }

  P009_04* enter(int soupType) {
    // The type has to be in the save data before the scene is entered. A non-null result also
    // means that the dial already takes a finger.
    GameSaveData::getInstance()->setP009FoodType(soupType);
    scene = dynamic_cast<P009_04*>(game.enterScene(GAME_P009_04));
    if (!scene) return nullptr;
    VoSprite* dial = scene->getOven().getDial();
    if (!dial || !game.stepUntil([&] { return dial->isEnabled(); }, 10.f)) return nullptr;
    return scene;
  }
  // The dial to 225 degrees and the switch pressed.
  void press() {
    pastry_fingers::DialFinger finger(game, scene->getOven().getDial());
    finger.grab();
    finger.turn(225.f);
    finger.letGo();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(game.tapNode("switch_off"));
    ASSERT_TRUE(scene->getOven().isBaking());
  }

  // Declared first, so the game exists before the scene registration is made and is destroyed
  // after it.
  GameHarness game;
  ScopedSceneRegistration result{GAME_P021, &StandInScene<GAME_P021>::create, &StandInScene<GAME_P021>::preload};
  P009_04* scene = nullptr;
};

TEST_F(P009_04Test, TheCarriedBowlBakesOnTheTrayItsCheeseGivingWayToTheBakedFace) {
  ASSERT_NE(carriedBowl(), nullptr);
  ASSERT_NE(enter(3), nullptr);
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), nullptr) << "the carried bowl is let go at set-up";
  VoSprite* bowl = scene->getBowl();
  ASSERT_NE(bowl, nullptr);
  EXPECT_STREQ(bowl->getSpriteFileName(), "game/p009_soup/face/wareface02.png");
  engine::Node* lastLayer = game.findNode("last_layer");
  EXPECT_EQ(bowl->getParent(), lastLayer);
  EXPECT_EQ(bowl->getPosition(), Vec2::ZERO);
  EXPECT_FLOAT_EQ(lastLayer->getScaleX(), 0.75f);
  EXPECT_FLOAT_EQ(lastLayer->getScaleY(), 0.4f);
  auto* cheese = dynamic_cast<VoSkeletonAnimation*>(scene->getCheese());
  ASSERT_NE(cheese, nullptr);
  EXPECT_FLOAT_EQ(cheese->getTimeScale(), 50.f);
  EXPECT_STREQ(scene->getFace()->getSpriteFileName(), P009_04::kFaceImage);

  press();
  game.stepSeconds(2.5f);
  // Cheese and face cross-fade with a sum of 255: with the cheese at 120 the face must be at 135.
  // The window around the middle only allows for step timing.
  const int cheeseMid = cheese->getOpacity();
  EXPECT_GT(cheeseMid, 100);
  EXPECT_LT(cheeseMid, 155);
  EXPECT_EQ(scene->getFace()->getOpacity(), 255 - cheeseMid);
  // The tick that ends the bake leaves the soup as the one before it.
  ASSERT_TRUE(game.stepUntil([&] { return scene->getOven().isBaked(); }, 4.f));
  EXPECT_GE(scene->getFace()->getOpacity(), 250);
  EXPECT_EQ(cheese->getOpacity() + scene->getFace()->getOpacity(), 255);

  // The fixture does not reset the score, so only the difference made while the dish is stored is
  // compared.
  const int before = GameSaveData::getInstance()->getScore();
  ASSERT_TRUE(game.stepUntil([&] { return GameSaveData::getInstance()->getFood() != nullptr; }, 3.f));
  EXPECT_EQ(GameSaveData::getInstance()->getScore() - before, 100) << "225 degrees is perfect";
  auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_ONION_SOUP);
  EXPECT_NE(food->getFoodNode(), game.findNode(P009_04::kTray)) << "the dish is a copy of the tray";
  EXPECT_FALSE(scene->sceneJson->isEnabled());
  ASSERT_NE(game.waitForScene(GAME_P021, 10.f), nullptr);
  // Types count from 1 and the book's entries from 0, so type 3 marks index 2.
  EXPECT_EQ(GameSaveData::getInstance()->getPokedexByFoodIdx(FOOD_ONION_SOUP)[2], 1);
  // The dish outlives its scene, with the bowl and the face the restaurant lowers bite by bite.
  engine::Node* dish = food->getFoodNode();
  ASSERT_NE(game.findNode("last_layer", dish), nullptr);
  ASSERT_NE(game.findNode("face", dish), nullptr);
  EXPECT_NE(game.findNode("ani_chesse", dish), nullptr);
}

TEST_F(P009_04Test, WithoutACarriedBowlTheOvenBakesTheFaceAloneAndMarksNoRecipeOfType0) {
  // Something that is not a bowl was left carried.
  GameManager::getInstance()->setReplaceNode(engine::Node::create(), 20160901);
  // Plain auto makes a copy, so a change to the book during the bake would show in the last
  // comparison.
  const auto bookBefore = GameSaveData::getInstance()->getPokedexByFoodIdx(FOOD_ONION_SOUP);
  test_support::LogCapture log;
  ASSERT_NE(enter(0), nullptr);
  EXPECT_GE(log.count("P009_04: no bowl was carried"), 1);
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), nullptr) << "what was carried is let go";
  EXPECT_EQ(scene->getBowl(), nullptr);
  EXPECT_EQ(scene->getCheese(), nullptr);
  press();
  ASSERT_NE(game.waitForScene(GAME_P021, 15.f), nullptr);
  auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood());
  ASSERT_NE(food, nullptr) << "the dish is stored all the same";
  EXPECT_EQ(food->getFoodTag(), FOOD_ONION_SOUP);
  EXPECT_EQ(GameSaveData::getInstance()->getPokedexByFoodIdx(FOOD_ONION_SOUP), bookBefore);
}

}  // namespace
