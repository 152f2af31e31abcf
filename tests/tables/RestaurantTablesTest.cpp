/*
 * Checks the rows behind dish scores, picker items, vehicles and restaurant upgrades against fixed
 * values. Single rows are reached through Find, while whole-table checks call InitData first and
 * then walk mapdata. Two helpers carry the logic: one turns points into a seal by a score row's
 * thresholds, the other counts the entries of a colon-separated list. All tests run in the
 * language the fixture sets, and none of them switches it.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "TablesFixture.h"
#include "tables/ScoreTemplate.h"
#include "tables/ScrollTemplate.h"
#include "tables/TransportTemplate.h"
#include "tables/UpgradeTemplate.h"

namespace {

// The dish result scene's grading of a dish's points against its row.
int sealFor(int dish, int points) {
  // Eight bytes hold the letter, three digits and the terminator; dish 11 gives "p011", which has
  // no row and therefore seal 0.
  char key[8];
  std::snprintf(key, sizeof key, "p%03d", dish);
  const ScoreTemplate* row = ConfigDataTemplate<ScoreTemplate>::Find(key);
  if (!row) return 0;
  // The tests run from the highest threshold down, so points equal to a threshold already earn its
  // seal. For dish 10 with thresholds 550, 580 and 600, 579 points fail the first two tests, are
  // not below 550, and give 2. The lowest threshold plays no part in the grading.
  if (points >= row->threshold4) return 4;
  if (points >= row->threshold3) return 3;
  if (points < row->threshold2) return 1;
  return 2;
}

// One more than the number of colons, so "a:b:c" gives 3. The empty list needs its own case
// because it would otherwise count as one entry.
size_t entries(const std::string& list) {
  return list.empty() ? 0 : std::count(list.begin(), list.end(), ':') + 1;
}

}  // namespace

TEST_F(TablesTest, ScoreRowsAscendAndGradeTheDish) {
  for (int dish = 1; dish <= 10; ++dish) {
    char key[8];
    std::snprintf(key, sizeof key, "p%03d", dish);
    const ScoreTemplate* row = ConfigDataTemplate<ScoreTemplate>::Find(key);
    ASSERT_NE(row, nullptr) << key;
    // Strictly rising thresholds keep every seal reachable; two equal ones would leave a band with
    // no points in it.
    EXPECT_LT(row->threshold1, row->threshold2) << key;
    EXPECT_LT(row->threshold2, row->threshold3) << key;
    EXPECT_LT(row->threshold3, row->threshold4) << key;
  }
  // The loop above has already asserted that p010 exists, so the pointer is used without another
  // check.
  const ScoreTemplate* last = ConfigDataTemplate<ScoreTemplate>::Find("p010");
  EXPECT_EQ(last->threshold1, 505);
  EXPECT_EQ(last->threshold2, 550);
  EXPECT_EQ(last->threshold3, 580);
  EXPECT_EQ(last->threshold4, 600);
  struct Case {
    int dish, points, seal;
  };
  // The neighbouring values pin the limits of dish 1 exactly: 380 gives 3 and 379 gives 2, then
  // 330 gives 2 and 329 gives 1.
  const Case cases[] = {{1, 400, 4}, {1, 380, 3}, {1, 379, 2}, {1, 330, 2}, {1, 329, 1},
                        {2, 600, 4}, {3, 470, 2}, {9, 419, 1}, {10, 579, 2}, {11, 999, 0}};
  for (const Case& c : cases) EXPECT_EQ(sealFor(c.dish, c.points), c.seal) << c.dish << " " << c.points;
  EXPECT_EQ(ConfigDataTemplate<ScoreTemplate>::mapdata.size(), 10u);
}

TEST_F(TablesTest, PickerItemsOfBothGroups) {
  // The map is read directly below, without a Find that would load it, so the table has to be
  // built first.
  ScrollTemplate::InitData();
  EXPECT_EQ(ConfigDataTemplate<ScrollTemplate>::mapdata.size(), 23u);
  for (const auto& [key, item] : ConfigDataTemplate<ScrollTemplate>::mapdata) {
    // Each of the two key groups begins with its cancel item, the only kind that cannot be moved.
    // The groups hold 13 and 10 items, which makes the 23 rows.
    const bool cancel = key == "test01" || key == "burntbulb_01";
    EXPECT_EQ(item->cancelItem, cancel) << key;
    EXPECT_EQ(item->moveAble, !cancel) << key;
    EXPECT_EQ(item->type, DRAGOUT_SPRITE) << key;
    EXPECT_FLOAT_EQ(item->scale, 1.0f) << key;
  }
  struct Case {
    const char* key;
    const char* icon;
    const char* file;
  };
  // Because the cancel item takes number 01, the picture number is one behind the key: test13 uses
  // 012.png and burntbulb_10 uses bulb_09.png.
  const Case cases[] = {
      {"test01", "game/scroll/cancel.png", "game/scroll/cancel.png"},
      {"test13", "game/scroll/testIcon/012.png", "game/scroll/testFile/012.png"},
      {"burntbulb_02", "game/p011_repair/p011_repair/icon/bulb_01.png",
       "game/p011_repair/p011_repair/bulb_01.png"},
      {"burntbulb_10", "game/p011_repair/p011_repair/icon/bulb_09.png",
       "game/p011_repair/p011_repair/bulb_09.png"},
  };
  for (const Case& c : cases) {
    const ScrollTemplate* item = ConfigDataTemplate<ScrollTemplate>::Find(c.key);
    ASSERT_NE(item, nullptr) << c.key;
    EXPECT_EQ(item->iconFile, c.icon);
    EXPECT_EQ(item->filePath, c.file);
  }
  // The first number after the end of each group must find nothing.
  EXPECT_EQ(ConfigDataTemplate<ScrollTemplate>::Find("test14"), nullptr);
  EXPECT_EQ(ConfigDataTemplate<ScrollTemplate>::Find("burntbulb_11"), nullptr);
}

TEST_F(TablesTest, VehiclesArriveStopAndLeave) {
  struct Case {
    const char* key;
    float arrive, leave, scroll;
    const char* start;
    const char* go;
    const char* drive;
    const char* stop2;
    const char* skeleton;
  };
  // trans05 is the exception among the vehicles: its go position is empty and its leave time is
  // -1, where the other four have a named position and a positive time. Only trans04 has a second
  // stop sound.
  const Case cases[] = {
      {"trans01", 1.5f, 1.5f, 2.5f, "start01_pos", "go01_pos", "P051:005", "", "car01"},
      {"trans02", 1.0f, 1.0f, 1.5f, "start01_pos", "go01_pos", "P051:003", "", "car02"},
      {"trans03", 2.0f, 2.0f, 3.5f, "start01_pos", "go01_pos", "P051:001", "", "car03"},
      {"trans04", 2.0f, 2.0f, 3.0f, "start02_pos", "go02_pos", "P051:011", "P051:013", "ufo"},
      {"trans05", 1.5f, -1.0f, 2.5f, "start03_pos", "", "P051:014", "", ""},
  };
  for (const Case& c : cases) {
    const TransportTemplate* t = ConfigDataTemplate<TransportTemplate>::Find(c.key);
    ASSERT_NE(t, nullptr) << c.key;
    EXPECT_FLOAT_EQ(t->arriveTime, c.arrive) << c.key;
    EXPECT_FLOAT_EQ(t->leaveTime, c.leave) << c.key;
    EXPECT_FLOAT_EQ(t->scrollTime, c.scroll) << c.key;
    EXPECT_EQ(t->startPos, c.start) << c.key;
    EXPECT_EQ(t->goPos, c.go) << c.key;
    EXPECT_EQ(t->driveSound, c.drive) << c.key;
    EXPECT_EQ(t->stopSound2, c.stop2) << c.key;
    EXPECT_EQ(t->skeleton, c.skeleton) << c.key;
  }
  // Both rows were asserted to exist in the loop, so they can be dereferenced directly.
  EXPECT_EQ(ConfigDataTemplate<TransportTemplate>::Find("trans04")->stopSound, "P051:010");
  EXPECT_EQ(ConfigDataTemplate<TransportTemplate>::Find("trans05")->stopPos, "stop03_pos");
  EXPECT_EQ(ConfigDataTemplate<TransportTemplate>::Find("trans06"), nullptr);
  EXPECT_EQ(ConfigDataTemplate<TransportTemplate>::mapdata.size(), 5u);
}

TEST_F(TablesTest, UpgradeListsHaveOneEntryPerNode) {
  UpgradeTemplate::InitData();
  EXPECT_EQ(ConfigDataTemplate<UpgradeTemplate>::mapdata.size(), 23u);
  for (const auto& [key, row] : ConfigDataTemplate<UpgradeTemplate>::mapdata) {
    const size_t nodes = entries(row->nodes);
    // Three levels change four nodes, two levels change two, and the remaining eighteen change
    // one.
    const size_t expected = (key == "level10" || key == "level11" || key == "level12") ? 4
                            : (key == "level14" || key == "level15")                  ? 2
                                                                                       : 1;
    EXPECT_EQ(nodes, expected) << key;
    // The lists run in parallel, with one entry for each node, so adding a node to a row means
    // extending the other lists too.
    EXPECT_EQ(entries(row->newPictures), nodes) << key;
    EXPECT_EQ(entries(row->propKinds), nodes) << key;
    // The old pictures may be left out altogether, but a partly filled list is not allowed.
    EXPECT_TRUE(row->oldPictures.empty() || entries(row->oldPictures) == nodes) << key;
    EXPECT_GE(row->floor, 1) << key;
    EXPECT_LE(row->floor, 3) << key;
    EXPECT_TRUE(row->giftKind == "item01" || row->giftKind == "item02") << key;
  }
}

TEST_F(TablesTest, UpgradeRowsPlaceDecorationsAndNeedHearts) {
  struct Case {
    const char* key;
    const char* firstNode;
    float x, y;
    int floor;
    const char* placement;
    int hearts;
    const char* gift;
  };
  // From level18 on, the placement key no longer follows the row's own number: level18 uses
  // showLevel04, and levels 21 to 23 share showLevel18. A placement key therefore cannot be
  // derived from the level key.
  const Case cases[] = {
      {"level01", "balloon_pos", -6, 100, 1, "showLevel01", 2, "item02"},
      {"level09", "decorate_f3", -1, -9, 3, "showLevel09", 4, "item02"},
      {"level13", "board_pos", 182, 244, 1, "showLevel13", 4, "item02"},
      {"level16", "light_near_f2", 0, -95, 2, "showLevel16", 5, "item01"},
      {"level18", "carpet", -10, 6, 1, "showLevel04", 5, "item02"},
      {"level19", "f2_item", -5, 10, 2, "showLevel02", 5, "item01"},
      {"level20", "f3_item02", 0, 7, 3, "showLevel19", 5, "item01"},
      {"level21", "medal", 0, 0, 1, "showLevel18", 5, "item01"},
      {"level22", "medal", 0, 0, 1, "showLevel18", 5, "item01"},
      {"level23", "medal", 0, 0, 1, "showLevel18", 5, "item01"},
  };
  for (const Case& c : cases) {
    const UpgradeTemplate* row = ConfigDataTemplate<UpgradeTemplate>::Find(c.key);
    ASSERT_NE(row, nullptr) << c.key;
    // With a single node there is no colon, find returns npos, and substr yields the whole string.
    EXPECT_EQ(row->nodes.substr(0, row->nodes.find(':')), c.firstNode) << c.key;
    EXPECT_FLOAT_EQ(row->giftOffsetX, c.x) << c.key;
    EXPECT_FLOAT_EQ(row->giftOffsetY, c.y) << c.key;
    EXPECT_EQ(row->floor, c.floor) << c.key;
    EXPECT_EQ(row->placementKey, c.placement) << c.key;
    EXPECT_EQ(row->heartsNeeded, c.hearts) << c.key;
    EXPECT_EQ(row->giftKind, c.gift) << c.key;
  }
  const UpgradeTemplate* chairs = ConfigDataTemplate<UpgradeTemplate>::Find("level11");
  // The first two of the four nodes had the same picture, and it is written twice so that the list
  // keeps one entry per node.
  EXPECT_EQ(chairs->oldPictures,
            "floor2/chair_front01:floor2/chair_front01:floor2/chair_far01:floor2/chair_back01");
  EXPECT_EQ(ConfigDataTemplate<UpgradeTemplate>::Find("level05")->propKinds, "22");
  EXPECT_EQ(ConfigDataTemplate<UpgradeTemplate>::Find("level24"), nullptr);
}
