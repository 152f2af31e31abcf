#include "scenes/dishes/P003_01.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SeasoningFingers.h"
#include "document/VoLayerJson.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressDefault.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/P003_02.h"
#include "scenes/dishes/P003_03.h"
#include "scenes/dishes/SeasoningStage.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

using seasoning_fingers::drawnGame;

// The cutting step through the real switch, with the frying standing in after it.
class P003_01Test : public ::testing::Test {
 public:
  void SetUp() override {
    POMEL_REQUIRE_GL(game.hasGraphics());
    GameManager::getInstance()->releaseReplace();
  }
  void TearDown() override { GameManager::getInstance()->releaseReplace(); }

  // Into the step, until the knife stands at the first cut and can be taken.
  P003_01* enter() {
    scene = dynamic_cast<P003_01*>(game.enterScene(GAME_P003_01));
    if (!scene || !scene->getKnife()) return nullptr;
    if (!knifeReady(10.f)) return nullptr;
    game.clearAsked();
    return scene;
  }
  VoSprite* knife() { return scene->getKnife(); }
  bool knifeReady(float timeout = 3.f) {
    return game.stepUntil([&] { return knife()->isEnabled() && knife()->getNumberOfRunningActions() == 0; },
                          timeout);
  }
  // Where a cut line starts, in the knife's parent's space.
  Vec2 lineStart(int number) {
    engine::Node* area = game.findNode(NumberedText::of("area%02d", number));
    return knife()->getParent()->convertToNodeSpace(CookingStep::worldPositionOf(area));
  }
  engine::Node* area(int number) { return game.findNode(NumberedText::of("area%02d", number)); }
  // The cut is over when the knife has finished it and stands at the next one (or home).
  void waitForCut(int done) {
    ASSERT_TRUE(game.stepUntil([&] { return scene->getCutCount() == done; }, 3.f));
    if (done < 3) {
      ASSERT_TRUE(knifeReady());
    }
  }
  // A plain tap on the knife: the cut completes by itself.
  void tapKnife() { game.tapAt(GameHarness::worldPoint(knife())); }

  // ----- seasoning -----
  engine::Node* toolNode(const std::string& name) { return game.findNode(name, scene->getToolBoard()); }
  engine::Node* workingPoint(const std::string& tool) { return game.findNode("collision_pos", toolNode(tool)); }
  void take(const std::string& tool) {
    held = tool;
    finger = GameHarness::worldPoint(toolNode(tool));
    game.touchBegin(0, finger);
    game.stepSeconds(0.15f);
  }
  void lift() {
    finger += Vec2(4.f, 4.f);
    game.touchMove(0, finger);
    game.stepSeconds(0.2f);
  }
  void strokeAt(const Vec2& point, float thenWait = 0.12f) {
    finger = seasoning_fingers::strokeAt(game, toolNode(held), workingPoint(held), point, thenWait);
  }
  void release() {
    game.touchEnd(0, finger);
    game.stepSeconds(0.4f);
  }
  Vec2 cellPoint(int cell) { return seasoning_fingers::cellPoint(scene->getFishBack(), cell); }
  int marks(const std::string& image) { return seasoning_fingers::marksOf(scene->getSeasoningLayer(), image); }
  // Strokes a brush across an opaque cell until the stage is full or the strokes are done.
  void brush(const std::string& name, int strokes) {
    take(name);
    lift();
    const Vec2 centre = cellPoint(27);
    for (int i = 0; i < strokes && !scene->getSeasoning().isFull(); ++i) {
      strokeAt(centre + Vec2(i % 2 == 0 ? -6.f : 6.f, 0.f));
    }
    release();
  }
  // Every cut by taps, the board in.
  void cutByTaps() {
    for (int done = 1; done <= 3; ++done) {
      tapKnife();
      waitForCut(done);
    }
    ASSERT_TRUE(game.stepUntil([&] { return scene->getToolBoard()->isEnabled(); }, 3.f));
  }
  int score() { return GameSaveData::getInstance()->getScore(); }

  GameHarness game{drawnGame()};
  std::optional<ScopedSceneRegistration> frying{std::in_place, GAME_P003_02, &StandInScene<GAME_P003_02>::create,
                                                &StandInScene<GAME_P003_02>::preload};
  P003_01* scene = nullptr;
  std::string held;
  Vec2 finger;
};

TEST_F(P003_01Test, TheKnifeCutsAlongItsLinesAndEveryReleaseCompletesTheCut) {
  ASSERT_NE(enter(), nullptr);
  EXPECT_EQ(knife()->getSpriteFileName(), scene->getStandingKnifeImage());
  EXPECT_EQ(knife()->getPosition(), lineStart(1));
  EXPECT_FALSE(scene->isTimerRunning()) << "the cutting time starts with the first touch of the knife";
  EXPECT_EQ(scene->getCuttingTime(), 0.f);
  const Vec2 home = knife()->getSavedPosition();

  // Cut 1 by a drag: up is held at the line's top, x never moves, the line's end ends the touch.
  const int64_t firstTouch = game.now();
  Vec2 at = GameHarness::worldPoint(knife());
  game.touchBegin(0, at);
  game.step();
  EXPECT_TRUE(scene->isTimerRunning());
  const Vec2 top = lineStart(1);
  at += Vec2(15.f, 30.f);
  game.touchMove(0, at);
  game.step();
  EXPECT_EQ(knife()->getPosition(), top);
  for (int i = 0; i < 20 && knife()->isTouching(); ++i) {
    at += Vec2(7.f, -25.f);
    game.touchMove(0, at);
    game.step();
    EXPECT_FLOAT_EQ(knife()->getPositionX(), top.x);
    EXPECT_LE(knife()->getPositionY(), top.y);
  }
  EXPECT_FALSE(knife()->isTouching()) << "the line's end ends the touch";
  game.touchEnd(0, at);
  waitForCut(1);
  EXPECT_TRUE(game.wasSoundAsked("Common:cut"));
  engine::Node* firstPiece = game.findNode("cod_01");
  const Vec2 firstPieceWas = dynamic_cast<VoBase*>(firstPiece)->getSavedPosition();
  EXPECT_EQ(knife()->getPosition(), lineStart(2));
  EXPECT_GT(scene->getCuttingTime(), 0.f);

  // Cut 2 by a plain tap: the knife runs the whole line at 600 points a second.
  game.stepSeconds(0.4f);
  EXPECT_EQ(firstPiece->getOpacity(), 0) << "the first piece has slid off to the right";
  EXPECT_NEAR(firstPiece->getPositionX(), firstPieceWas.x + 20.f, 0.01f);
  tapKnife();
  game.step(2);
  EXPECT_FALSE(knife()->isEnabled()) << "off while it finishes the cut";
  EXPECT_LT(knife()->getPositionY(), lineStart(2).y);
  waitForCut(2);
  game.stepSeconds(0.3f);
  EXPECT_EQ(game.findNode("cod_02")->getOpacity(), 0);

  // Cut 3: the flat knife turned 30 degrees at the slanted line, the piece's copy beside it.
  EXPECT_EQ(knife()->getSpriteFileName(), scene->getFlatKnifeImage());
  EXPECT_NEAR(knife()->getRotation(), knife()->getSavedRotation() + 30.f, 0.01f);
  EXPECT_FALSE(game.findNode("cod_03")->isVisible());
  const Vec2 start = knife()->getPosition();
  EXPECT_EQ(start, lineStart(3));
  const float tanR = std::tan(area(3)->getRotation() * 3.14159265f / 180.f);
  at = GameHarness::worldPoint(knife());
  game.clearAsked();
  game.touchBegin(0, at);
  game.step();
  for (int i = 0; i < 4; ++i) {
    at += Vec2(-20.f, 3.f);
    game.touchMove(0, at);
    game.step();
    const Vec2 now = knife()->getPosition();
    EXPECT_NEAR(now.x, start.x - 20.f * static_cast<float>(i + 1), 0.01f);
    EXPECT_NEAR(now.y - start.y, -tanR * (now.x - start.x), 0.01f) << "along the slanted line";
  }
  EXPECT_TRUE(game.wasSoundAsked("P003:001"));
  game.touchEnd(0, at);
  // Released halfway: the cut completes by itself and the third piece slides off.
  ASSERT_TRUE(game.stepUntil([&] { return score() > 0; }, 3.f));
  const int64_t graded = game.now();
  EXPECT_EQ(scene->getCutCount(), 3);
  EXPECT_EQ(score(), 100) << "quick cutting is perfect";
  EXPECT_FALSE(scene->isTimerRunning());
  EXPECT_NEAR(scene->getCuttingTime(), static_cast<float>(graded - firstTouch) / 1000.f, 0.05f)
      << "from the first touch to the end of the third piece's slide";
  game.stepSeconds(1.f);
  EXPECT_EQ(knife()->getPosition(), home);
  EXPECT_FLOAT_EQ(knife()->getRotation(), knife()->getSavedRotation());
  EXPECT_FALSE(knife()->isEnabled());
  EXPECT_TRUE(scene->getToolBoard()->isEnabled());
  EXPECT_TRUE(scene->getBar()->isVisible());
}

TEST_F(P003_01Test, SlowCuttingIsGreatAndTheTimeStopsWithTheThirdPiece) {
  ASSERT_NE(enter(), nullptr);
  for (int done = 1; done <= 3; ++done) {
    tapKnife();
    waitForCut(done);
    game.stepSeconds(2.f);
  }
  ASSERT_TRUE(game.stepUntil([&] { return score() > 0; }, 3.f));
  EXPECT_EQ(score(), 80);
  const float time = scene->getCuttingTime();
  EXPECT_GE(time, 5.f);
  game.stepSeconds(1.f);
  EXPECT_FLOAT_EQ(scene->getCuttingTime(), time);
}

TEST_F(P003_01Test, TheCodsToolsHoldLiftAndFlyHomeTheirOwnWayAndSeasonUntilTheNextButton) {
  ASSERT_NE(enter(), nullptr);
  cutByTaps();
  SeasoningStage& stage = scene->getSeasoning();
  const std::vector<int>& cells = stage.getCells();
  ASSERT_EQ(cells.size(), 48u);
  EXPECT_TRUE(scene->getFishBack()->isVisible()) << "its grid is read from the fish, which stays in sight";
  for (int corner : {0, 7, 40, 47}) EXPECT_EQ(cells[static_cast<size_t>(corner)], -1) << "cell " << corner;
  EXPECT_EQ(cells[27], 0);
  const int before = score();

  // The shaker: taken to 1.1 itself, lifted turned and at 1.5, home at 1 (not its saved 0.9).
  game.clearAsked();
  engine::Node* shaker = toolNode("layer_salt");
  EXPECT_FLOAT_EQ(dynamic_cast<VoBase*>(shaker)->getSavedScale(), 0.9f);
  take("layer_salt");
  EXPECT_FLOAT_EQ(shaker->getScaleX(), 1.1f);
  lift();
  EXPECT_TRUE(game.wasSoundAsked("Common:saltcellar"));
  EXPECT_FLOAT_EQ(shaker->getScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(shaker->getRotation(), -120.f);
  EXPECT_FALSE(shaker->getChildByName("shadow")->isVisible());
  strokeAt(cellPoint(27));
  EXPECT_TRUE(game.wasSoundAsked("Common:salt"));
  EXPECT_FLOAT_EQ(stage.getProgress(), 6.f);
  EXPECT_EQ(cells[27], 1) << "a stroke seasons its cell";
  // While its particle runs a stroke only puts it back.
  strokeAt(cellPoint(28));
  EXPECT_FLOAT_EQ(stage.getProgress(), 6.f);
  game.stepSeconds(0.6f);
  strokeAt(cellPoint(29));
  EXPECT_FLOAT_EQ(stage.getProgress(), 12.f);
  EXPECT_EQ(marks("game/p002_steak/seasoning/s_salt.png"), 2);
  game.touchEnd(0, finger);
  game.stepSeconds(0.15f);
  EXPECT_LT(shaker->getScaleX(), 1.5f) << "on its way home";
  game.stepSeconds(0.3f);
  EXPECT_FLOAT_EQ(shaker->getScaleX(), 1.f);
  EXPECT_FLOAT_EQ(shaker->getRotation(), dynamic_cast<VoBase*>(shaker)->getSavedRotation());
  EXPECT_TRUE(shaker->isVisible());
  EXPECT_TRUE(shaker->getChildByName("shadow")->isVisible());

  // The brushes: taken to 1.1 times their saved scale, lifted to 1.2 itself, home at the saved.
  const std::vector<std::pair<std::string, std::string>> brushes = {
      {"brush_wine2", "game/p002_steak/seasoning/f_wine2.png"},
      {"brush_oil", "game/p002_steak/seasoning/f_oil.png"},
      {"brush_soy", "game/p002_steak/seasoning/f_soy.png"}};
  for (const auto& [name, mark] : brushes) {
    SCOPED_TRACE(name);
    game.clearAsked();
    engine::Node* tool = toolNode(name);
    take(name);
    EXPECT_NEAR(tool->getScaleX(), 0.99f, 0.001f);
    lift();
    EXPECT_TRUE(game.wasSoundAsked("Common:002"));
    EXPECT_FLOAT_EQ(tool->getScaleX(), 1.2f);
    const float progress = stage.getProgress();
    strokeAt(cellPoint(35));
    strokeAt(cellPoint(35) + Vec2(4.f, 0.f));  // too close to the last stroke
    strokeAt(cellPoint(35) + Vec2(-6.f, 0.f));
    // The stroke's sound plays unless it still sounds from the brush before.
    if (name == "brush_wine2") {
      EXPECT_TRUE(game.wasSoundAsked("Common:spot"));
    }
    EXPECT_FLOAT_EQ(stage.getProgress(), progress + 4.f);
    EXPECT_EQ(marks(mark), 2);
    release();
    EXPECT_FLOAT_EQ(tool->getScaleX(), 0.9f);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(dynamic_cast<VoBase*>(tool)->isEnabled());
  }
  EXPECT_FLOAT_EQ(stage.getProgress(), 24.f);

  // The soy brush seasons it full; the bar slides out and the next button comes.
  brush("brush_soy", 60);
  EXPECT_TRUE(stage.isFull());
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isVisible() && scene->nextButton->isEnabled(); }, 5.f));
  // The tools still season past the full bar, and no hint comes back.
  take("brush_oil");
  lift();
  strokeAt(cellPoint(36));
  strokeAt(cellPoint(36) + Vec2(6.f, 0.f));
  release();
  EXPECT_GT(stage.getProgress(), 100.f);
  game.stepSeconds(3.5f);
  ASSERT_NE(scene->fingerTip, nullptr);
  EXPECT_EQ(scene->fingerTip->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(scene->fingerTip->getOpacity(), 0);
  EXPECT_EQ(score(), before);

  game.clearAsked();
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  const int64_t tapped = game.now();
  EXPECT_EQ(score(), before + 100) << "the seasoning is great";
  VoLayer* seasoning = scene->getSeasoningLayer();
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), seasoning);
  EXPECT_EQ(seasoning->getTag(), GAME_P003_01);
  EXPECT_FALSE(scene->sceneJson->isEnabled());
  // A second tap, the back button and the back key during the hand-over change nothing.
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  game.tapAt(GameHarness::worldPoint(scene->backButton));
  game.pressBack();
  game.stepSeconds(1.f);
  EXPECT_TRUE(game.scenesAsked().empty());
  ASSERT_NE(game.waitForScene(GAME_P003_02, 10.f), nullptr);
  ASSERT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_GE(game.scenesAsked()[0].atMilliseconds - tapped, 2900);
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), seasoning) << "the layer outlives its scene";
  EXPECT_EQ(score(), before + 100);
}

TEST_F(P003_01Test, AHandOverWhoseSceneIsGoneNeverRuns) {
  ASSERT_NE(enter(), nullptr);
  cutByTaps();
  brush("brush_oil", 60);
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isEnabled(); }, 5.f));
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  ASSERT_TRUE(scene->isFinished());
  game.clearAsked();
  ASSERT_NE(game.enterScene(GAME_P051), nullptr);
  game.stepSeconds(5.f);
  for (const auto& asked : game.scenesAsked()) EXPECT_NE(asked.number, GAME_P003_02);
}

TEST_F(P003_01Test, TheCutFishFriesWithItsSeasoningAndTheLooksGoOnToTheToppings) {
  frying.reset();
  ASSERT_NE(enter(), nullptr);
  cutByTaps();
  brush("brush_wine2", 60);
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isEnabled(); }, 5.f));
  const size_t marksMade = scene->getSeasoningLayer()->getChildrenCount();
  game.tapAt(GameHarness::worldPoint(scene->nextButton));

  auto* frying = dynamic_cast<P003_02*>(game.waitForScene(GAME_P003_02, 10.f));
  ASSERT_NE(frying, nullptr);
  ASSERT_NE(frying->getCarriedSeasoning(), nullptr);
  EXPECT_EQ(frying->getCarriedSeasoning()->nodeInstance()->getChildrenCount(), marksMade);
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), nullptr);
  ASSERT_TRUE(game.stepUntil([&] { return frying->getGinger()->isEnabled(); }, 5.f));
  game.stepSeconds(0.2f);
  game.drag({GameHarness::worldPoint(frying->getGinger()), GameHarness::worldPoint(frying->getRawFish())}, 0.3f);
  ASSERT_TRUE(game.stepUntil([&] { return frying->isWokReady(); }, 3.f));
  game.drag({GameHarness::worldPoint(frying->getWokFront()), game.worldPoint("wokArea")}, 0.3f);
  auto* fireSwitch = dynamic_cast<VoSprite*>(game.findNode("button_off"));
  ASSERT_TRUE(game.stepUntil([&] { return fireSwitch->isEnabled(); }, 3.f));
  const int before = score();
  game.tapAt(GameHarness::worldPoint(fireSwitch));
  ASSERT_TRUE(game.stepUntil([&] { return frying->isFinished(); }, 25.f));
  EXPECT_EQ(score(), before + 60) << "left on to the end";
  EXPECT_EQ(GameManager::getInstance()->getReplaceNodeOpacitys(), (std::vector<float>{0.f, 255.f}));
  // The toppings step shows the fish as the wok left it: the first look gone, the darker one whole.
  auto* toppings = dynamic_cast<P003_03*>(game.waitForScene(GAME_P003_03, 10.f));
  ASSERT_NE(toppings, nullptr);
  ASSERT_NE(toppings->getCod(), nullptr);
  ASSERT_NE(toppings->getSecondLook(), nullptr);
  EXPECT_EQ(toppings->getCod()->getOpacity(), 0);
  EXPECT_EQ(toppings->getSecondLook()->getOpacity(), 255);
}

// A document may scale a node to anything: a fish's back a billion billion billion times its
// size makes no picture and no grid, and the step goes on as it does without the node's grid.
TEST_F(P003_01Test, AFishBackScaledBeyondAnyTextureGivesNoGridAndTheStepGoesOn) {
  ASSERT_TRUE(game.useEditedDocument("game/json/p003_fish_01.json", [](nlohmann::json& document) {
    nlohmann::json* back = GameHarness::documentNode(document, "cod_back");
    ASSERT_NE(back, nullptr);
    (*back)["Scale"] = {{"ScaleX", 1e30}, {"ScaleY", 1.0}};
  }));
  test_support::LogCapture log;
  ASSERT_NE(enter(), nullptr);
  EXPECT_GE(log.count("\"cod_back\""), 1) << "the node that makes no picture is named";
  EXPECT_TRUE(scene->getSeasoning().getCells().empty());
  cutByTaps();
  EXPECT_EQ(scene->getCutCount(), 3);
  // The tools still lift and season nothing: the grid is empty, as without the node.
  take("layer_salt");
  lift();
  strokeAt(GameHarness::worldPoint(scene->getFishBack()));
  release();
  EXPECT_FALSE(scene->getSeasoning().isFull());
}

}  // namespace
