#include "scenes/dishes/GradeLadder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every bound is tried at, just under and just over its edge: the ladders replace hand-written
// comparisons whose < and <= differ from dish to dish, and an edge off by one is a grade off by
// one for a child who was exactly on time.
TEST(GradeLadderTest, EachBoundKindGradesItsEdgeAsWritten) {
  struct Case {
    GradeBound compare;
    int value;
    SCORE_TYPE grade;
  };
  const std::vector<Case> cases{
      {GradeBound::Below, 4, ScoreKind::Perfect},   {GradeBound::Below, 5, ScoreKind::Great},
      {GradeBound::Below, 10, ScoreKind::Good},     {GradeBound::AtMost, 5, ScoreKind::Perfect},
      {GradeBound::AtMost, 6, ScoreKind::Great},    {GradeBound::AtMost, 11, ScoreKind::Good},
      {GradeBound::Above, 11, ScoreKind::Perfect},  {GradeBound::Above, 10, ScoreKind::Great},
      {GradeBound::Above, 5, ScoreKind::Good},      {GradeBound::AtLeast, 10, ScoreKind::Perfect},
      {GradeBound::AtLeast, 9, ScoreKind::Great},   {GradeBound::AtLeast, 4, ScoreKind::Good},
  };
  for (const Case& c : cases) {
    const bool rising = c.compare == GradeBound::Above || c.compare == GradeBound::AtLeast;
    const GradeLadder<int, 2> ladder{
        c.compare,
        {{{rising ? 10 : 5, ScoreKind::Perfect, 100}, {rising ? 5 : 10, ScoreKind::Great, 90}}},
        ScoreKind::Good,
        80};
    EXPECT_EQ(ladder.gradeOf(c.value), c.grade) << static_cast<int>(c.compare) << " " << c.value;
  }
}

TEST(GradeLadderTest, AGradeOffTheLadderIsWorthTheLastPoints) {
  constexpr GradeLadder<float, 3> ladder{GradeBound::AtMost,
                                         {{{0.95f, ScoreKind::Perfect, 100},
                                           {1.0f, ScoreKind::Great, 85},
                                           {1.05f, ScoreKind::Good, 75}}},
                                         ScoreKind::Ok,
                                         65};
  static_assert(ladder.pointsFor(0.9f) == 100);
  EXPECT_EQ(ladder.pointsOf(ScoreKind::Great), 85);
  EXPECT_EQ(ladder.pointsOf(ScoreKind::Ok), 65);
  EXPECT_EQ(ladder.pointsFor(2.f), 65);
  // A ladder without rungs is a fixed grade: the stages graded without a measure.
  constexpr GradeLadder<int, 0> fixed{GradeBound::Below, {}, ScoreKind::Great, 80};
  EXPECT_EQ(fixed.gradeOf(123), ScoreKind::Great);
  EXPECT_EQ(fixed.pointsOf(ScoreKind::Perfect), 80);
}

}  // namespace
