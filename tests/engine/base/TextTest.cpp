/*
 * Checks the text helpers on their edge cases: which characters count as blank, trimming, and
 * splitting at a separator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Text.h"

using namespace engine;

namespace {

TEST(Text, SpacesAreTheAsciiBlanksAndTheIdeographicSpace) {
  for (char32_t c : {U' ', U'\t', U'\n', U'\r', U'\f', U'\v', char32_t(0x3000)}) EXPECT_TRUE(isSpace(c)) << static_cast<unsigned>(c);
  // U+00A0, the no-break space, and U+3001, the ideographic comma right after U+3000, do not count
  // as blanks.
  for (char32_t c : {U'a', U'0', char32_t(0x00A0), char32_t(0x3001), U'\0'}) EXPECT_FALSE(isSpace(c)) << static_cast<unsigned>(c);
  EXPECT_FALSE(isSpace('\xE3')) << "a byte of a UTF-8 sequence is no space";
}

TEST(Text, TrimmingDropsSpacesAtBothEndsOnly) {
  EXPECT_EQ(trimSpaces(" \t a b \r\n"), "a b");
  EXPECT_EQ(trimSpaces(" \f\v "), "");
  EXPECT_EQ(trimSpaces(""), "");
}

TEST(Text, SplittingKeepsEveryPieceEmptyOnesIncluded) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a:b", {"a", "b"}}, {"a::b", {"a", "", "b"}}, {":a:", {"", "a", ""}}, {"", {""}}, {"ab", {"ab"}},
  };
  for (const Case& c : cases) {
    // The entry put in beforehand shows that splitAt() appends and does not clear. A text with n
    // separators adds n + 1 pieces, so an empty text adds one empty piece.
    std::vector<std::string> out{"kept"};
    splitAt(c.text, ':', out);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(out, expected) << "'" << c.text << "'";
  }
}

}  // namespace
