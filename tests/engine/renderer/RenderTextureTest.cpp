#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Renderer.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;
using rendertest::near;

namespace {

Color4B imagePixel(Image* image, int x, int row) {
  const uint8_t* p = image->getData() + (static_cast<size_t>(row) * image->getWidth() + x) * 4;
  return Color4B(p[0], p[1], p[2], p[3]);
}

// A red bar over the top half of a 20 x 20 picture.
Sprite* topHalfBar() {
  Sprite* bar = Sprite::createWithTexture(rendertest::solidTexture("solid-red", 4, 4, Color4B(255, 0, 0, 255)));
  bar->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  bar->setScale(5.f, 2.5f);
  bar->setPosition(Vec2(0, 10));
  return bar;
}

const Color4B kRed(255, 0, 0, 255);
const Color4B kClear(0, 0, 0, 0);

}  // namespace

TEST(RenderTexture, ReadBackIsUprightOnlyWhenAskedFor) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  RenderTexture* rt = RenderTexture::create(20, 20, RenderTexture::DepthStencil::DEPTH24_STENCIL8);
  ASSERT_NE(rt, nullptr);
  Sprite* bar = topHalfBar();
  rt->beginWithClear(0, 0, 0, 0);
  rt->visitNode(bar);
  rt->end();
  gfx.renderer()->render();

  Image* upright = rt->newImage(true);
  ASSERT_NE(upright, nullptr);
  EXPECT_EQ(upright->getWidth(), 20);
  EXPECT_EQ(imagePixel(upright, 5, 0), kRed);       // first row: the picture's top
  EXPECT_EQ(imagePixel(upright, 5, 19), kClear);
  Image* glOrder = rt->newImage(false);
  ASSERT_NE(glOrder, nullptr);
  EXPECT_EQ(imagePixel(glOrder, 5, 0), kClear);     // first row: the picture's bottom
  EXPECT_EQ(imagePixel(glOrder, 5, 19), kRed);
  upright->release();
  glOrder->release();

  // Into an existing image of another size: it takes the texture's size.
  Image existing;
  const uint8_t one[4] = {1, 2, 3, 4};
  existing.initWithRawData(one, 4, 1, 1);
  ASSERT_TRUE(rt->readIntoImage(&existing, true));
  EXPECT_EQ(existing.getWidth(), 20);
  EXPECT_EQ(existing.getHeight(), 20);
  EXPECT_EQ(imagePixel(&existing, 0, 0), kRed);

  // Saved files are upright too.
  const std::string path = rendertest::tempDir() + "render_texture.png";
  ASSERT_TRUE(rt->saveToFile(path));
  Image saved;
  ASSERT_TRUE(saved.initWithImageFile(path));
  EXPECT_EQ(imagePixel(&saved, 3, 2), kRed);
  EXPECT_EQ(imagePixel(&saved, 3, 17).a, 0);
}

TEST(RenderTexture, QueueRenderModeWaitsForTheRendererAndOffActsAtOnce) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  RenderTexture* rt = RenderTexture::create(20, 20);
  ASSERT_NE(rt, nullptr);
  EXPECT_TRUE(rt->isQueueRenderMode());
  Sprite* bar = topHalfBar();

  rt->begin();
  rt->visitNode(bar);
  rt->end();
  Image* before = rt->newImage(true);
  EXPECT_EQ(imagePixel(before, 5, 0), kClear);  // still queued
  before->release();
  gfx.renderer()->render();
  Image* after = rt->newImage(true);
  EXPECT_EQ(imagePixel(after, 5, 0), kRed);
  after->release();

  rt->setQueueRenderMode(false);
  rt->clear(0, 0, 1, 1);  // at once, nothing queued
  Image* cleared = rt->newImage(true);
  EXPECT_EQ(imagePixel(cleared, 5, 0), Color4B(0, 0, 255, 255));
  cleared->release();
  rt->begin();
  rt->visitNode(bar);
  rt->end();
  Image* drawn = rt->newImage(true);
  EXPECT_EQ(imagePixel(drawn, 5, 0), kRed);
  EXPECT_EQ(imagePixel(drawn, 5, 19), Color4B(0, 0, 255, 255));
  drawn->release();
}

TEST(RenderTexture, ShowsItsPictureUprightOnScreenAndDrawsInsideAFrame) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  Scene* scene = Scene::create();
  RenderTexture* rt = RenderTexture::create(20, 20);
  rt->setPosition(Vec2(10, 10));  // the content box (10, 10)-(30, 30), the anchor ignored
  scene->addChild(rt);
  Sprite* bar = topHalfBar();
  bar->retain();
  Director::getInstance()->runWithScene(scene);
  // Painting during the frame, as a touch handler would: it lands before the picture is shown.
  scene->schedule([rt, bar](float) {
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(bar);
    rt->end();
  }, "paint");
  gfx.step(2);
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(20, 25)), kRed, 1);
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(20, 15)), Color4B(0, 0, 0, 255), 1);
  bar->release();
}

TEST(RenderTexture, RebindsToATextureWhoseImageWasReplaced) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  RenderTexture* rt = RenderTexture::create(20, 20);
  rt->setQueueRenderMode(false);
  const unsigned int name = rt->getTexture()->getName();
  std::vector<uint8_t> green(10 * 10 * 4);
  for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = 255, green[i + 3] = 255;
  Image image;
  image.initWithRawData(green.data(), green.size(), 10, 10, 8, true);
  ASSERT_TRUE(rt->getTexture()->updateWithImage(&image));
  EXPECT_EQ(rt->getTexture()->getName(), name);
  rt->rebindTexture();
  EXPECT_EQ(rt->getPixelsWide(), 10);
  EXPECT_EQ(rt->getContentSize(), Size(10, 10));
  Image* read = rt->newImage(true);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getWidth(), 10);
  EXPECT_EQ(imagePixel(read, 9, 9), Color4B(0, 255, 0, 255));
  read->release();
  // Drawing goes into the replaced picture.
  rt->begin();
  rt->visitNode(topHalfBar());
  rt->end();
  Image* painted = rt->newImage(true);
  EXPECT_EQ(imagePixel(painted, 5, 9), Color4B(0, 255, 0, 255));  // bar starts at y 10: outside
  painted->release();
  rt->clear(1, 0, 0, 1);
  Image* cleared = rt->newImage(true);
  EXPECT_EQ(imagePixel(cleared, 9, 9), kRed);
  cleared->release();
}

TEST(RenderTexture, DrawingOffsetIsKeptForCaptures) {
  RenderTexture::setDrawingOffset(Vec2(-100, -50));
  EXPECT_EQ(RenderTexture::getDrawingOffset(), Vec2(-100, -50));
  RenderTexture::setDrawingOffset(Vec2::ZERO);
  EXPECT_EQ(RenderTexture::getDrawingOffset(), Vec2::ZERO);
}

TEST(RenderTexture, BadSizeGivesNull) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
  EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
}

TEST(RenderTexture, DestroyedWhileItsPassIsQueuedLeavesTheRendererSafe) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  auto* rt = new RenderTexture();
  ASSERT_TRUE(rt->initWithWidthAndHeight(8, 8, RenderTexture::DepthStencil::NONE));
  rt->beginWithClear(1, 0, 0, 1);
  rt->end();
  rt->release();  // gone before the renderer got to its pass
  gfx.renderer()->render();
  // The frame's own drawing goes on into the frame's buffer.
  gfx.step(1);
  EXPECT_PRED3(near, gfx.pixelAt(50, 50), Color4B(0, 0, 0, 255), 1);
}

TEST(RenderTexture, PassIgnoresTheWindowScissorAndPutsItBack) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  RenderTexture* rt = RenderTexture::create(20, 20);
  rt->setQueueRenderMode(false);
  // A clip of the window's lower-left 5 x 5 pixels is on, as inside a clipped layer.
  Renderer::setScissorEnabled(true);
  Renderer::setScissorRect(0, 0, 5, 5);
  rt->clear(0, 0, 1, 1);
  rt->begin();
  rt->visitNode(topHalfBar());
  rt->end();
  EXPECT_TRUE(Renderer::isScissorEnabled());
  EXPECT_EQ(Renderer::getScissorRect(), Rect(0, 0, 5, 5));
  Renderer::setScissorEnabled(false);
  Image* image = rt->newImage(true);
  EXPECT_EQ(imagePixel(image, 19, 19), Color4B(0, 0, 255, 255));  // the clear reached the whole texture
  EXPECT_EQ(imagePixel(image, 19, 0), kRed);                      // and so did the drawing
  image->release();
}

// A pen stamps one sprite at several places into a queued pass: each stamp stays where, and as,
// it was made, though the picture is drawn only when the renderer renders.
TEST(RenderTexture, OneSpriteStampedTwiceInAQueuedPassDrawsAtBothPlaces) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  RenderTexture* rt = RenderTexture::create(20, 20);
  ASSERT_NE(rt, nullptr);
  ASSERT_TRUE(rt->isQueueRenderMode());
  Sprite* bar = topHalfBar();
  rt->beginWithClear(0, 0, 0, 0);
  rt->visitNode(bar);
  bar->setPosition(Vec2(0, 0));  // the bottom half
  rt->visitNode(bar);
  bar->setPosition(Vec2(0, 40));  // moved away before the render
  rt->end();
  gfx.renderer()->render();
  Image* picture = rt->newImage(true);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(imagePixel(picture, 5, 2), kRed);   // top half
  EXPECT_EQ(imagePixel(picture, 5, 17), kRed);  // bottom half
  picture->release();
}
