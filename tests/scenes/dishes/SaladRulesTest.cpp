/*
 * Checks the salad's arithmetic with tables of inputs and expected results; no game or scene is
 * started. The cases follow the bowl's grid of 30 x 20 cells from pre-marking through coverage to
 * finding a touched cell, then the choice of sauce and variant, the toss and the grades. The rules
 * are called as static functions, so the cases do not depend on each other's order. Most tables
 * put values on both sides of a limit, because the limits are what a change is likeliest to shift.
 */
#include "scenes/dishes/SaladRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(SaladRulesTest, CellsWithEveryCornerOutsideTheRadiusArePreMarked) {
  struct Case {
    float width, height, radius;
    int preMarked;
  };
  // A radius reaching every corner leaves nothing pre-marked; a zero radius marks every cell but
  // the four touching the centre point, whatever the bowl's size.
  for (const Case& c : std::vector<Case>{{300.f, 200.f, 1000.f, 0},
                                         {300.f, 200.f, 0.f, 596},
                                         {600.f, 400.f, 0.f, 596},
                                         {600.f, 400.f, 361.f, 0}}) {
    // With radius 0, the four centre cells have a corner at distance 0, which is not farther than
    // 0, so 600 - 4 = 596. In the 600 x 400 bowl a corner lies about 360.6 from the centre, so
    // radius 361 reaches them all.
    EXPECT_EQ(SaladRules::preMarkedCells(c.width, c.height, c.radius), c.preMarked)
        << c.width << "x" << c.height << " radius " << c.radius;
  }
  // A corner exactly on the radius is not farther than it: a 30 x 20 bowl of unit cells with
  // radius 15 keeps the cells whose far corner would touch the circle.
  const int onRadius = SaladRules::preMarkedCells(30.f, 20.f, 15.f);
  // Measured from the centre, the cell from (12, 9) to (13, 10) has its nearest corner at exactly
  // 15, as 144 + 81 = 225. Radius 15 keeps it open, while 14.99 marks it.
  const int justInside = SaladRules::preMarkedCells(30.f, 20.f, 14.99f);
  EXPECT_GT(justInside, onRadius);
  // The marked share grows as the radius shrinks.
  EXPECT_LT(SaladRules::preMarkedCells(300.f, 200.f, 150.f), SaladRules::preMarkedCells(300.f, 200.f, 80.f));
}

TEST(SaladRulesTest, CoverageCountsAgainstFourHundredEightyCellsAndCompletesWhenNothingIsLeftToCover) {
  struct Case {
    int marked, preMarked;
    float percent;
  };
  // The values fit newly marked cells over those left to cover, capped at 100: with 80 pre-marked,
  // (280 - 80) / (480 - 80) is 50 percent. From 480 pre-marked on, nothing is left to cover, so a
  // single further cell gives 100 and none gives 0.
  for (const Case& c : std::vector<Case>{{0, 0, 0.f},
                                         {240, 0, 50.f},
                                         {480, 0, 100.f},
                                         {600, 0, 100.f},
                                         {280, 80, 50.f},
                                         {480, 480, 0.f},
                                         {481, 480, 100.f},
                                         {500, 500, 0.f},
                                         {501, 500, 100.f}}) {
    EXPECT_FLOAT_EQ(SaladRules::coveragePercent(c.marked, c.preMarked), c.percent)
        << c.marked << " marked, " << c.preMarked << " pre-marked";
    // At 480 pre-marked the plain quotient would divide by zero, so the result must still be a
    // real number there.
    EXPECT_TRUE(std::isfinite(SaladRules::coveragePercent(c.marked, c.preMarked)));
  }
}

TEST(SaladRulesTest, APointGivesItsCellOnlyInsideTheGrid) {
  struct Case {
    float x, y;
    bool inside;
    int column, row;
  };
  for (const Case& c : std::vector<Case>{{0.f, 0.f, true, 0, 0},
                                         {299.9f, 199.9f, true, 29, 19},
                                         {150.f, 100.f, true, 15, 10},
                                         {300.f, 50.f, false, -1, -1},
                                         {-0.1f, 50.f, false, -1, -1},
                                         {50.f, 200.f, false, -1, -1}}) {
    // Both start at -1 so that a rejected point can be seen to give no cell. The case at x = -0.1
    // matters because plain truncation would turn it into column 0.
    int column = -1, row = -1;
    EXPECT_EQ(SaladRules::cellAt({c.x, c.y}, 300.f, 200.f, column, row), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(row, c.row);
  }
}

TEST(SaladRulesTest, TheMostUsedSauceTakesTheLaterIndexOnTies) {
  struct Case {
    std::array<int, SaladRules::kSauceCount> counts;
    int sauce;
  };
  // A later equal count wins, so with no sauce used at all the answer is the last index, 4, and
  // not a value for "none".
  for (const Case& c : std::vector<Case>{{{0, 0, 0, 0, 0}, 4},
                                         {{9, 0, 0, 0, 0}, 0},
                                         {{5, 5, 0, 0, 0}, 1},
                                         {{1, 7, 7, 2, 7}, 4},
                                         {{1, 7, 7, 2, 6}, 2}}) {
    EXPECT_EQ(SaladRules::mostUsedSauce(c.counts), c.sauce);
  }
}

TEST(SaladRulesTest, AVariantNeedsBothFoodsOfTheSaucesPairAtLeastFourTimesTogether) {
  struct Case {
    int sauce;
    std::vector<int> foods;
    int variant;
  };
  // Each sauce has one pair of foods, and the variant is the sauce's index plus one, with 0 for no
  // variant. The two foods are counted together: 3, 3, 3, 4 is enough, but four of food 3 alone is
  // not. A sauce index outside 0 to 4 gives 0.
  for (const Case& c : std::vector<Case>{{0, {3, 4, 3, 4}, 1},
                                         {0, {3, 3, 3, 4, 1}, 1},
                                         {0, {3, 3, 3, 3}, 0},
                                         {0, {3, 4, 3}, 0},
                                         {1, {0, 2, 0, 2, 5}, 2},
                                         {2, {1, 5, 1, 5}, 3},
                                         {3, {7, 8, 8, 8}, 4},
                                         {4, {6, 9, 6, 9, 6, 9}, 5},
                                         {4, {3, 4, 3, 4}, 0},
                                         {4, {}, 0},
                                         {5, {6, 9, 6, 9}, 0},
                                         {-1, {3, 4, 3, 4}, 0}}) {
    EXPECT_EQ(SaladRules::saladVariant(c.sauce, c.foods), c.variant) << "sauce " << c.sauce;
  }
}

TEST(SaladRulesTest, TheTurnIsMinusTheSignedAngleOverThreeInBothDirections) {
  const engine::Vec2 centre(500.f, 400.f);
  struct Case {
    engine::Vec2 previous, touch;
    float turn;
  };
  // From the right of the centre to above it is a counter-clockwise quarter turn.
  for (const Case& c : std::vector<Case>{{{600.f, 400.f}, {500.f, 500.f}, -30.f},
                                         {{500.f, 500.f}, {600.f, 400.f}, 30.f},
                                         {{600.f, 400.f}, {650.f, 400.f}, 0.f},
                                         {{600.f, 400.f}, {400.f, 401.f}, -59.8f}}) {
    // A quarter turn of 90 degrees gives 30, and a move straight outwards gives 0. The last case
    // spans about 179.4 degrees, just short of the half turn where the sign would flip, and gives
    // 59.8.
    EXPECT_NEAR(SaladRules::tossTurn(centre, c.previous, c.touch), c.turn, 0.1f);
  }
}

TEST(SaladRulesTest, GradeBoundariesFallOnTheSideWritten) {
  struct TimeCase {
    float seconds;
    int grade;
  };
  // Exactly 10 s already belongs to grade 1, and exactly 12 s still does.
  for (const TimeCase& c : std::vector<TimeCase>{
           {0.f, 0}, {9.99f, 0}, {10.f, 1}, {12.f, 1}, {12.01f, 2}, {60.f, 2}}) {
    EXPECT_EQ(SaladRules::timeGrade(c.seconds), c.grade) << c.seconds << " s";
  }
  struct FoodCase {
    std::vector<int> foods;
    int grade;
  };
  // What counts is how many different foods there are, not how many pieces: up to two give 2,
  // three and five give 1, six give 0.
  for (const FoodCase& c : std::vector<FoodCase>{{{}, 2},
                                                 {{1, 1, 2, 2, 1, 2, 1, 2, 1, 2}, 2},
                                                 {{1, 2, 3, 3, 3, 3, 3, 3, 3, 3}, 1},
                                                 {{0, 1, 2, 3, 4, 4, 4, 4, 4, 4}, 1},
                                                 {{0, 1, 2, 3, 4, 5, 5, 5, 5, 5}, 0}}) {
    EXPECT_EQ(SaladRules::foodsGrade(c.foods), c.grade);
  }
}

}  // namespace
