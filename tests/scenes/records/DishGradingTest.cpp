#include <string>
#include <vector>

#include "RecordsTestSupport.h"
#include "scenes/records/DishGrading.h"
#include "tables/ScoreTemplate.h"

using records_test::RecordsTest;

namespace {

struct GradeCase {
  int foodIdx;  // dish index handed over by the last step
  int score;
  int grade;
  int seal;
  int expGain;
};

}  // namespace

TEST_F(RecordsTest, TotalsEarnGradeSealAndExperienceAgainstTheirDishRow) {
  const std::vector<GradeCase> cases = {
      // Salad row: 280, 330, 380, 400. Reaching a threshold exactly counts.
      {0, 400, 3, 4, 100},
      {0, 9999, 3, 4, 100},
      {0, 399, 2, 3, 80},
      {0, 380, 2, 3, 80},
      {0, 379, 1, 2, 65},
      {0, 330, 1, 2, 65},
      {0, 329, 0, 1, 50},
      // The lowest threshold takes no part: reaching it still earns the lowest grade.
      {0, 280, 0, 1, 50},
      {0, 0, 0, 1, 50},
      // Totals compare as signed numbers: a negative total is simply below every threshold.
      {0, -40, 0, 1, 50},
      // The last row: 505, 550, 580, 600.
      {9, 600, 3, 4, 100},
      {9, 580, 2, 3, 80},
      {9, 550, 1, 2, 65},
      {9, 549, 0, 1, 50},
      // The second row's thresholds lie above the salad's: 520, 550, 580, 600.
      {1, 400, 0, 1, 50},
  };
  for (const GradeCase& c : cases) {
    SCOPED_TRACE("dish index " + std::to_string(c.foodIdx) + ", score " + std::to_string(c.score));
    settings()->deleteValueForKey("foodRank");
    data()->setFoodIdxIntoGame(c.foodIdx);
    data()->setScore(c.score);
    const DishGrading::Grade grade = DishGrading::gradeDish();
    EXPECT_EQ(grade.grade, c.grade);
    EXPECT_EQ(grade.seal, c.seal);
    EXPECT_EQ(grade.expGain, c.expGain);
    // The getter takes the dish number, one above the index the seal was stored at.
    EXPECT_EQ(data()->getRankByFoodIdx(c.foodIdx + 1), c.seal);
  }
}

TEST_F(RecordsTest, ADishWithoutIndexIsGradedAsTheSaladAndSealedAtTheFirstDish) {
  data()->setFoodIdxIntoGame(-1);
  data()->setScore(380);  // grade 2 on the salad's row, the lowest on any row from 520 up
  const DishGrading::Grade grade = DishGrading::gradeDish();
  EXPECT_EQ(grade.grade, 2);
  EXPECT_EQ(settings()->getStringForKey("foodRank"), "3:0:0:0:0:0:0:0:0:0");
}

TEST_F(RecordsTest, OnlyABetterSealReplacesTheStoredOne) {
  struct SealCase {
    int storedSeal;
    int score;  // on the salad's row
    int keptSeal;
  };
  const std::vector<SealCase> cases = {
      {3, 330, 3},  // a worse seal
      {3, 380, 3},  // the same seal
      {3, 400, 4},  // a better seal
      {0, 0, 1},    // a first seal, however low
  };
  for (const SealCase& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.storedSeal) + ", score " + std::to_string(c.score));
    settings()->setStringForKey("foodRank", std::to_string(c.storedSeal) + ":0:0:0:0:0:0:0:0:2");
    data()->setFoodIdxIntoGame(0);
    data()->setScore(c.score);
    DishGrading::gradeDish();
    EXPECT_EQ(data()->getRankByFoodIdx(1), c.keptSeal);
    EXPECT_EQ(data()->getRankByFoodIdx(10), 2) << "another dish's seal is left alone";
  }
}

TEST_F(RecordsTest, ADishNumberWithoutScoreRowEarnsTheLowestAndStoresNoSeal) {
  settings()->setStringForKey("foodRank", "4:4:4:4:4:4:4:4:4:4");
  data()->setFoodIdxIntoGame(12);
  data()->setScore(5000);
  const DishGrading::Grade grade = DishGrading::gradeDish();
  EXPECT_EQ(grade.grade, 0);
  EXPECT_EQ(grade.seal, 1);
  EXPECT_EQ(grade.expGain, 50);
  EXPECT_EQ(settings()->getStringForKey("foodRank"), "4:4:4:4:4:4:4:4:4:4");
}

TEST_F(RecordsTest, TheSealPictureCarriesTheSealNumber) {
  EXPECT_EQ(DishGrading::sealPicture(1), "game/p021_finish/seal01.png");
  EXPECT_EQ(DishGrading::sealPicture(4), "game/p021_finish/seal04.png");
}

TEST_F(RecordsTest, TheResultLeadsToTheBookOnlyFromAPageOfOneOrMore) {
  const std::vector<std::pair<int, int>> cases = {{-1, 45}, {0, 45}, {1, 46}, {7, 46}};
  for (const auto& [page, next] : cases) {
    data()->setPokedexPageIdx(page);
    EXPECT_EQ(DishGrading::nextGameNumber(), next) << "page " << page;
  }
}

TEST_F(RecordsTest, EachFinishedGameIsCountedWithItsRoundAnalytics) {
  struct CountCase {
    int stored;
    std::vector<std::string> events;
  };
  const std::vector<CountCase> cases = {
      {0, {}},          {4, {"game_5"}},  {5, {}},         {9, {"game_10"}}, {14, {}},
      {19, {"game_20"}}, {89, {"game_90"}}, {99, {}},       {109, {}},
  };
  int games = 0;
  for (const CountCase& c : cases) {
    SCOPED_TRACE("stored count " + std::to_string(c.stored));
    JavaBridge::clearRequests();
    settings()->setIntegerForKey("playGameCount", c.stored);
    EXPECT_EQ(DishGrading::countFinishedGame(), c.stored + 1);
    EXPECT_EQ(settings()->getIntegerForKey("playGameCount"), c.stored + 1);
    EXPECT_EQ(analytics(), c.events);
    EXPECT_EQ(data()->getIntoGameCount(), ++games);
  }
}

TEST_F(RecordsTest, TheFirstFinishedGameStartsTheCounterFromNothing) {
  EXPECT_FALSE(settings()->hasKey("playGameCount"));
  EXPECT_EQ(DishGrading::countFinishedGame(), 1);
  EXPECT_EQ(settings()->getIntegerForKey("playGameCount"), 1);
  EXPECT_TRUE(analytics().empty());
}
