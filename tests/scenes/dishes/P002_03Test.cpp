#include "scenes/dishes/P002_03.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

using test_support::GameHarness;
using test_support::ScopedSceneRegistration;

namespace {

constexpr int kWine = 0;
constexpr int kPepper = 1;
constexpr int kCheese = 3;

// The sauce step playing through the real switch, with the result scene standing in after it.
class P002_03Test : public ::testing::Test {
 public:
  void TearDown() override {
    if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) food->releaseFood();
  }

  // Enters the step with the steak as the frying left it and waits until the pumps can be taken.
  P002_03* enterStep(int kind, float opacity1 = 255.f, float opacity2 = 0.f) {
    GameSaveData* save = GameSaveData::getInstance();
    save->setP002FoodKind1(kind);
    save->setP002FoodOpacity1(opacity1);
    save->setP002FoodOpacity2(opacity2);
    auto* scene = dynamic_cast<P002_03*>(game.enterScene(GAME_P002_03));
    if (!scene || !scene->getWareBoard()) return nullptr;
    if (!game.stepUntil([&] { return boardIsIn(scene->getWareBoard()) && ware(kWine)->isEnabled(); }, 6.f)) {
      return nullptr;
    }
    return scene;
  }

  // A board is in once it has come to rest at its shown place.
  static bool boardIsIn(VoLayer* board) {
    return board->getNumberOfRunningActions() == 0 && board->getPositionX() == board->getSavedPosition().x;
  }

  VoLayer* ware(int number) { return dynamic_cast<VoLayer*>(game.findNode(g_wareName[number])); }

  engine::Vec2 pumpPoint(P002_03* scene, int number) {
    return CookingStep::worldPositionOf(scene->wareSkeleton(ware(number)));
  }

  // Takes the pump and brings its nozzle over the world point.
  void takeWareTo(P002_03* scene, int number, const engine::Vec2& nozzleAt) {
    const engine::Vec2 start = pumpPoint(scene, number);
    game.touchBegin(0, start);
    game.step();
    moveWareTo(number, start + engine::Vec2(-30.f, 0.f), nozzleAt);
  }

  // With the pump held, moves the finger so that the nozzle comes to the point.
  void moveWareTo(int number, const engine::Vec2& finger, const engine::Vec2& nozzleAt) {
    game.touchMove(0, finger);
    game.step();
    game.touchMove(0, finger);
    game.step();
    finger_ = finger;
    const engine::Vec2 offset =
        CookingStep::worldPositionOf(ware(number)->getChildByName("collision_pos")) - finger;
    finger_ = nozzleAt - offset;
    game.touchMove(0, finger_);
    game.step();
  }

  void release() {
    game.touchEnd(0, finger_);
    game.step();
  }

  engine::Vec2 steakPoint(P002_03* scene) { return GameHarness::worldPoint(scene->getSteak()); }

  int totalCount(P002_03* scene) {
    const auto& counts = scene->getWareCounts();
    return std::accumulate(counts.begin(), counts.end(), 0);
  }

  // Drags a board dish out to the left and on to the point.
  void dragDishTo(const std::string& name, const engine::Vec2& to) {
    const engine::Vec2 from = game.worldPoint(name);
    game.drag({from, from + engine::Vec2(-40.f, 0.f), to}, 0.5f);
    game.stepSeconds(0.5f);
  }

  engine::Vec2 platePoint() { return game.worldPoint("plate"); }

  int platedTag(P002_03* scene, size_t index) {
    return scene->getPlatedItems()[index]->nodeInstance()->getTag();
  }

  GameHarness game;
  ScopedSceneRegistration result{GAME_P021, &test_support::StandInScene<GAME_P021>::create,
                                 &test_support::StandInScene<GAME_P021>::preload};
  engine::Vec2 finger_;
};

TEST_F(P002_03Test, APumpIsTakenOnlyInsideItsBoxAndPumpsOnlyOverTheSteak) {
  P002_03* scene = enterStep(1);
  ASSERT_NE(scene, nullptr);
  VoLayer* pepper = ware(kPepper);
  ASSERT_NE(scene->wareSkeleton(pepper), nullptr);

  // A point on the pump's picture but outside its polygon.
  const engine::Vec2 corner = pepper->convertToWorldSpace(engine::Vec2(54.f, 14.f));
  game.touchBegin(0, corner);
  game.step();
  EXPECT_EQ(scene->getActionByTag(P002_03::kPumpTickTag), nullptr);
  EXPECT_TRUE(pepper->isEnabled());
  game.touchEnd(0, corner);
  game.step();

  game.clearAsked();
  takeWareTo(scene, kPepper, steakPoint(scene) + engine::Vec2(0.f, 300.f));
  EXPECT_NE(scene->getActionByTag(P002_03::kPumpTickTag), nullptr) << "the tick is an action of the scene";
  EXPECT_TRUE(game.wasSoundAsked("Common:saltcellar"));
  ASSERT_NE(pepper->getUserRef(), nullptr) << "a copy of the pump follows the finger";
  EXPECT_FALSE(pepper->isVisible());
  EXPECT_FALSE(pepper->getChildByName("shadow")->isVisible());
  // Off the steak nothing counts.
  game.stepSeconds(1.f);
  EXPECT_EQ(totalCount(scene), 0);
  EXPECT_FALSE(game.wasSoundAsked("P002:010"));

  // Over the steak every tick counts; the first ones press the pump and pour nothing.
  moveWareTo(kPepper, finger_, steakPoint(scene));
  game.stepSeconds(2.f);
  const int counted = scene->getWareCounts()[kPepper];
  EXPECT_GE(counted, 8);
  EXPECT_GT(scene->getPumpTotal(), 0.f);
  EXPECT_LT(scene->getPumpTotal(), 3.f * static_cast<float>(counted)) << "ticks while pressing add no sauce";
  EXPECT_TRUE(game.wasSoundAsked("P002:010"));
  EXPECT_GT(scene->getUnderSauceLayer()->getChildrenCount(), 0u);
  EXPECT_EQ(scene->getUnderSauceLayer()->getChildrenCount(), scene->getTopSauceLayer()->getChildrenCount());

  // Back off the steak: the counting stops, the pump lets go.
  moveWareTo(kPepper, finger_, steakPoint(scene) + engine::Vec2(0.f, 300.f));
  game.stepSeconds(1.f);
  EXPECT_GE(scene->getWareCounts()[kPepper], counted);
  EXPECT_LE(scene->getWareCounts()[kPepper], counted + 1) << "at most the tick under way when it left";
  VoSkeletonAnimation* copyPump = scene->wareSkeleton(dynamic_cast<VoBase*>(pepper->getUserRef())->nodeInstance());
  ASSERT_NE(copyPump, nullptr);
  EXPECT_STREQ(copyPump->getAnimationName(0), "aniUseback");

  // Released before the bar is full: it flies back, its copy gone, and the sauce stays.
  const float total = scene->getPumpTotal();
  const size_t rootChildren = scene->sceneJson->getChildrenCount();
  release();
  EXPECT_EQ(scene->getActionByTag(P002_03::kPumpTickTag), nullptr);
  game.stepSeconds(0.5f);
  EXPECT_EQ(pepper->getUserRef(), nullptr);
  EXPECT_EQ(scene->sceneJson->getChildrenCount(), rootChildren - 1);
  EXPECT_TRUE(pepper->isVisible());
  EXPECT_TRUE(pepper->isEnabled());
  EXPECT_TRUE(pepper->getChildByName("shadow")->isVisible());
  EXPECT_FLOAT_EQ(scene->getPumpTotal(), total);
}

TEST_F(P002_03Test, ASauceFinishedWithAnotherPumpTakesTheFaceOfTheOnePumpedLongestAndThePlateTakesThreeDishes) {
  P002_03* scene = enterStep(0, 255.f, 178.f);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(game.findNode("pos_steak01_01")->getOpacity(), 255);
  EXPECT_EQ(game.findNode("pos_steak01_02")->getOpacity(), 178);
  EXPECT_TRUE(game.findNode("steak01")->isVisible());
  EXPECT_FALSE(game.findNode("steak02")->isVisible());

  // Cheese for a while, released early.
  takeWareTo(scene, kCheese, steakPoint(scene));
  ASSERT_TRUE(game.stepUntil([&] { return scene->getPumpTotal() >= 54.f; }, 10.f));
  release();
  game.stepSeconds(0.5f);
  const int cheese = scene->getWareCounts()[kCheese];

  // Pepper finishes the sauce; the bar's end ends the touch by itself.
  takeWareTo(scene, kPepper, steakPoint(scene));
  ASSERT_TRUE(game.stepUntil([&] { return !ware(kPepper)->isTouching(); }, 15.f));
  EXPECT_GE(scene->getPumpTotal(), 100.f);
  EXPECT_LT(scene->getPumpTotal(), 103.f) << "34 pouring ticks fill the bar";
  EXPECT_LT(scene->getWareCounts()[kPepper], cheese);
  EXPECT_EQ(scene->getActionByTag(P002_03::kPumpTickTag), nullptr);
  // The finger that lifts later changes nothing.
  release();

  auto* faceUp = dynamic_cast<VoSprite*>(game.findNode("face_up01"));
  auto* faceDown = dynamic_cast<VoSprite*>(game.findNode("face_down01"));
  ASSERT_TRUE(faceUp && faceDown);
  EXPECT_EQ(faceUp->getParent(), game.findNode("steakLayer"));
  EXPECT_EQ(faceUp->getLocalZOrder(), 99999);
  EXPECT_EQ(faceDown->getLocalZOrder(), -99999);
  EXPECT_STREQ(faceUp->getSpriteFileName(), "game/p002_steak/face/face_chesseUp_01.png");
  EXPECT_STREQ(faceDown->getSpriteFileName(), "game/p002_steak/face/face_chesseDown_01.png");
  EXPECT_TRUE(faceUp->isVisible());
  EXPECT_FALSE(game.findNode("face_up02")->isVisible());

  // The pumps leave, the dishes come in.
  ASSERT_TRUE(game.stepUntil([&] { return boardIsIn(scene->getDishBoard()) && scene->getDishBoard()->isEnabled(); }, 8.f));
  EXPECT_FALSE(scene->getWareBoard()->isEnabled());
  EXPECT_FALSE(boardIsIn(scene->getWareBoard()));
  EXPECT_EQ(ware(kPepper)->getUserRef(), nullptr);

  // A dish dropped away from the plate goes back.
  dragDishTo("dishes05", platePoint() + engine::Vec2(0.f, 330.f));
  EXPECT_TRUE(scene->getPlatedItems().empty());
  EXPECT_TRUE(game.findNode("dishes05")->isVisible());
  EXPECT_EQ(dynamic_cast<VoBase*>(game.findNode("dishes05"))->getUserRef(), nullptr);

  game.clearAsked();
  dragDishTo("dishes01", platePoint() + engine::Vec2(-100.f, 0.f));
  EXPECT_TRUE(game.wasSoundAsked("Common:take"));
  EXPECT_TRUE(game.wasSoundAsked("Common:001"));
  dragDishTo("dishes02", platePoint());
  dragDishTo("dishes03", platePoint() + engine::Vec2(100.f, 0.f));
  ASSERT_EQ(scene->getPlatedItems().size(), 3u);
  EXPECT_FALSE(game.findNode("dishes01")->isVisible());
  EXPECT_TRUE(scene->nextButton->isVisible());
  // A fourth sends the oldest back to the board.
  dragDishTo("dishes04", platePoint() + engine::Vec2(0.f, -90.f));
  ASSERT_EQ(scene->getPlatedItems().size(), 3u);
  EXPECT_EQ(platedTag(scene, 0), 1);
  EXPECT_EQ(platedTag(scene, 2), 3);
  EXPECT_TRUE(game.findNode("dishes01")->isVisible());
  EXPECT_TRUE(dynamic_cast<VoBase*>(game.findNode("dishes01"))->isEnabled());

  // A plated dish dragged off the plate is removed and its board dish comes back.
  engine::Node* second = scene->getPlatedItems()[0]->nodeInstance();
  const engine::Vec2 at = GameHarness::worldPoint(second);
  game.drag({at, at + engine::Vec2(0.f, 150.f), at + engine::Vec2(0.f, 300.f)}, 0.4f);
  game.stepSeconds(0.3f);
  ASSERT_EQ(scene->getPlatedItems().size(), 2u);
  EXPECT_TRUE(game.findNode("dishes02")->isVisible());

  // Next: the dish is stored once with its variant, and the result follows.
  GameSaveData* save = GameSaveData::getInstance();
  const int before = save->getScore();
  game.clearAsked();
  const int64_t pressedAt = game.now();
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  ASSERT_TRUE(scene->isCompleted());
  EXPECT_EQ(save->getScore(), before + 200);
  auto* food = dynamic_cast<Food*>(save->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_STEAK);
  ASSERT_NE(food->getFoodNode(), nullptr);
  EXPECT_NE(food->getFoodNode(), game.findNode("steakLayer"));
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_STEAK)[1], 1) << "kind 0 with cheese is the second recipe";
  EXPECT_EQ(scene->getPlatedItems()[0]->nodeInstance()->getParent(), game.findNode("steakLayer"));
  EXPECT_FALSE(scene->getTopSauceLayer()->isVisible());

  game.stepSeconds(1.f);
  game.pressBack();
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() != GAME_NONE; }, 6.f));
  ASSERT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_EQ(game.scenesAsked()[0].number, GAME_P021);
  EXPECT_GE(game.scenesAsked()[0].atMilliseconds - pressedAt, 4000);
  EXPECT_LE(game.scenesAsked()[0].atMilliseconds - pressedAt, 4100);
}

TEST_F(P002_03Test, ASauceThatIsNoRecipeForTheSteakRecordsNoVariantButEndsTheDish) {
  P002_03* scene = enterStep(1);
  ASSERT_NE(scene, nullptr);
  GameSaveData* save = GameSaveData::getInstance();
  const auto book = save->getPokedexByFoodIdx(FOOD_STEAK);
  takeWareTo(scene, kWine, steakPoint(scene));
  ASSERT_TRUE(game.stepUntil([&] { return !ware(kWine)->isTouching(); }, 15.f));
  release();
  EXPECT_STREQ(dynamic_cast<VoSprite*>(game.findNode("face_up02"))->getSpriteFileName(),
               "game/p002_steak/face/face_wineUp_02.png");
  ASSERT_TRUE(game.stepUntil([&] { return boardIsIn(scene->getDishBoard()) && scene->getDishBoard()->isEnabled(); }, 8.f));
  dragDishTo("dishes08", platePoint());
  ASSERT_EQ(scene->getPlatedItems().size(), 1u);
  EXPECT_TRUE(scene->nextButton->isEnabled());
  // Taking the only dish off the plate again: no next button, and the hint comes back 3 s later.
  const engine::Vec2 at = GameHarness::worldPoint(scene->getPlatedItems()[0]->nodeInstance());
  game.drag({at, at + engine::Vec2(0.f, 150.f), at + engine::Vec2(0.f, 300.f)}, 0.4f);
  ASSERT_TRUE(scene->getPlatedItems().empty());
  EXPECT_FALSE(scene->nextButton->isEnabled());
  EXPECT_TRUE(game.findNode("dishes08")->isVisible());
  game.stepSeconds(2.5f);
  EXPECT_EQ(scene->fingerTip ? scene->fingerTip->getOpacity() : 0, 0);
  EXPECT_TRUE(game.stepUntil([&] { return scene->fingerTip && scene->fingerTip->getOpacity() > 0; }, 2.f));
  dragDishTo("dishes08", platePoint());
  ASSERT_EQ(scene->getPlatedItems().size(), 1u);
  game.stepSeconds(1.5f);
  const int before = save->getScore();
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  ASSERT_TRUE(scene->isCompleted());
  EXPECT_EQ(save->getScore(), before + 200);
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_STEAK), book);
  ASSERT_NE(dynamic_cast<Food*>(save->getFood()), nullptr);
  ASSERT_NE(game.waitForScene(GAME_P021, 8.f), nullptr);
}

}  // namespace
