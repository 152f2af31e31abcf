/*
 * Exercises how VoUtils turns a node, a render texture or an image file into the last screenshot,
 * and how that screenshot is read back, saved and handed to the system album. The fixture draws a
 * small scene with known colours and points the writable folder at a scratch place, so single
 * pixels and whole files can be compared. The last screenshot and the capture flags are shared
 * static state, and drawn captures also sit in the global texture cache, so teardown releases them
 * before the graphics harness goes. JavaBridge answers with values a test sets beforehand and
 * records the requests, whose order and data are then checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../bridge/BridgeTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/GraphicsHarness.h"
#include "framework/VoLayer.h"
#include "platform/VoGraphics.h"
#include "support/GLRequirement.h"

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

namespace {

const Color4B kBlue(0, 0, 255, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kRed(255, 0, 0, 255);
// Texture cache key of a drawn capture. A capture taken from a file is cached under the file's
// path instead.
constexpr const char* kKey = "_K_VO_SC";

// Binary mode keeps every byte as stored, so two files can be compared exactly. A file that cannot
// be opened gives an empty string.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A sprite of one colour covering (x, y)-(x + w, y + h) of its parent.
engine::Sprite* block(const Color4B& color, float x, float y, float w, float h) {
  // Blocks of one colour share a texture: kBlue gives the key capture-solid-0-0-255, and a second
  // blue block finds it in the cache.
  const std::string key = "capture-solid-" + std::to_string(color.r) + "-" + std::to_string(color.g) + "-" +
                          std::to_string(color.b);
  auto* cache = engine::TextureCache::getInstance();
  engine::Texture2D* texture = cache->getTextureForKey(key);
  if (!texture) {
    std::vector<uint8_t> bytes;
    // Sixteen RGBA pixels, 64 bytes, fill the 4 x 4 picture.
    for (int i = 0; i < 16; ++i) bytes.insert(bytes.end(), {color.r, color.g, color.b, color.a});
    engine::Image* image = engine::Image::create();
    image->initWithRawData(bytes.data(), bytes.size(), 4, 4);
    texture = cache->addImage(image, key);
  }
  engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
  // With the lower left corner as anchor, (x, y) is where the block starts and the scale grows it
  // up and to the right only.
  sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  sprite->setPosition(Vec2(x, y));
  // The picture is 4 wide, so a 10 unit block is scaled by 2.5 and a 400 unit one by 100.
  sprite->setScale(w / 4.f, h / 4.f);
  return sprite;
}

// The pixel of a picture (rows from the top) at (x, y) counted from its bottom-left corner.
Color4B fromBottom(engine::Image* image, int x, int y) {
  // In a picture 300 high, y = 55 reads row 300 - 1 - 55 = 244.
  return VoGraphics::getImagePointColor(image, x, image->getHeight() - 1 - y);
}

// A 400 x 300 design on a frame of `scale` times that, the stand-in Java side and a scratch
// writable folder, and a world node: blue everywhere, a green 10 x 10 square at (100, 50).
class ScreenCapture : public ::testing::Test {
 protected:
  // With scale 2 the frame is 800 x 600 while the design stays 400 x 300, so one design unit
  // covers two frame pixels each way.
  void boot(float scale) {
    engine::GraphicsHarness::Options options;
    options.frameSize = engine::Size(400 * scale, 300 * scale);
    options.designSize = engine::Size(400, 300);
    options.policy = engine::ResolutionPolicy::EXACT_FIT;
    gfx_ = std::make_unique<engine::GraphicsHarness>(options);
    POMEL_REQUIRE_GL(gfx_->ok());
    scratch_ = bridge_test::scratchFolder();
    auto* files = engine::FileUtils::getInstance();
    // Read before the scratch folder replaces it, since TearDown has to put the old path back.
    savedWritablePath_ = files->getWritablePath();
    files->setWritablePath(scratch_);
    JavaBridge::reset();
    JavaBridge::setLogging(false);

    scene_ = engine::Scene::create();
    world_ = engine::Node::create();
    // Blue goes in before green: siblings draw in the order they were added, so the other way
    // round blue would hide the square.
    world_->addChild(block(kBlue, 0, 0, 400, 300));
    world_->addChild(block(kGreen, 100, 50, 10, 10));
    scene_->addChild(world_);
    engine::Director::getInstance()->runWithScene(scene_);
    // One frame runs before the test body, so each test starts from a scene that has been through
    // a normal draw.
    gfx_->step();
  }
  void SetUp() override { boot(1.f); }
  // The screenshot is released while the harness still stands, and the harness goes last, after
  // the bridge and the writable folder are back in their usual state.
  void TearDown() override {
    VoUtils::releaseLastScreenShot();
    if (!gfx_) return;
    JavaBridge::reset();
    JavaBridge::setLogging(true);
    // Still empty if boot ended before it read the old path; then there is nothing to put back.
    if (!savedWritablePath_.empty()) engine::FileUtils::getInstance()->setWritablePath(savedWritablePath_);
    gfx_.reset();
  }

  std::unique_ptr<engine::GraphicsHarness> gfx_;
  // File names are appended to this directly, so it is expected to end in a slash.
  std::string scratch_;
  std::string savedWritablePath_;
  // Neither pointer is owned here: the scene is handed to the director and the world node is a
  // child of the scene.
  engine::Scene* scene_ = nullptr;
  engine::Node* world_ = nullptr;
};

// Same scene at two frame pixels per unit, so a capture in frame pixels differs in size from one
// in design units.
class ScreenCaptureScaled : public ScreenCapture {
 protected:
  void SetUp() override { boot(2.f); }
};

}  // namespace

TEST_F(ScreenCapture, WholeSceneGivesTheVisibleAreaAndLeavesTheSceneAsItWas) {
  scene_->setScale(1.f);
  world_->setPosition(Vec2(0, 0));
  // Kept for comparison, because a capture must not leave the captured node moved or anchored
  // differently.
  const Vec2 anchor = scene_->getAnchorPoint();
  const Vec2 position = scene_->getPosition();
  engine::Texture2D* texture = VoUtils::captureScreen(scene_, false);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPixelsWide(), 400);
  EXPECT_EQ(texture->getPixelsHigh(), 300);
  engine::Image* picture = VoUtils::getLastScreenShotImage();
  ASSERT_NE(picture, nullptr);
  // The square spans 100 to 110 by 50 to 60: (105, 55) lies inside it, (95, 55) just to its left,
  // and (399, 299) is the top right pixel of the picture.
  EXPECT_EQ(fromBottom(picture, 105, 55), kGreen);
  EXPECT_EQ(fromBottom(picture, 95, 55), kBlue);
  EXPECT_EQ(fromBottom(picture, 399, 299), kBlue);
  EXPECT_EQ(scene_->getAnchorPoint(), anchor);
  EXPECT_EQ(scene_->getPosition(), position);
  EXPECT_FALSE(VoUtils::s_isCaptureScreen);
  // The drawing offset is global, so one left behind by a capture would carry over into later
  // drawing.
  EXPECT_EQ(engine::RenderTexture::getDrawingOffset(), Vec2::ZERO);
  EXPECT_EQ(VoUtils::getLastScreenShotTexture(), texture);
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(kKey), texture);
}

TEST_F(ScreenCapture, RectangleIsCutToWholeUnitsFromItsLowerLeftCorner) {
  // The node stands elsewhere and is scaled; the capture shows it in its own units, then puts it back.
  world_->setPosition(Vec2(30, 40));
  world_->setAnchorPoint(Vec2(0.5f, 0.5f));
  world_->setScale(1.f, 1.f);
  // The odd fractions show that sizes are cut, not rounded: 200.7 x 100.2 becomes 200 x 100.
  engine::Texture2D* texture = VoUtils::captureScreen(world_, Rect(100, 50, 200.7f, 100.2f), false);
  ASSERT_NE(texture, nullptr);
  engine::Image* picture = VoUtils::getLastScreenShotImage();
  ASSERT_EQ(picture->getWidth(), 200);
  ASSERT_EQ(picture->getHeight(), 100);
  // The rectangle starts at the square's own corner, so green fills pixels 0 to 9 both ways and
  // pixel 10 is already blue.
  EXPECT_EQ(fromBottom(picture, 0, 0), kGreen);
  EXPECT_EQ(fromBottom(picture, 9, 9), kGreen);
  EXPECT_EQ(fromBottom(picture, 10, 0), kBlue);
  EXPECT_EQ(fromBottom(picture, 0, 10), kBlue);
  EXPECT_EQ(world_->getPosition(), Vec2(30, 40));
  EXPECT_EQ(world_->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(VoUtils::s_isCaptureScreenOffset, Vec2(-100, -50));  // left at the capture's value
  EXPECT_FALSE(VoUtils::s_isCaptureScreenFrameSize);
  // The next frame draws the node where it was.
  gfx_->step();
  // Moved by (30, 40), the square covers 130 to 140 by 90 to 100, and (135, 95) is its middle.
  EXPECT_EQ(gfx_->pixelAtDesign(Vec2(135, 95)), kGreen);
}

TEST_F(ScreenCaptureScaled, FrameSizeCapturesInScreenPixels) {
  world_->setScale(1.f);
  engine::Texture2D* texture = VoUtils::captureScreen(world_, Rect(100, 50, 200.7f, 100.2f), true);
  ASSERT_NE(texture, nullptr);
  engine::Image* picture = VoUtils::getLastScreenShotImage();
  // The size is scaled first and cut afterwards: 200.7 x 2 = 401.4 gives 401 and 100.2 x 2 = 200.4
  // gives 200. Cutting first would give a width of 400.
  ASSERT_EQ(picture->getWidth(), 401);
  ASSERT_EQ(picture->getHeight(), 200);
  // Ten units are 20 pixels here, so 19 is the last green pixel and 20 the first blue one.
  EXPECT_EQ(fromBottom(picture, 19, 19), kGreen);
  EXPECT_EQ(fromBottom(picture, 20, 0), kBlue);
  EXPECT_EQ(fromBottom(picture, 0, 20), kBlue);
  EXPECT_EQ(world_->getScaleX(), 1.f);
  EXPECT_EQ(world_->getScaleY(), 1.f);
  EXPECT_TRUE(VoUtils::s_isCaptureScreenFrameSize);
  // The offset is in frame pixels too: (-100, -50) times 2.
  EXPECT_EQ(VoUtils::s_isCaptureScreenOffset, Vec2(-200, -100));
}

TEST_F(ScreenCapture, ClippedLayersClipAtTheirPlaceInThePicture) {
  VoLayer* layer = VoLayer::create();
  // Unclipped, this red block would cover the whole world node, so blue or green in the picture
  // shows that the clip took effect.
  layer->addChild(block(kRed, 0, 0, 400, 300));
  layer->setClipArea(Rect(150, 80, 40, 30));
  layer->setClipEnabled(true);
  world_->addChild(layer);
  gfx_->step();  // the layer knows its window rectangle from a normal draw
  ASSERT_NE(VoUtils::captureScreen(world_, Rect(100, 50, 200, 100), false), nullptr);
  engine::Image* picture = VoUtils::getLastScreenShotImage();
  // The clip area starts at (150, 80), which less the capture's origin (100, 50) is (50, 30), and
  // it ends at (90, 60). So (55, 35) and (89, 59) are red, while (45, 35) lies left of it and (55,
  // 65) above it.
  EXPECT_EQ(fromBottom(picture, 55, 35), kRed);
  EXPECT_EQ(fromBottom(picture, 89, 59), kRed);
  EXPECT_EQ(fromBottom(picture, 45, 35), kBlue);
  EXPECT_EQ(fromBottom(picture, 55, 65), kBlue);
  EXPECT_EQ(fromBottom(picture, 0, 0), kGreen);
}

TEST_F(ScreenCapture, OnlyTheLatestCaptureStaysUnderTheKey) {
  auto* cache = engine::TextureCache::getInstance();
  // Counted before the first capture but after the fixture's textures are cached, so the
  // difference comes from captures alone.
  const size_t before = cache->getTextureCount();
  engine::Texture2D* first = VoUtils::captureScreen(scene_, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache->getTextureCount(), before + 1);
  world_->setPosition(Vec2(-100, -50));  // the green square moves to the corner
  engine::Texture2D* second = VoUtils::captureScreen(scene_, false);
  ASSERT_NE(second, nullptr);
  // The second capture replaced the first in the cache instead of adding an entry. The first
  // pointer is not used past this point, as its texture may be gone.
  EXPECT_EQ(cache->getTextureCount(), before + 1);
  EXPECT_EQ(cache->getTextureForKey(kKey), second);
  // Shifted by (-100, -50), the square covers 0 to 10 both ways.
  EXPECT_EQ(fromBottom(VoUtils::getLastScreenShotImage(), 5, 5), kGreen);
}

TEST_F(ScreenCapture, RenderTextureBecomesTheLastScreenshotUpright) {
  engine::RenderTexture* target = engine::RenderTexture::create(20, 20);
  ASSERT_NE(target, nullptr);
  // Red fills only the upper half, y 10 to 20, so a picture turned upside down would show it in
  // the wrong rows.
  engine::Sprite* top = block(kRed, 0, 10, 20, 10);
  target->beginWithClear(0, 0, 0, 0);
  target->visitNode(top);
  target->end();
  // The renderer is run by hand, since no frame is stepped between drawing into the target and
  // reading it.
  engine::Renderer::getInstance()->render();
  engine::Texture2D* texture = VoUtils::captureScreenFromRender(target);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(kKey), texture);
  engine::Image* picture = VoUtils::getLastScreenShotImage();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(VoGraphics::getImagePointColor(picture, 5, 0), kRed);  // row 0 is the top
  // Row 19 is the bottom one, where only the clear colour with alpha 0 was drawn.
  EXPECT_EQ(VoGraphics::getImagePointColor(picture, 5, 19).a, 0);
}

TEST_F(ScreenCapture, ImageFileBecomesTheLastScreenshotAndIsSavedAsCopyOrWithoutAlpha) {
  // A PNG with a half-transparent half: its copy keeps every byte, its RGB save is a JPEG.
  const std::string source = scratch_ + "x.png";
  {
    std::vector<uint8_t> bytes;
    // At 8 pixels a row, the first 32 are the upper four rows with alpha 255; the lower four get
    // 128.
    for (int i = 0; i < 64; ++i) {
      bytes.insert(bytes.end(), {200, 40, 40, static_cast<uint8_t>(i < 32 ? 255 : 128)});
    }
    engine::Image image;
    image.initWithRawData(bytes.data(), bytes.size(), 8, 8);
    ASSERT_TRUE(image.saveToFile(source, false));
  }
  auto* cache = engine::TextureCache::getInstance();
  engine::Texture2D* texture = VoUtils::captureScreenFromFile(source);
  ASSERT_NE(texture, nullptr);
  // A capture from a file has a texture but no kept image, and nothing is stored under kKey.
  EXPECT_EQ(VoUtils::getLastScreenShotImage(), nullptr);
  EXPECT_EQ(cache->getTextureForKey(kKey), nullptr);
  EXPECT_EQ(VoUtils::getLastScreenShotTexture(), texture);
  // A cache that dropped the file's texture loads it again.
  cache->removeTextureForKey(source);
  engine::Texture2D* again = VoUtils::getLastScreenShotTexture();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(cache->getTextureForKey(source), again);

  // The folder has to exist first, because saving does not create it.
  std::filesystem::create_directories(scratch_ + "a");
  const std::string target = scratch_ + "a/b.jpg";
  ASSERT_TRUE(VoUtils::saveLastScreenShot(target, false, false));
  EXPECT_EQ(readBytes(target), readBytes(source));  // byte for byte, whatever the name says
  ASSERT_TRUE(VoUtils::saveLastScreenShot(target, true, false));
  const std::string jpeg = readBytes(target);
  // JPEG data begins with FF D8 FF, so the content shows the format independently of the file
  // name.
  ASSERT_GE(jpeg.size(), 3u);
  EXPECT_EQ(jpeg.substr(0, 3), std::string("\xFF\xD8\xFF"));
  engine::Image decoded;
  ASSERT_TRUE(decoded.initWithImageFile(target));
  EXPECT_FALSE(decoded.hasAlpha());
  EXPECT_EQ(decoded.getWidth(), 8);

  // Releasing also drops the texture cached under the file's path. After that there is no texture
  // to fetch and a save reports false.
  VoUtils::releaseLastScreenShot();
  EXPECT_EQ(cache->getTextureForKey(source), nullptr);
  EXPECT_EQ(VoUtils::getLastScreenShotTexture(), nullptr);
  EXPECT_FALSE(VoUtils::saveLastScreenShot(target, true, false));
}

TEST_F(ScreenCapture, MissingImageFileLeavesNoLastScreenshot) {
  // A good capture comes first, so the null results below show that the failed load dropped it.
  ASSERT_NE(VoUtils::captureScreen(scene_, false), nullptr);
  bridge_test::LogCapture log;
  EXPECT_EQ(VoUtils::captureScreenFromFile(scratch_ + "missing.png"), nullptr);
  EXPECT_TRUE(log.contains("captureScreenFromFile"));
  EXPECT_EQ(VoUtils::getLastScreenShotTexture(), nullptr);  // the capture before it was forgotten
  EXPECT_EQ(VoUtils::getLastScreenShotImage(), nullptr);
  EXPECT_FALSE(VoUtils::saveLastScreenShot(scratch_ + "out.png", false, false));
  // The overload that chooses its own path reports failure with an empty string, the one given a
  // path with false.
  EXPECT_EQ(VoUtils::saveLastScreenShot(true, false), "");
}

TEST_F(ScreenCapture, ScreenshotFilesGoToTheTemporaryFolder) {
  EXPECT_EQ(VoUtils::saveLastScreenShot(true, false), "");  // nothing captured yet
  ASSERT_NE(VoUtils::captureScreen(world_, Rect(100, 50, 20, 10), false), nullptr);
  const std::string folder = VoUtils::getTemporaryFolderPath();
  ASSERT_FALSE(folder.empty());

  const std::string jpg = VoUtils::saveLastScreenShot(true, false);
  EXPECT_EQ(jpg, folder + "screenshot.jpg");
  engine::Image fromJpg;
  ASSERT_TRUE(fromJpg.initWithImageFile(jpg));
  EXPECT_FALSE(fromJpg.hasAlpha());
  EXPECT_EQ(fromJpg.getWidth(), 20);

  // Unpremultiplying changes the kept picture itself, and the PNG keeps its alpha.
  engine::Image* kept = VoUtils::getLastScreenShotImage();
  VoGraphics::setImagePointColor(kept, 0, 0, Color4B(100, 50, 25, 128));
  const std::string png = VoUtils::saveLastScreenShot(false, true);
  EXPECT_EQ(png, folder + "screenshot.png");
  // Each channel is multiplied by 255 / 128 and cut: 100 gives 199.2, 50 gives 99.6 and 25 gives
  // 49.8, hence 199, 99 and 49.
  EXPECT_EQ(VoGraphics::getImagePointColor(kept, 0, 0), Color4B(199, 99, 49, 128));
  const std::string bytes = readBytes(png);
  engine::Image fromPng;
  ASSERT_TRUE(fromPng.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false));
  EXPECT_TRUE(fromPng.hasAlpha());
  EXPECT_EQ(VoGraphics::getImagePointColor(&fromPng, 0, 0), Color4B(199, 99, 49, 128));
  // The square fills the left half of this 20 x 10 capture, so the lower left pixel is green;
  // being opaque, it keeps its colour when unpremultiplied.
  EXPECT_EQ(VoGraphics::getImagePointColor(&fromPng, 0, 9), kGreen);
}

TEST_F(ScreenCapture, AlbumPicturesAreNamedByAlbumDateAndTime) {
  ASSERT_NE(VoUtils::captureScreen(world_, Rect(100, 50, 20, 10), false), nullptr);
  const std::string albumFolder = scratch_ + "album";
  std::filesystem::create_directories(albumFolder);
  // Request 5 asks for the album folder, 17 hands over the path of the written file, and 34
  // follows with no data.
  JavaBridge::setAnswer(5, albumFolder);  // no '/' at the end: one is added

  // The album goes to the Java side unchanged, but a slash is left out of the file name, where it
  // would split off a folder: Ph/otos is sent, Photos starts the name. A null album counts as
  // empty in both places.
  struct Case {
    const char* album;
    bool jpg;
    std::string sentAlbum;
    std::string prefix;
    std::string extension;
  };
  const Case cases[] = {
      {"Ph/otos", true, "Ph/otos", "Photos", ".jpg"},
      {nullptr, false, "", "", ".png"},
  };
  for (const Case& c : cases) {
    // Cleared in each round, so lastRequest cannot return a request of the round before.
    JavaBridge::clearRequests();
    // The name holds the time of the save, which lies between these two readings. If the clock
    // moves on during the save, the name matches the later one.
    const std::string before = VoUtils::getSystemYMDHMS();
    VoUtils::saveLastScreenShotToSystemAlbum(c.album, c.jpg, false);
    const std::string after = VoUtils::getSystemYMDHMS();

    const JavaBridge::Request* query = JavaBridge::lastRequest(5);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->data, c.sentAlbum);
    const JavaBridge::Request* handOver = JavaBridge::lastRequest(17);
    ASSERT_NE(handOver, nullptr);
    const std::string start = albumFolder + "/" + c.prefix;
    const bool named = handOver->data == start + before + c.extension ||
                       handOver->data == start + after + c.extension;
    EXPECT_TRUE(named) << handOver->data;
    EXPECT_TRUE(std::filesystem::exists(handOver->data)) << handOver->data;
    const auto& sent = JavaBridge::requests();
    // Needed before the next line: with fewer than two requests the unsigned size() - 2 would wrap
    // round.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2].action, 17);
    EXPECT_EQ(sent.back().action, 34);
    EXPECT_EQ(sent.back().data, "");
  }
}

TEST_F(ScreenCapture, SavingIntoAMissingFolderReportsThatNothingWasWritten) {
  const std::string source = scratch_ + "x.png";
  {
    std::vector<uint8_t> bytes(4 * 4 * 4, 200);
    engine::Image image;
    image.initWithRawData(bytes.data(), bytes.size(), 4, 4);
    ASSERT_TRUE(image.saveToFile(source, false));
  }
  const std::string missing = scratch_ + "missing/";
  // Pairs both sources, a drawn capture and a file, with both forms, kept as it is or made RGB.
  const struct {
    const char* what;
    bool fromFile;
    const char* name;
    bool toRGB;
  } cases[] = {
      {"capture as PNG", false, "a.png", false},
      {"capture as JPEG", false, "a.jpg", true},
      {"file copied", true, "a.png", false},
      {"file made RGB", true, "a.jpg", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fromFile) {
      ASSERT_NE(VoUtils::captureScreenFromFile(source), nullptr);
    } else {
      ASSERT_NE(VoUtils::captureScreen(world_, Rect(100, 50, 20, 10), false), nullptr);
    }
    bridge_test::LogCapture log;
    // The failed save keeps the screenshot, so the second save of the round works without a new
    // capture.
    EXPECT_FALSE(VoUtils::saveLastScreenShot(missing + c.name, c.toRGB, false));
    EXPECT_TRUE(log.contains(missing + c.name));
    // The failed save must not have created the folder either.
    EXPECT_FALSE(std::filesystem::exists(missing));
    // The same save into a folder that exists still reports success.
    EXPECT_TRUE(VoUtils::saveLastScreenShot(scratch_ + c.name, c.toRGB, false));
    EXPECT_TRUE(std::filesystem::exists(scratch_ + c.name));
  }

  // A temporary folder that is not there gives no path, and the album is handed nothing.
  JavaBridge::setAnswer(40, missing);
  EXPECT_EQ(VoUtils::saveLastScreenShot(true, false), "");
  JavaBridge::setAnswer(5, scratch_ + "no_album");
  JavaBridge::clearRequests();
  VoUtils::saveLastScreenShotToSystemAlbum("Photos", true, false);
  // The folder was still asked for; only the requests after a written file, 17 and 34, are left
  // out.
  EXPECT_NE(JavaBridge::lastRequest(5), nullptr);
  EXPECT_EQ(JavaBridge::lastRequest(17), nullptr);
  EXPECT_EQ(JavaBridge::lastRequest(34), nullptr);
  EXPECT_FALSE(std::filesystem::exists(scratch_ + "no_album"));
}

TEST_F(ScreenCapture, AlbumSaveWithoutAnAlbumFolderWritesNothing) {
  ASSERT_NE(VoUtils::captureScreen(world_, Rect(100, 50, 20, 10), false), nullptr);
  // An empty answer stands for no album folder at all, unlike a path to a folder that does not
  // exist.
  JavaBridge::setAnswer(5, "");
  JavaBridge::clearRequests();
  bridge_test::LogCapture log;
  VoUtils::saveLastScreenShotToSystemAlbum("Photos", true, false);
  EXPECT_TRUE(log.contains("no album folder"));
  EXPECT_EQ(JavaBridge::lastRequest(17), nullptr);
  EXPECT_EQ(JavaBridge::lastRequest(34), nullptr);
}

TEST_F(ScreenCapture, NothingToDrawIntoKeepsTheLastScreenshotAndTheNode) {
  engine::Texture2D* kept = VoUtils::captureScreen(scene_, false);
  ASSERT_NE(kept, nullptr);
  // Away from the origin, so a node left at a position used for capturing would be noticed.
  world_->setPosition(Vec2(30, 40));
  bridge_test::LogCapture log;
  // Under one unit wide there is no picture to make; a null node has nothing to show.
  EXPECT_EQ(VoUtils::captureScreen(world_, Rect(10, 10, 0.5f, 20), false), nullptr);
  EXPECT_EQ(VoUtils::captureScreen(nullptr, false), nullptr);
  EXPECT_TRUE(log.contains("captureScreen"));
  EXPECT_EQ(world_->getPosition(), Vec2(30, 40));
  EXPECT_EQ(world_->getAnchorPoint(), Vec2::ZERO);
  EXPECT_FALSE(VoUtils::s_isCaptureScreen);
  // A refused capture keeps the earlier screenshot, whereas a file that fails to load drops it.
  EXPECT_EQ(VoUtils::getLastScreenShotTexture(), kept);
}
