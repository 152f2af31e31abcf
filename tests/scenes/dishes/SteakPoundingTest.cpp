#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "document/VoSkeletonAnimation.h"
#include "gameplay/ProgressPointer.h"
#include "scenes/dishes/P002_01.h"
#include "scenes/dishes/P002_02.h"
#include "scenes/dishes/P002_03.h"
#include "scenes/dishes/SteakRules.h"
#include "scenes/dishes/SeasoningStage.h"
#include "shell/Food.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "SeasoningFingers.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;
using Stage = P002_01::Stage;

namespace {

// ----- rules without a scene -----

TEST(SteakGridTest, ACellIsItsColumnPlusEightTimesItsRowAndOnlyItsNumberIsChecked) {
  const engine::Size box(320.f, 240.f);  // cells of 40 x 40
  struct Case {
    Vec2 point;
    int cell;
  };
  for (const Case& c : std::vector<Case>{
           {{0.f, 0.f}, 0},
           {{39.9f, 39.9f}, 0},
           {{40.f, 0.f}, 1},
           {{319.f, 0.f}, 7},
           {{0.f, 40.f}, 8},
           {{319.f, 239.f}, 47},
           // The right edge is column 8, which the number alone reads as the next row's first cell.
           {{320.f, 0.f}, 8},
           {{320.f, 200.f}, -1},
           // Truncation toward zero keeps a point just outside the left or lower edge in the grid.
           {{-10.f, -10.f}, 0},
           {{-50.f, 0.f}, -1},
           {{0.f, 240.f}, -1},
       }) {
    EXPECT_EQ(SeasoningStage::cellOf(c.point, box, 8, 6), c.cell) << c.point.x << "," << c.point.y;
  }
  EXPECT_EQ(SeasoningStage::cellOf({1.f, 1.f}, engine::Size::ZERO, 8, 6), -1);
  EXPECT_EQ(SeasoningStage::cellOf({1.f, 1.f}, box, 0, 6), -1);
}

TEST(SteakGridTest, AStrokeNeedsAHundredMillisecondsAndItsToolsDistanceFromTheLastOne) {
  struct TimeCase {
    int64_t now, last;
    bool passes;
  };
  for (const TimeCase& c : std::vector<TimeCase>{{10'099, 10'000, false}, {10'100, 10'000, true},
                                                 {10'000, 10'000, false}, {150, 0, true}}) {
    EXPECT_EQ(SeasoningStage::isStrokeLateEnough(c.now, c.last), c.passes) << c.now << " after " << c.last;
  }
  const float shaker = SeasoningToolStyle::steakShaker().minDistance;
  const float brush = SeasoningToolStyle::steakBrush().minDistance;
  struct PlaceCase {
    Vec2 point;
    float minDistance;
    bool passes;
  };
  const Vec2 last(100.f, 100.f);
  for (const PlaceCase& c : std::vector<PlaceCase>{{{109.f, 100.f}, shaker, false},
                                                   {{109.f, 100.f}, brush, true},
                                                   {{106.f, 108.f}, shaker, true},
                                                   {{104.f, 100.f}, brush, false},
                                                   {{100.f, 100.f}, brush, false}}) {
    EXPECT_EQ(SeasoningStage::isStrokeFarEnough(c.point, last, c.minDistance), c.passes)
        << c.point.x << "," << c.point.y << " at " << c.minDistance;
  }
  // The first stroke of a stage is always far from the start point.
  EXPECT_TRUE(SeasoningStage::isStrokeFarEnough({0.f, 0.f}, {SeasoningStage::kNoPoint, SeasoningStage::kNoPoint},
                                                shaker));
}

TEST(SteakGridTest, ThePoundingIsGradedByItsTimeUnderSeventeenAndUnderTwentyFiveSeconds) {
  struct Case {
    float seconds;
    int grade;
    int points;
  };
  for (const Case& c : std::vector<Case>{
           {0.f, 0, 100}, {16.9f, 0, 100}, {17.f, 1, 80}, {24.99f, 1, 80}, {25.f, 2, 60}, {90.f, 2, 60}}) {
    EXPECT_EQ(SteakRules::patGrade(c.seconds), c.grade) << c.seconds << " s";
    EXPECT_EQ(CookingStep::pointsForGrade(SteakRules::patGrade(c.seconds)), c.points) << c.seconds << " s";
  }
}

// ----- playthroughs -----

using seasoning_fingers::drawnGame;

class SteakStep1Test : public ::testing::Test {
 public:
  void SetUp() override {
    POMEL_REQUIRE_GL(game.hasGraphics());
    GameManager::getInstance()->releaseReplace();
  }
  void TearDown() override { GameManager::getInstance()->releaseReplace(); }

  // Whether the board has come in (to its saved place) and is on.
  bool boardIn(const std::string& name) {
    auto* board = dynamic_cast<VoLayer*>(game.findNode(name));
    return board && board->isEnabled() && board->getNumberOfRunningActions() == 0 &&
           board->getPosition() == board->getSavedPosition();
  }
  // Into the step through the switch, until the steak board has come in and is on.
  P002_01* enter() {
    scene = dynamic_cast<P002_01*>(game.enterScene(GAME_P002_01));
    if (!scene) return nullptr;
    if (!game.stepUntil([&] { return boardIn("layer_sidebar01"); }, 10.f)) return nullptr;
    game.clearAsked();
    return scene;
  }

  VoSprite* box(int kind) {
    return dynamic_cast<VoSprite*>(game.findNode("steak_box0" + std::to_string(kind + 1)));
  }
  Vec2 cellPoint(int cell) { return seasoning_fingers::cellPoint(box(scene->getSteakKind()), cell); }
  std::vector<int> cellsOfKind(int state) {
    std::vector<int> found;
    const std::vector<int>& cells = scene->getSeasoning().getCells();
    for (size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] == state) found.push_back(static_cast<int>(i));
    }
    return found;
  }
  bool layoutRootOn() { return scene->sceneJson->isEnabled(); }

  // Taps a steak and waits until the hammer may strike.
  void chooseByTap(int kind) {
    game.tapNode("steak0" + std::to_string(kind + 1));
    game.stepUntil([&] { return layoutRootOn(); }, 5.f);
  }
  // One hammer blow, then the hammer's rest.
  void strike(const Vec2& point) {
    game.tapAt(point);
    game.stepSeconds(0.6f);
  }
  // Thirteen new cells end the pounding; then the seasoning board comes in and is on.
  void poundToTheEnd() {
    const std::vector<int> fresh = cellsOfKind(0);
    for (size_t i = 0; i < fresh.size() && scene->getStage() < Stage::Seasoning; ++i) {
      strike(cellPoint(fresh[i]));
    }
    game.stepUntil([&] { return boardIn("layer_sidebar02"); }, 10.f);
  }

  // ----- a seasoning tool in hand -----
  engine::Node* toolNode(const std::string& name) { return game.findNode(name, game.findNode("layer_sidebar02")); }
  engine::Node* workingPoint(const std::string& tool) { return game.findNode("collision_pos", toolNode(tool)); }
  // Down on the tool and a first move, which lifts it; its swell and turn are let run out.
  void take(const std::string& tool) {
    held = tool;
    const Vec2 start = GameHarness::worldPoint(toolNode(tool));
    game.touchBegin(0, start);
    game.step();
    finger = start + Vec2(4.f, 4.f);
    game.touchMove(0, finger);
    game.stepSeconds(0.3f);
  }
  void strokeAt(const Vec2& point, float thenWait = 0.12f) {
    finger = seasoning_fingers::strokeAt(game, toolNode(held), workingPoint(held), point, thenWait);
  }
  void release() {
    game.touchEnd(0, finger);
    game.stepSeconds(0.4f);
  }
  int marks(const std::string& image) { return seasoning_fingers::marksOf(scene->getSeasoningLayer(), image); }
  // Brushes the seasoning full: strokes on one opaque cell, swinging 20 points across it.
  void brushToTheEnd(const std::string& brush = "brush_oil") {
    take(brush);
    const Vec2 centre = cellPoint(27);
    for (int i = 0; !scene->getSeasoning().isFull() && i < 80; ++i) {
      strokeAt(centre + Vec2(i % 2 == 0 ? -10.f : 10.f, 0.f));
    }
    release();
  }

  int sounds(const std::string& key) {
    int n = 0;
    for (const auto& asked : game.soundsAsked()) n += asked.key == key;
    return n;
  }
  int score() { return GameSaveData::getInstance()->getScore(); }

  GameHarness game{drawnGame()};
  ScopedSceneRegistration frying{GAME_P002_02, &StandInScene<GAME_P002_02>::create,
                                 &StandInScene<GAME_P002_02>::preload};
  P002_01* scene = nullptr;
  std::string held;
  Vec2 finger;
};

TEST_F(SteakStep1Test, ATapOnASteakChoosesItAndItsOutlineGivesTheGridWithTransparentCorners) {
  ASSERT_NE(enter(), nullptr);
  EXPECT_FALSE(layoutRootOn()) << "no hammer before a steak is chosen";
  chooseByTap(1);
  EXPECT_EQ(scene->getSteakKind(), 1);
  EXPECT_EQ(GameSaveData::getInstance()->getP002FoodKind1(), 1);
  EXPECT_TRUE(game.wasSoundAsked("Common:take"));
  EXPECT_TRUE(game.wasSoundAsked("Dazer:praise"));
  EXPECT_TRUE(game.findNode("aniSteak02")->isVisible());
  EXPECT_FALSE(game.findNode("aniSteak01")->isVisible());
  EXPECT_FALSE(game.findNode("aniSteak03")->isVisible());
  EXPECT_FALSE(game.findNode("steak02")->isVisible());
  EXPECT_FALSE(box(1)->isVisible()) << "the outline stays a hidden hit area";
  EXPECT_EQ(score(), 0) << "the step's points come in one addition at its end";

  const std::vector<int>& cells = scene->getSeasoning().getCells();
  ASSERT_EQ(cells.size(), 48u);
  // The oval leaves the four corners transparent and its middle opaque.
  for (int corner : {0, 7, 40, 47}) EXPECT_EQ(cells[static_cast<size_t>(corner)], -1) << "cell " << corner;
  for (int middle : {19, 20, 27, 28}) EXPECT_EQ(cells[static_cast<size_t>(middle)], 0) << "cell " << middle;
  EXPECT_GE(cellsOfKind(0).size(), 13u);
}

TEST_F(SteakStep1Test, ASteakDroppedOffTheBoardFliesBackAndOneDraggedOntoItIsChosen) {
  ASSERT_NE(enter(), nullptr);
  VoSprite* steak = dynamic_cast<VoSprite*>(game.findNode("steak03"));
  ASSERT_NE(steak, nullptr);
  const Vec2 home = steak->getPosition();
  const size_t rootChildren = scene->sceneJson->getChildrenCount();

  game.dragNode("steak03", Vec2(900.f, 700.f));
  game.stepSeconds(0.5f);
  EXPECT_EQ(scene->getStage(), Stage::Choosing);
  EXPECT_EQ(scene->getSteakKind(), -1);
  EXPECT_TRUE(steak->isVisible());
  EXPECT_TRUE(steak->isEnabled());
  EXPECT_EQ(steak->getPosition(), home);
  EXPECT_EQ(steak->getUserRef(), nullptr);
  EXPECT_EQ(scene->sceneJson->getChildrenCount(), rootChildren) << "no clone is left behind";
  EXPECT_FALSE(game.wasSoundAsked("P002:001"));

  game.dragNode("steak03", GameHarness::worldPoint(game.findNode("chopping_board")));
  game.stepSeconds(0.5f);
  EXPECT_EQ(scene->getSteakKind(), 2);
  EXPECT_EQ(GameSaveData::getInstance()->getP002FoodKind1(), 2);
  EXPECT_TRUE(game.wasSoundAsked("P002:001"));
  EXPECT_TRUE(game.findNode("aniSteak03")->isVisible());
  EXPECT_FALSE(steak->isVisible());
  EXPECT_EQ(steak->getPosition(), home);
  EXPECT_EQ(scene->sceneJson->getChildrenCount(), rootChildren) << "the chosen steak's clone fades away";
}

TEST_F(SteakStep1Test, OnlyHitsOnOpaqueCellsCountAndTheHammerRestsAfterEachBlowAndEachMiss) {
  ASSERT_NE(enter(), nullptr);
  chooseByTap(0);
  SeasoningStage& grid = scene->getSeasoning();

  // A miss, on a transparent corner or beside the steak: the hammer bounces and counts nothing,
  // and it takes no blow until its bounce has ended.
  game.tapAt(cellPoint(0));
  EXPECT_EQ(sounds("P002:003"), 1);
  EXPECT_FALSE(scene->isHammerReady());
  game.tapAt(cellPoint(27));
  EXPECT_FLOAT_EQ(grid.getProgress(), 0.f);
  game.stepSeconds(1.f);
  EXPECT_TRUE(scene->isHammerReady());
  strike(Vec2(100.f, 100.f));
  EXPECT_EQ(sounds("P002:003"), 2);
  EXPECT_FLOAT_EQ(grid.getProgress(), 0.f);
  game.stepSeconds(0.5f);

  // A new cell adds 8; the hammer rests half a second, so a blow right after is refused. This
  // blow splashes (the draws all come up 1: the coin, the middle size, a turn of 1 degree; the
  // sound controller may take draws of its own first).
  engine::Random::scriptRand({1, 1, 1, 1, 1});
  game.tapAt(cellPoint(27));
  EXPECT_FLOAT_EQ(grid.getProgress(), 8.f);
  game.tapAt(cellPoint(28));
  EXPECT_FLOAT_EQ(grid.getProgress(), 8.f);
  game.stepSeconds(0.6f);
  EXPECT_TRUE(game.wasSoundAsked("P002:002"));
  EXPECT_TRUE(game.wasSoundAsked("P002:004"));
  engine::Node* steakSide = game.findNode("layer_bg");
  engine::Node* splash = game.findNode("meat_splash", steakSide);
  ASSERT_NE(splash, nullptr);
  EXPECT_FLOAT_EQ(splash->getScale(), 0.8f);
  EXPECT_FLOAT_EQ(splash->getRotation(), 1.f);
  // The knocked-off piece shows on the steak for a second, then goes.
  EXPECT_NE(game.findNode("meat", steakSide), nullptr);
  game.stepSeconds(1.f);
  EXPECT_EQ(game.findNode("meat", steakSide), nullptr);
  // The same cell again adds 2.
  strike(cellPoint(27));
  EXPECT_FLOAT_EQ(grid.getProgress(), 10.f);
  EXPECT_EQ(grid.getCells()[27], 1);
  EXPECT_EQ(grid.getCells()[28], 0);
  EXPECT_EQ(scene->getStage(), Stage::Pounding);
}

TEST_F(SteakStep1Test, ThePoundingTimeCountsFromTheFirstCountedHitAndItsPointsWaitForTheEnd) {
  ASSERT_NE(enter(), nullptr);
  chooseByTap(2);
  // Misses and a long wait before the first counted hit do not count against the time.
  strike(cellPoint(0));
  game.stepSeconds(20.f);
  const std::vector<int> fresh = cellsOfKind(0);
  for (int i = 0; i < 12; ++i) strike(cellPoint(fresh[static_cast<size_t>(i)]));
  EXPECT_EQ(scene->getStage(), Stage::Pounding);
  EXPECT_FLOAT_EQ(scene->getSeasoning().getProgress(), 96.f);
  game.clearAsked();
  strike(cellPoint(fresh[12]));
  EXPECT_EQ(scene->getStage(), Stage::Seasoning);
  EXPECT_FALSE(layoutRootOn()) << "no hammer once the pounding is full";
  EXPECT_EQ(game.findNode("finger"), nullptr) << "the pointing finger is gone for good";
  EXPECT_TRUE(game.wasSoundAsked("Dazer:praise"));
  EXPECT_FLOAT_EQ(scene->getStepTotal(), 200.f) << "choice 100, a perfect pounding 100";
  EXPECT_EQ(score(), 0);

  // The bar hides, the seasoning board comes in and the grid is fresh for the seasoning.
  ASSERT_TRUE(game.stepUntil([&] { return boardIn("layer_sidebar02"); }, 10.f));
  EXPECT_FLOAT_EQ(scene->getSeasoning().getProgress(), 0.f);
  EXPECT_TRUE(cellsOfKind(1).empty());
  EXPECT_EQ(cellsOfKind(0).size(), fresh.size());
}

TEST_F(SteakStep1Test, ASlowPoundingIsGreatAndTheWholeStepAddsTwoHundredAndEightyAtTheNextButton) {
  ASSERT_NE(enter(), nullptr);
  chooseByTap(0);
  const std::vector<int> fresh = cellsOfKind(0);
  strike(cellPoint(fresh[0]));
  game.stepSeconds(12.f);
  for (size_t i = 1; i < 13; ++i) strike(cellPoint(fresh[i]));
  EXPECT_FLOAT_EQ(scene->getStepTotal(), 180.f);
  ASSERT_TRUE(game.stepUntil([&] { return boardIn("layer_sidebar02"); }, 10.f));
  brushToTheEnd();
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isEnabled(); }, 5.f));
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  EXPECT_EQ(score(), 280);
}

TEST_F(SteakStep1Test, EachShakerPoursAnewOnlyOnceItsParticleHasEndedAndEachBrushAddsTwoAStroke) {
  ASSERT_NE(enter(), nullptr);
  chooseByTap(1);
  poundToTheEnd();
  SeasoningStage& stage = scene->getSeasoning();
  float progress = 0.f;
  // Each tool begins away from where the one before ended: the last point is shared.
  bool second = false;

  for (const char* shaker : {"layer_pepper", "layer_salt"}) {
    SCOPED_TRACE(shaker);
    const Vec2 a = cellPoint(second ? 28 : 27);
    const Vec2 b = cellPoint(second ? 19 : 20);
    second = !second;
    const std::string kind = std::string(shaker).substr(6);
    const int before = sounds("Common:salt");
    take(shaker);
    EXPECT_FALSE(toolNode(shaker)->isVisible()) << "its clone is in hand";
    EXPECT_FALSE(game.findNode("shadow", toolNode(shaker))->isVisible());
    strokeAt(a);
    progress += 6.f;
    EXPECT_FLOAT_EQ(stage.getProgress(), progress);
    EXPECT_EQ(sounds("Common:salt"), before + 1);
    EXPECT_EQ(marks("game/p002_steak/seasoning/s_" + kind + ".png"), 1);
    // While its particle pours, strokes only put it back in place.
    strokeAt(b);
    EXPECT_FLOAT_EQ(stage.getProgress(), progress);
    game.stepSeconds(0.8f);
    strokeAt(a);
    progress += 6.f;
    EXPECT_FLOAT_EQ(stage.getProgress(), progress);
    EXPECT_EQ(marks("game/p002_steak/seasoning/s_" + kind + ".png"), 2);
    // Released while pouring: the particle flies home with the clone and goes with it.
    game.touchEnd(0, finger);
    game.step();
    EXPECT_NE(game.findNode(kind), nullptr);
    game.stepSeconds(0.4f);
    EXPECT_EQ(game.findNode(kind), nullptr);
    engine::Node* tool = toolNode(shaker);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(dynamic_cast<VoBase*>(tool)->isEnabled());
    EXPECT_EQ(dynamic_cast<VoBase*>(tool)->getUserRef(), nullptr);
    EXPECT_EQ(tool->getPosition(), dynamic_cast<VoBase*>(tool)->getSavedPosition());
    EXPECT_TRUE(game.findNode("shadow", tool)->isVisible());
  }
  EXPECT_TRUE(game.wasSoundAsked("Common:saltcellar"));

  for (const char* brush : {"brush_wine", "brush_oil"}) {
    SCOPED_TRACE(brush);
    const Vec2 a = cellPoint(second ? 28 : 27);
    const Vec2 b = cellPoint(second ? 19 : 20);
    second = !second;
    const std::string mark = "game/p002_steak/seasoning/f_" + std::string(brush).substr(6) + ".png";
    take(brush);
    for (const Vec2& point : {a, b, a + Vec2(6.f, 0.f)}) {
      strokeAt(point);
      progress += 2.f;
      EXPECT_FLOAT_EQ(stage.getProgress(), progress);
    }
    EXPECT_EQ(marks(mark), 3);
    release();
    EXPECT_TRUE(toolNode(brush)->isVisible());
    EXPECT_EQ(dynamic_cast<VoBase*>(toolNode(brush))->getUserRef(), nullptr);
  }
  EXPECT_TRUE(game.wasSoundAsked("Common:002"));
  EXPECT_TRUE(game.wasSoundAsked("Common:spot"));
  EXPECT_EQ(scene->getStage(), Stage::Seasoning);
  EXPECT_EQ(score(), 0);
}

TEST_F(SteakStep1Test, RefusedStrokesMoveNothingAndTheLastPointIsSharedByTheTools) {
  ASSERT_NE(enter(), nullptr);
  chooseByTap(0);
  poundToTheEnd();
  SeasoningStage& stage = scene->getSeasoning();
  const Vec2 a = cellPoint(27);

  take("brush_wine");
  strokeAt(a, 0.f);
  EXPECT_FLOAT_EQ(stage.getProgress(), 2.f);
  const int64_t last = stage.getLastTime();
  const Vec2 lastPoint = stage.getLastPoint();
  // A frame later is too soon for any stroke (and the brush comes back over its last point).
  strokeAt(a + Vec2(0.f, 20.f), 0.f);
  EXPECT_FLOAT_EQ(stage.getProgress(), 2.f);
  strokeAt(a, 0.f);
  game.stepSeconds(0.2f);
  // A transparent corner and a point beside the steak count for nothing and move nothing.
  strokeAt(cellPoint(0));
  strokeAt(Vec2(1000.f, 700.f));
  EXPECT_FLOAT_EQ(stage.getProgress(), 2.f);
  EXPECT_EQ(stage.getLastTime(), last);
  EXPECT_EQ(stage.getLastPoint(), lastPoint);
  release();

  // The shaker comes 6 points from the brush's last point: too close for a shaker.
  take("layer_salt");
  strokeAt(a + Vec2(6.f, 0.f));
  EXPECT_FLOAT_EQ(stage.getProgress(), 2.f);
  EXPECT_EQ(marks("game/p002_steak/seasoning/s_salt.png"), 0);
  strokeAt(a + Vec2(16.f, 0.f));
  EXPECT_FLOAT_EQ(stage.getProgress(), 8.f);
  release();
}

TEST_F(SteakStep1Test, TheNextButtonCarriesTheSeasoningLayerAddsTheStepOnceAndHandsOverWithTheBackButtonDead) {
  ASSERT_NE(enter(), nullptr);
  chooseByTap(1);
  poundToTheEnd();
  brushToTheEnd();
  EXPECT_EQ(scene->getStage(), Stage::Seasoned);
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isEnabled(); }, 5.f));
  VoLayer* seasoning = scene->getSeasoningLayer();
  ASSERT_NE(seasoning, nullptr);
  EXPECT_EQ(marks("game/p002_steak/seasoning/f_oil.png"), 50) << "fifty brush strokes season it full";
  EXPECT_EQ(score(), 0);

  // A brush let go just before next lands switched off: the step is handing over.
  take("brush_wine");
  game.touchEnd(0, finger);
  game.step();
  game.clearAsked();
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  const int64_t tapped = game.now();
  game.stepSeconds(0.4f);
  EXPECT_TRUE(toolNode("brush_wine")->isVisible());
  EXPECT_FALSE(dynamic_cast<VoBase*>(toolNode("brush_wine"))->isEnabled());
  EXPECT_EQ(score(), 300);
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), seasoning);
  EXPECT_EQ(seasoning->getTag(), SteakRules::kSeasoningLayerTag);
  EXPECT_EQ(GameSaveData::getInstance()->getP002FoodKind1(), 1);
  EXPECT_TRUE(game.wasSoundAsked("Dazer:praise"));
  EXPECT_FALSE(scene->sceneJson->isEnabled());

  // A second tap, the back button and the back key during the hand-over change nothing.
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  game.tapAt(GameHarness::worldPoint(scene->backButton));
  game.pressBack();
  game.stepSeconds(0.8f);
  EXPECT_EQ(score(), 300);
  EXPECT_TRUE(game.scenesAsked().empty()) << "the frying is asked once the board is out";
  ASSERT_NE(game.waitForScene(GAME_P002_02, 10.f), nullptr);
  ASSERT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_EQ(game.scenesAsked()[0].number, GAME_P002_02);
  const int64_t after = game.scenesAsked()[0].atMilliseconds - tapped;
  EXPECT_GE(after, 1500);
  EXPECT_LE(after, 1600);
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), seasoning) << "the layer outlives its scene";
  EXPECT_EQ(score(), 300);
}

TEST_F(SteakStep1Test, AHandOverOrAHammerRestWhoseSceneIsGoneNeverRuns) {
  ASSERT_NE(enter(), nullptr);
  chooseByTap(0);
  // A blow, and the scene is gone within the hammer's rest.
  game.tapAt(cellPoint(cellsOfKind(0).front()));
  engine::Director::getInstance()->replaceScene(engine::Scene::create());
  game.stepSeconds(1.f);

  ASSERT_NE(enter(), nullptr);
  chooseByTap(0);
  poundToTheEnd();
  brushToTheEnd();
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isEnabled(); }, 5.f));
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  game.clearAsked();
  engine::Director::getInstance()->replaceScene(engine::Scene::create());
  game.stepSeconds(3.f);
  EXPECT_TRUE(game.scenesAsked().empty());
}

}  // namespace

namespace {

constexpr const char* kDocument = "game/json/p002_steak01.json";

TEST_F(SteakStep1Test, ADocumentThatCannotBeReadGivesNoStepAndTheSwitchShowsItsStandIn) {
  test_support::LogCapture log;
  // The copy ahead of the pack, cut short.
  ASSERT_TRUE(game.useEditedDocument(kDocument, {}));
  std::ofstream(engine::FileUtils::getInstance()->fullPathForFilename(kDocument)) << "{ \"Content\": [ not a";
  engine::Node* root = game.enterScene(GAME_P002_01);
  EXPECT_EQ(dynamic_cast<P002_01*>(root), nullptr);
  EXPECT_GE(log.count("p002_steak01.json"), 1);
}

TEST_F(SteakStep1Test, MissingNodesAreLoggedByNameAndTheStepPlaysOnWithoutThem) {
  test_support::LogCapture log;
  ASSERT_TRUE(game.useEditedDocument(kDocument, [](nlohmann::json& document) {
    for (const char* name : {"chopping_board", "layer_salt", "hammer", "meat", "finger", "progressBar_pos", "steak03",
                             "brush_oil"}) {
      GameHarness::removeDocumentNode(document, name);
    }
  }));
  ASSERT_NE(enter(), nullptr);
  for (const char* name : {"\"chopping_board\"", "\"layer_salt\"", "\"hammer\"", "\"meat\"", "\"finger\"", "\"progressBar_pos\"",
                           "\"steak03\"", "\"brush_oil\""}) {
    EXPECT_GE(log.count(name), 1) << name;
  }
  chooseByTap(0);
  EXPECT_EQ(scene->getSteakKind(), 0);
  poundToTheEnd();
  EXPECT_EQ(scene->getStage(), Stage::Seasoning);
  ASSERT_TRUE(boardIn("layer_sidebar02"));
  brushToTheEnd("brush_wine");
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isEnabled(); }, 5.f));
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  EXPECT_EQ(score(), 300);
  EXPECT_NE(game.waitForScene(GAME_P002_02, 10.f), nullptr);
}

}  // namespace

namespace {

// The whole steak through the real switch: the choice and pounding, the frying of what the first
// step carried over, the sauce and plating, and the hand-over to the dish result.
TEST_F(SteakStep1Test, TheThreeStepsPlayOneAfterAnotherFromTheChoiceToTheDishResult) {
  ScopedSceneRegistration realFrying{GAME_P002_02, &PBase::createSceneNode<P002_02>, &PBase::preloadScene<P002_02>};
  ScopedSceneRegistration result{GAME_P021, &StandInScene<GAME_P021>::create, &StandInScene<GAME_P021>::preload};
  ASSERT_NE(enter(), nullptr);
  chooseByTap(0);
  poundToTheEnd();
  ASSERT_TRUE(boardIn("layer_sidebar02"));
  brushToTheEnd();
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isEnabled(); }, 5.f));
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  const int afterPounding = score();

  // Frying: the seasoning arrives in the steak, the stove goes off in the first area.
  auto* frying = dynamic_cast<P002_02*>(game.waitForScene(GAME_P002_02, 15.f));
  ASSERT_NE(frying, nullptr);
  ASSERT_NE(frying->getCarriedSeasoning(), nullptr);
  EXPECT_GT(frying->getCarriedSeasoning()->nodeInstance()->getChildrenCount(), 0u) << "the marks came along";
  EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), nullptr);
  auto* off = dynamic_cast<VoSprite*>(game.findNode("button_off"));
  auto* on = dynamic_cast<VoSprite*>(game.findNode("button_on"));
  ASSERT_TRUE(off && on);
  ASSERT_TRUE(game.stepUntil([&] { return off->isEnabled(); }, 5.f));
  game.tapAt(GameHarness::worldPoint(off));
  game.stepSeconds(1.f);
  const Vec2 steak = GameHarness::worldPoint(frying->getSteak());
  game.touchBegin(0, GameHarness::worldPoint(frying->getTurner()));
  game.step();
  for (int i = 0; i < 2; ++i) {
    game.touchMove(0, steak);
    game.step();
  }
  ASSERT_TRUE(game.stepUntil([&] { return frying->getPointer()->getCurPercent() >= 60.f; }, 25.f));
  game.touchEnd(0, steak);
  game.stepSeconds(0.5f);
  game.tapAt(GameHarness::worldPoint(on));
  EXPECT_EQ(score(), afterPounding + 100);

  // Sauce: cheese until the bar is full, one side dish, next.
  auto* sauce = dynamic_cast<P002_03*>(game.waitForScene(GAME_P002_03, 15.f));
  ASSERT_NE(sauce, nullptr);
  auto* cheese = dynamic_cast<VoLayer*>(game.findNode("layer_chesse"));
  ASSERT_NE(cheese, nullptr);
  ASSERT_TRUE(game.stepUntil([&] { return boardIn("layer_sidebar01") && cheese->isEnabled(); }, 8.f));
  const Vec2 pump = CookingStep::worldPositionOf(sauce->wareSkeleton(cheese));
  game.touchBegin(0, pump);
  game.step();
  Vec2 hand = pump + Vec2(-30.f, 0.f);
  for (int i = 0; i < 2; ++i) {
    game.touchMove(0, hand);
    game.step();
  }
  hand = GameHarness::worldPoint(sauce->getSteak()) -
         (CookingStep::worldPositionOf(cheese->getChildByName("collision_pos")) - hand);
  game.touchMove(0, hand);
  ASSERT_TRUE(game.stepUntil([&] { return !cheese->isTouching(); }, 15.f));
  game.touchEnd(0, hand);
  ASSERT_TRUE(game.stepUntil([&] { return boardIn("layer_sidebar02"); }, 8.f));
  const Vec2 dish = game.worldPoint("dishes02");
  game.drag({dish, dish + Vec2(-40.f, 0.f), game.worldPoint("plate")}, 0.5f);
  ASSERT_TRUE(game.stepUntil([&] { return sauce->nextButton->isEnabled(); }, 5.f));
  game.tapAt(GameHarness::worldPoint(sauce->nextButton));

  EXPECT_EQ(score(), afterPounding + 300);
  auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_STEAK);
  EXPECT_EQ(GameSaveData::getInstance()->getPokedexByFoodIdx(FOOD_STEAK)[1], 1) << "the first steak with cheese";
  EXPECT_NE(game.waitForScene(GAME_P021, 10.f), nullptr);
  food->releaseFood();
}

}  // namespace
