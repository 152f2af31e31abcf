/*
 * Checks how a cooked dish is carried between scenes, drawn at the guests' table and eaten bite by
 * bite. Food holds a reference to the dish's node and GameSaveData hands the Food on, so the dish
 * survives scene switches until releaseFood is called. getP051Food prepares the dish for a seat
 * and, for some kinds, stores a picture name in that seat's slot; eatFood then applies one
 * numbered bite in the way of its kind. The picture tests need real drawing and so use a graphics
 * harness instead of GameHarness. Reference counts are exact only after a step has emptied the
 * autorelease pool.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/testing/GraphicsHarness.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "platform/JavaBridge.h"
#include "platform/ResourceFolders.h"
#include "platform/VoUtils.h"
#include "shell/EmptyScene.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"
#include "support/ScratchFolder.h"

namespace {

using engine::Node;
using engine::RefPtr;
using test_support::GameHarness;

constexpr int kTemporaryFolderQuery = 40;
const std::string kFixtures = std::string(POMEL_FIXTURES_DIR) + "/food/";

// Tells whether it is still alive, so a test sees when the last reference went.
class Watched : public VoLayer {
 public:
  // Sets the caller's flag, and the destructor clears it. The flag must outlive the node, so tests
  // declare it before the node is made.
  explicit Watched(bool* alive) : alive_(alive) { *alive_ = true; }
  ~Watched() override { *alive_ = false; }

 private:
  bool* alive_;
};

// The skeletons share one atlas and differ only in their JSON document.
VoSkeletonAnimation* skeleton(const char* name) {
  return VoSkeletonAnimation::createWithFile(kFixtures + name + ".json", kFixtures + "food.atlas");
}

// A 200 x 100 framework layer, as the cooking steps hand their dishes over.
VoLayer* dish() {
  VoLayer* layer = VoLayer::create();
  layer->setContentSize(engine::Size(200.f, 100.f));
  return layer;
}

// The snails' dish: "plate" with the four pieces.
VoLayer* snails() {
  // The pieces hang under "plate" and are named snail01_back to snail04_back, the names the bites
  // look for.
  VoLayer* layer = dish();
  Node* plate = VoSprite::create("game/test/p009_cup.png", true);
  plate->setName("plate");
  layer->addChild(plate);
  for (int i = 1; i <= 4; ++i) {
    Node* piece = VoSprite::create("game/p051_scene/food_small/food01.png", true);
    piece->setName("snail0" + std::to_string(i) + "_back");
    plate->addChild(piece);
  }
  return layer;
}

// The drink: the skeletons "cup" (its user string naming its fill) and "ani_milkshake".
VoLayer* drink() {
  VoLayer* layer = dish();
  VoSkeletonAnimation* cup = skeleton("drink");
  cup->setName("cup");
  // The user string tells which cup animation to play backwards when the drink is emptied.
  cup->setUserString("fill02");
  layer->addChild(cup);
  VoSkeletonAnimation* milkshake = skeleton("drink");
  milkshake->setName("ani_milkshake");
  layer->addChild(milkshake);
  return layer;
}

GameSaveData* data() { return GameSaveData::getInstance(); }

class FoodTest : public ::testing::Test {
 protected:
  GameHarness game;
  // The result screen's part is played by hand here, on a plain stand-in.
  test_support::ScopedSceneRegistration result{GAME_P021, &PBase::createSceneNode<EmptyScene, GAME_P021>,
                                               &PBase::preloadScene<EmptyScene>};
};

TEST_F(FoodTest, TheDishOutlivesTwoSceneSwitchesOnItsOwnReferenceUntilTheRestaurantReleasesIt) {
  ASSERT_NE(game.enterScene(GAME_P020), nullptr);
  bool nodeAlive = false;
  auto* node = new Watched(&nodeAlive);
  node->init();
  node->autorelease();
  game.sceneRoot()->addChild(node);
  game.step();
  // Taken after a step, when the pool has let go and only the scene's reference is left.
  const unsigned before = node->getReferenceCount();

  Food* food = Food::create(node, FOOD_STEAK);
  ASSERT_NE(food, nullptr);
  data()->setFood(food);
  EXPECT_EQ(node->getReferenceCount(), before + 1);
  game.step();
  // The one reference left is the Food's own. Storing it in the save data adds none, so
  // releaseFood and not setFood decides how long it lives.
  EXPECT_EQ(food->getReferenceCount(), 1u);
  EXPECT_EQ(node->getReferenceCount(), before + 1);

  ASSERT_NE(game.enterScene(GAME_P021), nullptr);
  ASSERT_TRUE(nodeAlive);
  EXPECT_EQ(node->getParent(), nullptr) << "the scene that held the dish is gone";
  // Leaving the scene took the parent's reference away, and the remaining one belongs to the Food.
  EXPECT_EQ(node->getReferenceCount(), 1u);
  EXPECT_EQ(food->getReferenceCount(), 1u);
  // The result screen shows it and lets it go when it leaves.
  game.sceneRoot()->addChild(food->getP021Food(game.sceneRoot()));
  ASSERT_NE(game.enterScene(GAME_P051), nullptr);
  ASSERT_TRUE(nodeAlive);
  EXPECT_EQ(node->getReferenceCount(), 1u);
  EXPECT_EQ(food->getReferenceCount(), 1u);
  EXPECT_EQ(data()->getFood(), food);

  food->retain();  // to see the count the release leaves
  // Drops the Food's reference to the node and its own reference to itself: without the retain
  // above, the Food would be gone after this call and its count could not be read.
  food->releaseFood();
  EXPECT_FALSE(nodeAlive);
  EXPECT_EQ(food->getReferenceCount(), 1u);
  EXPECT_EQ(data()->getFood(), nullptr) << "a released dish is not handed out any more";
  food->release();
  data()->setFood(nullptr);
}

TEST_F(FoodTest, ReleasingTheDishGivesTheNodeBackItsFormerCount) {
  VoLayer* node = dish();
  node->retain();
  Food* food = Food::create(node, FOOD_STEAK);
  // The three are the pool's reference from create, the test's own and the Food's. The step drops
  // the first and releaseFood the last, which leaves 1.
  EXPECT_EQ(node->getReferenceCount(), 3u);
  game.step();
  EXPECT_EQ(node->getReferenceCount(), 2u);
  food->releaseFood();
  EXPECT_EQ(node->getReferenceCount(), 1u);
  node->release();
  EXPECT_EQ(Food::create(nullptr, FOOD_SALAD), nullptr);
}

TEST_F(FoodTest, ANewDishReplacingOneNobodyReleasedReleasesTheOldOne) {
  // The recipe book's practice path: a dish cooked without an order replaces the last one.
  bool firstAlive = false;
  auto* first = new Watched(&firstAlive);
  first->init();
  data()->setFood(Food::create(first, FOOD_SALAD));
  // Gives up the reference that came with new, so from here the Food alone keeps the node alive.
  first->release();
  game.step();
  Food* second = Food::create(dish(), FOOD_TART);
  data()->setFood(second);
  // No one called releaseFood on the first dish, so it must have been released by the second
  // setFood.
  EXPECT_FALSE(firstAlive);
  EXPECT_EQ(data()->getFood(), second);
  // Storing the same dish again keeps it.
  data()->setFood(second);
  game.step();
  EXPECT_EQ(second->getReferenceCount(), 1u);
  // The restaurant's way: release, then clear.
  second->releaseFood();
  data()->setFood(nullptr);
  EXPECT_EQ(data()->getFood(), nullptr);
}

// One row per kind of food. The scales are factors for the table, the flags choose the way of
// eating, and at most one of clipping, drink, oneByOne and drop is set in a row.
struct KindCase {
  FoodType type;
  float scaleX, scaleY;
  int bites, eatIndex;
  bool clipping, drink, oneByOne, drop, hidePlate;
  float plateX, plateY;
};

TEST_F(FoodTest, EveryKindHasItsTableScaleBitesWayOfEatingAndResultPlate) {
  const KindCase cases[] = {
      {FOOD_SALAD, 0.30f, 0.20f, 5, 1, true, false, false, false, false, -100, -100},
      {FOOD_STEAK, 0.31f, 0.26f, 4, 1, true, false, false, false, false, -100, -100},
      {FOOD_COD, 0.31f, 0.26f, 5, 1, true, false, false, false, false, -100, -100},
      {FOOD_CHICKEN, 0.30f, 0.25f, 5, 1, true, false, false, false, false, -100, -100},
      {FOOD_DRINK, 0.36f, 0.36f, 1, 2, false, true, false, false, true, -100, -100},
      {FOOD_PASTRY, 0.28f, 0.20f, 5, 1, true, false, false, false, false, -100, -100},
      {FOOD_GOOSE_LIVER, 0.31f, 0.26f, 5, 1, true, false, false, false, false, -100, -100},
      {FOOD_SNAILS, 0.29f, 0.26f, 4, 1, false, false, true, false, false, -100, -100},
      {FOOD_ONION_SOUP, 0.25f, 0.25f, 4, 3, false, false, false, true, false, 0.9f, 0.7f},
      {FOOD_TART, 0.26f, 0.26f, 5, 1, true, false, false, false, false, 1.0f, 0.6f},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE("food type " + std::to_string(c.type));
    VoLayer* node = dish();
    // Starting from 2 shows that the factor multiplies the dish's own scale: a salad ends at 2 x
    // 0.30 = 0.60 wide and not at 0.30.
    node->setScale(2.f);
    Food* food = Food::create(node, c.type);
    EXPECT_EQ(food->getFoodTag(), c.type);
    EXPECT_EQ(food->getEatCount(), c.bites);
    EXPECT_EQ(food->getEatIndex(), c.eatIndex);
    EXPECT_EQ(food->needClipping(), c.clipping);
    EXPECT_EQ(food->needDrink(), c.drink);
    EXPECT_EQ(food->needOneByOne(), c.oneByOne);
    EXPECT_EQ(food->needDrop(), c.drop);
    EXPECT_EQ(food->hidePlate(), c.hidePlate);
    EXPECT_EQ(food->needHidePlate(), c.hidePlate);
    EXPECT_FLOAT_EQ(food->needSetScalePlate().first, c.plateX);
    EXPECT_FLOAT_EQ(food->needSetScalePlate().second, c.plateY);
    Node* served = food->getP051Food(0);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f * c.scaleX);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.f * c.scaleY);
    EXPECT_EQ(dynamic_cast<engine::ClippingNode*>(served) != nullptr, c.clipping);
    // Keeps the served node alive past releaseFood; for clipped kinds this is the clipping node
    // around the dish.
    RefPtr<Node> hold = served;
    food->releaseFood();
  }
}

TEST_F(FoodTest, TheResultScreenGetsTheDishAtItsMarkersScale) {
  Node* marker = Node::create();
  marker->setScale(0.7f, 0.5f);
  VoLayer* node = dish();
  Food* food = Food::create(node, FOOD_COD);
  // The result screen gets the dish itself, without a clipping node, at the marker's scale of 0.7
  // by 0.5.
  EXPECT_EQ(food->getP021Food(marker), node);
  EXPECT_FLOAT_EQ(node->getScaleX(), 0.7f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
  game.runningScene()->addChild(node);
  game.step();
  // Takes the dish out of the scene but keeps the Food's reference, so the count falls to 1 and
  // not to 0.
  food->removeFoodFromParent();
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_EQ(node->getReferenceCount(), 1u);
  food->releaseFood();
}

TEST_F(FoodTest, ABittenDishIsServedInsideAnInvertedClippingNodeAndKeepsTheSeatsPicture) {
  // Four different names make a write to any seat's slot visible; a clipped dish needs no picture,
  // so the list must stay as it is.
  data()->setAteFoods({"a", "b", "c", "d"});
  VoLayer* node = dish();
  node->setPosition(300.f, 200.f);
  game.runningScene()->addChild(node);
  Food* food = Food::create(node, FOOD_SALAD);
  auto* clipping = dynamic_cast<engine::ClippingNode*>(food->getP051Food(1));
  ASSERT_NE(clipping, nullptr);
  EXPECT_TRUE(clipping->isInverted());
  EXPECT_FLOAT_EQ(clipping->getAlphaThreshold(), 0.f);
  // The dish has moved from the scene into the clipping node. Its position returns to zero because
  // it now counts from that node.
  EXPECT_EQ(node->getParent(), clipping);
  EXPECT_EQ(node->getPosition(), engine::Vec2::ZERO);
  EXPECT_FLOAT_EQ(node->getScaleX(), 0.30f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 0.20f);
  EXPECT_EQ(data()->getAteFoods(), (GameSaveData::StringList{"a", "b", "c", "d"}));
  RefPtr<Node> hold = clipping;
  food->releaseFood();
}

TEST_F(FoodTest, TheOnionSoupIsServedAsItsCupPicture) {
  Food* food = Food::create(dish(), FOOD_ONION_SOUP);
  // The argument is the seat: number 3 fills the last of the four slots with the cup's picture,
  // and the dish itself is served unclipped.
  Node* served = food->getP051Food(3);
  EXPECT_EQ(served, food->getFoodNode());
  EXPECT_EQ(data()->getAteFoods()[3], "game/test/p009_cup.png");
  food->releaseFood();
}

TEST_F(FoodTest, EachBiteCutsOneMoreMarkAndTheGuestHoldsOnlyTheLatestPieceForTwoSeconds) {
  VoSkeletonAnimation* guest = skeleton("guest");
  ASSERT_NE(guest, nullptr);
  game.runningScene()->addChild(guest);
  Food* food = Food::create(dish(), FOOD_STEAK);
  RefPtr<Node> served = food->getP051Food(0);
  game.runningScene()->addChild(served);
  auto* clipping = static_cast<engine::ClippingNode*>(served.get());

  food->eatFood(1, guest);
  // Holding the first piece lets the test ask for its parent after the second bite has removed it.
  RefPtr<Node> firstPiece = guest->getChildByName("foodGua");
  ASSERT_NE(firstPiece, nullptr);
  EXPECT_EQ(firstPiece->getLocalZOrder(), 999);
  game.stepSeconds(1.f);
  // Comes 1 s after the first bite, while the first piece is still held, so the new piece must
  // replace it.
  food->eatFood(2, guest);
  EXPECT_EQ(firstPiece->getParent(), nullptr);
  Node* secondPiece = guest->getChildByName("foodGua");
  ASSERT_NE(secondPiece, nullptr);
  EXPECT_NE(secondPiece, firstPiece.get());
  // The stencil collects one mark for each bite, and since the clipping is inverted, each mark
  // cuts a part of the dish away.
  EXPECT_EQ(clipping->getStencil()->getChildrenCount(), 2u);
  // The marks fall within the dish as it is drawn at the table.
  const float halfW = 200.f * 0.31f / 2.f, halfH = 100.f * 0.26f / 2.f;
  for (Node* mark : clipping->getStencil()->getChildren()) {
    EXPECT_LE(std::abs(mark->getPositionX()), halfW);
    EXPECT_LE(std::abs(mark->getPositionY()), halfH);
  }
  // The second piece is still there 1.9 s after its bite and gone at 2.1 s, so its time runs from
  // its own bite and not from the first.
  game.stepSeconds(1.9f);
  EXPECT_NE(guest->getChildByName("foodGua"), nullptr);
  game.stepSeconds(0.2f);
  EXPECT_EQ(guest->getChildByName("foodGua"), nullptr);

  // Without a guest the mark is still cut.
  food->eatFood(3, nullptr);
  EXPECT_EQ(clipping->getStencil()->getChildrenCount(), 3u);
  food->releaseFood();
}

TEST_F(FoodTest, ABiteOnADishThatWasNotServedAtATableDoesNothing) {
  VoSkeletonAnimation* guest = skeleton("guest");
  Food* food = Food::create(dish(), FOOD_SALAD);
  // Without getP051Food there is no clipping node to cut, so the guest gets no piece either.
  food->eatFood(1, guest);
  EXPECT_EQ(guest->getChildByName("foodGua"), nullptr);
  // Served, then taken out of its clipping node: the link is gone with the parent.
  RefPtr<Node> served = food->getP051Food(0);
  // The clipping node stays alive through the reference above, so its empty stencil shows that the
  // later bite did not reach it.
  food->removeFoodFromParent();
  food->eatFood(2, guest);
  EXPECT_EQ(guest->getChildByName("foodGua"), nullptr);
  EXPECT_EQ(static_cast<engine::ClippingNode*>(served.get())->getStencil()->getChildrenCount(), 0u);
  food->releaseFood();
}

TEST_F(FoodTest, TheSnailsAreEatenOneByOne) {
  VoLayer* node = snails();
  Food* food = Food::create(node, FOOD_SNAILS);
  // The bite's number picks the piece, so starting with 3 hides the third piece and leaves 1, 2
  // and 4 visible.
  food->eatFood(3, nullptr);
  Node* plate = node->getChildByName("plate");
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(plate->getChildByName("snail0" + std::to_string(i) + "_back")->isVisible(), i != 3) << i;
  }
  VoSkeletonAnimation* guest = skeleton("guest");
  food->eatFood(1, guest);
  EXPECT_NE(guest->getChildByName("foodGua"), nullptr);
  // A bite past the pieces, or a plate that is missing, changes nothing.
  food->eatFood(5, nullptr);
  // Renaming the plate makes it impossible to find, so the second piece must stay visible.
  plate->setName("gone");
  food->eatFood(2, nullptr);
  EXPECT_TRUE(plate->getChildByName("snail02_back")->isVisible());
  food->releaseFood();
}

TEST_F(FoodTest, TheSoupSinksTenPointsABiteAndFadesDuringTheFourth) {
  VoLayer* node = dish();
  // The two parts of the soup sink and fade together, so both are given the same starting place.
  for (const char* name : {"last_layer", "face"}) {
    Node* layer = VoSprite::create("game/test/p009_cup.png", true);
    layer->setName(name);
    layer->setPosition(50.f, 80.f);
    node->addChild(layer);
  }
  game.runningScene()->addChild(node);
  Food* food = Food::create(node, FOOD_ONION_SOUP);
  for (int bite = 1; bite <= 4; ++bite) {
    SCOPED_TRACE("bite " + std::to_string(bite));
    food->eatFood(bite, nullptr);
    // Waits for the movement of one bite to end before the next begins. From 80 the layers stand
    // at 70, 60, 50 and 40, and only the fourth bite takes the opacity to 0.
    game.stepSeconds(0.35f);
    for (const char* name : {"last_layer", "face"}) {
      Node* layer = node->getChildByName(name);
      EXPECT_NEAR(layer->getPositionY(), 80.f - 10.f * bite, 1e-3f);
      EXPECT_EQ(layer->getOpacity(), bite < 4 ? 255 : 0);
    }
  }
  food->releaseFood();
}

TEST_F(FoodTest, TheDrinkEmptiesByPlayingItsFillingBackwardsAndThenTheCupsFill) {
  VoLayer* node = drink();
  game.runningScene()->addChild(node);
  auto* milkshake = static_cast<VoSkeletonAnimation*>(node->getChildByName("ani_milkshake"));
  auto* cup = static_cast<VoSkeletonAnimation*>(node->getChildByName("cup"));
  // The scene must hold the drink before the bite, since the animations advance only in a running
  // scene.
  Food* food = Food::create(node, FOOD_DRINK);
  food->eatFood(1, nullptr);
  EXPECT_STREQ(milkshake->getPlayingAnimationName(), "aniPut03");
  // A negative time scale runs the animation backwards, so the last filling step is undone first.
  EXPECT_LT(milkshake->getTimeScale(), 0.f);
  game.stepSeconds(0.55f);  // past aniPut03 (0.5 s)
  EXPECT_STREQ(milkshake->getPlayingAnimationName(), "aniPut02");
  // Time since the bite is now 0.95 s, past the 0.5 + 0.4 = 0.9 s of the first two animations.
  game.stepSeconds(0.4f);  // past aniPut02 (0.4 s)
  EXPECT_STREQ(milkshake->getPlayingAnimationName(), "aniPut01");
  // The cup must wait for all three milkshake animations, which end after 0.5 + 0.4 + 0.3 = 1.2 s.
  EXPECT_STREQ(cup->getAnimationName(), "");
  game.stepSeconds(0.3f);  // past aniPut01 (0.3 s)
  EXPECT_STREQ(cup->getAnimationName(), "fill02");
  EXPECT_LT(cup->getTimeScale(), 0.f);
  food->releaseFood();
}

// Pictures need drawing: a GL harness with the pack on the search paths and fresh save data.
class FoodPictureTest : public ::testing::Test {
 protected:
  // The frame and the design have the same size, so the pictures are drawn without scaling. The
  // save data and the platform's answers are static and are reset here, so nothing comes over from
  // an earlier test.
  void SetUp() override {
    engine::GraphicsHarness::Options options;
    options.frameSize = engine::Size(400, 300);
    options.designSize = engine::Size(400, 300);
    options.policy = engine::ResolutionPolicy::EXACT_FIT;
    gfx_ = std::make_unique<engine::GraphicsHarness>(options);
    POMEL_REQUIRE_GL(gfx_->ok());
    ResourceFolders::use("", POMEL_PACK_DIR, POMEL_RESOURCES_DIR);
    JavaBridge::reset();
    GameSaveData::destroy();
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    gfx_->step();
  }
  // The screenshot and the save data are let go while the graphics harness still exists; the
  // harness must go last.
  void TearDown() override {
    VoUtils::releaseLastScreenShot();
    JavaBridge::reset();
    GameSaveData::destroy();
    gfx_.reset();
  }

  std::unique_ptr<engine::GraphicsHarness> gfx_;
};

TEST_F(FoodPictureTest, SnailsAndDrinksAreServedAsAPictureInTheTemporaryFolderWithTheirPiecesShownAgain) {
  // A folder answered without its separator still gets one before the file name.
  std::string folder = test_support::scratchFolder("food");
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  JavaBridge::setAnswer(kTemporaryFolderQuery, folder);

  VoLayer* snailDish = snails();
  Food* snailFood = Food::create(snailDish, FOOD_SNAILS);
  // The seat number 2 names the picture, eating_02.png, and picks the slot in the list. The drink
  // below uses seat 0 and so gets drink_00.png.
  EXPECT_EQ(snailFood->getP051Food(2), snailDish);
  const std::string eating = folder + "/eating_02.png";
  EXPECT_EQ(data()->getAteFoods()[2], eating);
  EXPECT_TRUE(std::filesystem::exists(eating));
  // Pieces may be hidden while the picture is taken, but the dish handed back must show them
  // again.
  for (Node* piece : snailDish->getChildByName("plate")->getChildren()) EXPECT_TRUE(piece->isVisible());

  VoLayer* drinkDish = drink();
  Food* drinkFood = Food::create(drinkDish, FOOD_DRINK);
  drinkFood->getP051Food(0);
  const std::string drinkPicture = folder + "/drink_00.png";
  EXPECT_EQ(data()->getAteFoods()[0], drinkPicture);
  EXPECT_TRUE(std::filesystem::exists(drinkPicture));
  EXPECT_TRUE(drinkDish->getChildByName("cup")->isVisible());
  EXPECT_TRUE(drinkDish->getChildByName("ani_milkshake")->isVisible());
  snailFood->releaseFood();
  drinkFood->releaseFood();
}

TEST_F(FoodPictureTest, APictureThatCannotBeWrittenLeavesTheSeatWithoutAPicture) {
  // No folder can be created under /proc, so saving the picture fails even for a user with full
  // rights.
  JavaBridge::setAnswer(kTemporaryFolderQuery, "/proc/no_such_folder/");
  for (FoodType type : {FOOD_SNAILS, FOOD_DRINK}) {
    SCOPED_TRACE("food type " + std::to_string(type));
    // Emptied in each round, so the word found afterwards was written for this kind of food and
    // not left by the one before.
    data()->setAteFoods({"", "", "", ""});
    Food* food = Food::create(type == FOOD_SNAILS ? snails() : drink(), type);
    food->getP051Food(1);
    // When saving fails, the slot gets the word "have" instead of a path, so code that reads the
    // list must not take each entry for a file name.
    EXPECT_EQ(data()->getAteFoods()[1], "have");
    food->releaseFood();
  }
}

}  // namespace
