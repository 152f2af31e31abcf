/*
 * Loads sheet fixtures into the sprite frame cache, builds sprites from the named frames and
 * checks three results in turn: the quad's corners, the pixels after one rendered frame, and what
 * the cache still holds. A harness comes first in each test, then the sheet, then the sprite, and
 * pixels are read after a step has drawn the scene. The cache is a singleton, so the fixture
 * destroys it around each test, and it redirects the log so that failures can be matched by their
 * text.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/Log.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;
using rendertest::fixture;
using rendertest::near;

namespace {

class SpriteSheets : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts from an empty cache. Frames left by an earlier test would win over equal names here
    // and upset the frame counts.
    SpriteFrameCache::destroyInstance();
    // The sink captures this fixture, so TearDown has to take it away before the object is
    // destroyed.
    setLogSink([this](const LogLine& line) { logs_.push_back(line.text); });
    setLogToStderr(false);
  }
  void TearDown() override {
    setLogSink(nullptr);
    setLogToStderr(true);
    SpriteFrameCache::destroyInstance();
  }
  // Matches part of a line, so a test names the telling words and not the path around them. With
  // nothing logged the answer is false.
  bool logged(const std::string& part) const {
    for (const auto& l : logs_)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> logs_;
};

}  // namespace

TEST_F(SpriteSheets, EveryFormatGivesTheSameTrimmedSprite) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
  const struct {
    const char* sheet;
    const char* frame;
  } cases[] = {{"sheet_v0.plist", "v0.png"}, {"sheet_v1.plist", "v1.png"}, {"sheet_v2.plist", "v2.png"},
               {"sheet_v3.plist", "v3.png"}, {"sheet_v3.plist", "alias_v3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    // sheet_v3.plist comes up twice, for the frame and for its alias, so the second round also
    // adds a sheet that is already in the cache.
    cache->addSpriteFramesWithFile(fixture(c.sheet));
    Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
    std::string all;
    for (auto& l : logs_) all += l + "\n";
    ASSERT_NE(sprite, nullptr) << all;
    // The worked example: content 40 x 30, quad x 6..36, y 7..27, texture u 10..40, v 40..60 of 128.
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    // The quad is 30 x 20 inside a 40 x 30 box. Its centre is (21, 17) and the box's is (20, 15),
    // so trimming moved the picture by (1, 2). Texture v grows downwards, hence the top-left
    // corner has the smaller v, 40 against 60.
    const V3F_C4B_T2F_Quad& q = sprite->getQuad();
    EXPECT_FLOAT_EQ(q.bl.vertices.x, 6.f);
    EXPECT_FLOAT_EQ(q.bl.vertices.y, 7.f);
    EXPECT_FLOAT_EQ(q.tr.vertices.x, 36.f);
    EXPECT_FLOAT_EQ(q.tr.vertices.y, 27.f);
    EXPECT_FLOAT_EQ(q.tl.u, 10.f / 128.f);
    EXPECT_FLOAT_EQ(q.tl.v, 40.f / 128.f);
    EXPECT_FLOAT_EQ(q.br.u, 40.f / 128.f);
    EXPECT_FLOAT_EQ(q.br.v, 60.f / 128.f);
  }
}

TEST_F(SpriteSheets, TrimmedFrameLandsWhereTheOriginalImageHadItAndFlipMirrorsIt) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fixture("sheet_v2.plist"));
  Scene* scene = Scene::create();
  Sprite* plain = Sprite::createWithSpriteFrameName("v2.png");
  // With the anchor at the bottom left, node position and box corner coincide, so design
  // coordinates can be compared with the quad's numbers directly.
  plain->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  plain->setPosition(Vec2(0, 0));
  Sprite* flipped = Sprite::createWithSpriteFrameName("v2.png");
  flipped->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  flipped->setPosition(Vec2(50, 50));
  flipped->setFlippedX(true);
  scene->addChild(plain);
  scene->addChild(flipped);
  Director::getInstance()->runWithScene(scene);
  gfx.step(1);
  const Color4B red(255, 0, 0, 255), blue(0, 0, 255, 255), black(0, 0, 0, 255);
  // Quad x 6..36, y 7..27: red on the left half, blue on the right.
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(5, 15)), black, 1);
  // The colours change at x = 21, the middle of 6..36. The samples stay a pixel or more inside or
  // outside an edge, which keeps edge rounding out of the result.
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(8, 15)), red, 1);
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(34, 15)), blue, 1);
  // Column 20 is still in the red half. Going up it at 6, 26 and 28 tests the lower and upper
  // edges, 7 and 27.
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(20, 6)), black, 1);
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(20, 26)), red, 1);
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(20, 28)), black, 1);
  // Flipped: the offset mirrors too (x 4..34 of the box at 50) and the colours swap sides.
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(53, 65)), black, 1);
  // Mirroring 6..36 in a box 40 wide gives 40 - 36 = 4 to 40 - 6 = 34, so on screen the quad
  // covers x 54..84. Had the offset not been mirrored it would cover 56..86, and the samples at 55
  // and 85 would fail.
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(55, 65)), blue, 1);
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(83, 65)), red, 1);
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(85, 65)), black, 1);
}

TEST_F(SpriteSheets, RotatedFrameSamplesTheExchangedRegionAndShowsUpright) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  ASSERT_TRUE(gfx.ok());
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fixture("sheet_v2.plist"));
  Sprite* sprite = Sprite::createWithSpriteFrameName("rot.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->isTextureRectRotated());
  // The region in the texture is 20 wide and 30 high. The sprite reports the upright size, with
  // the two exchanged.
  EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
  const V3F_C4B_T2F_Quad& q = sprite->getQuad();
  // Region (80, 10)-(100, 40): bottom-left <- its top-left, top-left <- top-right, and so on.
  EXPECT_FLOAT_EQ(q.bl.u, 80.f / 128.f);
  EXPECT_FLOAT_EQ(q.bl.v, 10.f / 128.f);
  EXPECT_FLOAT_EQ(q.tl.u, 100.f / 128.f);
  EXPECT_FLOAT_EQ(q.tl.v, 10.f / 128.f);
  EXPECT_FLOAT_EQ(q.tr.u, 100.f / 128.f);
  EXPECT_FLOAT_EQ(q.tr.v, 40.f / 128.f);
  EXPECT_FLOAT_EQ(q.br.u, 80.f / 128.f);
  EXPECT_FLOAT_EQ(q.br.v, 40.f / 128.f);
  Scene* scene = Scene::create();
  sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  sprite->setPosition(Vec2(10, 10));
  scene->addChild(sprite);
  Director::getInstance()->runWithScene(scene);
  gfx.step(1);
  // The box covers x 10..40 and y 10..30 with its middle at x = 25, so 15 and 35 fall in different
  // halves. Red on the left shows that the picture was turned the right way and not upside down.
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(15, 20)), Color4B(255, 0, 0, 255), 1);
  EXPECT_PRED3(near, gfx.pixelAtDesign(Vec2(35, 20)), Color4B(0, 0, 255, 255), 1);
}

TEST_F(SpriteSheets, FirstRegistrationWinsAndPurgeForgetsLoadedSheets) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile(fixture("sheet_v0.plist"));
  cache->addSpriteFramesWithFile(fixture("sheet_v1.plist"));
  SpriteFrame* dup = cache->getSpriteFrameByName("dup.png");
  ASSERT_NE(dup, nullptr);
  // Both sheets define dup.png. This is the rectangle of sheet_v0, added first; sheet_v1 has (8,
  // 8, 8, 8), seen further down.
  EXPECT_EQ(dup->getRect(), Rect(0, 0, 8, 8));
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(fixture("sheet_v1.plist")));

  Sprite* holder = Sprite::createWithSpriteFrameName("v1.png");
  ASSERT_NE(holder, nullptr);
  SpriteFrame* held = cache->getSpriteFrameByName("v0.png");
  // The lookup hands out no reference of its own, so this one marks the frame as in use during the
  // sweep.
  held->retain();
  gfx.step(1);  // the frames' creation references go with the frame's autorelease pool
  cache->removeUnusedSpriteFrames();
  EXPECT_EQ(cache->getSpriteFrameByName("dup.png"), nullptr);
  EXPECT_EQ(cache->getSpriteFrameByName("v0.png"), held);
  // Losing one of its frames is enough for the sheet to count as not loaded. Otherwise adding it
  // again would be skipped and dup.png would stay missing.
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(fixture("sheet_v1.plist")));
  // Adding again brings the dropped frames back; the frame still in use keeps its place.
  cache->addSpriteFramesWithFile(fixture("sheet_v1.plist"));
  ASSERT_NE(cache->getSpriteFrameByName("dup.png"), nullptr);
  EXPECT_EQ(cache->getSpriteFrameByName("dup.png")->getRect(), Rect(8, 8, 8, 8));
  held->release();
}

TEST_F(SpriteSheets, ImageNameDefaultsToTheSheetNameWithPng) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fixture("noname.plist"));
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("green.png");
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->getTexture(), nullptr);
  // The width of 16 tells this picture from the 128 pixel wide sheet texture.
  EXPECT_EQ(frame->getTexture()->getPixelsWide(), 16);
}

TEST_F(SpriteSheets, BadSheetsAndImagesAddNothingAndLog) {
  GraphicsHarness gfx(rendertest::frame(100, 100));
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
  const struct {
    const char* file;
    const char* logPart;
  } cases[] = {
      {"absent.plist", "not found"},
      {"bad_format.plist", "unsupported sheet format 7"},
      {"no_frames.plist", "without frames"},
      {"missing_image.plist", "cannot be loaded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Cleared for each case, so a message from the case before cannot satisfy the check.
    logs_.clear();
    cache->addSpriteFramesWithFile(fixture(c.file));
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    EXPECT_TRUE(logged(c.logPart));
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(fixture(c.file)));
  }
  EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
  EXPECT_EQ(Sprite::create(fixture("corrupt.png")), nullptr);
  EXPECT_EQ(Sprite::create(fixture("absent.png")), nullptr);
  // The failed load two lines up must leave no entry behind under its path.
  EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(fixture("corrupt.png")), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}
