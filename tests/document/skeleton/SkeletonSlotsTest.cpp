#include "SkeletonTestSupport.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonTextureGlue.h"
#include "engine/testing/GraphicsHarness.h"
#include "engine/testing/TestHarness.h"
#include "support/GLRequirement.h"

namespace skeleton_test {
namespace {

using engine::Vec2;

// A skeleton node at (400, 300) in a running scene; with `graphics` frames are really drawn.
template <typename Harness>
class SlotTestBase : public SkeletonCacheTest {
 protected:
  void SetUp() override {
    SkeletonCacheTest::SetUp();
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    harness.step();
    node = VoSkeletonAnimation::createWithFile(heroJson(), heroAtlas());
    ASSERT_TRUE(node);
    node->setPosition(Vec2(400, 300));
    scene->addChild(node);
    harness.step();
  }
  void TearDown() override {
    // The harness resets the director when it goes; the nodes and their holders go first.
    scene->removeAllChildren();
    SkeletonCacheTest::TearDown();
    // Pixels written into the shared page must not reach another test.
    engine::TextureCache::getInstance()->removeUnusedTextures();
  }
  const engine::skel::RegionAttachment* shownRegion(const char* slot) const {
    const engine::skel::Attachment* attachment = node->findSlot(slot)->getAttachment();
    return attachment && attachment->getType() == engine::skel::AttachmentType::Region
               ? static_cast<const engine::skel::RegionAttachment*>(attachment)
               : nullptr;
  }

  Harness harness;
  engine::Scene* scene = nullptr;
  VoSkeletonAnimation* node = nullptr;
};

using SlotFadeTest = SlotTestBase<engine::TestHarness>;
using SlotImageTest = SlotTestBase<engine::GraphicsHarness>;

TEST_F(SlotFadeTest, OpacityReadsTheSlotAlpha) {
  node->setSlotOpacity("bodySlot", 127);
  EXPECT_EQ(node->getSlotOpacity("bodySlot"), 127);
  node->findSlot("bodySlot")->color.a = 0.5f;
  EXPECT_EQ(node->getSlotOpacity("bodySlot"), 127);  // cut, not rounded
  EXPECT_EQ(node->getSlotOpacity("tailSlot"), 255);
  node->setSlotOpacity("tailSlot", 10);  // nothing to set
}

TEST_F(SlotFadeTest, FadesRunOnFrameTimeAndEndAtTheTarget) {
  node->slotFadeTo("bodySlot", 0.f, 0);
  harness.step(5);
  EXPECT_EQ(node->getSlotOpacity("bodySlot"), 255);

  node->pauseAllAnimation();  // fades do not follow the node's time scale
  node->slotFadeOut("bodySlot", 1.f);
  harness.stepSeconds(0.5f);
  EXPECT_NEAR(node->getSlotOpacity("bodySlot"), 127, 3);
  harness.stepSeconds(0.52f);
  EXPECT_EQ(node->getSlotOpacity("bodySlot"), 0);
  EXPECT_FLOAT_EQ(node->findSlot("bodySlot")->color.a, 0.f);
  // The fade is gone: a new opacity stays.
  node->setSlotOpacity("bodySlot", 200);
  harness.step(3);
  EXPECT_EQ(node->getSlotOpacity("bodySlot"), 200);

  node->slotFadeIn("bodySlot", 1.f);
  harness.stepSeconds(0.25f);
  node->stopSlotFadeTo("bodySlot");
  const uint8_t stopped = node->getSlotOpacity("bodySlot");
  EXPECT_GT(stopped, 200);
  harness.step(10);
  EXPECT_EQ(node->getSlotOpacity("bodySlot"), stopped);

  node->slotFadeOut("bodySlot", 1.f);
  node->slotFadeOut("armSlot", 1.f);
  node->clearSlotFadeTo();
  harness.step(10);
  EXPECT_EQ(node->getSlotOpacity("bodySlot"), stopped);
}

TEST_F(SlotFadeTest, BoundNodesFollowTheirBoneIntoTheirParentsSpace) {
  engine::Node* holder = engine::Node::create();
  holder->setPosition(Vec2(100, 50));
  holder->setScale(2.f);
  scene->addChild(holder);
  engine::Node* mark = engine::Node::create();
  holder->addChild(mark);

  EXPECT_FALSE(node->bindNodeToBone(mark, "tail"));
  ASSERT_TRUE(node->bindNodeToBone(mark, "arm", Vec2(5, 0), true, 10.f, true, 1.f));
  harness.step();
  // The arm bone is at (10, 50) in the node; (15, 50) with the offset, (415, 350) in the world.
  EXPECT_NEAR(mark->getPosition().x, (415.f - 100.f) / 2.f, 1e-3);
  EXPECT_NEAR(mark->getPosition().y, (350.f - 50.f) / 2.f, 1e-3);
  EXPECT_NEAR(mark->getRotation(), -90.f + 10.f, 1e-3);
  EXPECT_NEAR(mark->getScaleX(), 0.5f, 1e-5);  // the parent's scale is taken out

  // Bound a second time: placed twice a frame, the later binding wins.
  ASSERT_TRUE(node->bindNodeToSlotAttachment(mark, "bodySlot", false, false));
  harness.step();
  EXPECT_NEAR(mark->getPosition().x, (410.f - 100.f) / 2.f, 1e-3);
  EXPECT_NEAR(mark->getPosition().y, (320.f - 50.f) / 2.f, 1e-3);
  node->removeBindNode(mark);  // the first one, on the arm
  harness.step();
  EXPECT_NEAR(mark->getPosition().y, (320.f - 50.f) / 2.f, 1e-3);
  node->removeBindNode(mark);
  mark->setPosition(Vec2(1, 1));
  harness.step();
  EXPECT_EQ(mark->getPosition(), Vec2(1, 1));

  // Only region attachments can be followed.
  EXPECT_FALSE(node->bindNodeToSlotAttachment(mark, "armSlot", "armMesh", false, false));
  EXPECT_FALSE(node->bindNodeToSlotAttachment(mark, "armSlot", "armBox", false, false));
  EXPECT_FALSE(node->bindNodeToSlotAttachment(mark, "tailSlot", false, false));
  EXPECT_TRUE(node->bindNodeToSlotAttachment(mark, "armSlot", "arm", false, false));
  // A bound node without a parent is left alone.
  mark->retain();
  holder->removeChild(mark, false);
  harness.step();
  EXPECT_EQ(mark->getPosition(), Vec2(1, 1));
  node->removeBindNode(mark);
  mark->release();
}

TEST_F(SlotImageTest, AReplacementTakesTheSetupPlacementAndOneRecordPerSlot) {
  POMEL_REQUIRE_GL(harness.ok());
  const std::string image = fixture("hero.png");
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(image);
  ASSERT_TRUE(texture);
  const unsigned int base = texture->getReferenceCount();

  node->setSlotTexture("bodySlot", image.c_str());
  const engine::skel::RegionAttachment* first = shownRegion("bodySlot");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getName(), "voattachment");
  EXPECT_FLOAT_EQ(first->width, 32.f);  // the setup attachment's size, not the 64-pixel image's
  EXPECT_EQ(texture->getReferenceCount(), base + 1);

  node->setSlotTexture("bodySlot", image.c_str(), "RGBA8888", true);
  EXPECT_NE(shownRegion("bodySlot"), nullptr);
  EXPECT_FLOAT_EQ(shownRegion("bodySlot")->width, 32.f);
  EXPECT_EQ(texture->getReferenceCount(), base + 1);  // the first replacement is gone
  harness.step();  // draws with it

  node->clearSlotTexture("bodySlot");
  EXPECT_EQ(node->findSlot("bodySlot")->getAttachment(), nullptr);
  EXPECT_EQ(texture->getReferenceCount(), base);

  // Its own attachment is hidden too; an attachment key shows one again.
  node->clearSlotTexture("armSlot");
  EXPECT_EQ(node->findSlot("armSlot")->getAttachment(), nullptr);
  EXPECT_TRUE(node->setAttachment("armSlot", "arm"));

  // From a texture in memory: the registry keeps no key afterwards.
  node->setSlotTexture("armSlot", texture);
  ASSERT_TRUE(shownRegion("armSlot"));
  EXPECT_EQ(shownRegion("armSlot")->getName(), "voattachment");
  EXPECT_EQ(engine::skel::_getSlotAttachmentTexture("_slotTextureKey_"), nullptr);
  EXPECT_EQ(texture->getReferenceCount(), base + 1);

  // Nothing happens without a slot or an image.
  node->setSlotTexture("tailSlot", image.c_str());
  node->setSlotTexture("bodySlot", fixture("missing.png").c_str());
  EXPECT_EQ(node->findSlot("bodySlot")->getAttachment(), nullptr);
}

TEST_F(SlotImageTest, WithoutASetupAttachmentTheReplacementCarriesThePlacement) {
  POMEL_REQUIRE_GL(harness.ok());
  const std::string json = writeScratch("bare-slot.json", R"({
    "skeleton": { "spine": "3.1.08" },
    "bones": [ { "name": "root" } ],
    "slots": [ { "name": "s", "bone": "root" } ],
    "skins": { "default": { "s": { "head": { "x": 5, "y": -3, "rotation": 30, "width": 20, "height": 24 } } } },
    "animations": { "none": {} }
  })");
  VoSkeletonAnimation* bare = VoSkeletonAnimation::createWithFile(json, heroAtlas());
  ASSERT_TRUE(bare);
  const std::string image = fixture("hero.png");
  bare->setSlotTexture("s", image.c_str());  // shows nothing, has no setup attachment
  EXPECT_EQ(bare->findSlot("s")->getAttachment(), nullptr);

  ASSERT_TRUE(bare->setAttachment("s", "head"));
  for (int round = 0; round < 2; ++round) {
    bare->setSlotTexture("s", image.c_str());
    const engine::skel::Attachment* shown = bare->findSlot("s")->getAttachment();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->getName(), "voattachment") << round;
    const auto* region = static_cast<const engine::skel::RegionAttachment*>(shown);
    EXPECT_FLOAT_EQ(region->x, 5.f) << round;
    EXPECT_FLOAT_EQ(region->y, -3.f) << round;
    EXPECT_FLOAT_EQ(region->rotation, 30.f) << round;
    EXPECT_FLOAT_EQ(region->width, 20.f) << round;
    EXPECT_FLOAT_EQ(region->height, 24.f) << round;
  }
}

TEST_F(SlotImageTest, PixelsWrittenIntoTheAttachmentsPageRegion) {
  POMEL_REQUIRE_GL(harness.ok());
  node->setScale(4.f);
  harness.step();
  // The head is drawn around the body bone, (10, 20) in the node: (440, 380) on screen.
  const Vec2 head(440, 380);
  const engine::Color4B blank = harness.pixelAtDesign(Vec2(50, 50));
  ASSERT_NE(harness.pixelAtDesign(head), blank);

  EXPECT_FALSE(node->setSlotAttachmentTexture("armSlot", "armBox", static_cast<engine::Image*>(nullptr)));
  EXPECT_FALSE(node->setSlotAttachmentTexture("tailSlot", nullptr, static_cast<engine::Image*>(nullptr)));
  // An image that does not fit the 32 x 32 region is refused rather than read past its end.
  std::vector<uint8_t> small(16 * 16 * 4, 255);
  auto* wrong = engine::Image::create();
  ASSERT_TRUE(wrong->initWithRawData(small.data(), small.size(), 16, 16));
  EXPECT_FALSE(node->setSlotAttachmentTexture("bodySlot", nullptr, wrong));

  std::vector<uint8_t> red(32 * 32 * 4);
  for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  auto* fill = engine::Image::create();
  ASSERT_TRUE(fill->initWithRawData(red.data(), red.size(), 32, 32));
  EXPECT_TRUE(node->setSlotAttachmentTexture("bodySlot", nullptr, fill));
  harness.step();
  const engine::Color4B painted = harness.pixelAtDesign(head);
  EXPECT_GT(painted.r, 200);
  EXPECT_LT(painted.g, 40);

  EXPECT_TRUE(node->setSlotAttachmentTexture("bodySlot", "head", static_cast<engine::Image*>(nullptr)));
  harness.step();
  EXPECT_EQ(harness.pixelAtDesign(head), blank);
}

}  // namespace
}  // namespace skeleton_test
