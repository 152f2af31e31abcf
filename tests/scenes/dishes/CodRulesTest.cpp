#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "scenes/dishes/CodCuttingRules.h"
#include "scenes/dishes/CodFryingRules.h"
#include "scenes/dishes/CookingStep.h"

namespace {

using engine::Vec2;
using Line = CodCuttingRules::Line;

TEST(CodCuttingRulesTest, TheKnifeFollowsItsLineHeldAtItsStartUntilTheFingerReachesItsEnd) {
  // Straight lines run down from their start; the slanted one to the left, up along 30 degrees
  // (cos 0.866, sin 0.5, tan 0.577): its end lies 138.56 to the left and 80 up.
  const Line straight{{100.f, 200.f}, {10.f, 200.f}, 0.f};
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
    const CodCuttingRules::KnifeMove move = c.slantedCut ? CodCuttingRules::slantedCutMove(c.knife, c.delta, slanted)
                                                         : CodCuttingRules::straightCutMove(c.knife, c.delta, straight);
    EXPECT_NEAR(move.position.x, c.position.x, 0.01f);
    EXPECT_NEAR(move.position.y, c.position.y, 0.01f);
    EXPECT_EQ(move.reachedEnd, c.reachedEnd);
  }
  const Vec2 end = CodCuttingRules::slantedCutEnd(slanted);
  EXPECT_NEAR(end.x, 161.436f, 0.01f);
  EXPECT_NEAR(end.y, 180.f, 0.01f);
}

TEST(CodCuttingRulesTest, AReleasedKnifeFinishesAtSixHundredPointsASecondInEitherDirection) {
  EXPECT_FLOAT_EQ(CodCuttingRules::finishSeconds(300.f), 0.5f);
  EXPECT_FLOAT_EQ(CodCuttingRules::finishSeconds(-300.f), 0.5f);
  EXPECT_FLOAT_EQ(CodCuttingRules::finishSeconds(0.f), 0.f);
}

TEST(CodCuttingRulesTest, CuttingInUnderFiveSecondsIsPerfectAndFromFiveOnGreat) {
  struct Case {
    float seconds;
    int grade;
    int points;
  };
  for (const Case& c : std::vector<Case>{{0.f, 0, 100}, {4.99f, 0, 100}, {5.f, 1, 80}, {30.f, 1, 80}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(CodCuttingRules::gradeForCuttingTime(c.seconds), c.grade);
    EXPECT_EQ(CookingStep::pointsForGrade(CodCuttingRules::gradeForCuttingTime(c.seconds)), c.points);
  }
}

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
    std::optional<int> grade;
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
