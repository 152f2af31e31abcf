/*
 * Reads and writes property lists through FileUtils and checks the resulting Value trees: fixture
 * files, in-memory buffers and lists written by the test itself, then the base64 decoder on its
 * own. The fixture points the FileUtils singleton at the fixtures folder, so tests name files
 * there without a path, and ends the singleton afterwards. The checks of bad input share one
 * pattern: a LogCapture is opened just before the call, the result must be empty, and the capture
 * counts the lines logged since it was opened. That count is why a capture has to be scoped to the
 * one call or list it judges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using platform_test::LogCapture;

namespace {

const std::string kFixtures = std::string(POMEL_FIXTURES_DIR) + "/platform/";

class PropertyListTest : public ::testing::Test {
 protected:
  void SetUp() override { FileUtils::getInstance()->setDefaultResourceRootPath(kFixtures); }
  // Ends the singleton, so the next test sets its root path on a new one.
  void TearDown() override { FileUtils::destroyInstance(); }
};

TEST_F(PropertyListTest, ReadsEveryElementKind) {
  const ValueMap map = FileUtils::getInstance()->getValueMapFromFile("all_types.plist");
  ASSERT_FALSE(map.empty());

  struct Case {
    const char* key;
    Value expected;
  };
  // A whole number above 2147483647 does not fit an int, so 3000000000 is expected as a double. A
  // blank integer is expected as 0, the time stamp as plain text, and the bytes entry as a string
  // holding them.
  const Case cases[] = {
      {"name", Value("steak")},
      {"empty", Value("")},
      {"spaces", Value("  ")},
      {"escaped", Value("salt & pepper <hot> \xE2\x98\xBA")},
      {"count", Value(42)},
      {"negative", Value(-7)},
      {"blankInteger", Value(0)},
      {"huge", Value(3000000000.0)},  // past the int range it keeps its size
      {"ratio", Value(1.5)},
      {"tiny", Value(-2.5e-3)},
      {"yes", Value(true)},
      {"no", Value(false)},
      {"when", Value("2014-06-01T12:30:00Z")},
      {"bytes", Value("hello")},
  };
  for (const Case& c : cases) {
    auto it = map.find(c.key);
    // Fatal, because the next line would otherwise read through the end iterator.
    ASSERT_NE(it, map.end()) << c.key;
    EXPECT_EQ(it->second, c.expected) << c.key << ": " << it->second.getDescription();
  }

  const ValueVector& frames = map.at("frames").asValueVector();
  // Fatal, so that the indexes 0 to 3 below stay in range.
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0], Value("{1,2}"));
  EXPECT_EQ(frames[1], Value(3));
  EXPECT_EQ(frames[2].asValueMap().at("x"), Value(0.25));
  // The type is checked before the emptiness: an empty array has to come back as a vector, not as
  // a null value.
  EXPECT_EQ(frames[3].getType(), Value::Type::VECTOR);
  EXPECT_TRUE(frames[3].asValueVector().empty());

  const ValueMap& metadata = map.at("metadata").asValueMap();
  EXPECT_EQ(metadata.at("format"), Value(2));
  EXPECT_EQ(metadata.at("inner").getType(), Value::Type::MAP);
}

TEST_F(PropertyListTest, ReadsARootArray) {
  const ValueVector list = FileUtils::getInstance()->getValueVectorFromFile("root_array.plist");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], Value("first"));
  EXPECT_EQ(list[1], Value(2));
  EXPECT_EQ(list[2].asValueMap().at("third"), Value(true));
}

// Each text is wrong as a whole, so nothing of it may load. The unclosed dict shows this best: its
// pair a/b is complete, yet the map must still be empty.
TEST_F(PropertyListTest, BadListsGiveEmptyResultsAndOneLogLine) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  // The last text gives its length, 8 letters and digits plus 3 bytes, because a string built from
  // the literal alone would stop at the zero byte.
  const Case cases[] = {
      {"empty buffer", ""},
      {"not xml", "this is not a property list"},
      {"unclosed dict", head + "<dict><key>a</key><string>b</string>"},
      {"no plist root", "<dict><key>a</key><true/></dict>"},
      {"plist without a value", head + "</plist>"},
      {"array where a dict is expected", head + "<array><true/></array></plist>"},
      {"binary plist header", std::string("bplist00\x00\x01\x02", 11)},
  };
  for (const Case& c : cases) {
    // A new capture for each case starts the count at zero.
    LogCapture log;
    const ValueMap map = FileUtils::getInstance()->getValueMapFromData(c.text.data(), c.text.size());
    EXPECT_TRUE(map.empty()) << c.name;
    EXPECT_EQ(log.count(), 1u) << c.name;
  }
}

// Two causes are covered: a file that is not there, and a sound list whose root is of the other
// kind. The two fixtures are the ones read successfully above, each asked for here as what it is
// not.
TEST_F(PropertyListTest, MissingOrWrongRootFilesGiveEmptyResultsAndOneLogLine) {
  FileUtils* files = FileUtils::getInstance();
  {
    LogCapture log;
    EXPECT_TRUE(files->getValueMapFromFile("no_such.plist").empty());
    ASSERT_EQ(log.count(), 1u);
    EXPECT_NE(log.lines()[0].text.find("no_such.plist"), std::string::npos);
  }
  {
    LogCapture log;
    EXPECT_TRUE(files->getValueVectorFromFile("no_such.plist").empty());
    EXPECT_EQ(log.count(), 1u);
  }
  {
    LogCapture log;
    EXPECT_TRUE(files->getValueVectorFromFile("all_types.plist").empty());
    EXPECT_EQ(log.count(), 1u);
  }
  {
    LogCapture log;
    EXPECT_TRUE(files->getValueMapFromFile("root_array.plist").empty());
    EXPECT_EQ(log.count(), 1u);
  }
}

// The key "lonely" is followed by another key, so it gets no entry, and the string without a key
// is dropped. An unknown element leaves its key with a null value, undecodable data gives an empty
// string, and "12abc" gives the digits it starts with, 12.
TEST_F(PropertyListTest, OddEntriesAreSkippedWhileTheRestLoads) {
  const std::string text =
      "<plist><dict>"
      "<key>lonely</key>"
      "<key>kept</key><integer>1</integer>"
      "<string>no key</string>"
      "<key>unknown</key><color>red</color>"
      "<key>bad</key><data>@@@@</data>"
      "<key>last</key><integer>12abc</integer>"
      "</dict></plist>";
  LogCapture log;
  const ValueMap map = FileUtils::getInstance()->getValueMapFromData(text.data(), text.size());
  // at() throws when the key is missing, so these lines also check that the key is there; "lonely"
  // has to be checked with count().
  EXPECT_EQ(map.at("kept"), Value(1));
  EXPECT_EQ(map.count("lonely"), 0u);
  EXPECT_TRUE(map.at("unknown").isNull());
  EXPECT_EQ(map.at("bad"), Value(""));
  EXPECT_EQ(map.at("last"), Value(12));
  EXPECT_EQ(log.count(), 1u);  // one line for the whole list, not one per entry
}

TEST_F(PropertyListTest, ReadsOnlyTheGivenBytes) {
  const std::string valid = "<plist><dict><key>a</key><integer>5</integer></dict></plist>";
  // An exact-size heap copy with no terminator: the sanitizer build catches any read past it.
  std::vector<char> exact(valid.begin(), valid.end());
  ValueMap map = FileUtils::getInstance()->getValueMapFromData(exact.data(), exact.size());
  EXPECT_EQ(map.at("a"), Value(5));

  // Bytes past the given size are not part of the list.
  const std::string longer = valid + "<garbage";
  // Only valid.size() bytes are passed, so the unfinished tag after them must have no effect.
  map = FileUtils::getInstance()->getValueMapFromData(longer.data(), valid.size());
  EXPECT_EQ(map.at("a"), Value(5));

  // Opened only now, so the count covers just the null buffer, which must be refused although its
  // stated size is 10.
  LogCapture log;
  EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromData(nullptr, 10).empty());
  EXPECT_EQ(log.count(), 1u);
}

TEST_F(PropertyListTest, EveryTruncationOfAListIsSafe) {
  const std::string text = FileUtils::getInstance()->getStringFromFile("all_types.plist");
  ASSERT_FALSE(text.empty());
  // Also keeps the messages of the many failing reads off stderr.
  LogCapture log;
  size_t loaded = 0;
  // The longest prefix tried has end - 1 bytes, so the last '>' is missing from each of them. For
  // a text ending in "</plist>" that prefix ends in "</plis".
  const size_t end = text.rfind('>');  // only the trailing newline may go
  for (size_t size = 0; size < end; ++size) {
    // An exact-size copy, so that a read past the cut leaves the heap block instead of finding the
    // rest of the text. At size 0 data() may be null.
    std::vector<char> cut(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
    if (!FileUtils::getInstance()->getValueMapFromData(cut.data(), cut.size()).empty()) ++loaded;
  }
  EXPECT_EQ(loaded, 0u);  // a list cut anywhere before its end is malformed
  EXPECT_FALSE(FileUtils::getInstance()->getValueMapFromData(text.data(), text.size()).empty());
}

// A reader that recursed once per level would need 20000 nested calls here. The refusal must stay
// within the one entry: the key after the nest still loads, and the whole list costs a single log
// line.
TEST_F(PropertyListTest, DeepNestingIsRefusedWithoutCrashing) {
  std::string text = "<plist><dict><key>deep</key>";
  const int depth = 20000;
  for (int i = 0; i < depth; ++i) text += "<array>";
  for (int i = 0; i < depth; ++i) text += "</array>";
  text += "<key>after</key><true/></dict></plist>";
  LogCapture log;
  const ValueMap map = FileUtils::getInstance()->getValueMapFromData(text.data(), text.size());
  EXPECT_EQ(map.at("after"), Value(true));
  EXPECT_EQ(log.count(), 1u);
}

// The values are picked for what a text format easily loses: markup characters, strings of blanks
// only, empty containers, and doubles such as 0.1 that need many digits to come back exactly.
TEST_F(PropertyListTest, WrittenListsReadBackEqual) {
  ValueMap inner;
  inner["zero"] = Value(0);
  inner["list"] = Value(ValueVector{Value("a"), Value(false), Value(ValueMap{})});
  ValueMap map;
  map["text"] = Value("<salt> & \"pepper\" 'n' \xE2\x98\xBA");
  map["blank"] = Value("");
  map["spaces"] = Value("   ");
  map["int"] = Value(-123456);
  map["double"] = Value(0.1);
  map["big"] = Value(1.0e300);
  map["yes"] = Value(true);
  map["no"] = Value(false);
  map["inner"] = Value(inner);
  map["emptyList"] = Value(ValueVector{});

  const std::string folder = platform_test::scratchFolder("plist");
  FileUtils* files = FileUtils::getInstance();
  ASSERT_TRUE(files->writeValueMapToFile(map, folder + "round.plist"));
  const ValueMap back = files->getValueMapFromFile(folder + "round.plist");
  EXPECT_EQ(back, map) << Value(back).getDescription();

  // Floats come back as doubles of the same value.
  ValueMap floats;
  floats["f"] = Value(0.3f);
  ASSERT_TRUE(files->writeValueMapToFile(floats, folder + "floats.plist"));
  // Widening a float to double and narrowing it back is exact, so no tolerance is needed.
  EXPECT_EQ(files->getValueMapFromFile(folder + "floats.plist").at("f").asFloat(), 0.3f);
}

TEST_F(PropertyListTest, WritingToAMissingFolderFailsAndLogs) {
  LogCapture log;
  ValueMap map;
  map["a"] = Value(1);
  EXPECT_FALSE(FileUtils::getInstance()->writeValueMapToFile(
      map, platform_test::scratchFolder("plist") + "missing/folder/out.plist"));
  // At least one line, since only the failure itself is fixed here, not how many messages it
  // takes.
  EXPECT_GE(log.count(), 1u);
}

}  // namespace

TEST(Base64, StrictTextsMustBeWholeWhileLenientOnesEndAtTheFirstPadding) {
  using Mode = engine::PropertyList::Base64Mode;
  struct Case {
    const char* text;
    bool strictOk;
    const char* strictBytes;
    bool lenientOk;
    const char* lenientBytes;
  };
  // Each digit carries 6 bits. "QQ" has 12, enough for one byte with 4 to spare; "QUJDR" has 30,
  // of which 24 make "ABC" and the last 6 make no byte, so strict mode refuses the text and
  // lenient mode drops them.
  const Case cases[] = {
      {"QUJD", true, "ABC", true, "ABC"},
      {" QU\nJD\t", true, "ABC", true, "ABC"},
      {"QUI=", true, "AB", true, "AB"},
      {"QQ==", true, "A", true, "A"},
      {"QQ", true, "A", true, "A"},
      // Whatever follows the first '=' is not read in lenient mode.
      {"QQ==QUJD", false, "", true, "A"},
      {"QQ=!", false, "", true, "A"},
      // A last lone digit carries no whole byte.
      {"QUJDR", false, "", true, "ABC"},
      // Blanks XML text may not hold are no blanks to a lenient reader.
      {"QU\fJD", true, "ABC", false, ""},
      {"QU!D", false, "", false, ""},
      {"", true, "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    EXPECT_EQ(engine::PropertyList::decodeBase64(c.text, out, Mode::Strict), c.strictOk);
    if (c.strictOk) {
      EXPECT_EQ(out, c.strictBytes);
    }
    // The string still holds the strict result here, so the decoder has to replace it: appending
    // would turn "ABC" into "ABCABC".
    EXPECT_EQ(engine::PropertyList::decodeBase64(c.text, out, Mode::Lenient), c.lenientOk);
    if (c.lenientOk) {
      EXPECT_EQ(out, c.lenientBytes);
    }
  }
}
