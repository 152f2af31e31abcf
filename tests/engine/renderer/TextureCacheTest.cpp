/*
 * Checks how picture files become textures: decoding on the calling thread or on a worker,
 * creation and callbacks on the main thread, and how long the cache keeps the result. An
 * asynchronous request is decoded first and then waits for a frame step, or for a call that
 * finishes pending loads, to become a texture and run its callback. The cache and the PNG
 * premultiplication switch outlive a single test, so tests remove the keys they are about to load
 * and set the switch back on. The Image tests cover decoding, saving and measuring without a
 * texture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;
using rendertest::fixture;

namespace {

// Steps frames until the cache has nothing pending (bounded, so a lost result fails instead of hanging).
void stepUntilSettled(GraphicsHarness& gfx) {
  // The pause gives the decoding threads time between frames. With 500 rounds of at least 2 ms, a
  // load has a second or more before the loop gives up.
  for (int i = 0; i < 500 && TextureCache::getInstance()->hasPendingLoads(); ++i) {
    gfx.step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  gfx.step(1);
}

}  // namespace

TEST(TextureCache, AsyncLoadsCallExactlyOneCallbackOnTheMainThread) {
  GraphicsHarness gfx(rendertest::frame(16, 16));
  ASSERT_TRUE(gfx.ok());
  TextureCache* cache = TextureCache::getInstance();
  // A texture left by an earlier test would make the callback run at once, and the check for zero
  // loads before the first step would fail.
  cache->removeTextureForKey(fixture("sheet.png"));
  const std::thread::id mainThread = std::this_thread::get_id();
  int loaded = 0, failed = 0, wrongThread = 0;
  Texture2D* got = nullptr;
  std::string failedFile;
  auto onLoaded = [&](Texture2D* t) {
    ++loaded;
    got = t;
    if (std::this_thread::get_id() != mainThread) ++wrongThread;
  };
  auto onFailed = [&](const std::string& file) {
    ++failed;
    failedFile = file;
    if (std::this_thread::get_id() != mainThread) ++wrongThread;
  };
  cache->addImageAsync(fixture("sheet.png"), onLoaded, onFailed);
  // A missing file fails at once.
  cache->addImageAsync(fixture("absent.png"), [&](Texture2D*) { ++loaded; }, onFailed);
  // Checked before any frame has been stepped, so this failure must have been reported inside the
  // call itself.
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(failedFile, fixture("absent.png"));
  // A corrupt file fails once its decode has failed, and is not cached.
  cache->addImageAsync(fixture("corrupt.png"), [&](Texture2D*) { ++loaded; }, onFailed);
  // The decodes may already be done by now, but no frame has run, so no success may have been
  // reported.
  EXPECT_EQ(loaded, 0);
  stepUntilSettled(gfx);
  EXPECT_EQ(loaded, 1);
  // One failure for the absent file and one for the corrupt one. The three requests thus end in
  // three callbacks, one each.
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(wrongThread, 0);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->getPixelsWide(), 128);
  EXPECT_TRUE(got->hasPremultipliedAlpha());
  EXPECT_EQ(cache->getTextureForKey(fixture("sheet.png")), got);
  EXPECT_EQ(cache->getTextureForKey(fixture("corrupt.png")), nullptr);
  // Cached now: the callback comes at once.
  int again = 0;
  // Adds one only if the callback receives the same texture as before, so a second copy of the
  // picture would leave the count at 0.
  cache->addImageAsync(fixture("sheet.png"), [&](Texture2D* t) { again += t == got; }, onFailed);
  EXPECT_EQ(again, 1);
}

TEST(TextureCache, LookupsFromAWorkerThreadSeeTheCache) {
  GraphicsHarness gfx(rendertest::frame(16, 16));
  TextureCache* cache = TextureCache::getInstance();
  Texture2D* texture = cache->addImage(fixture("noname.png"));
  ASSERT_NE(texture, nullptr);
  Texture2D* seen = nullptr;
  std::thread worker([&] { seen = cache->getTextureForKey(fixture("noname.png")); });
  // Joining also makes the worker's write to the captured pointer visible here.
  worker.join();
  EXPECT_EQ(seen, texture);
}

TEST(TextureCache, RemoveUnusedDropsOnlyTexturesNothingElseHolds) {
  GraphicsHarness gfx(rendertest::frame(16, 16));
  TextureCache* cache = TextureCache::getInstance();
  // Empties what other tests left, since the count at the end must be exactly 0.
  cache->removeAllTextures();
  Texture2D* kept = cache->addImage(fixture("noname.png"));
  Texture2D* dropped = cache->addImage(fixture("sheet.png"));
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(cache->getTextureFilePath(kept), fixture("noname.png"));
  // A reference besides the cache's own is what keeps a texture through the sweep. The other
  // texture has none and goes.
  kept->retain();
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->getTextureForKey(fixture("noname.png")), kept);
  EXPECT_EQ(cache->getTextureForKey(fixture("sheet.png")), nullptr);
  // Gives back the test's reference but leaves the cache's, so the entry still has to be removed
  // by key before the count reaches 0.
  kept->release();
  cache->removeTextureForKey(fixture("noname.png"));
  EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST(TextureCache, PremultiplicationCanBeSwitchedOffForOneLoad) {
  GraphicsHarness gfx(rendertest::frame(16, 16));
  TextureCache* cache = TextureCache::getInstance();
  cache->removeTextureForKey(fixture("sheet.png"));
  Image::setPNGPremultipliedAlphaEnabled(false);
  Texture2D* straight = cache->addImage(fixture("sheet.png"));
  // Restored before the first assertion, because a failed ASSERT leaves the test and the switch
  // would stay off for those that follow.
  Image::setPNGPremultipliedAlphaEnabled(true);
  ASSERT_NE(straight, nullptr);
  EXPECT_FALSE(straight->hasPremultipliedAlpha());
  // Without this the next call would return the cached texture, still with straight alpha.
  cache->removeTextureForKey(fixture("sheet.png"));
  Texture2D* premultiplied = cache->addImage(fixture("sheet.png"));
  ASSERT_NE(premultiplied, nullptr);
  EXPECT_TRUE(premultiplied->hasPremultipliedAlpha());
}

TEST(Image, DecodesSavesAndMeasuresWithoutDecoding) {
  // A 3 x 2 picture with partial alpha: saved as PNG with alpha, as PNG without, and as JPEG.
  const uint8_t px[24] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255};
  Image image;
  ASSERT_TRUE(image.initWithRawData(px, sizeof(px), 3, 2));
  const std::string dir = rendertest::tempDir();
  struct Case {
    const char* file;
    bool toRGB;
    bool expectAlpha;
  } cases[] = {{"img_rgba.png", false, true}, {"img_rgb.PNG", true, false}, {"img.jpg", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(image.saveToFile(dir + c.file, c.toRGB));
    int w = 0, h = 0;
    ASSERT_TRUE(Image::getImageSize(dir + c.file, w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // Turned off so that the stored colours come back unscaled and can be compared with the source
    // bytes.
    Image::setPNGPremultipliedAlphaEnabled(false);
    Image back;
    ASSERT_TRUE(back.initWithImageFile(dir + c.file));
    Image::setPNGPremultipliedAlphaEnabled(true);
    EXPECT_EQ(back.hasAlpha(), c.expectAlpha);
    // 3 x 2 pixels at four bytes each. Files without alpha are expanded to RGBA as well, so the
    // length is the same in all three cases.
    EXPECT_EQ(back.getDataLen(), 24u);
    // JPEG is lossy, so exact byte values are compared for the PNG files alone.
    if (std::string(c.file).find(".jpg") == std::string::npos) {
      // The second row starts at pixel 3, so its second pixel is number 4 and its green byte is at
      // index 17.
      EXPECT_EQ(back.getData()[4 * 4 + 1], 50);  // second row, second pixel, green
      EXPECT_EQ(back.getData()[1 * 4 + 3], c.expectAlpha ? 128 : 255);
    }
  }
  EXPECT_FALSE(image.saveToFile(dir + "img.bmp"));
  // Premultiplied on load by default: (0, 255, 0, 128) becomes (0, 128, 0, 128).
  Image pm;
  ASSERT_TRUE(pm.initWithImageFile(dir + "img_rgba.png"));
  EXPECT_TRUE(pm.isPremultipliedAlpha());
  EXPECT_EQ(pm.getData()[1 * 4 + 1], 128);
}

TEST(Image, MissingTruncatedOrForeignDataIsRefused) {
  Image image;
  EXPECT_FALSE(image.initWithImageFile(fixture("absent.png")));
  EXPECT_FALSE(image.initWithImageFile(fixture("corrupt.png")));
  EXPECT_FALSE(image.initWithImageData(nullptr, 0));
  const uint8_t text[] = "plain text, no picture";
  EXPECT_FALSE(image.initWithImageData(text, sizeof(text)));
  // A valid PNG cut short in its pixel data.
  const std::vector<uint8_t> whole = FileUtils::getInstance()->getDataFromFile(fixture("sheet.png"));
  // Guards the subtraction below: the size is unsigned, and an unreadable file giving 0 bytes
  // would wrap round to a huge length.
  ASSERT_GT(whole.size(), 60u);
  // A PNG ends in a 12 byte IEND chunk, so taking off 30 bytes cuts into what comes before it. The
  // header is still whole, which means the refusal has to come from the decoding.
  EXPECT_FALSE(image.initWithImageData(whole.data(), whole.size() - 30));
  int w = 0, h = 0;
  EXPECT_FALSE(Image::getImageSize(fixture("corrupt.png"), w, h));
  EXPECT_TRUE(Image::getImageSize(fixture("sheet.png"), w, h));
  EXPECT_EQ(w, 128);
}

TEST(TextureCache, DirectorPurgeDropsUnusedFramesAndTextures) {
  GraphicsHarness gfx(rendertest::frame(16, 16));
  ASSERT_TRUE(gfx.ok());
  TextureCache* cache = TextureCache::getInstance();
  cache->removeAllTextures();
  Texture2D* kept = cache->addImage(fixture("noname.png"));
  ASSERT_NE(cache->addImage(fixture("sheet.png")), nullptr);
  // Marks this texture as used; the other one is held by the cache alone and may be purged.
  kept->retain();
  Director::getInstance()->purgeCachedData();
  EXPECT_EQ(cache->getTextureForKey(fixture("sheet.png")), nullptr);
  EXPECT_EQ(cache->getTextureForKey(fixture("noname.png")), kept);
  kept->release();
}

TEST(Image, EveryPngColourTypeDecodesToRgbaRows) {
  // Premultiplied, a pixel such as (200, 200, 200, 0) would turn into zeros and its colour could
  // not be checked.
  Image::setPNGPremultipliedAlphaEnabled(false);
  const struct {
    const char* file;
    Color4B first, second;
    bool alpha;
  } cases[] = {
      {"gray8.png", {100, 100, 100, 255}, {200, 200, 200, 255}, false},
      {"gray_alpha.png", {100, 100, 100, 255}, {200, 200, 200, 0}, true},
      {"palette_trns.png", {10, 20, 30, 255}, {40, 50, 60, 0}, true},
      {"rgb16.png", {0x12, 0x56, 0x9a, 255}, {0, 0, 0, 255}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Image image;
    ASSERT_TRUE(image.initWithImageFile(fixture(c.file)));
    // Two pixels of four bytes, whatever the colour type in the file.
    ASSERT_EQ(image.getDataLen(), 8u);
    const uint8_t* p = image.getData();
    EXPECT_EQ(Color4B(p[0], p[1], p[2], p[3]), c.first);
    EXPECT_EQ(Color4B(p[4], p[5], p[6], p[7]), c.second);
    // Tells whether the file carried transparency, not whether the buffer has an alpha byte: the
    // grey and 16-bit pictures have 255 there and still report false.
    EXPECT_EQ(image.hasAlpha(), c.alpha);
  }
  Image::setPNGPremultipliedAlphaEnabled(true);
}

TEST(TextureCache, PendingLoadsFinishWhenTheTestEnds) {
  TextureCache::getInstance()->removeTextureForKey(fixture("noname.png"));
  // Declared outside the block because the callbacks run while the harness is being destroyed, at
  // the closing brace.
  int loaded = 0;
  {
    GraphicsHarness gfx(rendertest::frame(16, 16));
    ASSERT_TRUE(gfx.ok());
    // Two requests of one file while it is pending: one decode, two callbacks.
    TextureCache::getInstance()->addImageAsync(fixture("noname.png"), [&](Texture2D*) { ++loaded; });
    TextureCache::getInstance()->addImageAsync(fixture("noname.png"), [&](Texture2D*) { ++loaded; });
  }
  EXPECT_EQ(loaded, 2);
  EXPECT_FALSE(TextureCache::getInstance()->hasPendingLoads());
}

TEST(TextureCache, BackgroundLoadKeepsTheSwitchAsItStoodWhenAskedFor) {
  GraphicsHarness gfx(rendertest::frame(16, 16));
  ASSERT_TRUE(gfx.ok());
  TextureCache* cache = TextureCache::getInstance();
  cache->removeTextureForKey(fixture("sheet.png"));
  Texture2D* got = nullptr;
  // The switch is on at this moment, and that value has to go with the request to the worker.
  cache->addImageAsync(fixture("sheet.png"), [&](Texture2D* t) { got = t; });
  // A synchronous load switching premultiplication off meanwhile does not reach the worker.
  Image::setPNGPremultipliedAlphaEnabled(false);
  Image other;
  other.initWithImageFile(fixture("gray_alpha.png"));
  // Waits for the decode and runs the callback here without a frame step, so the pointer can be
  // read right after.
  cache->finishPendingLoads();
  Image::setPNGPremultipliedAlphaEnabled(true);
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(got->hasPremultipliedAlpha());
}

TEST(TextureCache, TheMainLoopMakesDecodedPicturesIntoTexturesAFramesShareAtATimeInOrder) {
  GraphicsHarness gfx(rendertest::frame(16, 16));
  ASSERT_TRUE(gfx.ok());
  TextureCache* cache = TextureCache::getInstance();
  // Five pictures of a megapixel each against a share of two: two frames of two, then one.
  constexpr int kSide = 1024;
  // Ties the numbers below to the real limit: two pictures of 1024 x 1024 fill a frame's share
  // exactly. With another limit the test stops compiling instead of failing on its counts.
  static_assert(TextureCache::kUploadPixelsPerFrame == 2u * kSide * kSide);
  // The cast comes before the multiplication so that it is done in size_t. Each picture takes
  // 4,194,304 bytes.
  const std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4, 200);
  Image picture;
  ASSERT_TRUE(picture.initWithRawData(pixels.data(), pixels.size(), kSide, kSide));
  const std::string dir = rendertest::tempDir();
  std::vector<std::string> files;
  for (int i = 0; i < 5; ++i) {
    files.push_back(dir + "share" + std::to_string(i) + ".png");
    cache->removeTextureForKey(files.back());
    ASSERT_TRUE(picture.saveToFile(files.back(), false));
  }
  std::vector<std::string> loaded;
  for (const std::string& file : files) {
    // The path is captured by value, so each callback can record which picture it belongs to after
    // the loop has moved on.
    cache->addImageAsync(file, [&loaded, file](Texture2D*) { loaded.push_back(file); }, nullptr);
  }
  // Waits for the decoding but makes no textures, which is why loads are still pending on the next
  // line. From here the counts depend on frames and not on thread timing.
  cache->waitUntilIdle();
  ASSERT_TRUE(cache->hasPendingLoads());
  std::vector<size_t> perFrame;
  for (int frame = 0; frame < 5; ++frame) {
    gfx.step(1);
    // The counts are running totals: 2, then 2 more, then the last one, and the two extra frames
    // add nothing.
    perFrame.push_back(loaded.size());
  }
  EXPECT_EQ(perFrame, (std::vector<size_t>{2, 4, 5, 5, 5}));
  EXPECT_EQ(loaded, files);
  EXPECT_FALSE(cache->hasPendingLoads());
  // A caller that needs the textures at once still gets every one of them.
  for (const std::string& file : files) cache->removeTextureForKey(file);
  loaded.clear();
  for (const std::string& file : files) {
    cache->addImageAsync(file, [&loaded, file](Texture2D*) { loaded.push_back(file); }, nullptr);
  }
  cache->waitUntilIdle();
  // Called directly, outside the main loop, this takes all five at once and the share of two does
  // not apply.
  cache->processAsyncResults();
  EXPECT_EQ(loaded, files);
}

// What two identical headless runs need: the frame on which each picture becomes a texture may
// not depend on which thread handed it over first, nor on a picture that arrives while the
// frame's share is being made.
TEST(TextureCache, EachFramesShareIsTakenFromWhatWasHandedOverBeforeTheFrameInOneOrder) {
  GraphicsHarness gfx(rendertest::frame(16, 16));
  ASSERT_TRUE(gfx.ok());
  TextureCache* cache = TextureCache::getInstance();
  constexpr int kSide = 1024;  // a megapixel each: two a frame
  const std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4, 90);
  Image picture;
  ASSERT_TRUE(picture.initWithRawData(pixels.data(), pixels.size(), kSide, kSide));
  const std::string dir = rendertest::tempDir();
  std::vector<std::string> files;
  // The names are in alphabetical order and the late picture sorts last, so the expected path
  // order is the order of this list.
  for (const char* name : {"order_a", "order_b", "order_c", "zlate"}) {
    files.push_back(dir + name + ".png");
    ASSERT_TRUE(picture.saveToFile(files.back(), false));
  }
  // Taken after the list is complete, since a later push_back could move the strings and leave the
  // reference dangling.
  const std::string& late = files.back();
  // Hands pictures over in the given order, steps four frames, and returns the order of the
  // callbacks with a running total per frame.
  auto madeByFrame = [&](const std::vector<int>& handOver) {
    for (const std::string& file : files) cache->removeTextureForKey(file);
    std::vector<std::string> loaded;
    std::vector<size_t> perFrame;
    for (int i : handOver) {
      const std::string file = files[static_cast<size_t>(i)];
      // Joined at once, so the pictures reach the cache in exactly the given order. The request
      // that follows finds its picture already decoded and just attaches a callback.
      std::thread([cache, file] { cache->prepareImage(file, true); }).join();
      cache->addImageAsync(file, [&loaded, &files, cache, file, i](Texture2D*) {
        loaded.push_back(file);
        // Handed over while the second frame's share is being made, with room left in it.
        if (i == 2) std::thread([cache, &files] { cache->prepareImage(files.back(), true); }).join();
      });
    }
    for (int frame = 0; frame < 4; ++frame) {
      gfx.step(1);
      // The late picture has no callback, so its presence in the cache is shown by adding 10. A
      // value of 13 means three callbacks and the late texture.
      perFrame.push_back(loaded.size() + (cache->getTextureForKey(late) ? 10 : 0));
    }
    return std::make_pair(loaded, perFrame);
  };
  const auto [forwards, forwardFrames] = madeByFrame({0, 1, 2});
  const auto [backwards, backwardFrames] = madeByFrame({2, 1, 0});
  const std::vector<std::string> byPath(files.begin(), files.begin() + 3);
  EXPECT_EQ(forwards, byPath);
  EXPECT_EQ(backwards, byPath);
  // a and b, then c, then the late picture, on the frame after it came.
  EXPECT_EQ(forwardFrames, (std::vector<size_t>{2, 3, 13, 13}));
  EXPECT_EQ(backwardFrames, forwardFrames);
  // The cache outlives the test, and these are textures of a megapixel each.
  for (const std::string& file : files) cache->removeTextureForKey(file);
}
