/*
 * Holds the rules behind the chicken dish to fixed numbers: turning, browning, stroking and
 * grading in the wok, the push of a landing piece, naming the dish, and the touch and seasoning
 * helpers. Most tests walk a table of inputs and expected results through static functions that
 * need no scene, with rows placed on both sides of each limit. The last three work on objects that
 * remember earlier calls, a dispatcher with its current task and a seasoning stage with its last
 * stroke and progress, so the order of their calls matters. The zone test also starts the game
 * harness, because its zone is centred on a node.
 */
#include <box2d/b2_math.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scenes/dishes/ChickenDishRules.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"
#include "scenes/dishes/TouchTaskDispatch.h"
#include "scenes/dishes/WokCookingRules.h"
#include "scenes/dishes/WokWorld.h"
#include "support/GameHarness.h"

namespace {

// The rows form a chain, each new state being the next row's state, so a piece goes from 0 to 4 in
// four turns. Level 1 fades to 127 and level 2 to 255. The turn from state 1 is also level 2 but
// swaps the picture instead of fading, and only the turn from state 3 uses the second overlay.
TEST(WokCookingRulesTest, APieceTurnsFourTimesOverItsTwoOverlaysAtLevelsOneTwoOneTwo) {
  struct Case {
    int state;
    int newState;
    int level;
    bool secondOverlay;
    bool swapsPicture;
    int opacity;  // where a fading turn ends; -1 for the picture swap
  };
  for (const Case& c : std::vector<Case>{{0, 1, 1, false, false, 127},
                                         {1, 2, 2, false, true, -1},
                                         {2, 3, 1, false, false, 127},
                                         {3, 4, 2, true, false, 255}}) {
    SCOPED_TRACE(c.state);
    const WokCookingRules::Turn turn = WokCookingRules::turnFrom(c.state);
    EXPECT_EQ(turn.newState, c.newState);
    EXPECT_EQ(turn.level, c.level);
    EXPECT_EQ(turn.secondOverlay, c.secondOverlay);
    EXPECT_EQ(turn.swapsPicture, c.swapsPicture);
    // The swapping turn carries -1, so its level is checked but no opacity is expected of it.
    if (c.opacity >= 0) { EXPECT_EQ(WokCookingRules::overlayOpacity(turn.level), c.opacity); }
  }
}

// Shape and browning read a mixed name differently. In the third row the word "wings" in the
// folder is enough to choose the wings' shape, while browning changes the first leg_cook01 to
// leg_cook02. A name with neither, such as the chips', falls back to the leg's shape and has no
// browner look, so its picture comes back unchanged. The cooked look replaces the first "raw"
// only.
TEST(WokCookingRulesTest, PicturesNameTheirShapesTheirBrownerLookAndTheirCookedLook) {
  struct Case {
    std::string picture;
    std::string shapeFile;
    std::string shape;
    std::string browner;
    std::string cooked;
  };
  for (const Case& c : std::vector<Case>{
           {"p/leg_cook01.png", "game/box2d/p004_leg01.plist", "leg_cook01", "p/leg_cook02.png", ""},
           {"p/wings_cook01.png", "game/box2d/p004_leg02.plist", "wings_cook01", "p/wings_cook02.png", ""},
           // The leg's name wins over the wing's, and only the first of each is changed.
           {"wings/leg_cook01_leg_cook01.png", "game/box2d/p004_leg02.plist", "wings_cook01",
            "wings/leg_cook02_leg_cook01.png", ""},
           {"chips/food3_raw_raw.png", "game/box2d/p004_leg01.plist", "leg_cook01", "chips/food3_raw_raw.png",
            "chips/food3_cook_raw.png"},
       }) {
    SCOPED_TRACE(c.picture);
    const WokCookingRules::Shape shape = WokCookingRules::pieceShape(c.picture);
    EXPECT_EQ(shape.file, c.shapeFile);
    EXPECT_EQ(shape.name, c.shape);
    EXPECT_EQ(WokCookingRules::browner(c.picture), c.browner);
    EXPECT_EQ(WokCookingRules::cookedLook(c.picture), c.cooked);
  }
}

// Being ready depends on the length collected, not on where the stroke is now: 300 stays 300 when
// 500 more are travelled outside, yet 650 is still ready there. The limit of 600 is included, as
// 599 + 1 shows, and reaching it does not set the length back.
TEST(WokCookingRulesTest, TravelCountsOnlyInsideAndACollectedStrokeWaitsOutside) {
  struct Case {
    float length;
    float travel;
    bool inside;
    float after;
    bool ready;
  };
  for (const Case& c : std::vector<Case>{{0.f, 599.f, true, 599.f, false},
                                         {599.f, 1.f, true, 600.f, true},
                                         {300.f, 500.f, false, 300.f, false},
                                         {650.f, 40.f, false, 650.f, true}}) {
    // collectStroke changes the length it is given, so each row works on its own copy and the
    // result is read from there.
    float length = c.length;
    EXPECT_EQ(WokCookingRules::collectStroke(length, c.travel, c.inside), c.ready) << c.length << " + " << c.travel;
    EXPECT_FLOAT_EQ(length, c.after);
  }
}

// The distance runs from the circle's centre to the nearest point of the box, which spans 100 to
// 180 across and 100 to 160 up. Touching counts: x = 80 is exactly 20 away and meets, 79 is 21
// away and does not. At the corner (180, 160) the centre (194, 174) is 14 off both ways, about
// 19.8 away, so it meets. Widening the box by 20 on each side would wrongly take (195, 175) too.
TEST(WokCookingRulesTest, TheBladeReachesAPieceWhoseBoxMeetsItsCircle) {
  const engine::Rect box(100.f, 100.f, 80.f, 60.f);
  struct Case {
    engine::Vec2 centre;
    bool meets;
  };
  for (const Case& c : std::vector<Case>{{{140.f, 130.f}, true},
                                         {{80.f, 130.f}, true},
                                         {{79.f, 130.f}, false},
                                         {{195.f, 175.f}, false},   // beyond the corner: 21.2 away
                                         {{194.f, 174.f}, true}}) {
    EXPECT_EQ(WokCookingRules::rectMeetsCircle(box, c.centre, 20.f), c.meets) << c.centre.x << "," << c.centre.y;
  }
}

// Both grades step up only once 10 and then 20 seconds are exceeded. 10,999 ms is already more
// than 10 seconds for the frying, but the stirring cuts it to 10 whole seconds and stays at 0
// until 11,000. A negative time is graded by its size, so -10,500 ms gives the frying a 1.
TEST(WokCookingRulesTest, TheFryingIsGradedToTheMillisecondAndTheStirringInWholeSeconds) {
  struct Case {
    int64_t elapsed;
    int frying;    // the pieces' turns: the seconds as they are
    int stirring;  // the side foods' strokes: whole seconds
  };
  for (const Case& c : std::vector<Case>{{0, 0, 0},
                                         {10000, 0, 0},
                                         {10001, 1, 0},
                                         {10999, 1, 0},
                                         {11000, 1, 1},
                                         {-10500, 1, 0},
                                         {-9000, 0, 0},
                                         {20000, 1, 1},
                                         {20001, 2, 1},
                                         {20999, 2, 1},
                                         {21000, 2, 2},
                                         {90000, 2, 2}}) {
    EXPECT_EQ(WokCookingRules::gradeForMilliseconds(c.elapsed), c.frying) << c.elapsed << " ms";
    EXPECT_EQ(WokCookingRules::gradeForWholeSeconds(c.elapsed), c.stirring) << c.elapsed << " ms";
  }
}

// The first draw goes through the sine into x, the second through the cosine into y, both scaled
// by 5. Draws of 359 and 180 give about (3.78, -2.99); converting them from degrees first would
// give about (-0.09, -5) and change how the pieces scatter.
TEST(WokWorldTest, ALandingPushTakesItsDrawsAsRadians) {
  const b2Vec2 push = WokWorld::landingVelocity(0, 0);
  EXPECT_FLOAT_EQ(push.x, 0.f);
  EXPECT_FLOAT_EQ(push.y, 5.f);
  const b2Vec2 turned = WokWorld::landingVelocity(359, 180);
  EXPECT_FLOAT_EQ(turned.x, 5.f * std::sin(359.f));
  EXPECT_FLOAT_EQ(turned.y, 5.f * std::cos(180.f));
}

// Dish types run from 1 to 5, and 0 means that no pair was completed, as with no foods at all. The
// order in which pairs are tried is part of the rule: adding food 8 to 1, 7 and 9 completes a
// second pair but leaves the dish at 1.
TEST(ChickenDishRulesTest, TheFirstPairOfChosenFoodsInOrderNamesTheDish) {
  struct Case {
    std::vector<int> foods;
    int dishType;
  };
  for (const Case& c : std::vector<Case>{{{1, 7, 9}, 1},
                                         {{1, 7, 8, 9}, 1},  // two pairs: the earlier one's
                                         {{3, 8, 9}, 2},
                                         {{4, 5, 10}, 3},
                                         {{1, 6, 12}, 4},
                                         {{3, 5, 11}, 5},
                                         {{2, 6, 10}, 0},
                                         {{}, 0}}) {
    ChickenDishRules::Chosen chosen{};
    // Food tags start at 1 and the slots at 0, so tag 1 fills slot 0. Tag 0 would wrap round to a
    // huge index, which is why isFoodTag has to refuse it.
    for (int tag : c.foods) chosen[static_cast<size_t>(tag - 1)] = true;
    EXPECT_EQ(ChickenDishRules::dishType(chosen), c.dishType) << testing::PrintToString(c.foods);
  }
  EXPECT_TRUE(ChickenDishRules::isFoodTag(12));
  EXPECT_FALSE(ChickenDishRules::isFoodTag(13));
  EXPECT_FALSE(ChickenDishRules::isFoodTag(0));
}

// The opacity is 255 * strokes / 12 with the fraction dropped: 3 strokes give 63.75, so 63, and 6
// give 127.5, so 127. Strokes beyond the twelfth leave it at 255.
TEST(ChickenDishRulesTest, EachStrokeBrownsTheSideFoodsByATwelfth) {
  struct Case {
    int strokes;
    int opacity;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {1, 21}, {3, 63}, {6, 127}, {12, 255}, {15, 255}}) {
    EXPECT_EQ(ChickenDishRules::stirredOpacity(c.strokes), c.opacity) << c.strokes;
  }
}

TEST(TouchTaskDispatchTest, NoTaskRefusesAndEachTaskHearsOnlyItsOwnTouches) {
  TouchTaskDispatch dispatch;
  std::vector<std::string> heard;
  // Builds a task from its three handlers in the order able, moving, ended. Each writes to the
  // shared journal and ignores its event, which is why the test can pass null throughout. The name
  // is captured by value because the handlers outlive this call.
  auto task = [&heard](const std::string& name, bool accepts) {
    return TouchTaskDispatch::Task{[&heard, name, accepts](VoTouchEvent*) {
                                     heard.push_back(name + " able");
                                     return accepts;
                                   },
                                   [&heard, name](VoTouchEvent*) { heard.push_back(name + " moving"); },
                                   [&heard, name](VoTouchEvent*) { heard.push_back(name + " ended"); }};
  };
  EXPECT_EQ(dispatch.addTask(task("spatula", true)), 0);
  EXPECT_EQ(dispatch.addTask(task("lid", false)), 1);
  EXPECT_EQ(dispatch.getTask(), TouchTaskDispatch::kNoTask);

  EXPECT_FALSE(dispatch.onThingsTouchAble(nullptr));
  EXPECT_FALSE(dispatch.onThingsWillMoveTo(nullptr));
  dispatch.onThingsTouchEnded(nullptr);
  EXPECT_TRUE(heard.empty());

  // Tasks are chosen by the number addTask returned. The move handler runs even though the
  // dispatcher answers false, so the journal is the only proof that it was called.
  dispatch.setTask(0);
  EXPECT_TRUE(dispatch.onThingsTouchAble(nullptr));
  EXPECT_FALSE(dispatch.onThingsWillMoveTo(nullptr)) << "the handlers place their tools themselves";
  dispatch.onThingsTouchEnded(nullptr);
  dispatch.setTask(1);
  EXPECT_FALSE(dispatch.onThingsTouchAble(nullptr)) << "a task's own refusal stands";
  // No task has number 7. The answer is the same refusal as the lid's, but no handler runs, so
  // "lid able" remains the journal's last entry.
  dispatch.setTask(7);
  EXPECT_FALSE(dispatch.onThingsTouchAble(nullptr));
  EXPECT_EQ(heard, (std::vector<std::string>{"spatula able", "spatula moving", "spatula ended", "lid able"}));
}

}  // namespace

namespace {

// The zone's edge is outside it: a point 159 from the centre is over the target, one at exactly
// 160 is not. The point (280, 180) is only 120 off on each axis but about 169.7 away, which tells
// a round zone from a square one.
TEST(SeasoningStageTest, ARoundZoneTakesStrokesWithinItsRadiusAndGatesDistanceInWorldPoints) {
  // The engine's frame drains the autorelease pool, so that the node is held by this test alone.
  test_support::GameHarness game;
  engine::RefPtr<engine::Node> centre(engine::Node::create());
  game.step();
  centre->setPosition(400.f, 300.f);
  SeasoningStage stage;
  SeasoningStage::Settings settings;
  settings.zoneCentre = centre.get();
  settings.zoneRadius = 160.f;
  stage.setSettings(settings);
  EXPECT_TRUE(stage.hasZone());
  struct Case {
    engine::Vec2 point;
    bool over;
  };
  for (const Case& c : std::vector<Case>{{{400.f, 300.f}, true}, {{559.f, 300.f}, true}, {{560.f, 300.f}, false},
                                         {{400.f, 141.f}, true}, {{280.f, 180.f}, false}}) {
    EXPECT_EQ(stage.isOverTarget(c.point), c.over) << c.point.x << "," << c.point.y;
  }

  engine::Vec2 at;
  // The first stroke has no earlier one to keep its distance from, so only the zone can refuse it.
  // The test stops here on failure because the point filled in is used for the next stroke.
  ASSERT_TRUE(stage.passesPlaceGates({450.f, 300.f}, 10.f, at));
  EXPECT_EQ(at, engine::Vec2(450.f, 300.f)) << "the point stays a world point";
  // Later points are measured from this stroke at x = 450. A gap of exactly 10 is enough, so 460
  // passes where 459 does not.
  stage.noteStroke(at);
  EXPECT_FALSE(stage.passesPlaceGates({459.f, 300.f}, 10.f, at)) << "9 points from the last stroke";
  EXPECT_TRUE(stage.passesPlaceGates({460.f, 300.f}, 10.f, at));
  EXPECT_FALSE(stage.passesPlaceGates({600.f, 300.f}, 10.f, at)) << "outside the zone";
}

// The bound is compared with the progress before the gain and does not cap the sum: 98 is below
// 100, so the full 6 is added and gives 104. From there the next 6 is dropped.
TEST(SeasoningStageTest, ABoundedGainAddsOnlyBelowTheBoundAndAnUnboundedOneAlways) {
  SeasoningStage stage;
  SeasoningStage::Settings settings;
  settings.gainBound = 100.f;
  int checks = 0;
  settings.onGain = [&checks](engine::Node*, engine::Touch*) { ++checks; };
  stage.setSettings(settings);
  stage.setProgress(98.f);
  stage.gain(6.f, nullptr, nullptr);
  EXPECT_FLOAT_EQ(stage.getProgress(), 104.f);
  stage.gain(6.f, nullptr, nullptr);
  EXPECT_FLOAT_EQ(stage.getProgress(), 104.f);
  // The final false lifts the bound for this one call, so 3 is added although the progress is
  // already past 100.
  stage.gain(3.f, nullptr, nullptr, false);
  EXPECT_FLOAT_EQ(stage.getProgress(), 107.f);
  EXPECT_EQ(checks, 3) << "the step's check runs after every gain, counted or not";

  // Without a bound (the steak's and the cod's stages) every gain counts.
  SeasoningStage open;
  open.setProgress(120.f);
  open.gain(6.f, nullptr, nullptr);
  EXPECT_FLOAT_EQ(open.getProgress(), 126.f);
}

}  // namespace
