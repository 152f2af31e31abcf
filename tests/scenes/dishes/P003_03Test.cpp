/*
 * Drives the toppings step with simulated touches and stepped time, then checks the scene's
 * getters, the save data and the sounds and scenes asked for. Looks travel through the GameManager
 * singleton, so they are handed over before the scene is entered, and the tools are touched only
 * once their board has slid in. The drag helpers share one remembered finger position: taking a
 * tool sets it, moving the working point shifts it, and releasing lifts the finger there. Within a
 * test the stages build on each other, from toppings to dish to ornament to the finished food, so
 * reordering them changes the expected amounts and scores.
 */
#include "scenes/dishes/P003_03.h"
#include "scenes/dishes/P003_02.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "shell/Food.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using test_support::GameHarness;
using test_support::LogCapture;
using test_support::ScopedSceneRegistration;

namespace {

// These index both CodRules::kToppingNodes, through tool(), and the amounts from
// getToppingAmounts(), so they must follow the order of both.
constexpr int kLemon = 0;
constexpr int kWater = 3;
constexpr int kPepper = 4;
constexpr const char* kCooked = "game/p003_cod/fish/cod_back_cook.png";
constexpr const char* kSecondLook = "game/p003_cod/fish/cod_back_cook2.png";

GameHarness::Options drawnGame() {
  GameHarness::Options options;
  // The cod's grid is read from its pixels.
  options.graphics = true;
  options.frameSize = engine::Size(341.f, 192.f);
  return options;
}

// The toppings step playing through the real switch, with the result scene standing in after it.
class P003_03Test : public ::testing::Test {
 public:
  void SetUp() override {
    POMEL_REQUIRE_GL(game.hasGraphics());
    // The manager is a singleton that outlives the fixture, so looks carried by one test would
    // otherwise reach the next.
    GameManager::getInstance()->releaseReplace();
  }
  void TearDown() override {
    // The save data is a singleton too, and a finished dish stays in it. With no food stored the
    // cast gives null and nothing is released.
    if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) food->releaseFood();
    GameManager::getInstance()->releaseReplace();
  }

  // Hands over the two looks as the frying step does: names and opacities, cooked look first.
  static void handOverLooks(std::vector<std::string> names, std::vector<float> opacities) {
    // Entry i of the names belongs to entry i of the opacities. Both must be set before the scene
    // is entered, which is when it picks its looks.
    GameManager* carried = GameManager::getInstance();
    carried->setReplaceNodeNames(std::move(names));
    carried->setReplaceNodeOpacitys(std::move(opacities));
  }

  static bool boardIsIn(VoLayer* board) {
    // A board still sliding has an action running, so all the conditions are needed: at rest,
    // exactly on its saved x, and enabled for touches. A null board counts as not in, which lets
    // stepUntil poll before the board exists.
    return board && board->getNumberOfRunningActions() == 0 && board->getPositionX() == board->getSavedPosition().x &&
           board->isEnabled();
  }

  // Gives null both when another scene came up and when the board is not in after 6 seconds, so
  // callers assert on the result before touching anything.
  P003_03* enterStep() {
    auto* scene = dynamic_cast<P003_03*>(game.enterScene(GAME_P003_03));
    if (!scene || !game.stepUntil([&] { return boardIsIn(scene->getToppingBoard()); }, 6.f)) return nullptr;
    return scene;
  }

  // The board's tool itself, not a dragged copy of it (which carries the same name).
  VoLayer* tool(int topping) {
    // The scene is looked up on each call, so no pointer is kept across a scene change; with
    // another scene running the result is null.
    auto* scene = game.sceneAs<P003_03>();
    return scene ? scene->sceneJson->getSubLayer(CodRules::kToppingNodes[static_cast<size_t>(topping)]) : nullptr;
  }
  VoSkeletonAnimation* copyPump(int topping) {
    // While a tool is out, its user reference holds the dragged copy. Without a copy the cast
    // gives null, and so does this method.
    auto* copy = dynamic_cast<VoBase*>(tool(topping)->getUserRef());
    return copy ? P003_03::pumpSkeleton(copy->nodeInstance()) : nullptr;
  }
  engine::Vec2 codPoint(P003_03* scene) { return GameHarness::worldPoint(scene->getCod()); }

  // Takes a tool at its point, pulls it out by `pull`, lets it settle and brings its working point
  // (`point`, a node under the tool) to the world point.
  void takeToolTo(const engine::Vec2& at, const engine::Vec2& pull, engine::Node* point, const engine::Vec2& to) {
    game.touchBegin(0, at);
    game.step();
    finger_ = at + pull;
    game.touchMove(0, finger_);
    // The tool needs this time to come out to the finger; the working point is measured only after
    // that.
    game.stepSeconds(0.3f);
    moveWorkingPointTo(point, to);
  }
  void moveWorkingPointTo(engine::Node* point, const engine::Vec2& to) {
    // The small move is processed first, so the gap is measured from where the point stands now.
    // The finger then shifts by exactly that gap, which is right as long as the tool follows it
    // one for one: a point at (500, 300) meant for (560, 280) shifts the finger by (60, -20).
    finger_ += engine::Vec2(-2.f, 0.f);
    game.touchMove(0, finger_);
    game.step();
    finger_ += to - CookingStep::worldPositionOf(point);
    game.touchMove(0, finger_);
    game.step();
  }
  void takePumpTo(int topping, const engine::Vec2& to) {
    VoLayer* bottle = tool(topping);
    // The bottle is gripped at its pump but aimed by its collision_pos. That node belongs to the
    // hidden original and not to the visible copy, so the aiming relies on the original moving
    // with the finger as well.
    takeToolTo(GameHarness::worldPoint(P003_03::pumpSkeleton(bottle)), {-40.f, 0.f},
               bottle->getChildByName("collision_pos"), to);
  }
  engine::Node* shakerMouth() { return tool(kPepper)->getChildByName("bottle_pepper")->getChildByName("collision_pos"); }
  void takeShakerTo(const engine::Vec2& to) {
    takeToolTo(GameHarness::worldPoint(tool(kPepper)->getChildByName("bottle_pepper")), {-40.f, 0.f}, shakerMouth(), to);
  }
  void release() {
    // Lifts the finger where the helpers last put it. After the scene has ended a tool's touch by
    // itself, this still has to be called so that finger 0 is free for the next drag.
    game.touchEnd(0, finger_);
    game.step();
  }

  // A board's dish or ornament itself, not a copy of it.
  engine::Node* boardItem(const std::string& name) {
    auto* scene = game.sceneAs<P003_03>();
    return scene ? scene->sceneJson->getSubNode(name.c_str()) : nullptr;
  }

  // Drags a board item out to the left and on to the point, then lets go.
  void dragItemTo(const std::string& name, const engine::Vec2& to) {
    const engine::Vec2 from = GameHarness::worldPoint(boardItem(name));
    game.drag({from, from + engine::Vec2(-40.f, 0.f), to}, 0.5f);
    // Gives the item time to settle or fly home, so callers can check the outcome straight away.
    game.stepSeconds(0.5f);
  }
  engine::Vec2 platePoint() { return game.worldPoint("plate"); }

  GameHarness game{drawnGame()};
  ScopedSceneRegistration result{GAME_P021, &test_support::StandInScene<GAME_P021>::create,
                                 &test_support::StandInScene<GAME_P021>::preload};
  engine::Vec2 finger_;
};

// A document that puts the cod's layer far off gives the hint from the board to the cod no finite
// glide: the hint is skipped with a line and the step still plays.
TEST_F(P003_03Test, ACodLayerFarOffSkipsTheHintWithALineAndTheBoardStillComesIn) {
  // The layout is edited before the scene is entered, or the scene would load the plain one. 1e30
  // fits in a float, but its square, 1e60, is past the float limit of about 3.4e38, so a length
  // worked out from squares is not finite. The inner ASSERT leaves only the lambda, hence the
  // outer check.
  ASSERT_TRUE(game.useEditedDocument(P003_03::kLayoutDocument, [](nlohmann::json& document) {
    nlohmann::json* layer = GameHarness::documentNode(document, "foodLayer");
    ASSERT_NE(layer, nullptr);
    (*layer)["Position"] = {{"X", 1e30}, {"Y", -1e30}};
  }));
  handOverLooks({kCooked, kSecondLook}, {255.f, 0.f});
  LogCapture log;
  P003_03* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  // Long enough for the hint to have been tried: together with the log line, an idle fingertip
  // then means a skipped glide and not one that is still to start.
  game.stepSeconds(5.f);
  EXPECT_GE(log.count("too far apart"), 1);
  ASSERT_NE(scene->fingerTip, nullptr);
  EXPECT_EQ(scene->fingerTip->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(scene->fingerTip->getOpacity(), 0);
  EXPECT_TRUE(scene->getToppingBoard()->isEnabled());
}

TEST_F(P003_03Test, ToolsMixedFillTheBarTheLargestToppingFacesTheCodAndTheDishAndOrnamentEndIt) {
  // The fraction tells truncation from rounding: 200.6 must become 200, where rounding would give
  // 201.
  handOverLooks({kCooked, kSecondLook}, {200.6f, 90.f});
  GameSaveData* save = GameSaveData::getInstance();
  // Starting from zero lets the later checks name exact scores: 100 after the toppings and 200
  // after the ornaments.
  save->setScore(0);
  P003_03* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  EXPECT_STREQ(scene->getCod()->getSpriteFileName(), kCooked);
  EXPECT_EQ(scene->getCod()->getOpacity(), 200) << "the opacity is truncated";
  ASSERT_NE(scene->getSecondLook(), nullptr);
  EXPECT_STREQ(scene->getSecondLook()->getSpriteFileName(), kSecondLook);
  EXPECT_EQ(scene->getSecondLook()->getOpacity(), 90);
  EXPECT_EQ(scene->getSecondLook()->getParent(), scene->getCod()->getParent());

  // The lemon pump: a tick of the scene; the first tick over the cod presses it and pours nothing.
  game.clearAsked();
  // 300 above the cod the pump is out and ticking but not over its target, which separates ticking
  // from pouring.
  takePumpTo(kLemon, codPoint(scene) + engine::Vec2(0.f, 300.f));
  EXPECT_NE(scene->getActionByTag(P003_03::kPumpTickTag), nullptr);
  EXPECT_TRUE(game.wasSoundAsked("Common:take"));
  ASSERT_NE(copyPump(kLemon), nullptr) << "a copy of the bottle follows the finger";
  EXPECT_FALSE(tool(kLemon)->isVisible());
  game.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(scene->getToppingTotal(), 0.f) << "nothing away from the cod";

  // A second finger on the shaker while the pump is held takes nothing.
  const engine::Vec2 shakerAt = GameHarness::worldPoint(tool(kPepper)->getChildByName("bottle_pepper"));
  // The same 40 to the left takes the shaker when no tool is held, as takeShakerTo does later, so
  // it is the busy pump that refuses this finger and not a pull that is too short.
  game.touchBegin(1, shakerAt);
  game.step();
  game.touchMove(1, shakerAt + engine::Vec2(-40.f, 0.f));
  game.step();
  game.touchEnd(1, shakerAt + engine::Vec2(-40.f, 0.f));
  game.step();
  EXPECT_TRUE(tool(kPepper)->isVisible());
  EXPECT_EQ(tool(kPepper)->getUserRef(), nullptr);
  EXPECT_TRUE(scene->isToolBusy());

  moveWorkingPointTo(tool(kLemon)->getChildByName("collision_pos"), codPoint(scene));
  // Long enough for a tick to start the press on track 1, short enough that no drop has fallen
  // yet.
  game.stepSeconds(0.25f);
  EXPECT_STREQ(copyPump(kLemon)->getPlayingAnimationName(1), "aniUse");
  EXPECT_FLOAT_EQ(scene->getToppingTotal(), 0.f) << "no drop while the pump is pressed";
  // Stopping near 36 keeps the bar unfinished: with the 30 the shaker adds next, about a third is
  // left for the water pump.
  ASSERT_TRUE(game.stepUntil([&] { return scene->getToppingTotal() >= 36.f; }, 5.f));
  EXPECT_STREQ(copyPump(kLemon)->getPlayingAnimationName(0), "aniUseidle");
  EXPECT_TRUE(game.wasSoundAsked("P002:010"));
  EXPECT_GT(scene->getUnderLayer()->getChildrenCount(), 0u);
  release();
  EXPECT_EQ(scene->getActionByTag(P003_03::kPumpTickTag), nullptr);
  EXPECT_FALSE(scene->isToolBusy());
  // After the flight home the copy is gone from the user reference and the original shows again,
  // so the tool can be taken once more.
  game.stepSeconds(0.4f);
  EXPECT_TRUE(tool(kLemon)->isVisible());
  EXPECT_EQ(tool(kLemon)->getUserRef(), nullptr);
  // Only lemon has been poured, so its amount is the whole total. It is kept to show later that
  // the shaker leaves it alone.
  const float lemon = scene->getToppingAmounts()[kLemon];
  EXPECT_FLOAT_EQ(lemon, scene->getToppingTotal());

  // The shaker: out only to the left; a particle per stroke, and none while one still runs.
  game.clearAsked();
  takeShakerTo(codPoint(scene));
  EXPECT_TRUE(game.wasSoundAsked("Common:saltcellar"));
  ASSERT_NE(tool(kPepper)->getUserRef(), nullptr);
  // Neighbouring points lie at least 36 apart, as from (-60, 0) to (-30, 20), so each move is long
  // enough to count as a stroke. Five strokes at 6 each make the 30 checked below, which also
  // shows that merely arriving over the cod adds nothing.
  const std::vector<engine::Vec2> strokes = {{-60.f, 0.f}, {-30.f, 20.f}, {0.f, -20.f}, {30.f, 20.f}, {60.f, 0.f}};
  for (size_t i = 0; i < strokes.size(); ++i) {
    const float before = scene->getToppingTotal();
    // Outlasts the previous stroke's particle; while that one runs, a new stroke yields nothing.
    game.stepSeconds(0.6f);
    moveWorkingPointTo(shakerMouth(), codPoint(scene) + strokes[i]);
    EXPECT_FLOAT_EQ(scene->getToppingTotal(), before + 6.f) << "stroke " << i;
    if (i == 1) {
      // Still within its particle's life: far enough and late enough, but nothing.
      game.stepSeconds(0.15f);
      moveWorkingPointTo(shakerMouth(), codPoint(scene) + strokes[i] + engine::Vec2(0.f, -30.f));
      EXPECT_FLOAT_EQ(scene->getToppingTotal(), before + 6.f);
    }
  }
  EXPECT_TRUE(game.wasSoundAsked("Common:salt"));
  EXPECT_FLOAT_EQ(scene->getToppingAmounts()[kPepper], 30.f);
  release();
  game.stepSeconds(0.4f);
  EXPECT_EQ(tool(kPepper)->getUserRef(), nullptr);
  EXPECT_FLOAT_EQ(scene->getToppingAmounts()[kLemon], lemon) << "amounts stay from tool to tool";

  // The water pump fills the bar: its touch ends, its copy flies off to the right and stays.
  takePumpTo(kWater, codPoint(scene));
  // The finger is still down here: it is the scene that ends the tool's touch once the bar is
  // full.
  ASSERT_TRUE(game.stepUntil([&] { return !tool(kWater)->isTouching(); }, 15.f));
  EXPECT_TRUE(scene->areToppingsDone());
  // The last drop may carry the total past 100, but by less than 3.
  EXPECT_GE(scene->getToppingTotal(), 100.f);
  EXPECT_LT(scene->getToppingTotal(), 103.f);
  release();
  game.stepSeconds(0.5f);
  // Unlike the lemon after its release, the pump that filled the bar keeps its copy in the user
  // reference and its original stays hidden.
  auto* waterCopy = dynamic_cast<VoBase*>(tool(kWater)->getUserRef());
  ASSERT_NE(waterCopy, nullptr);
  EXPECT_GT(GameHarness::worldPoint(waterCopy->nodeInstance()).x, 1363.f);
  EXPECT_FALSE(tool(kWater)->isVisible());
  EXPECT_EQ(save->getScore(), 100) << "the full bar is graded great";
  auto* faceUp = dynamic_cast<VoSprite*>(game.findNode("face_up"));
  auto* faceDown = dynamic_cast<VoSprite*>(game.findNode("face_down"));
  EXPECT_STREQ(faceUp->getSpriteFileName(), "game/p003_cod/face/face_waterUp.png");
  EXPECT_STREQ(faceDown->getSpriteFileName(), "game/p003_cod/face/face_waterDown.png");
  EXPECT_TRUE(faceUp->isVisible());

  // The dish board: a dish dropped beside the cod comes back; one on the cod ends the stage.
  ASSERT_TRUE(game.stepUntil([&] { return boardIsIn(scene->getDishBoard()); }, 6.f));
  EXPECT_EQ(scene->getStage(), P003_03::Stage::Dish);
  // This point is off the cod, so the dish number stays at -1, the value for no dish chosen.
  dragItemTo("dishes01", {200.f, 650.f});
  EXPECT_EQ(scene->getDishNumber(), -1);
  EXPECT_TRUE(boardItem("dishes01")->isVisible());
  game.clearAsked();
  dragItemTo("dishes01", codPoint(scene));
  EXPECT_TRUE(game.wasSoundAsked("P003:002"));
  EXPECT_EQ(scene->getDishNumber(), 1);
  auto* dish = dynamic_cast<VoSkeletonAnimation*>(scene->getFoodLayer()->getChildByName("aniSke"));
  ASSERT_NE(dish, nullptr);
  EXPECT_STREQ(dish->getAnimationName(0), "aniPut");
  EXPECT_LT(dish->getLocalZOrder(), scene->getCod()->getLocalZOrder()) << "under the cod";

  // Ornaments: placed, replaced, taken off, placed again.
  ASSERT_TRUE(game.stepUntil([&] { return boardIsIn(scene->getOrnamentBoard()); }, 6.f));
  EXPECT_EQ(scene->getStage(), P003_03::Stage::Ornament);
  dragItemTo("orna02", codPoint(scene));
  EXPECT_TRUE(scene->getPlacedItems().empty()) << "not on the cod";
  dragItemTo("orna02", platePoint() + engine::Vec2(0.f, 130.f));
  ASSERT_EQ(scene->getPlacedItems().size(), 1u);
  EXPECT_TRUE(scene->nextButton->isVisible());
  dragItemTo("orna05", platePoint() + engine::Vec2(0.f, -130.f));
  // The plate holds one ornament: the new one takes the place of the old, whose original shows on
  // the board again.
  ASSERT_EQ(scene->getPlacedItems().size(), 1u);
  // The tag counts from zero, so orna05 carries 4.
  EXPECT_EQ(scene->getPlacedItems()[0]->nodeInstance()->getTag(), 4);
  EXPECT_TRUE(boardItem("orna02")->isVisible());
  EXPECT_FALSE(boardItem("orna05")->isVisible());
  const engine::Vec2 at = GameHarness::worldPoint(scene->getPlacedItems()[0]->nodeInstance());
  game.drag({at, at + engine::Vec2(0.f, -150.f), {200.f, 40.f}}, 0.4f);
  game.stepSeconds(0.3f);
  EXPECT_TRUE(scene->getPlacedItems().empty());
  EXPECT_TRUE(boardItem("orna05")->isVisible());
  // The board item is back soon after the drag, but the button is given longer to leave before it
  // is checked.
  game.stepSeconds(1.2f);
  EXPECT_FALSE(scene->nextButton->isVisible());
  dragItemTo("orna03", platePoint() + engine::Vec2(0.f, 130.f));
  ASSERT_EQ(scene->getPlacedItems().size(), 1u);
  // The button was hidden while the plate was empty, so it gets time to come back before it is
  // tapped.
  game.stepSeconds(1.5f);

  // Next ends the dish; a back press meanwhile does nothing.
  game.clearAsked();
  // Base for the delay check: the result scene may be asked for no sooner than 7000 ms after this
  // moment.
  const int64_t pressedAt = game.now();
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  ASSERT_TRUE(scene->isFinished());
  EXPECT_EQ(save->getScore(), 200);
  EXPECT_FALSE(scene->backButton->isVisible());
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_COD)[3], 1) << "dish 1 with water is the fourth recipe";
  game.pressBack();
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() != GAME_NONE; }, 9.f));
  // Exactly one request shows that the back press asked for no scene of its own.
  ASSERT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_EQ(game.scenesAsked()[0].number, GAME_P021);
  EXPECT_GE(game.scenesAsked()[0].atMilliseconds - pressedAt, 7000);
  auto* food = dynamic_cast<Food*>(save->getFood());
  ASSERT_NE(food, nullptr) << "stored before the switch is asked";
  EXPECT_EQ(food->getFoodTag(), FOOD_COD);
  ASSERT_NE(food->getFoodNode(), nullptr);
  // The stored dish has its own node, and the dish animation has been moved into it from the
  // scene's layer, as the two checks on aniSke show.
  EXPECT_NE(food->getFoodNode(), scene->getFoodLayer());
  engine::Node* heldDish = food->getFoodNode()->getChildByName("aniSke");
  ASSERT_NE(heldDish, nullptr) << "the dish animation is in the stored dish";
  EXPECT_EQ(scene->getFoodLayer()->getChildByName("aniSke"), nullptr);
  // By now the cooking scene has been replaced, so the dish animation must be kept alive by the
  // stored food alone.
  ASSERT_NE(game.waitForScene(GAME_P021, 5.f), nullptr);
  EXPECT_NE(food->getFoodNode()->getChildByName("aniSke"), nullptr) << "whatever the switch did";
}

TEST_F(P003_03Test, FewerThanTwoLooksKeepTheLayoutsCodAndThePepperAloneEndsWithoutARecipe) {
  struct Case {
    std::vector<std::string> names;
    std::vector<float> opacities;
  };
  for (const Case& c : std::vector<Case>{{{}, {}}, {{kCooked, kSecondLook}, {255.f}}, {{kCooked}, {255.f, 0.f}}}) {
    // The trace encodes both list sizes: the cases show as 0, 21 and 12. In each at least one list
    // has fewer than two entries, and that is enough to keep the layout's cod.
    SCOPED_TRACE(c.names.size() * 10 + c.opacities.size());
    handOverLooks(c.names, c.opacities);
    P003_03* scene = dynamic_cast<P003_03*>(game.enterScene(GAME_P003_03));
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->getCod()->getSpriteFileName(), "game/p003_cod/step03/cod.png");
    EXPECT_EQ(scene->getCod()->getOpacity(), 255);
    EXPECT_EQ(scene->getSecondLook(), nullptr);
  }

  P003_03* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  GameSaveData* save = GameSaveData::getInstance();
  // Plain auto takes a copy, so the later comparison is with the recipes as they were before the
  // dish was finished.
  const auto book = save->getPokedexByFoodIdx(FOOD_COD);
  // A pump touched but never pulled out ticks, pours nothing, and flies home.
  const engine::Vec2 pumpAt = GameHarness::worldPoint(P003_03::pumpSkeleton(tool(kLemon)));
  game.touchBegin(0, pumpAt);
  game.stepSeconds(0.5f);
  EXPECT_NE(scene->getActionByTag(P003_03::kPumpTickTag), nullptr);
  game.touchEnd(0, pumpAt);
  game.stepSeconds(0.4f);
  EXPECT_FLOAT_EQ(scene->getToppingTotal(), 0.f);
  // The shaker pulled to the right is not out.
  const engine::Vec2 shakerAt = GameHarness::worldPoint(tool(kPepper)->getChildByName("bottle_pepper"));
  game.drag({shakerAt, shakerAt + engine::Vec2(60.f, 0.f)}, 0.2f);
  EXPECT_EQ(tool(kPepper)->getUserRef(), nullptr);
  game.stepSeconds(0.4f);

  // Pepper alone: strokes round the cod until the shaker's own stroke ends the stage.
  takeShakerTo(codPoint(scene));
  // Neighbours lie 41 to 50 apart, also from the last point back to the first, so going round the
  // ring keeps every move long enough to be a stroke.
  const std::vector<engine::Vec2> ring = {{-80.f, 0.f}, {-40.f, 30.f}, {0.f, 40.f}, {40.f, 30.f},
                                          {80.f, 0.f},  {40.f, -30.f}, {0.f, -40.f}, {-40.f, -30.f}};
  // At 6 a particle, 16 give 96 and the 17th gives 102, which ends the stage. The limit of 40 only
  // stops the loop if strokes no longer count.
  for (int i = 0; i < 40 && !scene->areToppingsDone(); ++i) {
    game.stepSeconds(0.6f);
    moveWorkingPointTo(shakerMouth(), codPoint(scene) + ring[static_cast<size_t>(i) % ring.size()]);
  }
  ASSERT_TRUE(scene->areToppingsDone());
  EXPECT_FLOAT_EQ(scene->getToppingTotal(), 102.f) << "17 particles";
  game.step();
  EXPECT_FALSE(tool(kPepper)->isTouching());
  release();
  game.stepSeconds(0.5f);
  EXPECT_TRUE(tool(kPepper)->isVisible()) << "the shaker flies home even after it filled the bar";
  EXPECT_EQ(tool(kPepper)->getUserRef(), nullptr);
  EXPECT_STREQ(dynamic_cast<VoSprite*>(game.findNode("face_up"))->getSpriteFileName(),
               "game/p003_cod/face/face_pepperUp.png");

  // Dish 3 is a recipe only with lemon.
  ASSERT_TRUE(game.stepUntil([&] { return boardIsIn(scene->getDishBoard()); }, 6.f));
  dragItemTo("dishes03", codPoint(scene));
  EXPECT_EQ(scene->getDishNumber(), 3);
  ASSERT_TRUE(game.stepUntil([&] { return boardIsIn(scene->getOrnamentBoard()); }, 6.f));
  dragItemTo("orna06", platePoint() + engine::Vec2(0.f, 130.f));
  game.stepSeconds(1.5f);
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  ASSERT_TRUE(scene->isFinished());
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_COD), book);
  ASSERT_NE(game.waitForScene(GAME_P021, 10.f), nullptr);
  auto* food = dynamic_cast<Food*>(save->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_NE(food->getFoodNode()->getChildByName("aniSke"), nullptr);
}

TEST_F(P003_03Test, TheEndsDelaysDieWithTheirScene) {
  P003_03* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  // Straight to the last stage, as a finished ornament stage would come to it.
  scene->step01Finish();
  game.stepSeconds(1.f);
  scene->onNextButtonClick();
  game.stepSeconds(1.f);
  scene->step03Finish();
  // Two seconds is well inside the delay of at least 7 before the result scene is asked for, so
  // the delay is still pending when another scene takes over.
  game.stepSeconds(2.f);
  game.clearAsked();
  ASSERT_NE(game.enterScene(GAME_P051), nullptr);
  // Longer than what was left of the delay, so one that survived its scene would have fired by
  // now.
  game.stepSeconds(8.f);
  for (const auto& asked : game.scenesAsked()) EXPECT_NE(asked.number, GAME_P021);
  EXPECT_EQ(GameSaveData::getInstance()->getFood(), nullptr);
}

// The frying step's own hand-over: the fire left on to the pointer's end, then through the switch.
TEST_F(P003_03Test, TheFryingStepsLooksArriveThroughTheSwitch) {
  auto* frying = dynamic_cast<P003_02*>(game.enterScene(GAME_P003_02));
  ASSERT_NE(frying, nullptr);
  ASSERT_TRUE(game.stepUntil([&] { return frying->getGinger()->isEnabled(); }, 5.f));
  game.stepSeconds(0.5f);
  game.drag({GameHarness::worldPoint(frying->getGinger()), GameHarness::worldPoint(frying->getRawFish())}, 0.3f);
  ASSERT_TRUE(game.stepUntil([&] { return frying->isWokReady(); }, 3.f));
  auto* offButton = game.findNode("button_off");
  game.drag({GameHarness::worldPoint(frying->getWokFront()), game.worldPoint("wokArea")}, 0.3f);
  // Each gesture waits until its target accepts touches; a tap sent while the button is still
  // disabled would be lost.
  ASSERT_TRUE(game.stepUntil([&] { return dynamic_cast<VoBase*>(offButton)->isEnabled(); }, 3.f));
  game.tapAt(GameHarness::worldPoint(offButton));
  auto* scene = dynamic_cast<P003_03*>(game.waitForScene(GAME_P003_03, 40.f));
  ASSERT_NE(scene, nullptr);
  EXPECT_STREQ(scene->getCod()->getSpriteFileName(), P003_02::kCookedImage);
  ASSERT_NE(scene->getSecondLook(), nullptr);
  EXPECT_STREQ(scene->getSecondLook()->getSpriteFileName(), P003_02::kSecondLookImage);
  // The opacities depend on how the frying went, so the expected values are read from the manager.
  // The cast cuts off the fraction just as the scene does.
  const std::vector<float> opacities = GameManager::getInstance()->getReplaceNodeOpacitys();
  ASSERT_EQ(opacities.size(), 2u);
  EXPECT_EQ(scene->getCod()->getOpacity(), static_cast<uint8_t>(opacities[0]));
  EXPECT_EQ(scene->getSecondLook()->getOpacity(), static_cast<uint8_t>(opacities[1]));
}

}  // namespace
