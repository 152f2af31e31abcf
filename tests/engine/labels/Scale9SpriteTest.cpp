/*
 * Checks that a nine-slice sprite cuts a texture into a three-by-three grid of quads, keeps the
 * corner cells at source size and stretches the rest. A helper paints a texture whose colours tell
 * corners, edges and centre apart. The first two tests compare quad geometry and texture
 * coordinates as numbers; the drawing test runs a scene and steps frames before it reads pixels
 * back. The last test covers creation from files and frame names, where failure gives null and a
 * log line.
 */
#include <gtest/gtest.h>

#include "LabelTestSupport.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;

namespace {

// 30 x 30: red 10-point corners, green edges, blue centre.
Texture2D* ninePatch() {
  std::vector<uint8_t> px(30 * 30 * 4);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      uint8_t* p = &px[(y * 30 + x) * 4];
      // Two edge bits pick the colour: both set is a corner, exactly one an edge strip, neither
      // the centre. Pixel (5, 15) has edgeX alone, so it turns green. The pattern is the same
      // upside down, so row order does not matter.
      const bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
      p[0] = edgeX && edgeY ? 255 : 0;
      p[1] = edgeX != edgeY ? 255 : 0;
      p[2] = !edgeX && !edgeY ? 255 : 0;
      p[3] = 255;
    }
  Image image;
  image.initWithRawData(px.data(), px.size(), 30, 30, 8, true);
  // Each test builds the texture again under one key, so the old entry goes first and the new
  // image meets an empty slot.
  TextureCache::getInstance()->removeTextureForKey("nine-patch");
  return TextureCache::getInstance()->addImage(&image, "nine-patch");
}

// Measured along the bottom edge, and the height along the left one, which is enough while the
// quads are upright rectangles.
float quadWidth(const V3F_C4B_T2F_Quad& q) { return q.br.vertices.x - q.bl.vertices.x; }
float quadHeight(const V3F_C4B_T2F_Quad& q) { return q.tl.vertices.y - q.bl.vertices.y; }

}  // namespace

TEST(Scale9Sprite, CornersKeepTheirSizeAtALargerPreferredSize) {
  TestHarness harness;
  Texture2D* texture = ninePatch();
  ASSERT_NE(texture, nullptr);
  Scale9Sprite* s = Scale9Sprite::createWithTexture(texture, Rect::ZERO, Rect(10, 10, 10, 10));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getOriginalSize(), Size(30, 30));
  EXPECT_EQ(s->getContentSize(), Size(30, 30));
  s->setPreferredSize(Size(120, 90));
  EXPECT_EQ(s->getContentSize(), Size(120, 90));
  EXPECT_EQ(s->getOriginalSize(), Size(30, 30));
  // The caps take 10 points on each side, so the middle column gets 120 - 20 = 100 and the middle
  // row 90 - 20 = 70.
  ASSERT_EQ(s->getQuadCount(), 9u);
  const V3F_C4B_T2F_Quad* q = s->getQuads();
  // Rows from the bottom, columns from the left.
  const float widths[3] = {10, 100, 10}, heights[3] = {10, 70, 10};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(r * 3 + c);
      EXPECT_FLOAT_EQ(quadWidth(q[r * 3 + c]), widths[c]);
      EXPECT_FLOAT_EQ(quadHeight(q[r * 3 + c]), heights[r]);
    }
  // The bottom-left corner samples the image's bottom-left third, unscaled.
  EXPECT_FLOAT_EQ(q[0].bl.u, 0.f);
  // v grows downwards in the image: the bottom edge is 1, and the top of the 10-pixel corner is 20
  // / 30.
  EXPECT_FLOAT_EQ(q[0].bl.v, 1.f);
  EXPECT_NEAR(q[0].tr.u, 1.f / 3.f, 1e-6);
  EXPECT_NEAR(q[0].tr.v, 2.f / 3.f, 1e-6);

  // Smaller than its caps: the caps shrink together and the centre vanishes.
  s->setPreferredSize(Size(10, 40));
  // The side caps need 20 points but have 10, so the middle column has no width and drops out. A
  // height of 40 still leaves 20 for the middle row: three rows of two quads.
  EXPECT_EQ(s->getQuadCount(), 6u);
  // Off: one stretched quad; a zero inset rectangle means thirds.
  s->setScale9Enabled(false);
  EXPECT_EQ(s->getQuadCount(), 1u);
  s->setScale9Enabled(true);
  s->setCapInsets(Rect::ZERO);
  // A third of the 30-point original, not of the preferred size still in force.
  EXPECT_FLOAT_EQ(s->getInsetLeft(), 10.f);
  EXPECT_FLOAT_EQ(s->getInsetBottom(), 10.f);
}

TEST(Scale9Sprite, RotatedSheetFramesSampleTheTurnedRegion) {
  TestHarness harness;
  Texture2D* texture = ninePatch();
  // A 12 x 6 frame stored turned in the region (0, 0)-(6, 12) of the 30 x 30 texture.
  Scale9Sprite* s = Scale9Sprite::createWithTexture(texture, Rect(0, 0, 12, 6), Rect(3, 2, 6, 2), true);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isTextureRectRotated());
  EXPECT_EQ(s->getOriginalSize(), Size(12, 6));
  s->setPreferredSize(Size(24, 6));
  ASSERT_EQ(s->getQuadCount(), 9u);
  const V3F_C4B_T2F_Quad& corner = s->getQuads()[0];
  // The picture's bottom-left corner is the region's top-left; its top-right the region's bottom-right.
  EXPECT_FLOAT_EQ(corner.bl.u, 0.f);
  EXPECT_FLOAT_EQ(corner.bl.v, 0.f);
  const V3F_C4B_T2F_Quad& last = s->getQuads()[8];
  // The region is 6 wide and 12 high in the texture, so the far corner lies at 6 / 30 across and
  // 12 / 30 down, although the frame itself measures 12 x 6.
  EXPECT_FLOAT_EQ(last.tr.u, 6.f / 30.f);
  EXPECT_FLOAT_EQ(last.tr.v, 12.f / 30.f);
  // Cap sizes follow the upright picture: 3 across and 2 up, not swapped by the turn.
  EXPECT_FLOAT_EQ(quadWidth(corner), 3.f);
  EXPECT_FLOAT_EQ(quadHeight(corner), 2.f);
}

TEST(Scale9Sprite, DrawsNineSlicesGreyAndTintedOnRequest) {
  GraphicsHarness gfx(labeltest::frame(200, 120));
  ASSERT_TRUE(gfx.ok());
  Texture2D* texture = ninePatch();
  Scale9Sprite* s = Scale9Sprite::createWithTexture(texture, Rect::ZERO, Rect(10, 10, 10, 10));
  ASSERT_NE(s, nullptr);
  // With the anchor at its corner the sprite covers x 10 to 130 and y 10 to 100, which makes the
  // centre patch 20 to 120 by 20 to 90. The sample points below rely on this.
  s->setAnchorPoint(Vec2::ZERO);
  s->setPosition(10, 10);
  s->setPreferredSize(Size(120, 90));
  Scene* scene = Scene::create();
  scene->addChild(s);
  Director::getInstance()->runWithScene(scene);
  gfx.step(2);
  const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
  const struct {
    int x, y;
    Color4B expect;
  } points[] = {{12, 12, red},  {18, 18, red},   {127, 97, red},   {35, 35, blue},
                {70, 55, blue}, {70, 14, green}, {14, 55, green}, {126, 55, green}};
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    const Color4B c = gfx.pixelAt(p.x, p.y);
    EXPECT_EQ(c.r, p.expect.r);
    EXPECT_EQ(c.g, p.expect.g);
    EXPECT_EQ(c.b, p.expect.b);
  }
  EXPECT_EQ(gfx.pixelAt(135, 55).b, 0) << "nothing beyond the preferred size";

  s->setState(Scale9Sprite::State::GRAY);
  gfx.step(2);
  const Color4B grey = gfx.pixelAt(12, 12);
  EXPECT_NEAR(grey.r, grey.g, 2);
  EXPECT_NEAR(grey.g, grey.b, 2);
  // Black would pass the two equality checks as well, so the pixel must also have some brightness.
  EXPECT_GT(grey.r, 20);

  s->setState(Scale9Sprite::State::NORMAL);
  s->setColor(Color3B(128, 128, 128));
  s->setOpacity(255);
  gfx.step(2);
  EXPECT_NEAR(gfx.pixelAt(12, 12).r, 128, 2);
  // Colour cascades from a parent that passes it on.
  s->setColor(Color3B::WHITE);
  Node* parent = Node::create();
  parent->setCascadeOpacityEnabled(true);
  scene->addChild(parent);
  // The extra reference keeps the sprite alive between leaving the scene and joining the new
  // parent; the release below balances it.
  s->retain();
  s->removeFromParent();
  parent->addChild(s);
  s->release();
  parent->setOpacity(0);
  gfx.step(2);
  // At zero opacity the red corner adds nothing, and the dark background shows through.
  EXPECT_EQ(gfx.pixelAt(12, 12).r, 0);
}

TEST(Scale9Sprite, FromFilesAndFrames) {
  TestHarness harness;
  // The capture has to exist before the failing calls, because it records only lines logged during
  // its lifetime.
  labeltest::LogCapture log;
  EXPECT_EQ(Scale9Sprite::create(labeltest::fixture("absent.png")), nullptr);
  EXPECT_TRUE(log.contains("absent.png"));
  EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no-such-frame"), nullptr);
  EXPECT_TRUE(log.contains("no-such-frame"));
  Scale9Sprite* fromFile = Scale9Sprite::create(labeltest::fixture("tiles.png"), Rect(16, 0, 16, 16));
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(fromFile->getOriginalSize(), Size(16, 16));
  EXPECT_EQ(fromFile->getTextureRect(), Rect(16, 0, 16, 16));
  Scale9Sprite* empty = Scale9Sprite::create();
  ASSERT_NE(empty, nullptr);
  // With no texture there is nothing to slice, yet creation still succeeds.
  EXPECT_EQ(empty->getQuadCount(), 0u);
}
