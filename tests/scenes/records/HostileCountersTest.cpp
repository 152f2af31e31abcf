/*
 * Plants extreme or damaged numbers straight in the settings, then checks what DishGrading and
 * HeartLevel answer, write back or log when they read them.
 */
#include <climits>
#include <string>

#include "RecordsTestSupport.h"
#include "scenes/records/DishGrading.h"
#include "scenes/restaurant/HeartLevel.h"
#include "support/LogCapture.h"

// Counters the settings store keeps stop at the largest int instead of wrapping, and levels the
// store holds outside their range read as the default, whatever another program left there.
using records_test::RecordsTest;

TEST_F(RecordsTest, AFinishedDishCountsOnFromTheLargestIntWithoutWrapping) {
  settings()->setIntegerForKey("playGameCount", INT_MAX);
  EXPECT_EQ(DishGrading::countFinishedGame(), INT_MAX);
  EXPECT_EQ(settings()->getIntegerForKey("playGameCount"), INT_MAX);
  EXPECT_TRUE(analytics().empty());
}

TEST_F(RecordsTest, HeartsAddUpToTheLargestIntAndADamagedCountOrLevelReadsAsNone) {
  struct Case {
    int storedCount;
    int added;
    int counted;
  };
  // A stored -4 reads as 0, so one more heart gives 1 and not -3. INT_MAX - 2 has room for only
  // two of the five hearts, so the count stops at INT_MAX.
  const Case cases[] = {{INT_MAX, 1, INT_MAX}, {INT_MAX - 2, 5, INT_MAX}, {-4, 1, 1}, {3, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedCount);
    settings()->setIntegerForKey("heartCount", c.storedCount);
    HeartLevel::addHearts(c.added);
    EXPECT_EQ(settings()->getIntegerForKey("heartCount"), c.counted);
  }
  struct LevelCase {
    int stored;
    int level;
  };
  // 23 is the highest level tested that is accepted and 24 the first refused one, which pins the
  // upper edge of the range.
  const LevelCase levels[] = {{INT_MAX, 0}, {INT_MIN, 0}, {24, 0}, {23, 23}, {0, 0}};
  for (const LevelCase& c : levels) {
    SCOPED_TRACE(c.stored);
    settings()->setIntegerForKey("heartLevel", c.stored);
    test_support::LogCapture log;
    EXPECT_EQ(HeartLevel::level(), c.level);
    // The capture is new for each value and is read after a single call, so a refused level must
    // name its key exactly once and an accepted one not at all.
    EXPECT_EQ(log.count("\"heartLevel\""), c.stored == c.level ? 0 : 1);
    EXPECT_EQ(HeartLevel::level(1), c.stored == c.level ? c.level : 1) << "each reader keeps its own default";
  }
}

TEST_F(RecordsTest, AChefReadFromDamagedSettingsStartsAtTheFirstLevelWithNothingStoredBeyondIt) {
  settings()->setIntegerForKey("npcSelected", 1);
  settings()->setIntegerForKey("boyLevel", INT_MAX);
  settings()->setIntegerForKey("boyExp", INT_MAX);
  const DishGrading::Chef chef = DishGrading::readChef();
  EXPECT_TRUE(chef.isBoy);
  EXPECT_EQ(chef.level, 1);
  EXPECT_EQ(chef.exp, 0);
  // The result scene writes these keys anyway: from a sound start.
  DishGrading::storeLevelAndExp(100);
  // The experience read as 0 plus 100 stays below the first level's need of 150, so the level
  // remains 1.
  EXPECT_EQ(settings()->getIntegerForKey("boyLevel"), 1);
  EXPECT_EQ(settings()->getIntegerForKey("boyExp"), 100);
}
