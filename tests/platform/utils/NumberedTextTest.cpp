/*
 * Checks that NumberedText::of fills printf-style patterns into a string of whatever length the
 * result needs. The cases cover padded and plain numbers, text, a float, non-ASCII bytes and a
 * pattern with no arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/NumberedText.h"

namespace {

TEST(NumberedTextTest, FillsThePatternsTheGameNamesThingsBy) {
  struct Case {
    std::string made;
    std::string expected;
  };
  // Zero padding sets a least width and the sign counts towards it: -3 already fills the two
  // places of %02d, so no zero is added.
  const std::vector<Case> cases = {
      {NumberedText::of("p%03d", 7), "p007"},
      {NumberedText::of("p%03d", 1234), "p1234"},  // wider than the padding: all digits stay
      {NumberedText::of("deskCloth%02d", 3), "deskCloth03"},
      {NumberedText::of("%02d", -3), "-3"},
      {NumberedText::of("%d", 0), "0"},
      {NumberedText::of("game/p053_pokedex/food/p%03d_%db.png", 10, 5), "game/p053_pokedex/food/p010_5b.png"},
      {NumberedText::of("plate_f%d_%02dLayer", 2, 1), "plate_f2_01Layer"},
      {NumberedText::of("%d/%d", 12, 40), "12/40"},
      {NumberedText::of("%s:%03d", "girl", 12), "girl:012"},
      {NumberedText::of("game/p002_steak/face/%sUp_%02d.png", "burnt", 2), "game/p002_steak/face/burntUp_02.png"},
      {NumberedText::of("%f", 1.5f), "1.500000"},
      {NumberedText::of("\xEF\xBF\xA5 %d.00", 18), "\xEF\xBF\xA5 18.00"},
      {NumberedText::of("no number"), "no number"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.made, c.expected);
}

TEST(NumberedTextTest, ALongTextIsKeptWholeAndNoPatternGivesNothing) {
  const std::string folder(300, 'a');
  const std::string made = NumberedText::of("%s/p%03d.png", folder.c_str(), 9);
  EXPECT_EQ(made, folder + "/p009.png");
  // 300 letters plus the 9 characters of /p009.png; a shorter size would mean the text was cut.
  EXPECT_EQ(made.size(), 309u);
  const char* none = nullptr;
  // A null pattern is accepted and gives an empty string.
  EXPECT_EQ(NumberedText::of(none), "");
}

}  // namespace
