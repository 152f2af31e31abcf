#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "scenes/dishes/CodFryingRules.h"
#include "scenes/dishes/CookingStep.h"

namespace {

using Look = CodFryingRules::Look;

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
    const Look look = CodFryingRules::lookAt(c.seconds);
    EXPECT_EQ(look.raw, c.look.raw);
    EXPECT_EQ(look.water, c.look.water);
    EXPECT_EQ(look.cooked, c.look.cooked);
    EXPECT_EQ(look.secondLook, c.look.secondLook);
  }
}

TEST(CodFryingRulesTest, TheFryingTimeIsHeldAtItsEndAndOpacitiesStayInsideTheirRange) {
  EXPECT_FLOAT_EQ(CodFryingRules::heldFryingTime(12.5f), 12.5f);
  EXPECT_FLOAT_EQ(CodFryingRules::heldFryingTime(20.f), 20.f);
  EXPECT_FLOAT_EQ(CodFryingRules::heldFryingTime(20.016f), 20.f);
  EXPECT_EQ(CodFryingRules::truncatedOpacity(76.99f), 76);
  EXPECT_EQ(CodFryingRules::truncatedOpacity(-0.5f), 0);
  EXPECT_EQ(CodFryingRules::truncatedOpacity(300.f), 255);
}

TEST(CodFryingRulesTest, ThePointersStateAfterItStoppedGivesTheGradeAndBeforeItsFirstAreaNone) {
  struct Case {
    int state;
    std::optional<SCORE_TYPE> grade;
    int points;
  };
  for (const Case& c : std::vector<Case>{{0, std::nullopt, 0}, {1, 0, 100}, {2, 1, 80}, {3, 2, 60}}) {
    SCOPED_TRACE(c.state);
    const std::optional<SCORE_TYPE> grade = CodFryingRules::gradeForPointerState(c.state);
    EXPECT_EQ(grade, c.grade);
    EXPECT_EQ(grade ? CookingStep::pointsForGrade(*grade) : 0, c.points);
  }
}

}  // namespace
