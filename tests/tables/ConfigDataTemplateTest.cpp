/*
 * Checks the keyed table behind the config records with a probe record type that counts its
 * constructions and its live objects. The first lookup on a released table runs InitData, and the
 * counts and record addresses then show whether later lookups build again or reuse. The table and
 * the counters are static and outlive a case, so the probe fixture releases the table before each
 * one.
 */
#include <string>
#include <vector>

#include "TablesFixture.h"
#include "tables/ConfigDataTemplate.h"

namespace {

// A small table whose builder counts its records, with a repeated key and keys that share stems.
struct ProbeRecord {
  std::string key;
  std::string value;
  // This count only grows, so cases compare it with an earlier reading; alive also falls, which
  // shows when records are destroyed.
  static inline int built = 0;
  static inline int alive = 0;
  ProbeRecord() { ++built, ++alive; }
  ProbeRecord(const ProbeRecord&) = delete;
  ~ProbeRecord() { --alive; }

  static void InitData() {
    // On false the call ends before any record is constructed, so the built count stays as it was.
    if (!ConfigDataTemplate<ProbeRecord>::beginBuild()) return;
    // Eight rows with seven different keys, listed out of key order so that a sorted listing can
    // be told from one in row order.
    const char* rows[][2] = {{"b:1", "first"},    {"a:2", "first"},   {"Group:x", "x"},
                             {"Group", "whole"},  {"Groupie:y", "y"}, {"Group:y", "y"},
                             {"a:2", "second"},   {"BGM:z", "upper"}};
    for (const auto& row : rows) {
      auto record = std::make_unique<ProbeRecord>();
      record->key = row[0];
      record->value = row[1];
      // Ownership goes to the table here, which is why a record dropped for its repeated key
      // lowers alive at once.
      ConfigDataTemplate<ProbeRecord>::insertRow(std::move(record));
    }
  }
};

using Probe = ConfigDataTemplate<ProbeRecord>;

// A record type whose table is never built.
struct UnbuiltRecord {
  std::string key;
  static void InitData() {}
};

// Each case starts from a released probe table.
class ProbeTableTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    Probe::Release();
  }
};

std::vector<std::string> keysOf(const std::vector<ProbeRecord*>& records) {
  std::vector<std::string> keys;
  for (const ProbeRecord* r : records) keys.push_back(r->key);
  return keys;
}

}  // namespace

TEST_F(TablesTest, ReleaseOfAnUnbuiltTableOnlyClearsTheFlag) {
  using Unbuilt = ConfigDataTemplate<UnbuiltRecord>;
  EXPECT_EQ(Unbuilt::lastLoadLanguage, "None");
  // Set by hand, as InitData adds nothing here: Release then meets a raised flag with an empty
  // map.
  Unbuilt::isInstance = true;
  Unbuilt::Release();
  EXPECT_FALSE(Unbuilt::isInstance);
  EXPECT_TRUE(Unbuilt::mapdata.empty());
  EXPECT_EQ(Unbuilt::lastLoadLanguage, "None");
}

TEST_F(ProbeTableTest, FirstLookupBuildsAndLaterLookupsReuseTheRecords) {
  EXPECT_EQ(ProbeRecord::alive, 0);
  const int before = ProbeRecord::built;
  ProbeRecord* first = Probe::Find("b:1");
  ASSERT_NE(first, nullptr);
  // Eight rows are built, the repeated key's second record is dropped at once.
  EXPECT_EQ(ProbeRecord::built - before, 8);
  EXPECT_EQ(ProbeRecord::alive, 7);
  EXPECT_EQ(Probe::mapdata.size(), 7u);
  EXPECT_EQ(Probe::Find("b:1"), first);
  EXPECT_EQ(ProbeRecord::built - before, 8);
}

TEST_F(ProbeTableTest, RepeatedKeyKeepsTheFirstRow) {
  ProbeRecord* record = Probe::Find("a:2");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->value, "first");
}

TEST_F(ProbeTableTest, FindOfAnAbsentKeyGivesNullAndInsertsNothing) {
  // Built up front, because otherwise the first Find would fill the table and change the size
  // being compared.
  ProbeRecord::InitData();
  const size_t size = Probe::mapdata.size();
  // Near misses: a bare stem, another case, a trailing space and a separator with nothing after
  // it. Only the exact key matches.
  for (const char* key : {"", "a", "A:2", "b:1 ", "Group:"}) {
    EXPECT_EQ(Probe::Find(key), nullptr) << key;
  }
  EXPECT_EQ(Probe::mapdata.size(), size);
}

TEST_F(ProbeTableTest, LanguageChangeRebuildsTheTableAtItsNextLookup) {
  ProbeRecord* englishRecord = Probe::Find("b:1");
  ASSERT_NE(englishRecord, nullptr);
  const int builtInEnglish = ProbeRecord::built;
  EXPECT_EQ(Probe::lastLoadLanguage, "English");

  useLanguage(2);
  // Nothing happens until the table is used again.
  EXPECT_EQ(Probe::lastLoadLanguage, "English");
  EXPECT_EQ(ProbeRecord::built, builtInEnglish);

  ASSERT_NE(Probe::Find("b:1"), nullptr);
  EXPECT_EQ(Probe::lastLoadLanguage, "French");
  EXPECT_TRUE(Probe::isInstance);
  EXPECT_EQ(ProbeRecord::built - builtInEnglish, 8);
  EXPECT_EQ(ProbeRecord::alive, 7);  // the English records are gone
}

TEST_F(ProbeTableTest, GroupListingFollowsKeyOrder) {
  struct Case {
    const char* prefix;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"Group", {"Group", "Group:x", "Group:y"}},
      {"Group:", {"Group", "Group:x", "Group:y"}},
      {"Group:x", {"Group:x"}},  // a whole key selects only itself
      {"Groupie", {"Groupie:y"}},
      {"Gro", {}},
      {"group", {}},
      {"", {}},
      {":", {}},
  };
  // A prefix selects the key equal to it and the keys that continue it with a colon. "Group"
  // therefore leaves out "Groupie:y", and "Gro" finds nothing although three stems begin with it.
  for (const Case& c : cases) {
    EXPECT_EQ(keysOf(Probe::Lis(c.prefix)), c.keys) << c.prefix;
  }
  // Upper-case groups sort before lower-case ones in the table.
  EXPECT_EQ(Probe::mapdata.begin()->first, "BGM:z");
}

TEST_F(ProbeTableTest, GroupListingIsSharedAndRefilledByEveryCall) {
  std::vector<ProbeRecord*>& first = Probe::Lis("Group");
  ASSERT_EQ(first.size(), 3u);
  std::vector<ProbeRecord*>& second = Probe::Lis("a");
  EXPECT_EQ(&first, &second);
  // The earlier reference now shows the second call's result, so a caller that needs a listing
  // beyond the next call has to copy it.
  EXPECT_EQ(keysOf(first), std::vector<std::string>{"a:2"});
  Probe::Release();
  EXPECT_TRUE(Probe::arr.empty());
}
