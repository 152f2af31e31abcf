/*
 * Checks label layout through sizes, line counts and letter positions, without drawing anything.
 * The fonts' exact metrics are not assumed: most expectations compare one label with another, or
 * use widths measured earlier in the same test. Changing the text, the limits or the alignment
 * takes effect on the next query, so the tests change one setting and ask again. Letters are
 * addressed by their UTF-16 index in the string, and characters without ink have no sprite.
 */
#include <gtest/gtest.h>

#include "LabelTestSupport.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/TestHarness.h"

using namespace engine;
using labeltest::latinFont;

namespace {

// Can return null when the font cannot be read, so callers check the result before using it.
Label* ttf(const std::string& text, float size) { return Label::createWithTTF(text, latinFont(), size); }

}  // namespace

TEST(LabelLayout, ContentSizeGrowsWithTextAndFontSize) {
  TestHarness harness;
  // An empty path makes createWithTTF return null, so a missing font is reported here and not as a
  // failed label.
  ASSERT_FALSE(latinFont().empty());
  Label* shortText = ttf("ab", 24);
  Label* longText = ttf("abcdef", 24);
  Label* bigger = ttf("ab", 48);
  ASSERT_TRUE(shortText && longText && bigger);
  const Size s = shortText->getContentSize(), l = longText->getContentSize(), b = bigger->getContentSize();
  EXPECT_GT(s.width, 0.f);
  // Three times as many letters, but of differing widths, so only more than double is asked for.
  EXPECT_GT(l.width, 2.f * s.width);
  EXPECT_FLOAT_EQ(l.height, s.height);
  // Twice the font size need not give exactly twice the width once glyph metrics are rounded,
  // hence 1.8.
  EXPECT_GT(b.width, 1.8f * s.width);
  EXPECT_GT(b.height, 1.8f * s.height);
  EXPECT_FLOAT_EQ(s.height, shortText->getLineHeight());
  // Layout follows the text: a new string gives a new size on the next query.
  shortText->setString("abcdef");
  EXPECT_FLOAT_EQ(shortText->getContentSize().width, l.width);
  shortText->setString("");
  // Empty text has no lines at all, so its height is 0 and not one line height.
  EXPECT_EQ(shortText->getContentSize(), Size(0, 0));
  EXPECT_EQ(shortText->getStringNumLines(), 0);
}

TEST(LabelLayout, LinesBreakAtLineFeedsAndWrapAtTheMaximumWidth) {
  TestHarness harness;
  Label* label = ttf("one\ntwo\nthree", 20);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getStringNumLines(), 3);
  EXPECT_FLOAT_EQ(label->getContentSize().height, 3.f * label->getLineHeight());

  Label* words = ttf("one two three four five six", 20);
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->getStringNumLines(), 1);
  const float oneLine = words->getContentSize().width;
  // The limits are fractions of the measured single line, so they suit any font. 0 means no limit,
  // 0.6 of the line needs two lines, and 0.3 needs at least three and at most one for each of the
  // six words.
  const struct {
    float maxWidth;
    int minLines, maxLines;
  } cases[] = {{0.f, 1, 1}, {oneLine + 1.f, 1, 1}, {oneLine * 0.6f, 2, 2}, {oneLine * 0.3f, 3, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxWidth);
    words->setMaxLineWidth(c.maxWidth);
    const int lines = words->getStringNumLines();
    EXPECT_GE(lines, c.minLines);
    EXPECT_LE(lines, c.maxLines);
    // With no limit there is nothing to hold the width against.
    if (c.maxWidth > 0.f) {
      EXPECT_LE(words->getContentSize().width, c.maxWidth);
    }
    EXPECT_FLOAT_EQ(words->getContentSize().height, lines * words->getLineHeight());
  }
  // A dimension width wraps too, and is the content width.
  words->setMaxLineWidth(0.f);
  words->setDimensions(oneLine * 0.6f, 0.f);
  EXPECT_EQ(words->getStringNumLines(), 2);
  // A maximum width only caps the widest line, while a dimension sets the content width exactly.
  EXPECT_FLOAT_EQ(words->getContentSize().width, oneLine * 0.6f);
}

TEST(LabelLayout, ChineseBreaksBetweenAnyTwoCharactersLatinOnlyAtSpaces) {
  TestHarness harness;
  ASSERT_FALSE(labeltest::cjkFont().empty());
  Label* chinese = Label::createWithSystemFont("你好世界你好世界", "", 24);
  ASSERT_NE(chinese, nullptr);
  Sprite* first = chinese->getLetter(0);
  ASSERT_NE(first, nullptr) << "the system font must show Chinese";
  // All eight characters take the same advance, so an eighth of the line stands for one glyph.
  const float glyph = chinese->getContentSize().width / 8.f;
  // Three glyphs fit into 3.5, so the eight break as 3 + 3 + 2 although the text has no space.
  chinese->setMaxLineWidth(glyph * 3.5f);
  EXPECT_EQ(chinese->getStringNumLines(), 3);

  // A Latin word longer than the line only breaks when it alone cannot fit.
  Label* latin = ttf("aaaa aaaa", 20);
  const float word = ttf("aaaa", 20)->getContentSize().width;
  // Wide enough for one word but not for two with a space between them.
  latin->setMaxLineWidth(word + 2.f);
  EXPECT_EQ(latin->getStringNumLines(), 2);
  latin->setString("aaaaaaaa");
  // Eight letters without a space are about twice the limit, so here the word itself has to be
  // split.
  EXPECT_EQ(latin->getStringNumLines(), 2);
  // Allows breaks inside words. The count stays at two, as the limit still holds about one word
  // per line.
  latin->setLineBreakWithoutSpace(true);
  latin->setString("aaaa aaaa");
  EXPECT_EQ(latin->getStringNumLines(), 2);
}

TEST(LabelLayout, ChineseInALatinFontComesFromTheSystemCJKFace) {
  TestHarness harness;
  Label* label = ttf("Chef 厨师", 24);
  ASSERT_NE(label, nullptr);
  // "Chef " takes indices 0 to 4, so the two Chinese characters are letters 5 and 6. A sprite for
  // each shows that a glyph was found, since a character without one gives null.
  EXPECT_NE(label->getLetter(5), nullptr);
  EXPECT_NE(label->getLetter(6), nullptr);
  EXPECT_GT(label->getLetter(6)->getPositionX(), label->getLetter(5)->getPositionX());
}

TEST(LabelLayout, StringLengthCountsUtf16UnitsAndLettersFollowThatIndex) {
  TestHarness harness;
  // A Chinese character is three UTF-8 bytes but one unit, so "厨师 chef" counts 2 + 1 + 4 = 7. The
  // four-byte emoji is a surrogate pair, two units, and gives 3 with the 'b'. That 'b' stands in a
  // literal of its own because it is a hex digit and would otherwise extend the \x80 escape.
  const struct {
    const char* text;
    int length;
  } cases[] = {{"", 0}, {"abc", 3}, {"你好a", 3}, {"a\nb", 3}, {"\xF0\x9F\x98\x80" "b", 3}, {"厨师 chef", 7}};
  Label* label = Label::createWithSystemFont("", "", 20);
  ASSERT_NE(label, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    label->setString(c.text);
    EXPECT_EQ(label->getStringLength(), c.length);
  }
  label->setString("你a好");
  Sprite* a = label->getLetter(1);
  Sprite* hao = label->getLetter(2);
  ASSERT_TRUE(a && hao);
  EXPECT_LT(a->getPositionX(), hao->getPositionX());
  // The second half of a surrogate pair, and a line break, have no sprite.
  label->setString("\xF0\x9F\x98\x80" "b\nc");
  // The indices run: emoji 0 and 1, 'b' 2, line break 3, 'c' 4.
  EXPECT_EQ(label->getLetter(1), nullptr);
  EXPECT_EQ(label->getLetter(3), nullptr);
  EXPECT_NE(label->getLetter(2), nullptr);
  EXPECT_NE(label->getLetter(4), nullptr);
}

TEST(LabelLayout, LetterSpritesStandInOrderAndFollowTheText) {
  TestHarness harness;
  Label* label = ttf("ab c\nde", 24);
  ASSERT_NE(label, nullptr);
  // In "ab c\nde" the space takes index 2 and the line break index 4, so the visible letters are
  // 0, 1, 3, 5 and 6.
  Sprite* a = label->getLetter(0);
  Sprite* b = label->getLetter(1);
  Sprite* c = label->getLetter(3);
  Sprite* d = label->getLetter(5);
  Sprite* e = label->getLetter(6);
  ASSERT_TRUE(a && b && c && d && e);
  EXPECT_EQ(label->getLetter(2), nullptr) << "a space has no ink";
  EXPECT_EQ(label->getLetter(4), nullptr) << "a line break has no ink";
  // The text has 7 units, so 7 is the first index past the end. Both it and a negative index give
  // null.
  EXPECT_EQ(label->getLetter(7), nullptr);
  EXPECT_EQ(label->getLetter(-1), nullptr);
  EXPECT_EQ(label->getLetter(0), a) << "the same letter gives the same sprite";
  EXPECT_EQ(a->getParent(), label);
  EXPECT_LT(a->getPositionX(), b->getPositionX());
  EXPECT_LT(b->getPositionX(), c->getPositionX());
  EXPECT_LT(d->getPositionX(), e->getPositionX());
  // 'a' and 'c' are about equally tall, so their centres nearly agree on one line.
  EXPECT_NEAR(a->getPositionY(), c->getPositionY(), 6.f);
  // The tall 'd' has its centre higher above its baseline than 'a' has, so the drop is less than a
  // full line.
  EXPECT_GT(a->getPositionY() - d->getPositionY(), label->getLineHeight() * 0.7f);
  // Every letter lies inside the label's box.
  const Size size = label->getContentSize();
  for (Sprite* s : {a, b, c, d, e}) {
    EXPECT_GE(s->getPositionX(), 0.f);
    EXPECT_LE(s->getPositionX(), size.width);
    EXPECT_GE(s->getPositionY(), 0.f);
    EXPECT_LE(s->getPositionY(), size.height);
  }
  // A letter keeps its colour; a new text moves the sprite onto the new letter at that index.
  a->setColor(Color3B(255, 0, 0));
  // Must be read before the text changes, because the same sprite is then moved to the new letter.
  const float bx = b->getPositionX();
  label->setString("xxxxab");
  EXPECT_GT(b->getPositionX(), bx - 0.5f);
  EXPECT_EQ(a->getColor(), Color3B(255, 0, 0));
  // Children removed (as a recolouring does before it sets the text again) give fresh sprites.
  label->removeAllChildren();
  Sprite* again = label->getLetter(0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getParent(), label);
}

TEST(LabelLayout, AlignmentShiftsLinesInsideTheDimensions) {
  TestHarness harness;
  Label* label = ttf("ab", 24);
  ASSERT_NE(label, nullptr);
  // Measured before the dimensions are set; afterwards the content size is the 200 x 100 box and
  // no longer the text.
  const float textWidth = label->getContentSize().width;
  const float lineHeight = label->getLineHeight();
  label->setDimensions(200.f, 100.f);
  Sprite* a = label->getLetter(0);
  ASSERT_NE(a, nullptr);
  const struct {
    TextHAlignment h;
    TextVAlignment v;
    // Edges of the text line inside the box, with y up from the bottom. A line at the bottom
    // therefore has its top at lineHeight.
    float lineLeft, lineTop;
  } cases[] = {
      {TextHAlignment::LEFT, TextVAlignment::TOP, 0.f, 100.f},
      {TextHAlignment::CENTER, TextVAlignment::CENTER, (200.f - textWidth) / 2.f, 50.f + lineHeight / 2.f},
      {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 200.f - textWidth, lineHeight},
  };
  label->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
  // Only shifts from the left-top position are compared, so the glyph's own offset within its line
  // cancels out.
  const Vec2 base = a->getPosition();
  for (const auto& c : cases) {
    label->setAlignment(c.h, c.v);
    EXPECT_EQ(label->getContentSize(), Size(200.f, 100.f));
    EXPECT_NEAR(a->getPositionX() - base.x, c.lineLeft, 0.01f);
    // The base line's top lies at 100, so that is taken off the expected top.
    EXPECT_NEAR(a->getPositionY() - base.y, c.lineTop - 100.f, 0.01f);
  }
}

TEST(LabelLayout, OutlineWidensTheLetters) {
  TestHarness harness;
  Label* plain = ttf("Hello", 30);
  Label* outlined = ttf("Hello", 30);
  ASSERT_TRUE(plain && outlined);
  outlined->enableOutline(Color4B(255, 0, 0, 255), 3);
  EXPECT_TRUE(outlined->isOutlineEnabled());
  EXPECT_EQ(outlined->getTTFConfig().outlineSize, 3);
  // The outline grows the ink on both sides; letters keep their spacing.
  EXPECT_NEAR(outlined->getContentSize().width - plain->getContentSize().width, 2 * 3.f, 1.5f);
  // 3 points above and 3 below make the 6.
  EXPECT_FLOAT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 6.f);
  // A size of -1 only recolours; disabling brings the plain metrics back.
  outlined->enableOutline(Color4B::WHITE, -1);
  EXPECT_EQ(outlined->getOutlineSize(), 3);
  outlined->disableEffect();
  EXPECT_FLOAT_EQ(outlined->getContentSize().width, plain->getContentSize().width);
  Label* none = ttf("Hello", 30);
  // There is no earlier outline whose size -1 could keep, so this does not turn one on.
  none->enableOutline(Color4B::WHITE, -1);
  EXPECT_FALSE(none->isOutlineEnabled());
}

TEST(LabelLayout, SystemFontLabelsAndTheDefaultLabel) {
  TestHarness harness;
  Label* deflt = Label::create();
  ASSERT_NE(deflt, nullptr);
  EXPECT_EQ(deflt->getLabelType(), Label::Type::SYSTEM_FONT);
  EXPECT_EQ(deflt->getAnchorPoint(), Vec2(0.5f, 0.5f));
  deflt->setString("Menu");
  EXPECT_GT(deflt->getContentSize().width, 0.f);
  // Kept from the default size, before the label is enlarged to 28.
  const float small = deflt->getContentSize().height;
  deflt->setSystemFontSize(28);
  EXPECT_GT(deflt->getContentSize().height, small * 1.8f);
  // A configuration without a font file stands for the system font at its size.
  Label* fromConfig = Label::create();
  // An empty font name is accepted here, while createWithTTF returns null for it.
  ASSERT_TRUE(fromConfig->setTTFConfig(TTFConfig("", 28)));
  fromConfig->setString("Menu");
  // The deflt label was set to 28 above, so both should have the same height.
  EXPECT_FLOAT_EQ(fromConfig->getContentSize().height, deflt->getContentSize().height);
  // A family name the system lacks falls back to the default face; a font file is used as one.
  Label* named = Label::createWithSystemFont("Menu", "Arial", 28);
  ASSERT_NE(named, nullptr);
  EXPECT_FLOAT_EQ(named->getContentSize().width, deflt->getContentSize().width);
  Label* file = Label::createWithSystemFont("Menu", latinFont(), 28);
  ASSERT_NE(file, nullptr);
  EXPECT_GT(file->getContentSize().width, 0.f);
  // Text colour is its own setting; the node colour is not touched by it.
  file->setTextColor(Color4B(10, 20, 30, 255));
  EXPECT_EQ(file->getTextColor(), Color4B(10, 20, 30, 255));
  EXPECT_EQ(file->getColor(), Color3B::WHITE);
}
