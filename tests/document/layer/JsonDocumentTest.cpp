/*
 * Checks how JSON documents are read from files, told apart by format and searched for members and
 * items. The tests load fixture files through readJsonFromFile, look values up through JsonLookup
 * or the static helpers of VoLayerJson, and hand the document back with disposeJson. Lookups are
 * tried with null documents and absent keys too, since those must answer with the default or null.
 */
#include <nlohmann/json.hpp>
#include <thread>

#include "LayerJsonTestSupport.h"
#include "document/JsonLookup.h"

namespace layer_json_test {
namespace {

// Owns a parsed document for the length of a test. json is null when reading failed, so tests
// check it before use.
struct ParsedDocument {
  explicit ParsedDocument(const std::string& file) : json(VoLayerJson::readJsonFromFile(file.c_str(), nullptr)) {}
  ~ParsedDocument() { VoLayerJson::disposeJson(json, false); }
  JsonItem* json;
};

TEST(JsonDocument, MissingEmptyOrMalformedFilesGiveNullWithALogLine) {
  const char* files[] = {"absent.json", "empty.json", "truncated.json", "trailing.json"};
  for (const char* name : files) {
    LogCapture log;
    // Starts as true, so finding false proves that the failed read wrote to it.
    bool flag = true;
    JsonItem* json = VoLayerJson::readJsonFromFile(fixture(name).c_str(), &flag);
    EXPECT_EQ(json, nullptr) << name;
    EXPECT_FALSE(flag) << name;
    EXPECT_EQ(log.count(name), 1) << name;
  }
  LogCapture log;
  EXPECT_EQ(VoLayerJson::readJsonFromFile(nullptr, nullptr), nullptr);
  EXPECT_TRUE(VoLayerJson::readJsonFileData(fixture("absent.json").c_str()).empty());
  // Disposing of null must do nothing, which lets callers skip the check after a failed read.
  VoLayerJson::disposeJson(nullptr, true);
}

TEST(JsonDocument, FormatOneIsTheDocumentWithAWidgetTree) {
  ParsedDocument one(fixture("format1.json"));
  ParsedDocument two(fixture("format2.json"));
  ASSERT_NE(one.json, nullptr);
  ASSERT_NE(two.json, nullptr);
  EXPECT_TRUE(VoLayerJson::isJson1x(one.json));
  EXPECT_FALSE(VoLayerJson::isJson1x(two.json));
  EXPECT_FALSE(VoLayerJson::isJson1x(nullptr));
  // The key is matched without regard to case, and an empty widget tree is enough to decide the
  // format.
  JsonItem upper = JsonItem::parse(R"({"WIDGETTREE": {}})");
  EXPECT_TRUE(VoLayerJson::isJson1x(&upper));
}

TEST(JsonDocument, MembersAreFoundWithoutRegardToCaseAndTheFirstMatchWins) {
  ParsedDocument doc(fixture("members.json"));
  ASSERT_NE(doc.json, nullptr);
  EXPECT_EQ(JsonLookup::getInt(doc.json, "tag", -1), 7);
  EXPECT_EQ(JsonLookup::getInt(doc.json, "TAG", -1), 7);
  EXPECT_STREQ(JsonLookup::getString(doc.json, "name", nullptr), "root");
  // The member exists but holds a number, so asking for a string gives the default.
  EXPECT_EQ(JsonLookup::getString(doc.json, "Tag", nullptr), nullptr);
  EXPECT_EQ(JsonLookup::getInt(doc.json, "missing", 42), 42);
  EXPECT_FLOAT_EQ(JsonLookup::getFloat(doc.json, "one", 0.f), 1.f);
  // A number beyond the int range is held at the largest int.
  EXPECT_EQ(JsonLookup::getInt(doc.json, "big", 0), 2147483647);
  EXPECT_EQ(JsonLookup::getInt(nullptr, "tag", 3), 3);
  EXPECT_EQ(JsonLookup::childCount(JsonLookup::member(doc.json, "LIST")), 3);
}

TEST(JsonDocument, OnlyTheLiteralTrueReadsAsTrue) {
  ParsedDocument doc(fixture("members.json"));
  ASSERT_NE(doc.json, nullptr);
  const struct {
    const char* key;
    // Chosen opposite to the expected value for the members that exist, so a lookup that just
    // returned the default would fail. "nil", "one" and "text" thus read as false even with a
    // default of true; the default counts only for an absent member, tried both ways.
    bool def;
    bool expected;
  } cases[] = {
      {"visible", false, true}, {"VISIBLE", false, true}, {"off", true, false}, {"nil", true, false},
      {"one", true, false},     {"text", true, false},    {"missing", true, true}, {"missing", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VoLayerJson::Json_getBool(doc.json, c.key, c.def), c.expected) << c.key;
  }
}

TEST(JsonDocument, ItemsAreCountedFromZeroAndANegativeIndexGivesTheFirst) {
  ParsedDocument doc(fixture("members.json"));
  ASSERT_NE(doc.json, nullptr);
  const JsonItem* list = JsonLookup::member(doc.json, "list");
  const struct {
    int index;
    int expected;  // -1: no item
  } cases[] = {{0, 10}, {2, 30}, {3, -1}, {100, -1}, {-1, 10}};
  // The list has three items, so index 3 is the first one past the end, while -1 gives item 0.
  for (const auto& c : cases) {
    const JsonItem* item = VoLayerJson::Json_getItemAt(list, c.index);
    if (c.expected < 0) {
      EXPECT_EQ(item, nullptr) << c.index;
    } else {
      ASSERT_NE(item, nullptr) << c.index;
      EXPECT_EQ(item->get<int>(), c.expected) << c.index;
    }
  }
  JsonItem emptyList = JsonItem::array();
  // A negative index means the first item, and an empty list has none to give.
  EXPECT_EQ(VoLayerJson::Json_getItemAt(&emptyList, -1), nullptr);
  EXPECT_EQ(VoLayerJson::Json_getItemAt(nullptr, 0), nullptr);
  // Members of an object are children in document order.
  const JsonItem* first = VoLayerJson::Json_getItemAt(doc.json, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->get<int>(), 7);
}

TEST(JsonDocument, SeveralThreadsParseAndLookUpAtOnce) {
  std::vector<std::thread> threads;
  // One slot per thread, so the counters need no lock. They are read after the threads have been
  // joined.
  std::vector<int> found(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &found] {
      for (int i = 0; i < 50; ++i) {
        JsonItem* json = VoLayerJson::readJsonFromFile(fixture(i % 2 ? "format1.json" : "members.json").c_str(),
                                                       nullptr);
        // Odd rounds test the format of one file and even rounds look up a member in the other, 25
        // times each. A failed read simply does not count, so it shows as a total below 50.
        if (json && (i % 2 ? VoLayerJson::isJson1x(json) : JsonLookup::getInt(json, "TAG", 0) == 7)) ++found[t];
        VoLayerJson::disposeJson(json, false);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(found, std::vector<int>(4, 50));
}

}  // namespace
}  // namespace layer_json_test
