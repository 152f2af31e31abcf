/*
 * Checks the scene node that wraps a skeleton: stepping and listeners, bounding box, vertex
 * colours, failed loads, drawn pixels and the source of page textures. Tests without drawing use
 * the plain harness or no harness, while those that need pixels or textures start the graphics
 * one. A node made with createWithData only borrows its data, so the tests keep the data alive and
 * let go of the node first. Textures can come from a registry by path, be loaded with the atlas,
 * or be filled in later on the main thread.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "SkeletonTestData.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonTextureGlue.h"
#include "engine/testing/GraphicsHarness.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// Uses up one frame before returning, so the steps a test makes later count from the moment its
// own nodes are added.
Scene* runScene(TestHarness& harness) {
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  harness.step(1);
  return scene;
}

// Collects log lines in place of printing them. The sink captures this, so the destructor removes
// it before lines goes away.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    setLogToStderr(false);
    setLogSink([this](const LogLine& line) { lines.push_back(line.text); });
  }
  ~LogCapture() {
    setLogSink(nullptr);
    setLogToStderr(true);
  }
};

}  // namespace

TEST(SkeletonAnimationNode, AdvancesEveryFrameWithItsTimeScaleAndReportsToListeners) {
  HeroData hero;
  ASSERT_TRUE(hero.data) << hero.error;
  TestHarness harness;
  Scene* scene = runScene(harness);
  SkeletonAnimation* node = SkeletonAnimation::createWithData(hero.data.get());
  ASSERT_TRUE(node);
  EXPECT_FALSE(node->isOwnsSkeletonData());
  Node* child = Node::create();
  node->addChild(child);
  scene->addChild(node);

  std::vector<std::string> log;
  // The listeners are set before setAnimation because the start is reported from within that call.
  node->setStartListener([&](int track) { log.push_back("start " + std::to_string(track)); });
  node->setCompleteListener([&](int, int loops) { log.push_back("complete " + std::to_string(loops)); });
  node->setEventListener([&](int, const skel::Event* e) { log.push_back("event " + e->data->name); });
  node->setEndListener([&](int) { log.push_back("end"); });
  skel::TrackEntry* entry = node->setAnimation(0, "jump", false);
  ASSERT_TRUE(entry);
  // Belongs to this one entry and runs before the node's own complete listener, as the expected
  // order below shows.
  node->setTrackCompleteListener(entry, [&](int, int) { log.push_back("entry complete"); });
  node->setTimeScale(2.f);
  harness.step(30);  // half a second of frames at twice the speed
  // 30 frames of 1/60 second at scale 2 add up to 1, the length of jump; the tolerance absorbs the
  // rounding of the sum.
  EXPECT_NEAR(entry->time, 1.f, 1e-3f);
  // The frame after the complete clears the track, so the entry is read before this step and not
  // again.
  harness.step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"start 0", "event hit", "entry complete", "complete 1", "end"}));
  EXPECT_EQ(node->getCurrent(0), nullptr);
  // The ended animation leaves its last pose in place.
  EXPECT_NEAR(node->findBone("arm")->rotation, 90.f, 1e-3f);
  EXPECT_EQ(node->getChildrenCount(), 1u);

  LogCapture capture;
  EXPECT_EQ(node->setAnimation(0, "fly", true), nullptr);
  EXPECT_EQ(node->addAnimation(1, "fly", true), nullptr);
  EXPECT_EQ(capture.lines.size(), 2u);
  scene->removeAllChildren();
  harness.step(1);
}

TEST(SkeletonAnimationNode, BoundingBoxInParentSpace) {
  HeroData hero;
  ASSERT_TRUE(hero.data);
  SkeletonAnimation* node = SkeletonAnimation::createWithData(hero.data.get());
  ASSERT_TRUE(node);
  // No scene holds this node, so the test keeps its own reference until the release at the end.
  node->retain();
  node->setPosition(100.f, 50.f);
  node->setScale(2.f);
  node->setRotation(30.f);  // not applied
  // Head spans x -6..26, y 4..36; the arm region x -6..26, y 42..58 (skeleton space).
  Rect box = node->getBoundingBox();
  // Position plus scaled extent: left 100 + 2 * -6, bottom 50 + 2 * 4, width 2 * 32, and height 2
  // * (58 - 4) from the foot of the head to the top of the arm.
  EXPECT_NEAR(box.origin.x, 100.f - 12.f, 1e-3f);
  EXPECT_NEAR(box.origin.y, 50.f + 8.f, 1e-3f);
  EXPECT_NEAR(box.size.width, 64.f, 1e-3f);
  EXPECT_NEAR(box.size.height, 108.f, 1e-3f);

  // A skeleton entirely left of its origin: the box ends where the drawing ends, not at 0.
  node->getSkeleton()->getRootBone()->x = -100.f;
  // Moving the root changes only its local value; the box follows once world transforms are
  // recomputed. The right edge then lies at 26 - 100 = -74 in skeleton space.
  node->updateWorldTransform();
  box = node->getBoundingBox();
  EXPECT_NEAR(box.getMaxX(), 100.f + 2.f * -74.f, 1e-3f);

  // Nothing drawn: an empty box at the node's position.
  node->setAttachment("bodySlot", nullptr);
  // This attachment is not drawn, so it adds nothing to the box.
  node->setAttachment("armSlot", "armBox");
  box = node->getBoundingBox();
  EXPECT_EQ(box, Rect(100.f, 50.f, 0.f, 0.f));
  node->release();
  // Gives up the pool's reference as well, so the node is gone before hero and its data are
  // destroyed.
  AutoreleasePool::getInstance()->clear();
}

TEST(SkeletonAnimationNode, VertexColoursAndBlendModes) {
  HeroData hero;
  ASSERT_TRUE(hero.data);
  // Pages without a texture (straight alpha, nothing loaded at draw time).
  for (const auto& page : hero.atlas->getPages()) page->textureFailed = true;
  SkeletonAnimation* node = SkeletonAnimation::createWithData(hero.data.get());
  node->retain();
  const skel::SkeletonGeometry& geometry = node->buildGeometry();
  // A change of blend mode starts a new batch. Each of the two regions is a quad of 4 vertices and
  // 6 indices, so vertex 4 is the first of the arm.
  ASSERT_EQ(geometry.getBatches().size(), 2u);  // normal head, additive arm
  EXPECT_EQ(geometry.getVertices().size(), 8u);
  EXPECT_EQ(geometry.getIndices().size(), 12u);
  EXPECT_EQ(geometry.getBatches()[1].blend, (BlendFunc{blend::SRC_ALPHA, blend::ONE}));
  EXPECT_EQ(geometry.getBatches()[0].blend, BlendFunc::ALPHA_NON_PREMULTIPLIED);
  EXPECT_EQ(geometry.getVertices()[4].colors, Color4B(255, 0, 0, 128));  // the arm slot's colour

  // Node colour and opacity tint every vertex; the skeleton's own colour too.
  node->setOpacity(128);
  node->setColor(Color3B(255, 128, 255));
  node->getSkeleton()->color = Color4F(1.f, 1.f, 0.5f, 1.f);
  // Refills the same object, so the reference taken above sees the new colours.
  node->buildGeometry();
  const Color4B head = geometry.getVertices()[0].colors;
  // Green is 255 * 128 / 255 = 128 from the node colour, and blue is 255 * 0.5, rounded up to 128,
  // from the skeleton. With straight alpha, opacity leaves both alone.
  EXPECT_EQ(head.g, 128);
  EXPECT_EQ(head.b, 128);
  EXPECT_EQ(head.a, 128);
  // The slot's alpha and the node's opacity multiply: 128 * 128 / 255 is about 64.
  EXPECT_EQ(geometry.getVertices()[4].colors.a, 64);

  // Premultiplied textures take ONE as the source factor and multiply RGB by alpha.
  EXPECT_EQ(skel::SkeletonGeometry::blendFuncFor(skel::BlendMode::Normal, true), BlendFunc::ALPHA_PREMULTIPLIED);
  EXPECT_EQ(skel::SkeletonGeometry::blendFuncFor(skel::BlendMode::Multiply, true),
            (BlendFunc{blend::DST_COLOR, blend::ONE_MINUS_SRC_ALPHA}));
  EXPECT_EQ(skel::SkeletonGeometry::blendFuncFor(skel::BlendMode::Screen, false),
            (BlendFunc{blend::ONE, blend::ONE_MINUS_SRC_COLOR}));
  node->release();
  AutoreleasePool::getInstance()->clear();
}

TEST(SkeletonAnimationNode, MissingOrMalformedFilesGiveNullAndALogLine) {
  LogCapture capture;
  EXPECT_EQ(SkeletonAnimation::createWithData(nullptr), nullptr);
  EXPECT_EQ(SkeletonAnimation::createWithJsonFile(skeletonFixture("hero.json"), skeletonFixture("none.atlas")), nullptr);
  // The cast picks the overload taking an atlas; a bare nullptr would fit a file name as well.
  EXPECT_EQ(SkeletonAnimation::createWithJsonFile(skeletonFixture("none.json"), static_cast<skel::Atlas*>(nullptr)),
            nullptr);
  HeroData hero;
  ASSERT_TRUE(hero.atlas);
  // The file exists and can be read, but its text is not JSON, so the parser has to refuse it.
  EXPECT_EQ(SkeletonAnimation::createWithJsonFile(skeletonFixture("hero.atlas"), hero.atlas.get()), nullptr);
  // A lower bound, since one failed call may log more than one line.
  EXPECT_GE(capture.lines.size(), 4u);
}

TEST(SkeletonAnimationNode, DrawsRegionsWithTheirPageTextureAndSlotColours) {
  GraphicsHarness::Options options;
  // Frame and design size are equal, so one unit of the scene is one pixel and positions can be
  // read back directly.
  options.frameSize = Size(100, 100);
  options.designSize = Size(100, 100);
  options.policy = ResolutionPolicy::EXACT_FIT;
  GraphicsHarness gfx(options);
  ASSERT_TRUE(gfx.ok());
  Scene* scene = runScene(gfx);
  SkeletonAnimation* node =
      SkeletonAnimation::createWithJsonFile(skeletonFixture("hero.json"), skeletonFixture("hero.atlas"));
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->isOwnsSkeletonData());
  node->setPosition(50.f, 20.f);
  scene->addChild(node);
  gfx.step(1);
  // The head (white half of the page) centred on (60, 40); the additive half-red arm on (60, 70).
  Color4B head = gfx.pixelAt(60, 40);
  EXPECT_GT(head.r, 200);
  EXPECT_GT(head.g, 200);
  EXPECT_GT(head.b, 200);
  Color4B arm = gfx.pixelAt(60, 70);
  // Red at alpha 128, added to black, gives about 128; the range leaves room for rounding.
  EXPECT_GT(arm.r, 100);
  EXPECT_LT(arm.r, 160);
  EXPECT_LT(arm.g, 20);
  Color4B outside = gfx.pixelAt(90, 90);
  EXPECT_LT(outside.r + outside.g + outside.b, 10);

  // Half opacity on the node halves the head over the black background.
  node->setOpacity(128);
  gfx.step(1);
  head = gfx.pixelAt(60, 40);
  EXPECT_GT(head.g, 100);
  EXPECT_LT(head.g, 160);
  scene->removeAllChildren();
  gfx.step(1);
}

TEST(SkeletonAnimationNode, RegisteredTextureReplacesThePageFile) {
  GraphicsHarness gfx;
  ASSERT_TRUE(gfx.ok());
  std::vector<uint8_t> green(8 * 8 * 4);
  // Sets green and alpha in each 4-byte pixel, leaving red and blue at 0: opaque green.
  for (size_t i = 0; i < green.size(); i += 4) {
    green[i + 1] = 255;
    green[i + 3] = 255;
  }
  Texture2D* texture = new Texture2D();
  ASSERT_TRUE(texture->initWithData(green.data(), green.size(), 8, 8));
  Texture2D* other = new Texture2D();
  ASSERT_TRUE(other->initWithData(green.data(), green.size(), 8, 8));
  skel::_addSlotAttachmentTexture("vo.png", texture);
  skel::_addSlotAttachmentTexture("vo.png", other);  // the first registration stays
  EXPECT_EQ(skel::_getSlotAttachmentTexture("vo.png"), texture);
  {
    skel::PageTextureLoader loader = skel::textureCachePageLoader();
    auto atlas = skel::Atlas::createFromText(
        "\nvo.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nvoattachment\n  rotate: false\n"
        "  xy: 0, 0\n  size: 8.000000, 8.000000\n  orig: 8.000000, -8.000000\n  offset: 0, -8.000000\n  index: -1\n",
        "", &loader);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getPages()[0]->texture, texture);
    // One reference is the test's own and one the page's. The registry adds none, as the count of
    // 1 after the atlas is gone confirms.
    EXPECT_EQ(texture->getReferenceCount(), 2u);  // the page holds it while the atlas lives
    // The page has no size line and takes its height from the texture: 8 / 8 = 1.
    EXPECT_FLOAT_EQ(atlas->findRegion("voattachment")->v2, 1.f);
  }
  EXPECT_EQ(texture->getReferenceCount(), 1u);
  // The registry holds a bare pointer, so the entry is removed before the test releases the
  // texture.
  skel::_removeSlotAttachmentTexture("vo.png");
  EXPECT_EQ(skel::_getSlotAttachmentTexture("vo.png"), nullptr);
  texture->release();
  other->release();
}

TEST(SkeletonAnimationNode, DataBuiltOnWorkerThreadsGetsTexturesOnTheMainThread) {
  // Workers read atlas and skeleton without GL (the deferred loader), and look up the registry.
  std::vector<std::unique_ptr<skel::Atlas>> atlases(4);
  // Declared after the atlases, so the skeleton data is destroyed before the atlases it was read
  // with.
  std::vector<std::unique_ptr<skel::SkeletonData>> datas(4);
  std::vector<std::thread> workers;
  for (size_t i = 0; i < atlases.size(); ++i) {
    // Each worker writes only its own element, and the vectors keep their size while the threads
    // run, so no lock is needed. The index is captured by value because the loop goes on changing
    // it.
    workers.emplace_back([&, i] {
      skel::PageTextureLoader loader = skel::deferredPageTextureLoader();
      atlases[i] = skel::Atlas::createFromFile(skeletonFixture("hero.atlas"), &loader);
      if (!atlases[i]) return;
      // The result is dropped; the call is there to have several threads look into the registry at
      // once.
      skel::_getSlotAttachmentTexture(atlases[i]->getPages()[0]->path);
      skel::SkeletonJson json(*atlases[i]);
      datas[i] = json.readSkeletonDataFile(skeletonFixture("hero.json"));
    });
  }
  // The results may be read only after the joins; a worker that failed left null behind, which the
  // loop below reports.
  for (std::thread& t : workers) t.join();
  for (size_t i = 0; i < atlases.size(); ++i) {
    ASSERT_TRUE(atlases[i] && datas[i]);
    EXPECT_EQ(atlases[i]->getPages()[0]->texture, nullptr);
    EXPECT_EQ(atlases[i]->getPages()[0]->width, 64);
  }
  GraphicsHarness gfx;
  ASSERT_TRUE(gfx.ok());
  skel::PageTextureLoader mainLoader = skel::textureCachePageLoader();
  // Runs on the main thread once a graphics context exists, because creating textures needs one.
  atlases[0]->loadPendingTextures(&mainLoader);
  EXPECT_NE(atlases[0]->getPages()[0]->texture, nullptr);
  // Skeletons of one shared data run side by side.
  Scene* scene = runScene(gfx);
  for (int i = 0; i < 2; ++i) {
    SkeletonAnimation* node = SkeletonAnimation::createWithData(datas[0].get());
    node->setAnimation(0, "walk", true);
    scene->addChild(node);
  }
  // Data whose atlas never got its textures takes them when it is first drawn.
  SkeletonAnimation* late = SkeletonAnimation::createWithData(datas[1].get());
  scene->addChild(late);
  // Drawing is what makes the second atlas load its textures, so frames must run before the check.
  gfx.step(10);
  EXPECT_NE(atlases[1]->getPages()[0]->texture, nullptr);
  scene->removeAllChildren();
  gfx.step(1);
}
