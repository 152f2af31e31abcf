/*
 * Checks the steak dish's frying and sauce rules by calling them directly with small tables of
 * inputs and expected results, with no scene or game running. Most rows sit on or just beside a
 * threshold, so a limit moved slightly fails a row. The last test also covers the name helpers
 * that turn a ware's name into the names of its parts.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SteakRules.h"

namespace {

// The 49.9 points and 999 ms row misses both ways a first rub can count: too short for the 50
// point and 500 ms pair, too early for the 1000 ms alone. Later rubs have no time-only way, so
// 99.9 points fail even after 5000 ms.
TEST(SteakFryingRulesTest, AFirstRubNeedsFiftyPointsAndHalfASecondOrASecondAloneAndLaterRubsNeedBoth) {
  struct Case {
    bool firstRub;
    float distance;
    int64_t elapsed;
    bool advances;
  };
  for (const Case& c : std::vector<Case>{
           {true, 50.f, 500, true},
           {true, 49.9f, 999, false},
           {true, 0.f, 1000, true},
           {true, 200.f, 499, false},
           {false, 100.f, 1000, true},
           {false, 99.9f, 5000, false},
           {false, 500.f, 999, false},
           {false, 60.f, 600, false},  // what a first rub would take
       }) {
    EXPECT_EQ(SteakRules::rubAdvances(c.firstRub, c.distance, c.elapsed), c.advances)
        << (c.firstRub ? "first" : "later") << " rub, " << c.distance << " points, " << c.elapsed << " ms";
  }
}

// Grade 0 is the best and worth 100 points, and each grade below it costs 20. State 0, which is
// none of the three areas, gets the same grade as state 2, so it still earns 80 points.
TEST(SteakFryingRulesTest, ThePointersAreasGradeOneBetterThanTheirNames) {
  struct Case {
    int state;
    int grade;
    int points;
  };
  // 1 "great" area, 2 "good" area, 3 "close" (the end).
  for (const Case& c : std::vector<Case>{{1, 0, 100}, {2, 1, 80}, {3, 2, 60}, {0, 1, 80}}) {
    const SCORE_TYPE grade = SteakRules::gradeForPointerState(c.state);
    EXPECT_EQ(grade, c.grade) << "state " << c.state;
    EXPECT_EQ(CookingStep::pointsForGrade(grade), c.points) << "state " << c.state;
  }
}

// Both overlays gain 5.1 per percent. The first is capped at 255 from 50 % on; the second is the
// same slope shifted by 50, so 80 % gives 30 * 5.1 = 153. Below halfway the second is negative, as
// the rule does not clamp it: 10 % gives -204.
TEST(SteakFryingRulesTest, TheFirstOverlayIsFullAtHalfwayAndTheSecondStartsAt153InTheSecondArea) {
  struct Case {
    float percent;
    float first;
    float second;
  };
  for (const Case& c : std::vector<Case>{{10.f, 51.f, -204.f},
                                         {25.f, 127.5f, -127.5f},
                                         {50.f, 255.f, 0.f},
                                         {80.f, 255.f, 153.f},
                                         {100.f, 255.f, 255.f}}) {
    EXPECT_FLOAT_EQ(SteakRules::firstOverlayOpacity(c.percent), c.first) << c.percent << " %";
    EXPECT_FLOAT_EQ(SteakRules::secondOverlayOpacity(c.percent), c.second) << c.percent << " %";
  }
}

// Counts that are all zero are a tie too, so ware 0 comes back even when nothing was pumped.
TEST(SteakSauceRulesTest, TheWarePumpedLongestWinsAndTheLowerNumberOnATie) {
  struct Case {
    std::array<int, SteakRules::kWareCount> counts;
    int best;
  };
  for (const Case& c : std::vector<Case>{{{0, 0, 0, 0, 0}, 0},
                                         {{0, 0, 0, 0, 9}, 4},
                                         {{3, 7, 7, 1, 0}, 1},
                                         {{5, 0, 0, 5, 5}, 0},
                                         {{0, 2, 0, 4, 4}, 3}}) {
    EXPECT_EQ(SteakRules::bestWare(c.counts), c.best);
  }
}

// Zero means no recipe, and the variants 1 to 5 each appear once in the table. The kinds 3 and -1
// lie outside it and must also give 0.
TEST(SteakSauceRulesTest, OnlyFivePairsOfSteakAndSauceAreRecipes) {
  // Rows: steak kind 0 to 2; columns: wine, pepper, mushroom, cheese, curry.
  const int variants[3][SteakRules::kWareCount] = {
      {0, 0, 0, 2, 0},
      {0, 1, 4, 0, 0},
      {3, 0, 0, 0, 5},
  };
  for (int kind = 0; kind < 3; ++kind) {
    for (int ware = 0; ware < SteakRules::kWareCount; ++ware) {
      EXPECT_EQ(SteakRules::steakVariant(kind, ware), variants[kind][ware]) << "kind " << kind << ", ware " << ware;
    }
  }
  EXPECT_EQ(SteakRules::steakVariant(3, 0), 0);
  EXPECT_EQ(SteakRules::steakVariant(-1, 3), 0);
}

// A name without a layer prefix, such as wine, is kept whole and only gains the new one. The ware
// names' spellings are part of the expected results.
TEST(SteakSauceRulesTest, ABoardItemsPartsAreNamedAfterItWithoutItsLayerPrefix) {
  EXPECT_EQ(CookingStep::derivedName(g_wareName[3], "ani_"), "ani_chesse");
  EXPECT_EQ(CookingStep::derivedName(g_wareName[1], "f_"), "f_bepper");
  EXPECT_EQ(CookingStep::derivedName("wine", "face_"), "face_wine");
  EXPECT_EQ(NumberedText::of("pos_steak%02d_01", 3), "pos_steak03_01");
}

}  // namespace
