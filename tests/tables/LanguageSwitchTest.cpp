/*
 * Checks for fourteen config tables that changing the language leaves the loaded rows in place,
 * and that the next Find reloads them under the new language name. Each probe pairs a key that
 * must exist with the expected row count, and one template function runs the same steps on the
 * static state of each ConfigDataTemplate. That state outlives a single test, so every run sets
 * its starting language before it looks anything up. A last test follows one message and one
 * dialogue line through English, French and Chinese.
 */
#include <string>

#include "TablesFixture.h"
#include "tables/ClothTemplate.h"
#include "tables/CommonTemplate.h"
#include "tables/CookBookTemplate.h"
#include "tables/CookToolTemplate.h"
#include "tables/DeskTemplate.h"
#include "tables/DynamicItemTemplate.h"
#include "tables/LevelTemplate.h"
#include "tables/MessageTemplate.h"
#include "tables/ScoreTemplate.h"
#include "tables/ScrollTemplate.h"
#include "tables/SoundTemplate.h"
#include "tables/StoryTemplate.h"
#include "tables/TransportTemplate.h"
#include "tables/UpgradeTemplate.h"

namespace {

// One key of each table and its row count.
template <typename T>
struct TableProbe {
  const char* key;
  size_t rows;
};

// Looks a key up, switches the language and checks that the table is stale until the next lookup,
// which rebuilds it for the new name with the same rows.
template <typename T>
void expectRebuildOnSwitch(const TableProbe<T>& probe, int from, int to) {
  using Table = ConfigDataTemplate<T>;
  ConfigLanguageSetting::instance()->setCurLanguage(from);
  // A failed ASSERT returns from this function only, so the tables after this one are still
  // checked.
  ASSERT_NE(Table::Find(probe.key), nullptr) << probe.key;
  const std::string before = ConfigLanguageSetting::calcLanguageName(from);
  EXPECT_EQ(Table::lastLoadLanguage, before) << probe.key;
  EXPECT_EQ(Table::mapdata.size(), probe.rows) << probe.key;

  ConfigLanguageSetting::instance()->setCurLanguage(to);
  // The switch alone must not touch the table: the name recorded at the last load is still the old
  // one here, and only the Find below may change it.
  EXPECT_EQ(Table::lastLoadLanguage, before) << probe.key;
  ASSERT_NE(Table::Find(probe.key), nullptr) << probe.key;
  EXPECT_EQ(Table::lastLoadLanguage, ConfigLanguageSetting::calcLanguageName(to)) << probe.key;
  EXPECT_TRUE(Table::isInstance);
  EXPECT_EQ(Table::mapdata.size(), probe.rows) << probe.key;
  EXPECT_EQ(Table::Find(probe.key)->key, probe.key);
}

// The comma fold runs the probes from left to right, one table finishing before the next one
// starts, with T deduced for each probe.
template <typename... T>
void expectEveryTableRebuilds(int from, int to, const TableProbe<T>&... probes) {
  (expectRebuildOnSwitch(probes, from, to), ...);
}

}  // namespace

TEST_F(TablesTest, EveryTableRebuildsAtItsNextLookupAfterALanguageSwitch) {
  // The two codes of a pair need different language names, or the checks before and after the
  // reload would expect the same value and show nothing.
  for (auto [from, to] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{0, 2}, std::pair{2, 6}}) {
    expectEveryTableRebuilds(from, to, TableProbe<SoundTemplate>{"Common:button", 261},
                             TableProbe<MessageTemplate>{"common:perfect", 155},
                             TableProbe<StoryTemplate>{"14-1:1", 74},
                             TableProbe<CommonTemplate>{"Google:THIS_APP_ID", 7},
                             TableProbe<ClothTemplate>{"boy:001", 60},
                             TableProbe<CookBookTemplate>{"cb01", 10},
                             TableProbe<CookToolTemplate>{"ct01", 18},
                             TableProbe<DeskTemplate>{"dt01", 6},
                             TableProbe<DynamicItemTemplate>{"dItem01", 19},
                             TableProbe<LevelTemplate>{"level01", 15},
                             TableProbe<ScoreTemplate>{"p001", 10},
                             TableProbe<ScrollTemplate>{"test01", 23},
                             TableProbe<TransportTemplate>{"trans01", 5},
                             TableProbe<UpgradeTemplate>{"level01", 23});
  }
}

TEST_F(TablesTest, FrenchKeepsTheEnglishTexts) {
  // These are copies rather than pointers, so the English texts remain for comparison after the
  // table is rebuilt.
  const MessageTemplate english = *ConfigDataTemplate<MessageTemplate>::Find("p053:food01_s02");
  const StoryTemplate englishLine = *ConfigDataTemplate<StoryTemplate>::Find("44-1:4");
  useLanguage(2);
  EXPECT_EQ(ConfigDataTemplate<MessageTemplate>::Find("p053:food01_s02")->text, english.text);
  EXPECT_EQ(ConfigDataTemplate<StoryTemplate>::Find("44-1:4")->text, englishLine.text);
  // The recorded name proves that the equal texts above came from a French load and not from
  // leftover English rows.
  EXPECT_EQ(ConfigDataTemplate<MessageTemplate>::lastLoadLanguage, "French");
  useLanguage(1);
  EXPECT_EQ(ConfigDataTemplate<MessageTemplate>::Find("p053:food01_s02")->text, "凯撒沙拉");
}
