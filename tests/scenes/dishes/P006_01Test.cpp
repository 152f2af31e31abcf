#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PastryFingers.h"
#include "SeasoningFingers.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/PastryRules.h"
#include "gameplay/TipArrowSprite.h"
#include "scenes/dishes/P006_01.h"
#include "shell/GameSaveData.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;
using Stage = P006_01::Stage;

namespace {

// ----- rules without a scene -----

TEST(PastryDoughRulesTest, ARollerMoveTurnsThePictureAboveTwoPointsAndGrowsTheDoughFromSeven) {
  using Move = PastryRules::RollerMove;
  struct Case {
    float distance;
    Move move;
  };
  // The two limits differ at their edges: exactly 2 points still does nothing, while exactly 7
  // already grows the dough. The pairs 2 and 2.1, and 6.9 and 7, pin this down.
  for (const Case& c : std::vector<Case>{{0.f, Move::nothing},
                                         {2.f, Move::nothing},
                                         {2.1f, Move::picture},
                                         {6.9f, Move::picture},
                                         {7.f, Move::grows},
                                         {40.f, Move::grows}}) {
    EXPECT_EQ(PastryRules::rollerMoveOf(c.distance), c.move) << c.distance;
  }
}

TEST(PastryDoughRulesTest, FoldsAreRightLeftThenDownSwipesOfAHundredPoints) {
  struct Case {
    int fold;
    Vec2 delta;
    bool accepted;
  };
  // The fold number picks the direction, and the limit of 100 is inclusive. {120, 80} passes for
  // fold 1, so drift across the swipe does not spoil one that is long enough along its own axis.
  // Fold 4 is past the last one, so even a long swipe is refused.
  for (const Case& c : std::vector<Case>{{1, {100.f, 0.f}, true},
                                         {1, {99.f, 0.f}, false},
                                         {1, {-150.f, 0.f}, false},
                                         {1, {120.f, 80.f}, true},
                                         {2, {-100.f, 0.f}, true},
                                         {2, {100.f, 0.f}, false},
                                         {3, {0.f, -100.f}, true},
                                         {3, {0.f, 100.f}, false},
                                         {3, {-120.f, 0.f}, false},
                                         {4, {0.f, -200.f}, false}}) {
    EXPECT_EQ(PastryRules::isFoldSwipe(c.fold, c.delta), c.accepted) << c.fold << ": " << c.delta.x << "," << c.delta.y;
  }
}

TEST(PastryDoughRulesTest, BlowsAndTimesGiveThePointsAndGrades) {
  EXPECT_FLOAT_EQ(PastryRules::blowPoints(0), 8.f) << "a fresh cell";
  EXPECT_FLOAT_EQ(PastryRules::blowPoints(1), 4.5f) << "a cell struck before";
  struct Case {
    float seconds;
    int rolling, hammering;
  };
  // Grade 0 is the best, and each limit already belongs to the slower grade: rolling changes at 16
  // and 25 seconds, hammering at 12 and 20.
  for (const Case& c : std::vector<Case>{{0.f, 0, 0},
                                         {11.9f, 0, 0},
                                         {12.f, 0, 1},
                                         {15.9f, 0, 1},
                                         {16.f, 1, 1},
                                         {19.9f, 1, 1},
                                         {20.f, 1, 2},
                                         {24.9f, 1, 2},
                                         {25.f, 2, 2}}) {
    EXPECT_EQ(PastryRules::rollingGrade(c.seconds), c.rolling) << c.seconds;
    EXPECT_EQ(PastryRules::hammeringGrade(c.seconds), c.hammering) << c.seconds;
  }
}

// ----- the dough step, through the switch -----

class P006_01Test : public ::testing::Test {
 public:
  void SetUp() override {
    POMEL_REQUIRE_GL(game.hasGraphics());
    // The score lives in a singleton that outlasts each test, so without this the exact totals
    // below would include points from earlier tests.
    GameSaveData::getInstance()->setScore(0);
  }

  VoSprite* sprite(const char* name) { return dynamic_cast<VoSprite*>(game.findNode(name)); }
  // A node counts as on only once it has come to rest: while an entrance action still runs, a
  // touch aimed at it could meet a moving target.
  bool isOn(const char* name) {
    auto* base = dynamic_cast<VoBase*>(game.findNode(name));
    return base && base->isEnabled() && base->nodeInstance()->isVisible() &&
           base->nodeInstance()->getNumberOfRunningActions() == 0;
  }
  // Into the step through the switch, until the first roller has come in and is on.
  P006_01* enter() {
    scene = dynamic_cast<P006_01*>(game.enterScene(GAME_P006_01));
    if (!scene || !game.stepUntil([&] { return isOn("stick"); }, 10.f)) return nullptr;
    return scene;
  }

  int arrowsShown() {
    int n = 0;
    for (engine::Node* child : scene->sceneJson->getChildren()) {
      n += dynamic_cast<TipArrowSprite*>(child) != nullptr && child->isVisible();
    }
    return n;
  }

  // ----- rollers -----
  void grabRoller(const char* name) {
    // The finger is kept in world coordinates and moveFinger adds to it, so each move continues
    // from the last. The order is grabRoller, moveFinger, letGo, all on touch 0.
    finger = GameHarness::worldPoint(game.findNode(name));
    game.touchBegin(0, finger);
    game.step();
  }
  void moveFinger(const Vec2& by) {
    finger += by;
    game.touchMove(0, finger);
    game.step();
  }
  void letGo() {
    game.touchEnd(0, finger);
    game.step();
  }
  // The stage given is the one being rolled in, not the one to reach: the predicate holds while
  // the scene is still in it. Callers check the stage that follows themselves.
  bool rollToTheEnd(const char* roller, const Vec2& by, Stage stage) {
    return pastry_fingers::roll(game, roller, by, [&] { return scene->getStage() == stage; });
  }
  void butterOntoDough() {
    game.dragNode("butter", game.worldPoint("butter_touch_layer"), 0.4f);
    // The wait also wants the layer enabled, so that no swipe is sent too early. Its result is
    // dropped, so a caller notices a timeout only through its own check of the stage.
    game.stepUntil([&] { return scene->getStage() == Stage::Folding && scene->sceneJson->isEnabled(); }, 5.f);
  }
  void swipe(const Vec2& by) { pastry_fingers::swipe(game, by); }
  // From the entrance to the hammer, quickly but for a pause before the folds.
  bool playToTheHammer(float pauseBeforeFolds = 0.f) {
    if (!enter() || !rollToTheEnd("stick", {8.f, 0.f}, Stage::Rolling)) return false;
    if (!game.stepUntil([&] { return isOn("layer_sidebar"); }, 5.f)) return false;
    butterOntoDough();
    if (pauseBeforeFolds > 0.f) game.stepSeconds(pauseBeforeFolds);
    pastry_fingers::foldAll(game);
    if (!game.stepUntil([&] { return isOn("stick_02"); }, 5.f)) return false;
    return rollToTheEnd("stick_02", {0.f, 8.f}, Stage::SecondRolling) && scene->getStage() == Stage::Hammering;
  }

  // ----- the hammer -----
  VoSprite* dough() { return sprite("dough_02"); }
  Vec2 cellPoint(int cell) { return pastry_fingers::doughCell(dough(), cell); }
  // The default wait is just past the half second the hammer rests, so blows sent one after
  // another all count.
  void blow(const Vec2& point, float thenWait = 0.55f) {
    game.tapAt(point);
    game.stepSeconds(thenWait);
  }
  int sounds(const std::string& key) {
    int n = 0;
    for (const auto& asked : game.soundsAsked()) n += asked.key == key;
    return n;
  }

  GameHarness game{seasoning_fingers::drawnGame()};
  ScopedSceneRegistration oven{GAME_P006_02, &StandInScene<GAME_P006_02>::create, &StandInScene<GAME_P006_02>::preload};
  P006_01* scene = nullptr;
  Vec2 finger;
};

TEST_F(P006_01Test, ARollerMoveIsMeasuredFromWhereTheRollerStoodAndTheDoughGrowsOnlyOnLongMoves) {
  ASSERT_NE(enter(), nullptr);
  VoSprite* stick = sprite("stick");
  VoSprite* flat = sprite("dough");
  const float scale = flat->getScale();
  EXPECT_TRUE(scene->isTimerIdle());
  grabRoller("stick");
  struct Case {
    float by;
    const char* picture;
    float scale;
  };
  // Each move is from the roller's place after the one before.
  for (const Case& c : std::vector<Case>{{1.5f, "game/p006_pastry/stick/stick01.png", scale},
                                         {4.f, "game/p006_pastry/stick/stick02.png", scale},
                                         {-8.f, "game/p006_pastry/stick/stick03.png", scale + 0.005f},
                                         {2.f, "game/p006_pastry/stick/stick03.png", scale + 0.005f},
                                         {7.f, "game/p006_pastry/stick/stick04.png", scale + 0.01f}}) {
    // Measured from the grab point, the places would be 1.5, 5.5, -2.5, -0.5 and 6.5, none of them
    // 7 away, and the dough would never grow. Measured move by move, -8 and 7 each add 0.005 to
    // the scale whatever their direction, and 2 changes nothing.
    moveFinger({c.by, 0.f});
    EXPECT_STREQ(stick->getSpriteFileName(), c.picture) << c.by;
    EXPECT_NEAR(flat->getScale(), c.scale, 1e-4f) << c.by;
  }
  EXPECT_FALSE(scene->isTimerIdle()) << "the rolling time runs from the first move";
  EXPECT_TRUE(game.wasSoundAsked("P006:001"));
  // The roller slides along the dough's box only, at its own height.
  const float y = stick->getPositionY();
  moveFinger({900.f, 50.f});
  EXPECT_LE(stick->getPositionX(), flat->getBoundingBox().getMaxX() + 0.01f);
  EXPECT_FLOAT_EQ(stick->getPositionY(), y);
  letGo();
  EXPECT_EQ(scene->getStage(), Stage::Rolling);
  // Let go before the dough is rolled, the roller's arrows come back after three seconds.
  game.stepSeconds(2.8f);
  EXPECT_EQ(arrowsShown(), 0);
  game.stepSeconds(0.4f);
  EXPECT_EQ(arrowsShown(), 2);
}

TEST_F(P006_01Test, ADoughAtFullSizeEndsTheRollingBeforeItGrowsAndTheButterLandsOnItsBone) {
  ASSERT_NE(enter(), nullptr);
  VoSprite* flat = sprite("dough");
  flat->setScale(1.f);
  grabRoller("stick");
  moveFinger({4.f, 0.f});
  EXPECT_EQ(scene->getStage(), Stage::Rolling) << "a short move does not end it";
  // Full size is checked before growing: this long move at scale 1 ends the stage and leaves the
  // scale at 1 instead of 1.005.
  moveFinger({8.f, 0.f});
  EXPECT_EQ(scene->getStage(), Stage::Butter);
  EXPECT_FLOAT_EQ(flat->getScale(), 1.f) << "no growth past full size";
  moveFinger({-8.f, 0.f});
  letGo();
  game.stepSeconds(0.3f);
  EXPECT_FALSE(sprite("stick")->isVisible());
  EXPECT_FALSE(sprite("stick")->isEnabled());
  ASSERT_TRUE(game.stepUntil([&] { return isOn("layer_sidebar"); }, 5.f));
  EXPECT_TRUE(game.findNode("ani_dough")->isVisible());
  EXPECT_FALSE(flat->isVisible());

  // Dropped away from the dough the butter flies home; dropped on it, it goes to the bone.
  VoSprite* butter = sprite("butter");
  const Vec2 home = butter->getPosition();
  game.dragNode("butter", Vec2(150.f, 650.f), 0.4f);
  game.stepSeconds(0.5f);
  EXPECT_EQ(scene->getStage(), Stage::Butter);
  EXPECT_TRUE(butter->isVisible());
  EXPECT_TRUE(butter->isEnabled());
  EXPECT_EQ(butter->getPosition(), home);
  EXPECT_FALSE(game.wasSoundAsked("P006:002"));

  game.dragNode("butter", game.worldPoint("butter_touch_layer"), 0.4f);
  EXPECT_TRUE(game.wasSoundAsked("P006:002"));
  game.stepSeconds(0.05f);
  auto* folded = dynamic_cast<VoSkeletonAnimation*>(game.findNode("ani_dough"));
  // The bone is read before the wait, because aniFold01 is playing once the stage is Folding and
  // may move it.
  const Vec2 bone = folded->getBoneWorldPosition("guadian");
  ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == Stage::Folding; }, 2.f));
  EXPECT_STREQ(folded->getPlayingAnimationName(), "aniFold01");
  // The butter's copy stands at the bone (it hides as the folding begins).
  bool atBone = false;
  // More than one child may be named butter, so all are searched. The bone is converted to the
  // layer's own coordinates first, since the children's positions are given in those.
  for (engine::Node* child : scene->sceneJson->getChildren()) {
    if (child->getName() == "butter" &&
        child->getPosition().distance(scene->sceneJson->convertToNodeSpace(bone)) < 1.f) {
      atBone = true;
    }
  }
  EXPECT_TRUE(atBone);
}

TEST_F(P006_01Test, FoldsTakeRightLeftAndDownSwipesOfAHundredPointsAndNoneDuringAFold) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(rollToTheEnd("stick", {8.f, 0.f}, Stage::Rolling));
  ASSERT_TRUE(game.stepUntil([&] { return isOn("layer_sidebar"); }, 5.f));
  butterOntoDough();
  ASSERT_EQ(scene->getStage(), Stage::Folding);
  struct Case {
    Vec2 swipe;
    int foldAfter;
    const char* why;
  };
  // The fold index names the fold waited for and moves on at the accepted swipe, not when its
  // animation ends. The left swipe after it has the right direction for fold 2 and is refused only
  // because the first fold is still playing.
  for (const Case& c : std::vector<Case>{{{-120.f, 0.f}, 1, "the first fold is a right swipe"},
                                         {{80.f, 0.f}, 1, "too short"},
                                         {{120.f, 0.f}, 2, "right"},
                                         {{-120.f, 0.f}, 2, "during the fold's animation"},
                                         {{0.f, -120.f}, 2, "wait for the fold, then left"}}) {
    swipe(c.swipe);
    EXPECT_EQ(scene->getFoldIndex(), c.foldAfter) << c.why;
  }
  game.stepSeconds(0.5f);
  EXPECT_TRUE(scene->isFoldReady());
  swipe({-120.f, 0.f});
  EXPECT_EQ(scene->getFoldIndex(), 3);
  EXPECT_EQ(sounds("P006:003"), 2);
  game.stepSeconds(0.5f);
  swipe({0.f, -120.f});
  EXPECT_EQ(scene->getFoldIndex(), 4);
  EXPECT_EQ(scene->getStage(), Stage::SecondRolling);
  EXPECT_FALSE(scene->sceneJson->isEnabled());
  auto* folded = dynamic_cast<VoSkeletonAnimation*>(game.findNode("ani_dough"));
  EXPECT_STREQ(folded->getPlayingAnimationName(), "aniFold04");
  ASSERT_TRUE(game.stepUntil([&] { return isOn("stick_02"); }, 5.f));
  EXPECT_EQ(folded->getPosition(), sprite("dough_02")->getPosition());
}

TEST_F(P006_01Test, TheRollingTimeRunsOverTheButterAndTheFoldsSoASlowFoldCostsItsGrade) {
  // The pause alone is 12 seconds, below the limit of 16, so the grade drops to 1 only if the
  // rolling, butter and folds around it count too. A total of 25 seconds or more would give grade
  // 2 instead of these 80 points.
  ASSERT_TRUE(playToTheHammer(12.f));
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 80) << "over 16 s from the first roller's first move";
  EXPECT_TRUE(scene->isTimerIdle()) << "the hammer's time waits for its first blow";
}

TEST_F(P006_01Test, HammerBlowsScoreFreshAndRepeatedCellsMissOutsideAndIgnoreTransparentPixels) {
  ASSERT_TRUE(playToTheHammer());
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 100) << "a quick rolling is perfect";
  ASSERT_TRUE(game.stepUntil([&] { return scene->sceneJson->isEnabled(); }, 3.f));
  const std::vector<int>& cells = scene->getCells();
  // The cells form three rows of five numbered along each row, which makes 0, 4, 10 and 14 the
  // corners. -1 marks a cell off the dough, 0 one not struck yet.
  ASSERT_EQ(cells.size(), 15u);
  for (int corner : {0, 4, 10, 14}) EXPECT_EQ(cells[static_cast<size_t>(corner)], -1) << corner;
  for (int inside : {1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13}) EXPECT_EQ(cells[static_cast<size_t>(inside)], 0) << inside;
  EXPECT_TRUE(scene->isHammerReady());
  game.clearAsked();

  struct Case {
    const char* what;
    Vec2 point;
    float total;
    bool timerRunning;
    float wait;
  };
  const Vec2 outside(100.f, 100.f);
  // A corner of the box whose pixel is clear, and an opaque pixel of a corner cell.
  const Vec2 clearCorner = dough()->convertToWorldSpace(Vec2(3.f, 3.f));
  // Both points lie in the box but end differently: the clear pixel is refused as a touch, while
  // this opaque one is taken and misses because its cell is -1.
  const Vec2 opaqueInCornerCell = dough()->convertToWorldSpace(Vec2(70.f, 75.f));
  // Totals run on from case to case: 8, then 8 + 4.5 = 12.5 for the same cell, then 12.5 + 8 =
  // 20.5. The misses wait 0.8 seconds so their shake is over before the next blow, and they do not
  // start the timer.
  for (const Case& c : std::vector<Case>{{"outside the box: a miss", outside, 0.f, false, 0.8f},
                                         {"a clear pixel in the box: refused", clearCorner, 0.f, false, 0.1f},
                                         {"a cell off the dough: a miss", opaqueInCornerCell, 0.f, false, 0.8f},
                                         {"a fresh cell", cellPoint(7), 8.f, true, 0.55f},
                                         {"the same cell again", cellPoint(7), 12.5f, true, 0.55f},
                                         {"another fresh cell", cellPoint(2), 20.5f, true, 0.55f}}) {
    blow(c.point, c.wait);
    EXPECT_FLOAT_EQ(scene->getHammerTotal(), c.total) << c.what;
    EXPECT_EQ(!scene->isTimerIdle(), c.timerRunning) << c.what;
  }
  EXPECT_EQ(sounds("P006:004"), 3) << "only the good blows sound";

  // Blows come half a second apart; a miss blocks them until its shake has faded.
  blow(cellPoint(8), 0.2f);
  EXPECT_FLOAT_EQ(scene->getHammerTotal(), 28.5f);
  blow(cellPoint(9), 0.4f);
  EXPECT_FLOAT_EQ(scene->getHammerTotal(), 28.5f) << "within the hammer's rest";
  // This miss comes about 0.6 seconds after the good blow, when the hammer has rested, so it is
  // taken and starts the shake. The blow 0.4 seconds later is blocked by it; the one about 0.9
  // seconds after the miss scores.
  blow(outside, 0.4f);
  blow(cellPoint(9), 0.5f);
  EXPECT_FLOAT_EQ(scene->getHammerTotal(), 28.5f) << "the miss still shakes";
  blow(cellPoint(9), 0.55f);
  // Cell 9 still gives the full 8 points, so the two refused blows did not count as strikes on it.
  EXPECT_FLOAT_EQ(scene->getHammerTotal(), 36.5f);
}

TEST_F(P006_01Test, AFullBarEndsTheHammeringGradesItAndHandsThePastryToTheOven) {
  ASSERT_TRUE(playToTheHammer());
  ASSERT_TRUE(game.stepUntil([&] { return scene->sceneJson->isEnabled(); }, 3.f));
  // A wait before the first blow costs nothing: the time runs from it.
  game.stepSeconds(15.f);
  // The rolling has already scored, so the hammer's points are checked as a difference. If the 15
  // idle seconds counted, the blows would take the time past 20 and into grade 2.
  const int before = GameSaveData::getInstance()->getScore();
  // Eleven dough cells give 88; then repeated blows 4.5 each.
  for (int cell : {1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13}) blow(cellPoint(cell));
  EXPECT_FLOAT_EQ(scene->getHammerTotal(), 88.f);
  EXPECT_EQ(scene->getStage(), Stage::Hammering);
  // Two repeats bring the total to 92.5 and 97, which must not end the stage; the third takes it
  // to 101.5 and does. The total is not cut back to 100.
  blow(cellPoint(7));
  blow(cellPoint(7));
  EXPECT_EQ(scene->getStage(), Stage::Hammering);
  game.clearAsked();
  blow(cellPoint(7), 0.f);
  EXPECT_FLOAT_EQ(scene->getHammerTotal(), 101.5f);
  EXPECT_EQ(scene->getStage(), Stage::Done);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), before + 100) << "eight seconds of blows are perfect";
  EXPECT_EQ(game.findNode("finger"), nullptr);
  EXPECT_FALSE(scene->isHammerReady());
  game.stepSeconds(0.7f);
  EXPECT_EQ(game.findNode("dough_03")->getOpacity(), 255);
  EXPECT_FALSE(scene->sceneJson->isEnabled());
  EXPECT_FALSE(scene->backButton->isEnabled()) << "the hand-over has begun";
  // 0.7 + 2 = 2.7 seconds have now passed since the last blow, just short of the three second
  // delay, so no scene may have been asked for yet.
  game.stepSeconds(2.f);
  EXPECT_EQ(game.lastSceneAsked(), GAME_NONE) << "three seconds after the dough is done";
  ASSERT_NE(game.waitForScene(GAME_P006_02, 5.f), nullptr);
}

}  // namespace
