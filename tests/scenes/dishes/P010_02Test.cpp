/*
 * Checks the rules for kneading, rolling, sauces and garnishes with tables of values, then plays
 * the step through simulated fingers. The dough is kneaded, carried to the board, rolled and laid
 * in the mould, then sauces are poured and garnishes laid; the fixture's helpers have to be called
 * in that order. Points gather in the scene's own sum and reach GameSaveData once, at the end.
 * TartRecord takes the dish type, the sauce and the collected tart on to the next scene, and
 * because it is shared, TearDown resets it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SeasoningFingers.h"
#include "TartFingers.h"
#include "document/VoLayerJson.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/TipArrowSprite.h"
#include "scenes/dishes/P010_02.h"
#include "scenes/dishes/TartRecord.h"
#include "scenes/dishes/TartRules.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// ----- rules without a scene -----

TEST(TartDoughRulesTest, EveryTurnGatheredPastFortyDegreesKneadsTwoPercentAndTheRestIsDropped) {
  struct Case {
    std::vector<float> turns;
    float progress;
    float gathered;
  };
  // Four turns of 10 make 40, which is not yet past the threshold. The fifth makes 50, kneads 2
  // percent and sets the gathered turn to 0, so the 10 degrees too many are lost. A single turn of
  // 95 likewise gives 2 and not 4.
  for (const Case& c : std::vector<Case>{{{10.f, 10.f, 10.f, 10.f}, 0.f, 40.f},
                                         {{10.f, 10.f, 10.f, 10.f, 10.f}, 2.f, 0.f},
                                         // Either way counts: the turn's size is gathered.
                                         {{-30.f, 15.f}, 2.f, 0.f},
                                         {{-30.f, 15.f, 25.f}, 2.f, 25.f},
                                         // A turn past the threshold on its own kneads once only.
                                         {{95.f}, 2.f, 0.f},
                                         {{40.f, 0.5f}, 2.f, 0.f}}) {
    // kneadBy() changes both values, so they have to live through all the turns of one case.
    float gathered = 0.f;
    float progress = 0.f;
    for (float turn : c.turns) TartRules::kneadBy(turn, gathered, progress);
    EXPECT_FLOAT_EQ(progress, c.progress) << c.turns.size();
    EXPECT_FLOAT_EQ(gathered, c.gathered) << c.turns.size();
  }
}

TEST(TartDoughRulesTest, TheDoughPicturesCrossFadeByTheKneading) {
  using Look = TartRules::DoughLook;
  struct Case {
    float progress;
    Look before;
    Look after;
  };
  const Look start{255, 255, 0, 0};
  // In the first half dough 2 gains progress / 50 of 255, cut to a whole number, and the floury
  // pictures keep the rest: at 20 percent that is 102 and 153. In the second half dough 3 does the
  // same from 50 on: at 74 percent 24 / 50 of 255 gives 122.
  for (const Case& c : std::vector<Case>{{0.f, start, {255, 255, 0, 0}},
                                         {2.f, start, {245, 245, 10, 0}},
                                         {20.f, start, {153, 153, 102, 0}},
                                         {48.f, start, {11, 11, 244, 0}},
                                         // From half on the floury ones are gone, dough 2 stays as it was.
                                         {50.f, {11, 11, 244, 0}, {0, 0, 244, 0}},
                                         {74.f, {0, 0, 244, 0}, {0, 0, 244, 122}},
                                         {100.f, {0, 0, 244, 250}, {0, 0, 244, 255}}}) {
    // The look before is an input because a picture may be left as it is: dough 2 stays at the 244
    // it had at 48 percent and is not raised to 255.
    const Look look = TartRules::doughLookAt(c.progress, c.before);
    EXPECT_EQ(look.chips, c.after.chips) << c.progress;
    EXPECT_EQ(look.dough1, c.after.dough1) << c.progress;
    EXPECT_EQ(look.dough2, c.after.dough2) << c.progress;
    EXPECT_EQ(look.dough3, c.after.dough3) << c.progress;
  }
}

TEST(TartDoughRulesTest, KneadingIsGradedOnWholeSecondsAndRollingOnTheSheetsScale) {
  struct Knead {
    int64_t milliseconds;
    int grade;
    int points;
  };
  // The borders lie at 6 and 11 whole seconds, so 5999 ms still counts as 5 and is perfect.
  for (const Knead& c : std::vector<Knead>{{0, 0, 100}, {5999, 0, 100}, {6000, 1, 90}, {10999, 1, 90}, {11000, 2, 80}}) {
    EXPECT_EQ(TartRules::kneadGrade(c.milliseconds), c.grade) << c.milliseconds;
    EXPECT_EQ(TartRules::kneadPoints(static_cast<SCORE_TYPE>(c.grade)), c.points) << c.milliseconds;
  }
  struct Roll {
    float scale;
    int grade;
    int points;
  };
  // The scale is widened to double before it is compared: the float nearest 0.95 lies below it.
  for (const Roll& c : std::vector<Roll>{{0.91f, 0, 100},
                                         {0.95f, 0, 100},
                                         {std::nextafter(0.95f, 2.f), 1, 85},
                                         {1.f, 1, 85},
                                         {std::nextafter(1.f, 2.f), 2, 75},
                                         {1.05f, 2, 75},
                                         {std::nextafter(1.05f, 2.f), 3, 65},
                                         {1.11f, 3, 65}}) {
    EXPECT_EQ(TartRules::rollGrade(c.scale), c.grade) << c.scale;
    EXPECT_EQ(TartRules::rollPoints(static_cast<SCORE_TYPE>(c.grade)), c.points) << c.scale;
  }
  EXPECT_FALSE(TartRules::isRollGraded(0.9f, false)) << "0.9 itself is not graded";
  // The float nearest 0.9 lies just under 0.9 as a double, and the next float lies just over it,
  // so these two values are the closest pair around the border.
  EXPECT_TRUE(TartRules::isRollGraded(std::nextafter(0.9f, 2.f), false));
  EXPECT_TRUE(TartRules::isRollGraded(0.6f, true)) << "a finished rolling always is";
}

TEST(TartDoughRulesTest, FromARestScaleOfSixTenthsThirtyOneRollsAreGradedAndFiftyOneFinish) {
  float scale = 0.6f;
  int firstGraded = 0;
  int finished = 0;
  // Stops at the first roll that finishes the sheet; the limit of 60 keeps a changed growth value
  // from looping on without end.
  for (int roll = 1; roll <= 60 && !finished; ++roll) {
    scale += TartRules::kRollGrowth;
    // Thirty rolls only reach about 0.9, which is not graded, so the thirty-first, at about 0.91,
    // is the first that is.
    if (!firstGraded && TartRules::isRollGraded(scale, false)) firstGraded = roll;
    if (scale > TartRules::kRollCompleteAbove) finished = roll;
  }
  EXPECT_EQ(firstGraded, 31);
  EXPECT_EQ(finished, 51);
  EXPECT_EQ(TartRules::rollFade(0.6f), 8) << "thirty rolls move 240 of the dough's opacity to the sheet";
}

TEST(TartDoughRulesTest, OnlyTheMovementAlongTheStrokesAxisMovesThePin) {
  struct Case {
    Vec2 axis, delta, moved;
  };
  // The movement is projected on the axis. For axis {20, 20} and movement {2, 0} the dot product
  // is 40 and the squared length 800, so the result is 0.05 of the axis, {1, 1}. The axis pointing
  // the other way changes nothing, as the {-30, 0} row shows.
  for (const Case& c : std::vector<Case>{{{60.f, 0.f}, {10.f, 0.f}, {10.f, 0.f}},
                                         {{60.f, 0.f}, {0.f, 10.f}, {0.f, 0.f}},
                                         {{-30.f, 0.f}, {3.f, 4.f}, {3.f, 0.f}},
                                         {{20.f, 20.f}, {2.f, 0.f}, {1.f, 1.f}},
                                         // A stroke begun on the dough's very centre has no axis.
                                         {{0.f, 0.f}, {5.f, 5.f}, {0.f, 0.f}}}) {
    // An axis of zero length would mean dividing by zero, so that case has to give no movement at
    // all.
    const Vec2 moved = TartRules::alongAxis(c.axis, c.delta);
    EXPECT_NEAR(moved.x, c.moved.x, 1e-5f) << c.axis.x << "," << c.axis.y;
    EXPECT_NEAR(moved.y, c.moved.y, 1e-5f) << c.axis.x << "," << c.axis.y;
  }
}

TEST(TartGarnishRulesTest, AGarnishsKindIsItsPlatesLastDigitAndPlateTenIsKindTen) {
  struct Case {
    const char* name;
    int kind;
  };
  // The digit that counts stands before the underscore: "garnish05_08" is kind 5, not 8. A 0 there
  // means plate ten, while a name that is too short or has a letter in that place gives 0, which
  // is no kind.
  for (const Case& c : std::vector<Case>{{"garnish01_01", 1},
                                         {"garnish05_08", 5},
                                         {"garnish09_03", 9},
                                         {"garnish10_02", 10},
                                         {"garnish10_12", 10},
                                         {"abc", 0},
                                         {"garnishAB_01", 0}}) {
    EXPECT_EQ(TartRules::garnishKindOf(c.name), c.kind) << c.name;
  }
}

TEST(TartGarnishRulesTest, TheFirstRuleThatHoldsGivesTheTypeAndTheFirstTypeDecidedStays) {
  struct Case {
    std::vector<int> kinds;
    int type;
  };
  // Counts one garnish at a time and asks for the type only while none is decided, as the scene
  // has to do. Counting all eight first would give other results, because a later rule could then
  // hold as well.
  auto decided = [](const std::vector<int>& kinds) {
    TartRules::GarnishCounts counts{};
    int type = 0;
    for (int kind : kinds) {
      // Kinds run from 1 to 10 and the counts from 0. A kind of 0 would wrap round to a huge index
      // here, so the cases must not contain it.
      ++counts[static_cast<size_t>(kind - 1)];
      if (!type) type = TartRules::dishTypeOf(counts);
    }
    return type;
  };
  // In the {5, 5, 5, 5, 9, ...} rows four of kind 5 decide nothing; the first 9 makes it type 3.
  // Type 5 needs six different kinds, so the row with only five of them stays at 0.
  for (const Case& c : std::vector<Case>{{{10, 10, 10, 10, 2, 1, 1, 1}, 1},
                                         {{2, 10, 10, 10, 10, 1, 1, 1}, 1},
                                         {{10, 10, 10, 2, 1, 1, 1, 1}, 0},
                                         {{2, 2, 2, 2, 8, 3, 3, 3}, 2},
                                         {{5, 5, 5, 5, 9, 9, 9, 9}, 3},
                                         // Kind 9 four times and a 6 would be type 4, but type 3 came first.
                                         {{5, 5, 5, 5, 9, 9, 9, 6}, 3},
                                         {{9, 9, 9, 9, 6, 1, 1, 1}, 4},
                                         {{1, 2, 3, 4, 5, 6, 1, 1}, 5},
                                         {{1, 2, 3, 4, 5, 1, 1, 1}, 0},
                                         {{1, 1, 1, 1, 1, 1, 1, 1}, 0},
                                         // Both rules hold at the fifth: the earlier row wins.
                                         {{10, 10, 10, 10, 2, 2, 2, 2}, 1}}) {
    EXPECT_EQ(decided(c.kinds), c.type) << c.kinds[0] << "," << c.kinds[4];
  }
}

TEST(TartGarnishRulesTest, TheSauceUsedMostWinsWithTiesToTheLowerOne) {
  struct Case {
    TartRules::SauceCounts counts;
    int sauce;
  };
  // Sauces are numbered from 1. In {3, 5, 5, 5} three sauces share the highest count and the
  // lowest of them, 2, wins; when nothing was poured the same rule gives sauce 1.
  for (const Case& c : std::vector<Case>{{{10, 10, 0, 0}, 1},
                                         {{3, 5, 5, 5}, 2},
                                         {{0, 0, 0, 1}, 4},
                                         {{0, 0, 0, 0}, 1},
                                         {{1, 2, 3, 3}, 3},
                                         {{4, 4, 4, 5}, 4},
                                         {{9, 1, 1, 1}, 1}}) {
    EXPECT_EQ(TartRules::sauceOf(c.counts), c.sauce) << c.counts[0] << c.counts[1] << c.counts[2] << c.counts[3];
  }
}

TEST(TartGarnishRulesTest, GarnishesOfPlatesTwoThreeFiveAndSixLandSmaller) {
  for (int plate = 1; plate <= 10; ++plate) {
    const bool smaller = plate == 2 || plate == 3 || plate == 5 || plate == 6;
    EXPECT_FLOAT_EQ(TartRules::garnishScaleOf(plate), smaller ? 0.6f : 0.65f) << plate;
  }
}

// ----- the step, through the switch -----

class P010_02Test : public ::testing::Test {
 public:
  void SetUp() override {
    // The fixture's game is made to draw, so the graphics are asked for before a scene is entered.
    POMEL_REQUIRE_GL(game.hasGraphics());
    GameSaveData::getInstance()->setScore(0);
  }
  void TearDown() override {
    // The record is shared by the tart's steps, and a dish type left in it would count as already
    // decided in the next test.
    TartRecord::current() = TartRecord{};
  }

  engine::Node* node(const std::string& name) { return game.findNode(name); }
  VoSprite* sprite(const std::string& name) { return dynamic_cast<VoSprite*>(node(name)); }
  VoBase* base(const std::string& name) { return dynamic_cast<VoBase*>(node(name)); }
  bool isOn(const std::string& name) { return tart_fingers::isOn(game, name); }
  Vec2 world(const std::string& name) { return dough.world(name); }
  int arrowsShown() { return dough.arrowsShown(); }

  P010_02* enter() {
    scene = dynamic_cast<P010_02*>(game.enterScene(GAME_P010_02));
    // The dough layer is switched on when the step is ready for the finger, so a non-null result
    // means that kneading can begin at once.
    if (!scene || !game.stepUntil([&] { return base("daughlayer")->isEnabled(); }, 10.f)) return nullptr;
    return scene;
  }
  bool knead() { return dough.knead(); }
  bool carry() { return dough.carry(); }
  void grabForRolling(const Vec2& from) { dough.grabForRolling(from); }
  void move(const Vec2& by) { dough.move(by); }
  void roll(int rolls, const Vec2& direction = {1.f, 0.f}) { dough.roll(rolls, direction); }
  void letGo(float thenWait = 0.1f) { dough.letGo(thenWait); }
  bool rollPerfectly() { return dough.rollPerfectly(); }
  bool intoTheMould() { return dough.intoTheMould(); }
  // The chain stops at the first part that fails, so no later part runs on a state that was not
  // reached.
  bool toTheSauces() { return enter() && knead() && carry() && rollPerfectly() && intoTheMould(); }
  Vec2 cellPoint(int column, int row) { return dough.cellPoint(column, row); }
  void pourCells(int first, int count) { dough.pourCells(bottles, first, count); }
  bool nextShown() { return dough.nextShown(); }
  // The garnish test relies on this mix at its end: sauce 2 has to come out as the one used most.
  bool sauceAndGoOn() { return dough.sauceAndGoOn(bottles, 1, 40, 2); }
  std::string garnish(int plate, int n) { return tart_fingers::garnishName(plate, n); }
  void lay(int plate, int n) { dough.lay(plate, n); }
  int sounds(const std::string& key) {
    int count = 0;
    // The comparison gives 1 for a match and 0 otherwise, so repeated requests are all counted.
    for (const auto& asked : game.soundsAsked()) count += asked.key == key;
    return count;
  }

  GameHarness game{seasoning_fingers::drawnGame()};
  ScopedSceneRegistration next{GAME_P010_03, &StandInScene<GAME_P010_03>::create,
                               &StandInScene<GAME_P010_03>::preload};
  // Has to stand above dough, whose initializer names it. It is still null at that point and is
  // set by enter().
  P010_02* scene = nullptr;
  tart_fingers::BottleFinger bottles{game};
  tart_fingers::DoughFingers dough{game, scene};
};

TEST_F(P010_02Test, KneadingCountsTurnsEitherWayAcrossTheSeamAndALiftedFingerKeepsTheProgress) {
  ASSERT_NE(enter(), nullptr);
  // This local node hides the fixture's helper of the same name for the rest of the test.
  engine::Node* dough = node("daughlayer");
  pastry_fingers::DialFinger turner(game, dough, 80.f);
  turner.grab();
  const int64_t started = scene->getStartTime();
  EXPECT_GT(started, 0);
  // Clockwise from 0 degrees: the first move crosses the seam, to 350.5, and counts as 9.5.
  turner.turn(9.5f, 5);
  // Four moves of 9.5 gather 38 degrees, and the fifth makes 47.5 and kneads once. Had the
  // crossing been taken as a turn of some 350 degrees, the first move would have kneaded already.
  EXPECT_FLOAT_EQ(scene->getProgress(), 2.f);
  EXPECT_NEAR(dough->getRotation(), 47.5f, 1e-3f);
  // Back anticlockwise, across the seam again on the last move: turning back counts the same.
  turner.turn(-9.5f, 4);
  EXPECT_FLOAT_EQ(scene->getProgress(), 2.f) << "38 degrees gathered are not past 40";
  // The fifth move back takes the gathered 38 degrees to 47.5. The dough now stands where it
  // began, but the progress has gone up twice.
  turner.turn(-9.5f, 1);
  EXPECT_FLOAT_EQ(scene->getProgress(), 4.f);
  EXPECT_NEAR(dough->getRotation(), 0.f, 1e-3f);
  EXPECT_TRUE(game.wasSoundAsked("P009:002"));
  turner.letGo();
  game.stepSeconds(0.5f);
  EXPECT_TRUE(base("daughlayer")->isEnabled()) << "a lifted finger may go on";
  EXPECT_FLOAT_EQ(scene->getProgress(), 4.f);

  turner.grab();
  // Taking the dough again must not restart the clock, or pausing would earn a better grade.
  EXPECT_EQ(scene->getStartTime(), started) << "the kneading time runs from the first touch";
  // Half way dough 3 is still transparent, dough 1 and the crumbs are gone.
  turner.turnUntil(-10.f, 400, [&] { return scene->getProgress() >= 50.f; });
  EXPECT_EQ(sprite("daugh3")->getOpacity(), 0);
  EXPECT_EQ(sprite("daugh1")->getOpacity(), 0);
  // Dough 2 keeps the opacity of the last knead below half, 48 percent.
  EXPECT_EQ(sprite("daugh2")->getOpacity(), 244);
  // From 50 to 100 percent takes 25 kneads of about five moves each, well within the limit of 400
  // moves. The limit only ends the loop when the progress stands still.
  turner.turnUntil(10.f, 400, [&] { return scene->getProgress() >= 100.f; });
  EXPECT_EQ(sprite("daugh3")->getOpacity(), 255);
  EXPECT_EQ(scene->getKneading().getPhase(), TartKneading::Phase::Turning) << "only the next move ends the kneading";
  turner.turn(10.f, 1);
  EXPECT_EQ(scene->getKneading().getPhase(), TartKneading::Phase::Complete);
  game.step(2);
  // Makes sure that the perfect grade checked next is really due.
  EXPECT_LT(game.now() - started, 6000);
  EXPECT_EQ(scene->getScoreSum(), 100);
  EXPECT_TRUE(game.wasSoundAsked("P010:005"));
  turner.letGo();
  EXPECT_FALSE(sprite("daugh1")->isVisible());
  EXPECT_FALSE(sprite("daugh2")->isVisible());
  ASSERT_TRUE(game.stepUntil([&] { return isOn("daugh3") && isOn("chopping_board"); }, 10.f));
  EXPECT_EQ(node("bowl_in")->getPosition(), node("pos_bowl")->getPosition());
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 0) << "the step adds its sum once, at its end";
}

TEST_F(P010_02Test, TheDoughDroppedOffTheBoardGoesBackAndOnItIsReadyToRoll) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(knead());
  VoSprite* dough = sprite("daugh3");
  const Vec2 home = dough->getSavedPosition();
  // The drop point lies off the board, so the dough has to return to its saved position and the
  // phase must stay at carrying.
  game.dragNode("daugh3", Vec2(600.f, 700.f), 0.4f);
  game.stepSeconds(0.3f);
  EXPECT_EQ(dough->getPosition(), home);
  EXPECT_TRUE(dough->isVisible());
  EXPECT_EQ(dough->getUserRef(), nullptr) << "its copy is gone";
  EXPECT_EQ(scene->getRolling().getPhase(), TartRolling::Phase::Carrying);

  ASSERT_TRUE(carry());
  EXPECT_EQ(dough->getParent(), node("chopping_board"));
  EXPECT_EQ(scene->getRolling().getPhase(), TartRolling::Phase::Rolling);
  EXPECT_FLOAT_EQ(dough->getScale(), 1.15f);
  EXPECT_TRUE(game.wasSoundAsked("P006:006"));
  EXPECT_FLOAT_EQ(sprite("stick_")->getUserTag(), 1.f);
}

TEST_F(P010_02Test, ThePinFollowsTheStrokesAxisWhileEveryMoveOverTheSheetRolls) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(knead() && carry());
  VoSprite* pin = sprite("stick_");
  VoSprite* sheet = sprite("daugh_good");
  // The growth is measured from the scale the scene gives the sheet at rest, so the check does not
  // depend on that value.
  const float rest = sheet->getScale();
  grabForRolling({60.f, 0.f});
  EXPECT_EQ(arrowsShown(), 0);
  EXPECT_TRUE(pin->isVisible());
  // The axis is the vector from the dough's centre to the point where the finger came down, so a
  // touch 60 points to the right gives {60, 0}.
  EXPECT_NEAR(scene->getRollAxis().x, 60.f, 1e-3f);
  EXPECT_NEAR(scene->getRollAxis().y, 0.f, 1e-3f);
  EXPECT_NEAR(pin->getRotation(), 90.f, 1e-3f) << "the pin lies across its way";

  // Across the axis the pin stays put, but the movement still rolls.
  const Vec2 at = pin->getPosition();
  roll(1, {0.f, 1.f});
  EXPECT_EQ(pin->getPosition(), at);
  // Rolling counts the finger's movement over the sheet, not the pin's: the projection is zero
  // here, yet the sheet grows by one roll.
  EXPECT_NEAR(sheet->getScale(), rest + 0.01f, 1e-5f);
  EXPECT_STREQ(pin->getSpriteFileName(), "game/p006_pastry/stick/stick01.png") << "the pictures go round 1 to 5";
  move({10.f, 0.f});
  EXPECT_NEAR(pin->getPositionX(), at.x + 10.f, 1e-3f);
  // A move that would take the pin off the sheet counts for nothing.
  move({400.f, 0.f});
  EXPECT_NEAR(pin->getPositionX(), at.x + 10.f, 1e-3f);
  // Brings the finger back to where it was before the move that went too far, so the next strokes
  // are over the sheet again.
  move({-400.f, 0.f});

  // Released at 0.9 or below the rolling is not graded; the arrows come back.
  roll(29);
  EXPECT_LT(sheet->getScale(), 0.9f);
  // The two opacities still add up to 255: what the sheet has gained, the dough has lost.
  EXPECT_EQ(sheet->getOpacity(), 240);
  EXPECT_EQ(sprite("daugh3")->getOpacity(), 15);
  letGo(0.2f);
  EXPECT_FALSE(pin->isVisible());
  game.stepSeconds(3.f);
  EXPECT_EQ(arrowsShown(), 4) << "after their start delay";
  EXPECT_EQ(scene->getScoreSum(), 100) << "the kneading's points only";
  EXPECT_TRUE(sprite("daugh3")->isEnabled());

  // A new stroke takes its own axis; one more roll passes 0.9 and is perfect.
  grabForRolling({0.f, -50.f});
  // The axis runs up and down this time, so the pin is turned a quarter further than for the
  // sideways stroke.
  EXPECT_NEAR(pin->getRotation(), 180.f, 1e-3f);
  roll(1, {0.f, 1.f});
  letGo();
  // 100 for the kneading and 100 for the rolling, which was released just above 0.9 and so well
  // inside the perfect range.
  EXPECT_EQ(scene->getScoreSum(), 200);
  EXPECT_TRUE(game.wasSoundAsked("P010:006"));
  ASSERT_TRUE(game.stepUntil([&] { return isOn("daugh_good") && isOn("cake_mould"); }, 10.f));
  // If the saved scale kept its old value, a sheet put back by its saved state would lose its
  // rolled size.
  EXPECT_FLOAT_EQ(sheet->getSavedScaleX(), sheet->getScale()) << "the rolled size is its size from now on";
}

TEST_F(P010_02Test, RollingToTheEndEndsTheTouchAndIsOk) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(knead() && carry());
  grabForRolling({60.f, 0.f});
  roll(50);
  // Fifty rolls reach about 1.10, which is not above the limit; one more is needed to finish.
  EXPECT_NE(scene->getRolling().getPhase(), TartRolling::Phase::Rolled);
  roll(1);
  EXPECT_EQ(scene->getRolling().getPhase(), TartRolling::Phase::Rolled);
  // The phase changes with the roll itself, but ending the touch and grading take effect over the
  // next steps.
  game.step(2);
  EXPECT_FALSE(sprite("stick_")->isVisible()) << "the touch ended without the finger being lifted";
  // 100 for the kneading and 65 for a sheet that has grown past 1.05.
  EXPECT_EQ(scene->getScoreSum(), 165);
  // The simulated finger is still down, although the scene has already ended its touch.
  letGo();
}

TEST_F(P010_02Test, TheSheetGoesIntoTheMouldOnlyNearItsMiddle) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(knead() && carry() && rollPerfectly());
  VoSprite* sheet = sprite("daugh_good");
  const Vec2 home = sheet->getSavedPosition();
  // A point 140 above the mould's middle is too far away, so the sheet goes home and stays a child
  // of the board.
  game.dragNode("daugh_good", world("cakeO") + Vec2(0.f, 140.f), 0.4f);
  game.stepSeconds(0.3f);
  EXPECT_EQ(sheet->getPosition(), home);
  EXPECT_TRUE(sheet->isEnabled());
  EXPECT_EQ(sheet->getParent(), node("chopping_board"));

  ASSERT_TRUE(intoTheMould());
  EXPECT_EQ(sheet->getParent(), node("cake_mould"));
  EXPECT_EQ(sheet->getLocalZOrder(), sprite("cake_good")->getLocalZOrder() + 1);
  // The picture that belongs to the mould has taken over, so the sheet itself is faded out and
  // only one of the two is seen.
  EXPECT_EQ(sheet->getOpacity(), 0);
  EXPECT_EQ(sprite("cake_good")->getOpacity(), 255);
  EXPECT_TRUE(game.wasSoundAsked("P010:007"));
  EXPECT_EQ(node("cake_mould")->getPosition(), node("pos_chopping_board01")->getPosition());
  EXPECT_GT(node("chopping_board")->getPositionX(), 1363.f);
}

TEST_F(P010_02Test, ASpotTakesAFreeCellOnlyButSoundsAtEveryTryAndAHundredFillTheBar) {
  ASSERT_TRUE(toTheSauces());
  engine::Node* sauces = scene->getSauceLayer();
  ASSERT_NE(sauces, nullptr);
  EXPECT_FALSE(scene->isBottleUsed());
  bottles.take(1);
  EXPECT_TRUE(scene->isBottleUsed());
  EXPECT_TRUE(game.wasSoundAsked("Common:saltcellar"));
  pourCells(0, 1);
  EXPECT_EQ(sauces->getChildrenCount(), 1u);
  EXPECT_STREQ(dynamic_cast<VoSprite*>(sauces->getChildren().at(0))->getSpriteFileName(),
               "game/p010_tart/sauece01_spot.png");
  // The same cell again, once the spot's sound has ended: it sounds, and lays nothing.
  Common::sound.stop("Common:spot");
  game.clearAsked();
  // A few points beside the cell's middle is still the same cell, so the test does not rest on
  // hitting the same point twice.
  bottles.pourAt(cellPoint(15, 15) + Vec2(2.f, 1.f));
  EXPECT_TRUE(game.wasSoundAsked("Common:spot"));
  EXPECT_EQ(sauces->getChildrenCount(), 1u);
  EXPECT_FLOAT_EQ(scene->getSauceTotal(), 1.f);
  // Far from the mould's middle the spout pours nothing at all.
  Common::sound.stop("Common:spot");
  game.clearAsked();
  // The distance from the mould's middle is checked before the cell: out here there is no sound,
  // unlike over a cell that is taken.
  bottles.pourAt(world("cakeO") + Vec2(0.f, 135.f));
  EXPECT_FALSE(game.wasSoundAsked("Common:spot"));
  bottles.release();

  // Forty from sauce 1, sixty from sauce 2: the hundredth spot fills the bar and counts for none.
  bottles.take(1);
  // With the spot laid earlier this makes forty from sauce 1.
  pourCells(1, 39);
  bottles.release();
  bottles.take(2);
  pourCells(40, 60);
  EXPECT_FLOAT_EQ(scene->getSauceTotal(), 100.f);
  EXPECT_EQ(scene->getSauceCounts()[0], 40);
  // The spot that fills the bar is laid and raises the total to 100, but it is not added to its
  // sauce: 40 and 59 make 99.
  EXPECT_EQ(scene->getSauceCounts()[1], 59);
  // Later spots still take free cells but count for nothing.
  bottles.pourAt(cellPoint(20, 26));
  // The layer holds more spots than the bar counts, so its children must not be used as a measure
  // of the total.
  EXPECT_EQ(sauces->getChildrenCount(), 101u);
  EXPECT_FLOAT_EQ(scene->getSauceTotal(), 100.f);
  EXPECT_EQ(scene->getSauceCounts()[1], 59);
  bottles.release();
  ASSERT_TRUE(game.stepUntil([&] { return nextShown(); }, 3.f));
  EXPECT_FALSE(scene->isBottleUsed());
}

TEST_F(P010_02Test, AFullBarWithoutABottleUsedSinceShowsNoNextButton) {
  ASSERT_TRUE(toTheSauces());
  bottles.take(3);
  pourCells(0, 99);
  bottles.release();
  EXPECT_FALSE(nextShown());
  // Longer than the 3 seconds within which the button has to appear below, so its absence is not
  // just a matter of waiting.
  game.stepSeconds(4.f);
  EXPECT_FALSE(nextShown()) << "the bar is not full yet";
  bottles.take(3);
  // The cell after the 99 already taken; pouring on a taken one would not raise the total.
  pourCells(99, 1);
  bottles.release();
  EXPECT_TRUE(game.stepUntil([&] { return nextShown(); }, 3.f));
}

TEST_F(P010_02Test, GarnishesDecideTheTypeAndTheEndHandsOverTheCollectedTart) {
  ASSERT_TRUE(toTheSauces());
  ASSERT_TRUE(sauceAndGoOn());
  // Kneading, rolling and the sauces have brought 100 each.
  EXPECT_EQ(scene->getScoreSum(), 300);

  // Lifted and let go on its plate, a garnish stays there; dropped away from the mould it comes back.
  VoSprite* first = sprite(garnish(5, 1));
  const Vec2 home = first->getPosition();
  tart_fingers::layGarnish(game, first, Vec2(700.f, 720.f));
  game.stepSeconds(0.3f);
  EXPECT_EQ(first->getPosition(), home);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(first->isEnabled());
  EXPECT_FALSE(scene->isFixingBusy());
  // A garnish that returns to its plate must not be counted, or the garnishing would end one too
  // early.
  EXPECT_TRUE(scene->getPlacedGarnish().empty());

  for (int n = 1; n <= 4; ++n) lay(5, n);
  // Four of kind 5 are not enough for a type; the garnish from plate 9 that follows decides it.
  EXPECT_EQ(TartRecord::current().dishType, 0);
  lay(9, 1);
  EXPECT_EQ(TartRecord::current().dishType, 3);
  // Four kind-9 garnishes and a kind 6 would be type 4: the first type decided stays.
  lay(9, 2);
  lay(9, 3);
  ASSERT_EQ(scene->getPlacedGarnish().size(), 7u);
  // The copy on the mould keeps the garnish's name; the garnish itself stays off its plate.
  engine::Node* onPlate = game.findNode(garnish(5, 1), node("foodLayer"));
  EXPECT_FALSE(onPlate->isVisible()) << "a laid garnish stays off its plate";
  EXPECT_FALSE(dynamic_cast<VoBase*>(onPlate)->isEnabled());
  // The list is in the order laid: index 0 comes from plate 5, whose garnishes land smaller, and
  // index 4 is the first from plate 9.
  EXPECT_FLOAT_EQ(scene->getPlacedGarnish()[0]->nodeInstance()->getScale(), 0.6f);
  EXPECT_FLOAT_EQ(scene->getPlacedGarnish()[4]->nodeInstance()->getScale(), 0.65f);
  EXPECT_EQ(scene->getPlacedGarnish()[0]->nodeInstance()->getParent(), node("cake_mould"));
  EXPECT_EQ(sounds("P010:008"), 7);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 0);

  // The eighth garnish, after four from plate 5 and three from plate 9, completes the garnishing.
  lay(6, 1);
  EXPECT_EQ(TartRecord::current().dishType, 3);
  EXPECT_EQ(TartRecord::current().sauceIdx, 1) << "the sauce is decided at the end";
  // The collected tart appears some time after the last garnish is laid, so the sauce and the
  // points are read only after this wait.
  ASSERT_TRUE(game.stepUntil([&] { return TartRecord::current().collectLayer != nullptr; }, 2.f));
  EXPECT_EQ(TartRecord::current().sauceIdx, 2);
  // The garnishing adds another 100 to the 300 from before, and the sum now goes to the save data
  // in one piece.
  EXPECT_EQ(scene->getScoreSum(), 400);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 400);
  EXPECT_TRUE(game.wasSoundAsked("P010:009"));

  // The collected tart: the dough in the mould, then the sauces, then the garnishes in the order laid.
  VoLayer* tart = TartRecord::current().collectLayer;
  EXPECT_EQ(tart->getName(), "A Dish Name");
  EXPECT_FALSE(tart->isVisible());
  // Without a parent the layer does not belong to the scene's tree, so it can live on when the
  // scene goes.
  EXPECT_EQ(tart->getParent(), nullptr);
  // One for the dough, one layer holding the sauces and eight garnishes.
  ASSERT_EQ(tart->getChildrenCount(), 10u);
  EXPECT_EQ(tart->getChildren().at(0)->getName(), "cake_good");
  EXPECT_EQ(tart->getChildren().at(1)->getChildrenCount(), scene->getSauceLayer()->getChildrenCount());
  EXPECT_EQ(tart->getChildren().at(2)->getName(), garnish(5, 1));
  EXPECT_EQ(tart->getChildren().at(9)->getName(), garnish(6, 1));
  // The tart has no parent to shift it, so its pictures have to sit at the world positions they
  // had in the mould; half a point is allowed for rounding.
  EXPECT_TRUE(tart->getChildren().at(0)->getPosition().distance(world("cake_good")) < 0.5f);

  // The back key is off once the hand-over has begun, and 4 s later the bake is asked for.
  EXPECT_FALSE(scene->backButton && scene->backButton->isEnabled());
  const int64_t ended = game.now();
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() == GAME_P010_03; }, 6.f));
  EXPECT_NEAR(static_cast<double>(game.now() - ended), 4000.0, 600.0);
  // Waits until the next scene is really there, so the record is read after the change and not
  // merely after the request.
  ASSERT_NE(game.waitForScene(GAME_P010_03), nullptr);
  EXPECT_EQ(TartRecord::current().dishType, 3) << "the record outlives the scene";
  EXPECT_EQ(TartRecord::current().sauceIdx, 2);

  // A collected tart the bake never took goes when the next dough step is made.
  VoLayer* kept = TartRecord::current().collectLayer;
  ASSERT_NE(kept, nullptr);
  // The test takes a reference of its own, so the layer can still be looked at after the record
  // has let go of it.
  kept->retain();
  EXPECT_EQ(kept->getReferenceCount(), 2u);
  ASSERT_NE(game.enterScene(GAME_P010_02), nullptr);
  // Only the test's reference is left: making the new scene has released the one in the record.
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  EXPECT_EQ(TartRecord::current().takeCollectLayer().get(), nullptr);
  // The record is back at its starting values, type 0 for undecided and sauce 1, so the old tart
  // cannot decide the new one's type.
  EXPECT_EQ(TartRecord::current().dishType, 0);
  EXPECT_EQ(TartRecord::current().sauceIdx, 1);
  // Gives back the test's reference, the last one, which destroys the layer.
  kept->release();
}

}  // namespace
