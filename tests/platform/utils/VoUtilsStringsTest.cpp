/*
 * Calls the helpers of VoUtils with fixed inputs and compares the results with literal values,
 * mostly through tables of cases that a loop runs one by one. The helpers cover time, random
 * numbers, padded names, paths, replacing, splitting, lenient parsing, click throttling and date
 * stamps. Where a helper has both a returning and an in-place form, a case often goes through
 * both. Clock, calendar, random seed and time zone are process-wide, so the tests that fix the
 * clock, the calendar or the zone put them back before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "platform/VoUtils.h"

namespace {

using Strings = std::vector<std::string>;

TEST(VoUtilsClockTest, MillisecondReadsTheEngineClock) {
  // Manual time stands still until it is advanced, so exact equality can be tested: 5000 ms plus
  // 0.251 s gives 5251.
  engine::Clock::useManualTime(5000);
  EXPECT_EQ(VoUtils::millisecond(), 5000);
  engine::Clock::advance(0.251);
  EXPECT_EQ(VoUtils::millisecond(), 5251);
  engine::Clock::useRealTime();
}

TEST(VoUtilsClockTest, RandomIntGoesThroughTheOneSeededSource) {
  // The bound is exclusive, so 1 leaves 0 as the sole result; a bound of 0 has no valid range and
  // is answered with 0 as well.
  EXPECT_EQ(VoUtils::randomInt(0), 0);
  EXPECT_EQ(VoUtils::randomInt(1), 0);
  engine::Random::seed(7);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(VoUtils::randomInt(10));
  // Seeding again with the same number must replay the same twenty values. A helper drawing from
  // another source would break the match.
  engine::Random::seed(7);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(VoUtils::randomInt(10), first[i]);
    EXPECT_GE(first[i], 0);
    EXPECT_LT(first[i], 10);
  }
}

TEST(VoUtilsStringsTest, PaddedNumbers) {
  struct Case {
    const char* text;
    int number, digits;
    const char* expected;
  };
  // The number is widened to the given digits but never cut: 12 with one digit stays 12. A minus
  // sign counts towards the width, so -3 in three places becomes -03. Small widths pad with zeros,
  // while a width of 12 pads with spaces: eleven of them before the 5.
  const Case cases[] = {
      {"_effectTimer", 12, 1, "_effectTimer12"}, {"f", 1, 2, "f01"},     {"f", 7, 0, "f7"},
      {"n", -3, 3, "n-03"},                      {"w", 5, 12, "w           5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VoUtils::stringAddInt(c.text, c.number, c.digits), c.expected) << c.text;
    std::string in = c.text;
    // The in-place overload appends to the string it is given and must agree with the returning
    // one.
    VoUtils::stringAddInt(in, c.number, c.digits);
    EXPECT_EQ(in, c.expected);
  }
  // No fixed buffer: a wide padding comes out whole.
  EXPECT_EQ(VoUtils::stringAddInt("x", 1, 60).size(), 61u);
}

TEST(VoUtilsStringsTest, FileNames) {
  EXPECT_EQ(VoUtils::createFileName("num_", 7, 2), "num_07.png");
  EXPECT_EQ(VoUtils::createFileName("a", 5, 3, ".jpg"), "a005.jpg");
  // The same switch from zeros to spaces as in stringAddInt at a width of 12.
  EXPECT_EQ(VoUtils::createFileName("a", 5, 12), "a           5.png");
  EXPECT_EQ(VoUtils::createFileNameSuffix("f", 1, 2, 2), "f01-02.png");
  // Longer than the old fixed buffers allowed, and still whole.
  const std::string longPrefix(150, 'p');
  EXPECT_EQ(VoUtils::createFileName(longPrefix.c_str(), 1, 1, ".a-very-long-suffix"),
            longPrefix + "1.a-very-long-suffix");

  // The arguments are prefix, count, first number and digits: three names from 9 on give 09, 10
  // and 11, so the padding stops mattering once the number fills two places.
  char** list = VoUtils::createFileList(longPrefix.c_str(), 3, 9, 2);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(std::string(list[0]), longPrefix + "09.png");
  EXPECT_EQ(std::string(list[2]), longPrefix + "11.png");
  // The array and its strings are handed back through deleteFileList with the count they were
  // created with. A null list with count 0 is accepted.
  VoUtils::deleteFileList(list, 3);
  VoUtils::deleteFileList(nullptr, 0);
}

TEST(VoUtilsStringsTest, FileSuffixesAndPaths) {
  struct Case {
    const char* name;
    const char* suffix;
    const char* tail;
    const char* expected;
  };
  // The tail goes before the extension. A tail already introduced by the suffix is replaced, not
  // stacked: btn_selected.png with "normal" gives btn_normal.png. A name without an extension
  // comes back unchanged, and the dot in the folder a.b is not taken for the start of one.
  const Case adds[] = {
      {"btn.png", "_", "selected", "btn_selected.png"},
      {"btn_selected.png", "_", "normal", "btn_normal.png"},
      {"btn", "_", "x", "btn"},
      {"ui/a.b/btn.png", "_", "on", "ui/a.b/btn_on.png"},
  };
  for (const Case& c : adds) EXPECT_EQ(VoUtils::addFileSuffix(c.name, c.suffix, c.tail), c.expected);
  EXPECT_EQ(VoUtils::addFileSuffix("icon.png", "_", 3), "icon_3.png");
  // The underscore belongs to the folder, not to the file name, so nothing is removed.
  EXPECT_EQ(VoUtils::removeFileSuffix("a_b/c.png", "_"), "a_b/c.png");
  // Here the suffix stands after the extension. Cutting it must leave b.png and must not add the
  // extension a second time.
  EXPECT_EQ(VoUtils::removeFileSuffix("b.png_x", "_x"), "b.png");
  EXPECT_EQ(VoUtils::removeFileSuffix("b_x.png", "_x"), "b.png");

  EXPECT_EQ(VoUtils::getFilePath("a/b/c.png"), "a/b/");
  EXPECT_EQ(VoUtils::getFilePath("c.png"), "");
  EXPECT_EQ(VoUtils::getFileName("a/b/c.png"), "c.png");
  EXPECT_EQ(VoUtils::getFileName("c.png"), "c.png");
  // The number is read between the last slash and the dot. Text that is no number yields 0,
  // whereas a missing slash or a missing dot yields -1, so a caller can tell a bad name from an
  // unreadable number.
  EXPECT_EQ(VoUtils::getFileNameNo("a/12.png"), 12);
  EXPECT_EQ(VoUtils::getFileNameNo("a/x.png"), 0);
  EXPECT_EQ(VoUtils::getFileNameNo("12.png"), -1);
  EXPECT_EQ(VoUtils::getFileNameNo("a/12"), -1);
}

TEST(VoUtilsStringsTest, ReplaceAndReplaceAll) {
  std::string text = "a-b-c";
  // The in-place form changes the first match and returns whether there was one; the form below
  // returns a new string instead.
  EXPECT_TRUE(VoUtils::replace(text, "-", "+"));
  EXPECT_EQ(text, "a+b-c");
  EXPECT_FALSE(VoUtils::replace(text, "x", "y"));
  EXPECT_EQ(VoUtils::replace("a-b-c", "-", ""), "ab-c");

  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
  };
  // The length of the replacement decides the method. A shorter one is searched for again from the
  // start, so abbb goes to abb, ab and then a. One of equal or greater length gets a single pass,
  // which turns aab into a followed by bbaa, and the ab this forms at the front stays.
  const Case cases[] = {
      {"aaa", "aa", "a", "a"},        // searched again from the start
      {"a-b-c", "-", "", "abc"},
      {"ab", "a", "aa", "aab"},      // the replacement holds the searched text: ends anyway
      {"x.x.x", "x", "[x]", "[x].[x].[x]"},
      {"abc", "", "z", "abc"},       // nothing to search for: nothing replaced, no endless loop
      {"abbb", "ab", "a", "a"},      // every replacement shortens: searched again each time
      {"aab", "ab", "b", "b"},
      // Replacements that do not shorten run once from left to right: searched again, these
      // would rebuild the searched text without end.
      {"aab", "ab", "bbaa", "abbaa"},
      {"abab", "ab", "ba", "baba"},
      {"aaaa", "a", "b", "bbbb"},
  };
  for (const Case& c : cases) {
    std::string s = c.text;
    // The result is true even for the empty search text, where nothing was replaced, so it cannot
    // serve as a sign that the string changed.
    EXPECT_TRUE(VoUtils::replaceAll(s, c.from, c.to));
    EXPECT_EQ(s, c.expected) << c.text << " / " << c.from << " / " << c.to;
    EXPECT_EQ(VoUtils::replaceAll(c.text, c.from, c.to), c.expected);
  }
}

TEST(VoUtilsStringsTest, StartEndAndEquals) {
  // An empty prefix or suffix matches, and one longer than the text does not, without reading past
  // the text's end.
  EXPECT_TRUE(VoUtils::startWith("abc", ""));
  EXPECT_TRUE(VoUtils::startWith(std::string("abc"), "ab"));
  EXPECT_FALSE(VoUtils::startWith("ab", "abc"));
  EXPECT_TRUE(VoUtils::endWith("abc", ""));
  EXPECT_TRUE(VoUtils::endWith("abab", "ab"));
  EXPECT_FALSE(VoUtils::endWith("ab", "abc"));
  EXPECT_FALSE(VoUtils::endWith(std::string("abca"), "ab"));
  EXPECT_TRUE(VoUtils::equals(std::string("a"), "a"));
  EXPECT_FALSE(VoUtils::equals("a", "b"));
}

TEST(VoUtilsStringsTest, SplitAppendsPiecesKeepingOnlyALeadingEmptyOne) {
  struct Case {
    const char* text;
    const char* delimiters;
    Strings expected;
  };
  // Empty pieces in the middle and at the end are dropped, while a leading one is kept, and an
  // empty text yields one empty piece. Each character of the delimiter string separates on its
  // own, so " ;" splits at a blank or at a semicolon. With no delimiters the text stays whole.
  const Case cases[] = {
      {"a,,b", ",", {"a", "b"}},  {",a", ",", {"", "a"}},         {"a,", ",", {"a"}},
      {"", ",", {""}},            {"a b;c", " ;", {"a", "b", "c"}}, {"a,b", "", {"a,b"}},
  };
  for (const Case& c : cases) {
    // The entry put in beforehand shows that split appends and does not clear the caller's vector.
    Strings parts{"kept"};
    VoUtils::split(c.text, c.delimiters, parts);
    Strings expected{"kept"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(parts, expected) << "'" << c.text << "'";
  }
}

TEST(VoUtilsStringsTest, ParsersReadPositionsColoursAndNumberListsLeniently) {
  struct Position {
    const char* text;
    float x, y;
  };
  // The first and last characters are dropped without checking that they are braces: "10,20" is
  // read as "0,2" and gives 0 and 2. Without a comma the outputs keep their former values, here 7
  // and 8. Empty numbers count as 0.
  const Position positions[] = {
      {"{10,20}", 10, 20}, {"{1.5,-2}", 1.5f, -2}, {"10,20", 0, 2}, {"abc", 7, 8}, {"{,}", 0, 0},
  };
  for (const Position& p : positions) {
    float x = 7, y = 8;
    VoUtils::parsePositionCString(p.text, x, y);
    EXPECT_FLOAT_EQ(x, p.x) << p.text;
    EXPECT_FLOAT_EQ(y, p.y) << p.text;
    x = 7, y = 8;
    VoUtils::parsePositionString(p.text, x, y);
    EXPECT_FLOAT_EQ(x, p.x) << p.text;
  }

  EXPECT_EQ(VoUtils::parseColorString("255|128|0"), engine::Color3B(255, 128, 0));
  // Components are not clamped but wrap to a byte: 300 - 256 = 44.
  EXPECT_EQ(VoUtils::parseColorString("300|0|0"), engine::Color3B(44, 0, 0));
  // Black stands for text that cannot be read, whether the separator is wrong or a component is
  // missing. It cannot be told apart from a real black.
  EXPECT_EQ(VoUtils::parseColorString("255,0,0"), engine::Color3B::BLACK);
  EXPECT_EQ(VoUtils::parseColorString("1|2"), engine::Color3B::BLACK);

  struct Ints {
    const char* text;
    std::vector<int> expected;
  };
  // Reading stops at the first empty entry, which is still stored as 0: "1,,2" gives 1 and 0 and
  // never reaches the 2. A comma at the very end adds nothing.
  const Ints ints[] = {
      {"1,2,3", {1, 2, 3}}, {"10,-2", {10, -2}}, {"1,2,", {1, 2}},
      {"1,,2", {1, 0}},     {",5", {0}},         {"", {}},
  };
  for (const Ints& c : ints) {
    // As with split, the values are appended behind what the vector already holds.
    std::vector<int> values{99};
    VoUtils::parseIntString(c.text, values);
    std::vector<int> expected{99};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(values, expected) << "'" << c.text << "'";
  }
}

TEST(VoUtilsStringsTest, CanClickAcceptsOnlyAfterMoreThanTheInterval) {
  engine::Clock::useManualTime(20000);
  struct Step {
    int at;
    bool accepted;
  };
  // The interval must be exceeded, so 500 is refused and 501 accepted. A refused click does not
  // restart the wait, or 501 would fail one millisecond after the refusal at 500. From then on 501
  // is the reference: 800 is 299 later, 1002 is 501 later.
  const Step steps[] = {{0, true}, {300, false}, {500, false}, {501, true}, {800, false}, {1002, true}};
  int now = 0;
  for (const Step& s : steps) {
    // The table holds absolute times but the clock takes a difference in seconds.
    engine::Clock::advance((s.at - now) / 1000.0);
    now = s.at;
    EXPECT_EQ(VoUtils::canClick("throttleTest", 500), s.accepted) << "at " << s.at;
  }
  EXPECT_TRUE(VoUtils::canClick("otherName", 500)) << "names do not affect each other";
  engine::Clock::useRealTime();
}

TEST(VoUtilsStringsTest, DatesAreTheLocalTimeOfTheCalendarClockInFixedWidth) {
  const char* zone = std::getenv("TZ");
  // The value is copied because changing the environment may invalidate the pointer from getenv.
  // Later the pointer is tested for null and no more, which tells an unset variable from an empty
  // one.
  const std::string savedZone = zone ? zone : "";
  const struct {
    int64_t utcSeconds;
    const char* zone;
    const char* ymdhms;
  } cases[] = {
      {1797847509, "UTC0", "20261221100509"},   // 2026-12-21 10:05:09 UTC
      {1804136767, "UTC0", "20270304050607"},   // every field below ten keeps its zero
      {1798759805, "EET-2", "20270101013005"},  // 23:30:05 UTC on New Year's Eve is the next year two hours east
      {1798759805, "EST5", "20261231183005"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.ymdhms);
    setenv("TZ", c.zone, 1);
    // The C library keeps its zone data until tzset reads the variable again; without this call a
    // case could still be converted in the previous zone.
    tzset();
    engine::Clock::useFixedCalendar(c.utcSeconds);
    EXPECT_EQ(VoUtils::getSystemYMDHMS(), c.ymdhms);
    // The date alone must equal the first eight characters of the full stamp.
    EXPECT_EQ(VoUtils::getSystemYMD(), std::string(c.ymdhms, 8));
  }
  engine::Clock::useSystemCalendar();
  if (zone) {
    setenv("TZ", savedZone.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  // Five seconds of tolerance allow for the time that passes between the two readings.
  EXPECT_NEAR(static_cast<double>(engine::Clock::calendarSeconds()), static_cast<double>(std::time(nullptr)), 5.0)
      << "back on the system's calendar";
}

}  // namespace
