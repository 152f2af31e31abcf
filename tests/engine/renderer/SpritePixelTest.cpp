/*
 * Draws sprites through whole frames and checks where their pixels land, how many draw calls they
 * take, and what size and rectangle each way of creating one gives. Most cases put sprites in a
 * scene, hand it to the Director, step the harness and then read pixels, draw counts or a saved
 * screenshot. Except in the last case, a design point is one pixel of the frame. Positions count y
 * from the bottom, while the rows of a saved image start at the top.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Renderer.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;
using rendertest::near;

namespace {

// A 20 x 10 texture: left half red, right half blue, so orientation shows in the pixels.
Texture2D* halvesTexture() {
  // The vector starts zeroed, so green stays 0 without being written. Alpha is 255 throughout,
  // which makes the straight and premultiplied values the same.
  std::vector<uint8_t> px(20 * 10 * 4);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      // Rows are packed with four bytes a pixel: x 10 in row 1 starts at byte (20 + 10) * 4 = 120.
      uint8_t* p = &px[(y * 20 + x) * 4];
      p[0] = x < 10 ? 255 : 0;
      p[2] = x < 10 ? 0 : 255;
      p[3] = 255;
    }
  Image image;
  image.initWithRawData(px.data(), px.size(), 20, 10, 8, true);
  // Drops what an earlier call stored under this key, so the cache takes the new image.
  TextureCache::getInstance()->removeTextureForKey("halves");
  return TextureCache::getInstance()->addImage(&image, "halves");
}

}  // namespace

TEST(SpritePixels, PositionRotationAndScaleLandOnTheExpectedPixels) {
  GraphicsHarness gfx(rendertest::frame(200, 100));
  ASSERT_TRUE(gfx.ok());
  const Color4B red(255, 0, 0, 255), blue(0, 0, 255, 255), black(0, 0, 0, 255);
  struct Case {
    const char* name;
    Vec2 position;
    float rotation;
    float scale;
    // Design points: one inside each half, and one just outside the sprite.
    Vec2 expectRed, expectBlue, expectBlack;
  };
  // The probes are chosen to fail if a transform is ignored. Turned, the 40 x 20 sprite covers x
  // 90..110 and y 30..70, so (115, 50) is black; unturned it would cover x 80..120 and that point
  // would be blue.
  const Case cases[] = {
      // 20 x 10 centred at (50, 50): red over x 40..50, blue over 50..60.
      {"plain", {50, 50}, 0.f, 1.f, {45, 50}, {55, 50}, {65, 50}},
      // Scaled 3: red over x 20..50, blue over 50..80, y 35..65.
      {"scaled", {50, 50}, 0.f, 3.f, {25, 50}, {75, 50}, {50, 70}},
      // A quarter turn clockwise: the left (red) half points up, the blue half down.
      {"rotated", {100, 50}, 90.f, 2.f, {100, 65}, {100, 35}, {115, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(halvesTexture());
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(c.position);
    sprite->setRotation(c.rotation);
    sprite->setScale(c.scale);
    scene->addChild(sprite);
    Director::getInstance()->replaceScene(scene);
    // With two steps, a scene that takes over during the first still gets a full frame before the
    // pixels are read.
    gfx.step(2);
    EXPECT_PRED3(near, gfx.pixelAtDesign(c.expectRed), red, 2) << gfx.pixelAtDesign(c.expectRed);
    EXPECT_PRED3(near, gfx.pixelAtDesign(c.expectBlue), blue, 2) << gfx.pixelAtDesign(c.expectBlue);
    EXPECT_PRED3(near, gfx.pixelAtDesign(c.expectBlack), black, 2) << gfx.pixelAtDesign(c.expectBlack);
  }
}

TEST(SpritePixels, SpritesOfOneTextureDrawInOneCall) {
  GraphicsHarness gfx(rendertest::frame(200, 100));
  ASSERT_TRUE(gfx.ok());
  Texture2D* texture = halvesTexture();
  Texture2D* other = rendertest::solidTexture("solid-green", 4, 4, Color4B(0, 255, 0, 255));
  Scene* scene = Scene::create();
  for (int i = 0; i < 10; ++i) {
    Sprite* s = Sprite::createWithTexture(texture);
    // Centres run from x 10 to 145, so each 20-pixel sprite lies wholly inside the 200-pixel
    // frame. One outside the view would be left out of the batch and lower the vertex count.
    s->setPosition(Vec2(10.f + i * 15.f, 20.f));
    scene->addChild(s);
  }
  Director::getInstance()->runWithScene(scene);
  gfx.step(1);
  EXPECT_EQ(gfx.renderer()->getDrawnBatches(), 1u);
  EXPECT_EQ(gfx.renderer()->getDrawnVertices(), 40u);
  // Another texture in the middle of the visit order splits the run.
  Sprite* middle = Sprite::createWithTexture(other);
  // This 4 x 4 sprite touches none of the others. It splits the run all the same, because batches
  // follow the drawing order and not what overlaps.
  middle->setPosition(Vec2(100, 80));
  scene->addChild(middle);
  for (int i = 0; i < 3; ++i) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(Vec2(10.f + i * 15.f, 80.f));
    scene->addChild(s);
  }
  gfx.step(1);
  // Ten sprites, the green one, then three more make three draws. The count is for this step
  // alone; with the first step's draw added it would be 4.
  EXPECT_EQ(gfx.renderer()->getDrawnBatches(), 3u);
}

TEST(SpritePixels, GlobalZOrderDrawsOverLaterSiblings) {
  GraphicsHarness gfx(rendertest::frame(200, 100));
  ASSERT_TRUE(gfx.ok());
  Scene* scene = Scene::create();
  Sprite* front = Sprite::createWithTexture(rendertest::solidTexture("solid-red", 10, 10, Color4B(255, 0, 0, 255)));
  Sprite* back = Sprite::createWithTexture(rendertest::solidTexture("solid-blue", 10, 10, Color4B(0, 0, 255, 255)));
  front->setPosition(Vec2(50, 50));
  back->setPosition(Vec2(50, 50));
  front->setGlobalZOrder(1.f);
  scene->addChild(front);
  scene->addChild(back);  // later in visit order, but a lower global z
  Director::getInstance()->runWithScene(scene);
  gfx.step(1);
  // Both sprites cover x and y 45..55, so by visit order alone this pixel would be blue.
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(50, 50)), Color4B(255, 0, 0, 255), 1);
}

TEST(SpritePixels, ScreenshotOfTheLastFrameIsAnUprightPng) {
  GraphicsHarness gfx(rendertest::frame(200, 100));
  ASSERT_TRUE(gfx.ok());
  Scene* scene = Scene::create();
  Sprite* s = Sprite::createWithTexture(rendertest::solidTexture("solid-red", 10, 10, Color4B(255, 0, 0, 255)));
  s->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
  s->setPosition(Vec2(0, 100));  // the top-left corner of the frame
  scene->addChild(s);
  Director::getInstance()->runWithScene(scene);
  gfx.step(1);
  const std::string path = rendertest::tempDir() + "last_frame.png";
  ASSERT_TRUE(gfx.screenshot(path));
  Image image;
  ASSERT_TRUE(image.initWithImageFile(path));
  EXPECT_EQ(image.getWidth(), 200);
  EXPECT_EQ(image.getHeight(), 100);
  const uint8_t* topLeft = image.getData();
  EXPECT_EQ(topLeft[0], 255);
  // A zero here, with red at 255, also shows that red and blue were not swapped on the way to the
  // file.
  EXPECT_EQ(topLeft[2], 0);
  // The last row starts at byte 99 * 200 * 4 = 79200. It would be red if the picture had been
  // saved upside down.
  const uint8_t* bottomLeft = image.getData() + static_cast<size_t>(99) * 200 * 4;
  EXPECT_EQ(bottomLeft[0], 0);
}

TEST(SpritePixels, EveryInitialisationSetsContentSizeAndRect) {
  GraphicsHarness gfx(rendertest::frame(200, 100));
  ASSERT_TRUE(gfx.ok());
  const std::string sheet = rendertest::fixture("sheet.png");
  Texture2D* texture = TextureCache::getInstance()->addImage(sheet);
  ASSERT_NE(texture, nullptr);
  struct Case {
    const char* name;
    Sprite* sprite;
    Size contentSize;
    Rect rect;
    bool rotated;
  };
  // These sprites are in no scene and the table holds plain pointers, so they are checked before
  // the next step drains the pool. The rotated case keeps the size it was given, 30 x 20, without
  // swapping width and height.
  const Case cases[] = {
      {"file", Sprite::create(sheet), Size(128, 128), Rect(0, 0, 128, 128), false},
      {"file+rect", Sprite::create(sheet, Rect(10, 40, 30, 20)), Size(30, 20), Rect(10, 40, 30, 20), false},
      {"texture", Sprite::createWithTexture(texture), Size(128, 128), Rect(0, 0, 128, 128), false},
      {"texture+rect+rotated", Sprite::createWithTexture(texture, Rect(80, 10, 30, 20), true), Size(30, 20),
       Rect(80, 10, 30, 20), true},
      {"no texture", Sprite::create(), Size(0, 0), Rect(0, 0, 0, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.sprite, nullptr);
    EXPECT_EQ(c.sprite->getContentSize(), c.contentSize);
    EXPECT_EQ(c.sprite->getTextureRect(), c.rect);
    EXPECT_EQ(c.sprite->isTextureRectRotated(), c.rotated);
    EXPECT_EQ(c.sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
  }
  // A sprite without a texture draws its rectangle in its colour.
  Scene* scene = Scene::create();
  Sprite* plain = Sprite::create();
  // With no texture to take a size from, the rectangle supplies it: 20 x 20 around (50, 50), so
  // the probe is at its centre.
  plain->setTextureRect(Rect(0, 0, 20, 20));
  plain->setColor(Color3B(0, 255, 0));
  plain->setPosition(Vec2(50, 50));
  scene->addChild(plain);
  Director::getInstance()->runWithScene(scene);
  gfx.step(1);
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(50, 50)), Color4B(0, 255, 0, 255), 1);
}

TEST(SpritePixels, FrameFollowsTheViewsNewSize) {
  GraphicsHarness gfx(rendertest::frame(200, 100));
  ASSERT_TRUE(gfx.ok());
  // Resized after the harness is set up, so the saved picture shows whether the next frame takes
  // the new size or keeps 200 x 100.
  gfx.view()->setFrameSize(120, 60);
  gfx.step(1);
  const std::string path = rendertest::tempDir() + "resized_frame.png";
  ASSERT_TRUE(gfx.screenshot(path));
  int w = 0, h = 0;
  ASSERT_TRUE(Image::getImageSize(path, w, h));
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 60);
}

TEST(SpritePixels, DesignResolutionMapsOntoTheFramesPixels) {
  // Design 100 x 50 shown in a 300 x 100 frame with all of it visible: scale 2, centred with
  // 50-pixel side borders.
  GraphicsHarness::Options o;
  o.frameSize = Size(300, 100);
  o.designSize = Size(100, 50);
  // The scale is the smaller of 300 / 100 = 3 and 100 / 50 = 2. The design area is then 200 pixels
  // wide, which leaves (300 - 200) / 2 = 50 on each side.
  o.policy = ResolutionPolicy::SHOW_ALL;
  GraphicsHarness gfx(o);
  ASSERT_TRUE(gfx.ok());
  Scene* scene = Scene::create();
  Sprite* s = Sprite::createWithTexture(rendertest::solidTexture("solid-red", 10, 10, Color4B(255, 0, 0, 255)));
  s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  s->setPosition(Vec2(0, 0));
  scene->addChild(s);
  Director::getInstance()->runWithScene(scene);
  gfx.step(1);
  // The design area's corner (0, 0) is the frame's pixel (50, 0); the 10-point square spans 20 pixels.
  EXPECT_PRED3(near, gfx.pixelAt(51, 1), Color4B(255, 0, 0, 255), 1);
  // pixelAt() takes frame pixels, not design points. The square covers x 50..70 and y 0..20, so
  // this probe and the one before sit just inside opposite corners, 71 is just past the right edge
  // and 48 is in the left border.
  EXPECT_PRED3(near, gfx.pixelAt(69, 19), Color4B(255, 0, 0, 255), 1);
  EXPECT_PRED3(near, gfx.pixelAt(71, 10), Color4B(0, 0, 0, 255), 1);
  EXPECT_PRED3(near, gfx.pixelAt(48, 10), Color4B(0, 0, 0, 255), 1);
}
