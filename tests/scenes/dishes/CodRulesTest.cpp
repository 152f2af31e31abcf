/*
 * Holds the cod dish's rules to fixed numbers: how the knife follows the finger, the grades for
 * cutting and frying, the opacities while the fish fries, and which topping makes which variant.
 * Every function under test is static and works from its arguments alone, so the tests need no
 * scene and can run in any order. Grades are carried on through CookingStep::pointsForGrade, which
 * ties these rules to the points a player receives. Rows sit at and beside each limit, since that
 * is where a changed comparison or rounding would show.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "scenes/dishes/CodRules.h"
#include "scenes/dishes/CookingStep.h"

namespace {

using engine::Vec2;
using Line = CodRules::Line;

// A straight cut moves y alone and ends at y = 0, which is 200 below its start. The slanted cut
// adds dx to x and takes dx * tan 30 from y, so -20 moves the knife from (300, 100) to (280,
// 111.547). Its end is judged by x: at 161.4 it is past 161.436 and done, though y is still
// 179.965 of 180. The start holds the knife back but the end does not, so a long move overshoots
// and the position still has to be brought to the end.
TEST(CodCuttingRulesTest, TheKnifeFollowsItsLineHeldAtItsStartUntilTheFingerReachesItsEnd) {
  // Straight lines run down from their start; the slanted one to the left, up along 30 degrees
  // (cos 0.866, sin 0.5, tan 0.577): its end lies 138.56 to the left and 80 up.
  const Line straight{{100.f, 200.f}, {10.f, 200.f}, 0.f};
  // The straight line takes its length from the second number of its size, 200, the slanted one
  // from the first, 160, measured along the slope.
  const Line slanted{{300.f, 100.f}, {160.f, 10.f}, 30.f};
  struct Case {
    const char* name;
    bool slantedCut;
    Vec2 knife;
    float delta;  // the finger's dy for a straight cut, dx for the slanted one
    Vec2 position;
    bool reachedEnd;
  };
  for (const Case& c : std::vector<Case>{
           {"up from the start is held there", false, {100.f, 200.f}, 30.f, {100.f, 200.f}, false},
           {"down", false, {100.f, 200.f}, -50.f, {100.f, 150.f}, false},
           {"x never moves", false, {104.f, 150.f}, -10.f, {104.f, 140.f}, false},
           {"just short of the end", false, {100.f, 50.f}, -49.9f, {100.f, 0.1f}, false},
           {"at the end", false, {100.f, 10.f}, -10.f, {100.f, 0.f}, true},
           {"past the end", false, {100.f, 10.f}, -40.f, {100.f, -30.f}, true},
           {"left along the line", true, {300.f, 100.f}, -20.f, {280.f, 111.547f}, false},
           // x is held at the start, y still takes the finger's dx
           {"right of the start", true, {300.f, 100.f}, 20.f, {300.f, 88.453f}, false},
           {"at the far end", true, {170.f, 175.f}, -8.6f, {161.4f, 179.965f}, true},
           {"past the far end", true, {170.f, 175.f}, -30.f, {140.f, 192.32f}, true},
       }) {
    SCOPED_TRACE(c.name);
    const CodRules::KnifeMove move = c.slantedCut ? CodRules::slantedCutMove(c.knife, c.delta, slanted)
                                                         : CodRules::straightCutMove(c.knife, c.delta, straight);
    // The expected values are rounded to three decimals, so they are compared within 0.01. That is
    // finer than the 0.036 between the row at 161.4 and the line's end.
    EXPECT_NEAR(move.position.x, c.position.x, 0.01f);
    EXPECT_NEAR(move.position.y, c.position.y, 0.01f);
    EXPECT_EQ(move.reachedEnd, c.reachedEnd);
  }
  const Vec2 end = CodRules::slantedCutEnd(slanted);
  EXPECT_NEAR(end.x, 161.436f, 0.01f);
  EXPECT_NEAR(end.y, 180.f, 0.01f);
}

// The duration is the remaining distance without its sign, divided by 600. A cut that runs toward
// smaller coordinates therefore never yields a negative time.
TEST(CodCuttingRulesTest, AReleasedKnifeFinishesAtSixHundredPointsASecondInEitherDirection) {
  EXPECT_FLOAT_EQ(CodRules::finishSeconds(300.f), 0.5f);
  EXPECT_FLOAT_EQ(CodRules::finishSeconds(-300.f), 0.5f);
  EXPECT_FLOAT_EQ(CodRules::finishSeconds(0.f), 0.f);
}

// Exactly 5 seconds already counts as the lower grade. There is no further step down: 30 seconds
// still earns 80 points.
TEST(CodCuttingRulesTest, CuttingInUnderFiveSecondsIsPerfectAndFromFiveOnGreat) {
  struct Case {
    float seconds;
    int grade;
    int points;
  };
  for (const Case& c : std::vector<Case>{{0.f, 0, 100}, {4.99f, 0, 100}, {5.f, 1, 80}, {30.f, 1, 80}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(CodRules::gradeForCuttingTime(c.seconds), c.grade);
    EXPECT_EQ(CookingStep::pointsForGrade(CodRules::gradeForCuttingTime(c.seconds)), c.points);
  }
}

using Look = CodRules::Look;

// nullopt: the look keeps what it had.
std::optional<uint8_t> keeps() { return std::nullopt; }

TEST(CodFryingRulesTest, TheLooksCrossOverInTwoRangesTruncatedTowardZero) {
  struct Case {
    float seconds;
    Look look;
  };
  for (const Case& c : std::vector<Case>{
           {0.f, {255, 0, 0, keeps()}},
           {2.5f, {191, 63, 63, keeps()}},      // 191.25 and 63.75
           {5.f, {127, 127, 127, keeps()}},     // 127.5 both ways
           {9.99f, {0, 254, 254, keeps()}},     // 0.255 and 254.745: not yet all the way
           {10.f, {0, 255, 255, keeps()}},      // raw and water and cooked have exchanged
           {10.01f, {keeps(), keeps(), 254, 0}},  // the raw fish and the water stay as they were
           {13.f, {keeps(), keeps(), 178, 76}},   // 178.5 and 76.5
           {15.f, {keeps(), keeps(), 127, 127}},
           {19.99f, {keeps(), keeps(), 0, 254}},
           {20.f, {keeps(), keeps(), 0, 255}},
           {25.f, {keeps(), keeps(), 0, 255}},
       }) {
    SCOPED_TRACE(c.seconds);
    const Look look = CodRules::lookAt(c.seconds);
    // The fields are compared as optionals, so an opacity of 0 does not pass for one that is to be
    // left alone.
    EXPECT_EQ(look.raw, c.look.raw);
    EXPECT_EQ(look.water, c.look.water);
    EXPECT_EQ(look.cooked, c.look.cooked);
    EXPECT_EQ(look.secondLook, c.look.secondLook);
  }
}

TEST(CodFryingRulesTest, TheFryingTimeIsHeldAtItsEndAndOpacitiesStayInsideTheirRange) {
  EXPECT_FLOAT_EQ(CodRules::heldFryingTime(12.5f), 12.5f);
  EXPECT_FLOAT_EQ(CodRules::heldFryingTime(20.f), 20.f);
  EXPECT_FLOAT_EQ(CodRules::heldFryingTime(20.016f), 20.f);
  EXPECT_EQ(CodRules::truncatedOpacity(76.99f), 76);
  EXPECT_EQ(CodRules::truncatedOpacity(-0.5f), 0);
  EXPECT_EQ(CodRules::truncatedOpacity(300.f), 255);
}

// The grade is the state less one: state 1 gives grade 0 and 100 points, state 3 gives grade 2 and
// 60.
TEST(CodFryingRulesTest, ThePointersStateAfterItStoppedGivesTheGradeAndBeforeItsFirstAreaNone) {
  struct Case {
    int state;
    std::optional<int> grade;
    int points;
  };
  for (const Case& c : std::vector<Case>{{0, std::nullopt, 0}, {1, 0, 100}, {2, 1, 80}, {3, 2, 60}}) {
    SCOPED_TRACE(c.state);
    const std::optional<SCORE_TYPE> grade = CodRules::gradeForPointerState(c.state);
    EXPECT_EQ(grade, c.grade);
    // State 0 has no grade to look up, so the 0 points come from this fallback and not from
    // pointsForGrade.
    EXPECT_EQ(grade ? CookingStep::pointsForGrade(*grade) : 0, c.points);
  }
}

using Amounts = std::array<float, CodRules::kToppingCount>;

// A later topping replaces the leader when it is at least as large, in the order lemon, tomato,
// fish, water, pepper. With 30 lemon, 30 tomato and 24 pepper the tomato wins. Five zeros tie as
// well, so pepper is the answer even when nothing was added.
TEST(CodToppingRulesTest, TheLargestToppingWinsAndAmongEqualOnesTheLaterOne) {
  struct Case {
    Amounts amounts;
    const char* face;
  };
  for (const Case& c : std::vector<Case>{
           {{0.f, 0.f, 0.f, 0.f, 0.f}, "pepper"},
           {{36.f, 0.f, 0.f, 0.f, 0.f}, "lemon"},
           {{36.f, 0.f, 0.f, 36.f, 0.f}, "water"},
           {{30.f, 30.f, 0.f, 0.f, 24.f}, "tomato"},
           {{3.f, 9.f, 48.f, 45.f, 0.f}, "fish"},
           {{0.f, 0.f, 0.f, 0.f, 6.f}, "pepper"},
           {{51.f, 0.f, 0.f, 0.f, 54.f}, "pepper"},
           {{54.f, 0.f, 0.f, 0.f, 54.f}, "pepper"},
       }) {
    EXPECT_EQ(std::string(CodRules::kToppingNames[static_cast<size_t>(CodRules::largestTopping(c.amounts))]),
              c.face);
  }
}

TEST(CodToppingRulesTest, OnlyTheFiveRecipePairsAreVariants) {
  // Rows: dish 1 to 5; columns: lemon, tomato, fish, water, pepper.
  const int expected[5][5] = {
      {0, 0, 0, 4, 0},  // dish 1 with water
      {0, 3, 0, 0, 0},  // dish 2 with tomato
      {1, 0, 0, 0, 0},  // dish 3 with lemon
      {0, 0, 0, 0, 5},  // dish 4 with pepper
      {0, 0, 2, 0, 0},  // dish 5 with fish
  };
  // All 25 combinations are tried, so an extra pair would fail as surely as a missing one. Dishes
  // count from 1 and toppings from 0, hence the shift in the row only.
  for (int dish = 1; dish <= 5; ++dish) {
    for (int topping = 0; topping < CodRules::kToppingCount; ++topping) {
      EXPECT_EQ(CodRules::codVariant(dish, topping), expected[dish - 1][topping])
          << "dish " << dish << ", topping " << topping;
    }
  }
  // No dish dropped yet, or a number out of range.
  EXPECT_EQ(CodRules::codVariant(-1, 0), 0);
  // Numbers outside 1 to 5 give the same 0 as a pair without a variant, and
  // CookingStep::recordVariant ignores 0.
  EXPECT_EQ(CodRules::codVariant(6, 2), 0);
}

}  // namespace
