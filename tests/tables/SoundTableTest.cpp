/*
 * Checks the sound table as a whole and row by row: how many keys each group has, which files and
 * play settings a row carries, and which keys are present or absent. A key is a group name, a
 * colon and a name within the group, and several tests rely on that form. Rows come from Find,
 * from a walk over mapdata after InitData, or from Lis, which returns the records of one group.
 * Most expected values are totals over the whole table, so adding or removing a row means updating
 * several of them.
 */
#include <map>
#include <string>
#include <vector>

#include "TablesFixture.h"
#include "tables/SoundTemplate.h"

namespace {

using Sounds = ConfigDataTemplate<SoundTemplate>;

// Keeps the order in which Lis returns the records, since the order itself is under test.
std::vector<std::string> listKeys(const std::string& prefix) {
  std::vector<std::string> keys;
  for (const SoundTemplate* record : Sounds::Lis(prefix)) keys.push_back(record->key);
  return keys;
}

}  // namespace

TEST_F(TablesTest, SoundTableHoldsEveryGroupWithItsCount) {
  SoundTemplate::InitData();
  EXPECT_EQ(Sounds::mapdata.size(), 261u);
  std::map<std::string, int> groups;
  for (const auto& [key, record] : Sounds::mapdata) {
    // The record repeats its map key, which lets code that holds only the record name the sound.
    EXPECT_EQ(record->key, key);
    // The text before the first colon is the group, so "P008:sfx_02" counts for P008; a new group
    // starts from zero.
    ++groups[key.substr(0, key.find(':'))];
  }
  const std::map<std::string, int> expected = {
      {"BGM", 18},    {"Common", 25},  {"Effect", 16}, {"Dazer", 17},  {"Jamie", 11},
      {"Uncle", 5},   {"Mermaid", 5},  {"Grandpa", 5}, {"Sister", 5},  {"Alien", 5},
      {"Smurf", 5},   {"Seagull", 5},  {"Story", 1},   {"Title", 1},   {"P001", 2},
      {"P002", 6},    {"P003", 5},     {"P004", 5},    {"P005", 16},   {"P006", 10},
      {"P007", 8},    {"P008", 16},    {"P009", 4},    {"P010", 9},    {"P012", 4},
      {"P013", 4},    {"P020", 7},     {"P021", 8},    {"P031", 4},    {"P051", 19},
      {"P053", 5},    {"P055", 2},     {"loading", 3}};
  // Comparing whole maps also catches a group that is missing or was added, not just a wrong
  // count. The counts add up to the 261 rows.
  EXPECT_EQ(groups, expected);
}

TEST_F(TablesTest, SoundRowsCarryTheirFilesAndSettings) {
  struct Case {
    const char* key;
    const char* files;
    float volume, timeLimit, delay;
    bool loop;
    const char* blockers;
  };
  // Files are separated by colons but blockers by commas, because a blocker is itself a key with a
  // colon in it. A row may block its own key, as Effect:cloth does. File names cannot be derived
  // from keys: P020:004 plays sound/P011_004.mp3.
  const Case cases[] = {
      {"Common:button", "sound/button.mp3", 1, 0, 0, false, ""},
      {"Common:popIn", "sound/temp_itemIn.mp3", 1, 0, 0, false, ""},
      {"Common:itemIn", "sound/temp_popIn.mp3", 1, 0, 0, false, ""},
      {"Common:cut", "sound/cutfood_1.mp3:sound/cutfood_2.mp3:sound/cutfood_3.mp3", 1, 0, 0, false, ""},
      {"Common:spot", "sound/temp_juice.mp3", 1, 1.5f, 0, false, ""},
      {"BGM:p010_Bread", "sound/bgm4.mp3", 1, 0, 0, true, ""},
      {"BGM:p054_story", "sound/bgm5.mp3", 1, 0, 0, true, ""},
      {"Effect:change01", "sound/change01.mp3", 1, 0, 0, false, ""},
      {"Effect:correct02", "sound/correct03.mp3", 1, 0, 0, false, ""},
      {"Effect:cloth", "sound/change01.mp3", 1, 0, 0, false, "Effect:cloth"},
      {"Dazer:in", "sound/Dazer_in.mp3:sound/Dazer_happy.mp3", 1, 0, 0, false, "Dazer:in,Jamie:in"},
      {"Jamie:happy", "sound/Jamie_happy.mp3:sound/Jamie_happy01.mp3", 1, 0, 0, false,
       "Jamie:happy,Dazer:happy"},
      {"Mermaid:thank", "sound/Mermaid_thank.mp3", 1, 0, 0, false,
       "Dazer:leave,Uncle:thank,Grandpa:thank,Sister:thank,Alien:thank,Smurf:thank,Seagull:thank"},
      {"Uncle:eat", "sound/Uncle_eat.mp3", 1, 0, 0, false, ""},
      {"Story:Opening", "sound/Story_Opening.mp3", 1, 0, 0, false, ""},
      {"P005:003", "sound/P005_003.mp3", 1, 0, 0, false, ""},
      {"P006:001", "sound/P006_001_1.mp3:sound/P006_001_2.mp3:sound/P006_001_3.mp3", 1, 1, 0, false,
       "P006:001"},
      {"P006:008", "sound/P006_008.mp3", 1, 0, 0.2f, false, ""},
      {"P008:sfx_02", "sound/temp_machine.mp3", 0.5f, 0, 0, true, ""},
      {"P008:sfx_09", "sound/temp_mix1.mp3:sound/temp_mix2.mp3", 1, 0.5f, 0, false, ""},
      {"P008:sfx_14", "sound/P008_sfx_14.mp3", 1, 0, 0, false, ""},
      {"P020:004", "sound/P011_004.mp3", 1, 0, 0, false, ""},
      {"P021:level", "sound/P21_level.mp3", 1, 0, 0, false, ""},
      {"loading:003", "sound/loading_003.mp3", 1, 0, 0, true, ""},
  };
  for (const Case& c : cases) {
    const SoundTemplate* s = Sounds::Find(c.key);
    // Stops the test at a missing row, since the checks below dereference the pointer.
    ASSERT_NE(s, nullptr) << c.key;
    EXPECT_EQ(s->files, c.files) << c.key;
    EXPECT_EQ(s->mode, "NoRepetitionRandom") << c.key;
    EXPECT_FLOAT_EQ(s->volume, c.volume) << c.key;
    EXPECT_FLOAT_EQ(s->timeLimit, c.timeLimit) << c.key;
    EXPECT_FLOAT_EQ(s->delay, c.delay) << c.key;
    EXPECT_EQ(s->loop, c.loop) << c.key;
    EXPECT_EQ(s->blockers, c.blockers) << c.key;
  }
}

TEST_F(TablesTest, SoundSettingsDifferFromTheDefaultsInFewRows) {
  SoundTemplate::InitData();
  int loops = 0, limited = 0, delayed = 0, blocked = 0, limitedLoops = 0, quiet = 0;
  for (const auto& [key, s] : Sounds::mapdata) {
    // Each condition adds 0 or 1, so these sums count rows.
    loops += s->loop;
    limited += s->timeLimit != 0;
    delayed += s->delay != 0;
    blocked += !s->blockers.empty();
    limitedLoops += s->loop && s->timeLimit != 0;
    // Counts any volume other than 1, louder or softer. The single row is P008:sfx_02 with 0.5.
    quiet += s->volume != 1.0f;
    EXPECT_EQ(s->mode, "NoRepetitionRandom") << key;
    EXPECT_FALSE(s->files.empty()) << key;
  }
  EXPECT_EQ(loops, 30);
  EXPECT_EQ(limited, 7);
  EXPECT_EQ(delayed, 5);
  EXPECT_EQ(blocked, 20);
  // No row both loops and has a time limit.
  EXPECT_EQ(limitedLoops, 0);
  EXPECT_EQ(quiet, 1);
}

TEST_F(TablesTest, SoundKeyCheckIsExactAndInsertsNothing) {
  struct Case {
    const char* key;
    bool present;
  };
  // The second half are keys the scenes play although the table has no row for them.
  const Case cases[] = {
      {"Common:button", true},  {"Common", false},      {"common:button", false},
      {"", false},              {"BGM:p010_bread", false}, {"Common:button:", false},
      {"Common:000", false},    {"Common:018", false},  {"Common:019", false},
      {"Common:020", false},    {"Common:021", false},  {"Common:024", false},
      {"Common:sfx_02", false}, {"Common:toolIn", false}, {"P013:006", false},
      {"P051:017", false},      {"Effect:change02", false}, {"P008:sfx_03", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hasSoundKey(c.key), c.present) << c.key;
  }
  // The failed lookups must not have added rows, as the map's operator[] would have done.
  EXPECT_EQ(Sounds::mapdata.size(), 261u);
}

TEST_F(TablesTest, SoundGroupsListInKeyOrder) {
  const std::vector<std::string> common = listKeys("Common");
  // The iterator arithmetic below needs at least seven keys, so a wrong count has to end the test
  // here.
  ASSERT_EQ(common.size(), 25u);
  // The group may be given with or without its colon, with the same result.
  EXPECT_EQ(listKeys("Common:"), common);
  const std::vector<std::string> head(common.begin(), common.begin() + 7);
  // Digits sort before letters, so the numbered keys come first in the group.
  EXPECT_EQ(head, (std::vector<std::string>{"Common:001", "Common:002", "Common:003", "Common:004",
                                            "Common:005", "Common:006", "Common:007"}));
  const std::vector<std::string> tail(common.end() - 3, common.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Common:take", "Common:uiIn", "Common:uiOut"}));

  // A complete key also works as a prefix and lists just its own record.
  EXPECT_EQ(listKeys("Story:Opening"), std::vector<std::string>{"Story:Opening"});
  // Groups match as a whole: "P00" lists nothing although P001 to P009 begin with it, and an empty
  // prefix does not mean the whole table.
  EXPECT_TRUE(listKeys("P00").empty());
  EXPECT_TRUE(listKeys("").empty());
  EXPECT_EQ(listKeys("BGM").size(), 18u);
  EXPECT_EQ(listKeys("P008").size(), 16u);
  // Capitals sort before lower-case letters, which puts the loading group behind all the others.
  EXPECT_EQ(Sounds::mapdata.rbegin()->first, "loading:003");
}

TEST_F(TablesTest, KeysTheLaterScenesPlayAreInTheSoundTable) {
  const char* keys[] = {
      "Common:grab_glass", "Common:grab_item", "Common:grab_plate", "Common:itemIn", "Common:popIn",
      "Common:salt", "Common:saltcellar", "Common:spot", "Common:switch", "Common:take", "Common:uiIn",
      "Common:uiOut", "P001:002", "P004:005", "P006:001", "P006:006", "P007:001", "P008:sfx_01",
      "P008:sfx_02", "P008:sfx_04", "P008:sfx_05", "P008:sfx_06", "P008:sfx_07", "P008:sfx_08",
      "P008:sfx_10", "P008:sfx_11", "P008:sfx_12", "P008:sfx_13", "P008:sfx_14", "P008:sfx_15",
      "P008:sfx_17", "P008:sfx_18", "P009:001", "P009:002", "P009:003", "P009:004", "P010:001",
      "P010:002", "P010:003", "P010:005", "P010:006", "P010:007", "P010:008", "P010:009",
      "P012:001", "P012:002", "P012:004", "P012:005", "P013:002", "P013:003", "P013:004",
      "P013:005", "P020:001", "P020:003", "P020:004", "P020:005", "P020:006", "P020:007"};
  // EXPECT rather than ASSERT, so one run reports every missing key.
  for (const char* key : keys) EXPECT_TRUE(hasSoundKey(key)) << key;
}
