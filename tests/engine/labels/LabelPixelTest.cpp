/*
 * Draws labels on a black frame and judges them by the pixels read back. Each test builds a label
 * and shows it in a scene of its own, finds the bounds of the drawn pixels with inkBox, and
 * samples colours at single points or through the brightest pixel in a box. Most bounds leave a
 * few pixels of room, because glyphs have side space and soft edges. A frame must be measured
 * before the next label is shown, since that replaces what is on it.
 */
#include <gtest/gtest.h>

#include "LabelTestSupport.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;
using labeltest::InkBox;
using labeltest::inkBox;

namespace {

// Draws the label alone on black with its bottom-left corner at (x, y) and steps one frame.
void show(GraphicsHarness& gfx, Label* label, float x, float y) {
  // A new scene for every call keeps a label shown earlier in the same test from adding its ink.
  Scene* scene = Scene::create();
  label->setAnchorPoint(Vec2::ZERO);
  label->setPosition(x, y);
  scene->addChild(label);
  Director::getInstance()->runWithScene(scene);
  gfx.step(2);
}

// The dominant colour of the brightest pixels inside a box.
Color4B brightest(const GraphicsHarness& gfx, const InkBox& box) {
  // Four bytes per pixel, in the order red, green, blue, alpha.
  const std::vector<uint8_t> px = gfx.readPixels(box.x0, box.y0, box.width(), box.height());
  Color4B best;
  // Below any real sum, so even an all-black box yields one of its own pixels.
  int bestSum = -1;
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    const int sum = px[i] + px[i + 1] + px[i + 2];
    // Among equally bright pixels the first one read is kept.
    if (sum > bestSum) {
      bestSum = sum;
      best = Color4B(px[i], px[i + 1], px[i + 2], px[i + 3]);
    }
  }
  return best;
}

}  // namespace

TEST(LabelPixels, AlignmentPutsTheInkLeftCentredOrRight) {
  GraphicsHarness gfx(labeltest::frame(320, 120));
  ASSERT_TRUE(gfx.ok());
  const struct {
    TextHAlignment alignment;
    // Compared only for CENTER: the box spans x 10 to 310, so its middle is 160. Left and right
    // have their own ranges below.
    float expectCentre;  // of the ink, in frame pixels
    float tolerance;
  } cases[] = {{TextHAlignment::LEFT, -1.f, 0.f}, {TextHAlignment::CENTER, 160.f, 3.f}, {TextHAlignment::RIGHT, -2.f, 0.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    Label* label = Label::createWithTTF("IIII", labeltest::latinFont(), 32, Size(300, 60), c.alignment);
    ASSERT_NE(label, nullptr);
    show(gfx, label, 10, 30);
    const InkBox ink = inkBox(gfx, 0, 0, 320, 120);
    ASSERT_FALSE(ink.empty());
    if (c.alignment == TextHAlignment::LEFT) {
      // The ink may start up to 8 pixels inside the box's edge, which leaves room for the letter's
      // side space.
      EXPECT_GE(ink.x0, 10);
      EXPECT_LE(ink.x0, 18);
    } else if (c.alignment == TextHAlignment::RIGHT) {
      EXPECT_LE(ink.x1, 310);
      EXPECT_GE(ink.x1, 302);
    } else {
      EXPECT_NEAR(ink.centreX(), c.expectCentre, c.tolerance);
    }
    // Top alignment: the ink sits in the upper part of the 60-point box.
    EXPECT_GT(ink.y1, 30 + 40);
    // The box starts at y 30 and is 60 high, so its top is 90.
    EXPECT_LE(ink.y1, 90);
  }
}

TEST(LabelPixels, OutlineWidensTheInkInItsOwnColour) {
  GraphicsHarness gfx(labeltest::frame(320, 120));
  ASSERT_TRUE(gfx.ok());
  Label* plain = Label::createWithTTF("Ho", labeltest::latinFont(), 40);
  ASSERT_NE(plain, nullptr);
  show(gfx, plain, 20, 20);
  // Taken while the plain label is still on the frame; the next show replaces it.
  const InkBox a = inkBox(gfx, 0, 0, 320, 120);
  Label* outlined = Label::createWithTTF("Ho", labeltest::latinFont(), 40);
  outlined->enableOutline(Color4B(255, 0, 0, 255), 4);
  show(gfx, outlined, 20, 20);
  const InkBox b = inkBox(gfx, 0, 0, 320, 120);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  // An outline of 4 on both sides adds about 8, and 6 leaves room for soft edges.
  EXPECT_GE(b.width() - a.width(), 6);
  EXPECT_GE(b.height() - a.height(), 6);
  // The outline's own colour rings the white fill: just left of the fill's first column.
  const Color4B edge = gfx.pixelAt(b.x0 + 1, (b.y0 + b.y1) / 2);
  // At half height the leftmost ink belongs to the stem of the 'H', so one pixel in lies on its
  // outline and not yet on the fill.
  EXPECT_GT(edge.r, 150);
  EXPECT_LT(edge.g, 80);
  // White sums to 765 and the red outline to 255, so the brightest pixel belongs to the fill.
  EXPECT_EQ(brightest(gfx, b), Color4B(255, 255, 255, 255));
}

TEST(LabelPixels, TextColourAndNodeColourMultiplyAndShadowFollowsTheOffset) {
  GraphicsHarness gfx(labeltest::frame(200, 100));
  ASSERT_TRUE(gfx.ok());
  Label* label = Label::createWithTTF("H", labeltest::latinFont(), 60);
  ASSERT_NE(label, nullptr);
  label->setTextColor(Color4B(255, 255, 0, 255));
  // Yellow times magenta leaves only the channel both have: red 255, green 255 x 0, blue 0 x 255.
  label->setColor(Color3B(255, 0, 255));
  show(gfx, label, 20, 10);
  const InkBox ink = inkBox(gfx, 0, 0, 200, 100);
  ASSERT_FALSE(ink.empty());
  EXPECT_EQ(brightest(gfx, ink), Color4B(255, 0, 0, 255));

  Label* shadowed = Label::createWithTTF("H", labeltest::latinFont(), 60);
  // Frame y runs up, so a height of -10 moves the shadow down.
  shadowed->enableShadow(Color4B(0, 0, 255, 255), Size(10, -10));
  show(gfx, shadowed, 20, 20);
  const InkBox all = inkBox(gfx, 0, 0, 200, 100);
  // The shadow hangs 10 right and 10 down of the white letter.
  const Color4B corner = gfx.pixelAt(all.x1 - 2, all.y0 + 2);
  // The bottom right corner of the ink is reached only by the shadow of the right stem, as the
  // white letter ends 10 pixels further left and higher. Sampling 2 pixels in avoids the soft
  // edge.
  EXPECT_GT(corner.b, 200);
  EXPECT_LT(corner.r, 60);
  EXPECT_GE(all.width(), 10);
}

TEST(LabelPixels, LetterSpritesDrawTheirLettersInTheirOwnColour) {
  GraphicsHarness gfx(labeltest::frame(200, 100));
  ASSERT_TRUE(gfx.ok());
  Label* label = Label::createWithTTF("HH", labeltest::latinFont(), 60);
  ASSERT_NE(label, nullptr);
  Sprite* second = label->getLetter(1);
  ASSERT_NE(second, nullptr);
  // Colours only this letter; the first one keeps the label's white.
  second->setColor(Color3B(0, 255, 0));
  show(gfx, label, 20, 10);
  const InkBox whole = inkBox(gfx, 0, 0, 200, 100);
  ASSERT_FALSE(whole.empty());
  // Two equal letters share the width, so the middle falls into the gap between them and each half
  // holds one letter.
  const int mid = (whole.x0 + whole.x1) / 2;
  InkBox left = whole, right = whole;
  left.x1 = mid;
  right.x0 = mid + 1;
  EXPECT_EQ(brightest(gfx, left), Color4B(255, 255, 255, 255));
  EXPECT_EQ(brightest(gfx, right), Color4B(0, 255, 0, 255));
  // A hidden letter leaves a hole: the label does not draw it a second time.
  second->setVisible(false);
  gfx.step(2);
  EXPECT_TRUE(inkBox(gfx, right.x0, right.y0, right.width(), right.height()).empty());
}

TEST(LabelPixels, GlyphsBeyondTheFirstAtlasPageDraw) {
  GraphicsHarness gfx(labeltest::frame(200, 200));
  ASSERT_TRUE(gfx.ok());
  // Sixty distinct large ideographs need several atlas pages.
  std::string many;
  // Encodes each code point as three UTF-8 bytes, which fits the range 0x0800 to 0xFFFF. For
  // example, 0x4E00 gives E4 B8 80.
  for (char32_t c = 0x4E00; c < 0x4E00 + 60; ++c) {
    many += static_cast<char>(0xE0 | (c >> 12));
    many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    many += static_cast<char>(0x80 | (c & 0x3F));
  }
  Label* big = Label::createWithSystemFont(many, "", 96);
  ASSERT_NE(big, nullptr);
  // Lays the text out now, so its glyphs are in the atlas before the pages are counted.
  big->updateContent();
  ASSERT_NE(big->getFontAtlas(), nullptr);
  EXPECT_GT(big->getFontAtlas()->getPageCount(), 1u);
  // The last three bytes are the last of the sixty characters.
  Label* last = Label::createWithSystemFont(many.substr(many.size() - 3), "", 96);
  // The same font and size share one atlas, so this label draws from the one that already has
  // several pages.
  ASSERT_EQ(last->getFontAtlas(), big->getFontAtlas());
  show(gfx, last, 40, 40);
  const InkBox ink = inkBox(gfx, 0, 0, 200, 200);
  ASSERT_FALSE(ink.empty());
  EXPECT_GT(ink.height(), 40);
}

TEST(LabelPixels, ChineseSystemFontTextDraws) {
  GraphicsHarness gfx(labeltest::frame(200, 100));
  ASSERT_TRUE(gfx.ok());
  Label* label = Label::createWithSystemFont("厨师", "", 40);
  ASSERT_NE(label, nullptr);
  show(gfx, label, 20, 20);
  const InkBox ink = inkBox(gfx, 0, 0, 200, 100);
  ASSERT_FALSE(ink.empty());
  // Two characters at size 40 are nominally 80 wide; 60 leaves room for the space around their
  // ink.
  EXPECT_GT(ink.width(), 60);
  EXPECT_GT(ink.height(), 25);
}
