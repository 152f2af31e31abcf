/*
 * Checks bitmap-font labels from the descriptor file to the pixels on the frame. The layout tests
 * compare sizes and letter positions with numbers worked out from glyph offsets, advances and
 * kerning. The drawing tests put labels in a scene, hand it to the Director, step the graphics
 * harness and only then read pixels. In these layouts the content width ends at the rightmost ink,
 * the height is the number of lines times the line height, and a letter's position is its glyph's
 * centre with y running up from the bottom.
 */
#include <gtest/gtest.h>

#include "LabelTestSupport.h"
#include "engine/core/Director.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/FontFNT.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;
using labeltest::fixture;

TEST(BitmapFont, LaysOutGlyphsByOffsetsAdvancesAndKerning) {
  TestHarness harness;
  Label* label = Label::createWithBMFont(fixture("tiny.fnt"), "+1");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getLabelType(), Label::Type::BMFONT);
  // '+' spans x 2..22, y 10..30 below the top; '1' starts at pen 24 - 3 and spans x 22..36, y 4..36.
  EXPECT_EQ(label->getContentSize(), Size(36, 40));
  Sprite* plus = label->getLetter(0);
  Sprite* one = label->getLetter(1);
  ASSERT_TRUE(plus && one);
  // Centre of the spans above: x (2 + 22) / 2 = 12, and y 40 - (10 + 30) / 2 = 20.
  EXPECT_EQ(plus->getPosition(), Vec2(12, 20));
  // Kerning shows here: x is (22 + 36) / 2 = 29, and would be 32 without the -3.
  EXPECT_EQ(one->getPosition(), Vec2(29, 20));
  EXPECT_EQ(plus->getContentSize(), Size(20, 20));
  EXPECT_EQ(one->getTextureRect(), Rect(24, 0, 14, 32));

  // In "+x1" the kerning between '+' and '1' still applies across the dropped 'x', which is why
  // the width equals that of "+1". In "+ +" the second '+' starts at pen 34, 24 for the first and
  // 10 for the space, and its ink ends at 34 + 22 = 56.
  const struct {
    const char* text;
    Size size;
  } cases[] = {
      {"+x1", {36, 40}},   // a code point the font lacks takes no room
      {"1+", {40, 40}},    // kerning only for the listed pair: 18 of advance, then 2 + 20
      {"+\n+", {22, 80}},  // two lines
      {"+ +", {56, 40}},   // a space advances without ink
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // One label is reused, so each row also checks that a new string replaces the old layout.
    label->setString(c.text);
    EXPECT_EQ(label->getContentSize(), c.size);
  }
}

TEST(BitmapFont, BinaryDescriptorReadsLikeTheTextOne) {
  TestHarness harness;
  Label* text = Label::createWithBMFont(fixture("tiny.fnt"), "+1 +");
  Label* binary = Label::createWithBMFont(fixture("tiny_binary.fnt"), "+1 +");
  ASSERT_TRUE(text && binary);
  EXPECT_EQ(binary->getContentSize(), text->getContentSize());
  // The position of '1' depends on its offsets, the advance of '+' and the kerning pair, so a
  // match covers all three.
  EXPECT_EQ(binary->getLetter(1)->getPosition(), text->getLetter(1)->getPosition());
  // Index 3 is the second '+', as the space takes index 2.
  EXPECT_EQ(binary->getLetter(3)->getTextureRect(), Rect(0, 0, 20, 20));
}

TEST(BitmapFont, EveryPageIsReadAndEachGlyphDrawsFromItsOwnPage) {
  GraphicsHarness gfx(labeltest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  Scene* scene = Scene::create();
  // '+' is white on page 0 ("tiny.png"), '-' green on page 1 ("page1.png"); one label per form.
  const struct {
    const char* file;
    float y;
  } cases[] = {{"two_pages.fnt", 10.f}, {"two_pages_binary.fnt", 55.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Label* label = Label::createWithBMFont(fixture(c.file), "+-");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getFontAtlas(), nullptr);
    EXPECT_EQ(label->getFontAtlas()->getPageCount(), 2u);
    EXPECT_EQ(label->getContentSize(), Size(46, 40));  // '-' from pen 24: 26 .. 46
    // With the anchor at the bottom-left corner, a frame pixel is the label's position plus the
    // layout's numbers.
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(10.f, c.y);
    scene->addChild(label);
  }
  Director::getInstance()->runWithScene(scene);
  gfx.step(2);
  // Pixels are read in a second loop because both labels must be in the scene before it is drawn.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Both squares lie 10 below the line's top: y from c.y + 10 to c.y + 30.
    const int y = static_cast<int>(c.y) + 20;
    // Centres of the squares: 10 + (2 + 22) / 2 = 22 and 10 + (26 + 46) / 2 = 46.
    const Color4B plus = gfx.pixelAt(22, y), minus = gfx.pixelAt(46, y);
    EXPECT_EQ(plus, Color4B(255, 255, 255, 255));
    EXPECT_EQ(minus.r, 0);
    EXPECT_EQ(minus.g, 255);
    EXPECT_EQ(minus.b, 0);
    // The squares end at x 32 and start at x 36, so 34 falls in the gap.
    EXPECT_EQ(gfx.pixelAt(34, y).g, 0) << "nothing between the glyphs";
  }
  // A letter taken out as a sprite keeps its own page's texture.
  Label* text = Label::createWithBMFont(fixture("two_pages.fnt"), "+-");
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(text->getLetter(0) && text->getLetter(1));
  EXPECT_EQ(text->getLetter(0)->getTexture(), text->getFontAtlas()->getPageTexture(0));
  EXPECT_EQ(text->getLetter(1)->getTexture(), text->getFontAtlas()->getPageTexture(1));
  EXPECT_NE(text->getLetter(0)->getTexture(), text->getLetter(1)->getTexture());
}

TEST(BitmapFont, PagesWithAndWithoutAlphaEachBlendAsTheirColoursWereMade) {
  GraphicsHarness gfx(labeltest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  // Page 0 has alpha (premultiplied on load), page 1 is an opaque RGB image (kept straight).
  Label* label = Label::createWithBMFont(fixture("two_pages_opaque.fnt"), "+-");
  ASSERT_NE(label, nullptr);
  label->setAnchorPoint(Vec2::ZERO);
  label->setPosition(10.f, 10.f);
  // Half opacity brings out a wrong blend: a colour scaled by alpha twice would come out near 64,
  // and one not scaled at all would stay at 255.
  label->setOpacity(128);
  Scene* scene = Scene::create();
  scene->addChild(label);
  Director::getInstance()->runWithScene(scene);
  gfx.step(2);
  // Half of each glyph's colour over the black frame.
  const Color4B plus = gfx.pixelAt(22, 30), minus = gfx.pixelAt(46, 30);
  EXPECT_NEAR(plus.r, 128, 2);
  EXPECT_NEAR(minus.g, 128, 2);
  EXPECT_EQ(minus.r, 0);
}

TEST(BitmapFont, DescriptorLinesInAnyOrderWithWindowsLineEnds) {
  TestHarness harness;
  // The glyph comes before the page and the common line it relies on, so reading must not depend
  // on order. Glyph 99 ('c') names page 1 although pages=1 allows only page 0.
  const std::string text =
      "char id=43 x=0 y=0 width=20 height=20 xoffset=2 yoffset=10 xadvance=24 page=0\r\n"
      "page id=0 file=\"tiny.png\"\r\n"
      "info face=\"A face with spaces\" size=32\r\n"
      "common lineHeight=40 base=32 scaleW=64 scaleH=64 pages=1\r\n"
      "char id=99 x=0 y=0 width=4 height=4 page=1\r\n"
      "kerning first=43 second=43 amount=-2\r\n";
  // The text comes from memory and has no path of its own, so the fixture directory is passed
  // along for finding "tiny.png".
  auto font = FontFNT::createWithData(text, labeltest::fixture(""), "inline");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->getLineHeight(), 40);
  EXPECT_EQ(font->getFontSize(), 32);
  ASSERT_EQ(font->getPages().size(), 1u);
  EXPECT_EQ(font->getPages()[0].width, 64);
  ASSERT_NE(font->findChar(U'+'), nullptr);
  EXPECT_EQ(font->findChar(U'+')->xadvance, 24);
  EXPECT_EQ(font->findChar(U'c'), nullptr) << "a glyph on another page is dropped";
  EXPECT_EQ(font->getKerning(U'+', U'+'), -2);
  // A pair without a kerning line gives 0.
  EXPECT_EQ(font->getKerning(U'+', U'1'), 0);
}

TEST(BitmapFont, CentredLinesShiftInsideTheWidestLine) {
  TestHarness harness;
  Label* label = Label::createWithBMFont(fixture("tiny.fnt"), "+1\n1", TextHAlignment::CENTER);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getContentSize(), Size(36, 80));
  // The line break takes index 2, so the lone '1' is letter 3.
  Sprite* lone = label->getLetter(3);
  ASSERT_NE(lone, nullptr);
  // The second line is 15 wide (1 + 14): shifted by (36 - 15) / 2.
  EXPECT_FLOAT_EQ(lone->getPositionX(), 10.5f + 1.f + 7.f);
  // The second line's top is 40 above the bottom; the glyph starts 4 below it and is 32 high, so
  // its centre lies a further 16 down.
  EXPECT_FLOAT_EQ(lone->getPositionY(), 40.f - 4.f - 16.f);
}

TEST(BitmapFont, DrawsThePageImageTintedByTheNodeColour) {
  GraphicsHarness gfx(labeltest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  Label* label = Label::createWithBMFont(fixture("tiny.fnt"), "+");
  ASSERT_NE(label, nullptr);
  // The glyph is white, so multiplying by the node colour gives this colour itself.
  label->setColor(Color3B(255, 128, 0));
  label->setAnchorPoint(Vec2::ZERO);
  label->setPosition(10, 10);
  Scene* scene = Scene::create();
  scene->addChild(label);
  Director::getInstance()->runWithScene(scene);
  gfx.step(2);
  // Content 22 x 40 from (10, 10); the glyph's square covers x 12..32 and y 20..40 (10 below the top).
  const Color4B inside = gfx.pixelAt(22, 30);
  EXPECT_EQ(inside.r, 255);
  EXPECT_NEAR(inside.g, 128, 2);
  EXPECT_EQ(inside.b, 0);
  // Inside the label's box, which reaches y 50, but above the square's top at 40.
  EXPECT_EQ(gfx.pixelAt(22, 45).r, 0);
  // In the 2 pixels that the glyph's x offset leaves empty at the left.
  EXPECT_EQ(gfx.pixelAt(11, 30).r, 0);
}
