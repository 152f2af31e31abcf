#include <string>

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/QeClippingNode.h"
#include "tests/gameplay/markup/MarkupTestSupport.h"

namespace markup_test {
namespace {

using engine::Vec2;

class QeClippingNodeTest : public MarkupTest {
 public:
  // The mask image is 32 x 32: opaque on its left half, fully transparent on its right half.
  // Scaled by 4 around (400, 300), the left half covers x 336..400 and the right half 400..464.
  QeClippingNode* addClip(bool inverted) {
    QeClippingNode* clip = QeClippingNode::create("halfmask.png", inverted);
    EXPECT_NE(clip, nullptr);
    if (!clip) return nullptr;
    clip->setPosition(Vec2(400, 300));
    clip->setScale(4.f);
    if (clip->getContentLayer()) {
      engine::LayerColor* fill = engine::LayerColor::create(engine::Color4B(0, 255, 0, 255), 400, 400);
      fill->setPosition(Vec2(-200, -200));
      clip->getContentLayer()->addChild(fill);
    }
    scene->addChild(clip);
    gfx.step();
    return clip;
  }

  bool greenAt(const Vec2& p) {
    const engine::Color4B c = gfx.pixelAtDesign(p);
    return c.g > 200 && c.r < 50 && c.b < 50;
  }
};

TEST_F(QeClippingNodeTest, SetsUpAnImageStencilWithAContentLayer) {
  QeClippingNode* clip = addClip(false);
  ASSERT_NE(clip, nullptr);
  ASSERT_NE(clip->getStencilSprite(), nullptr);
  EXPECT_EQ(clip->getStencil(), clip->getStencilSprite());
  ASSERT_NE(clip->getContentLayer(), nullptr);
  EXPECT_EQ(clip->getContentLayer()->getParent(), clip);
  EXPECT_FALSE(clip->isInverted());
  EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.f);
}

TEST_F(QeClippingNodeTest, ShowsTheContentOnlyOverTheOpaquePixels) {
  ASSERT_NE(addClip(false), nullptr);
  EXPECT_TRUE(greenAt(Vec2(360, 300)));   // over the opaque half
  EXPECT_FALSE(greenAt(Vec2(440, 300)));  // over the transparent half
  EXPECT_FALSE(greenAt(Vec2(300, 300)));  // outside the image
}

TEST_F(QeClippingNodeTest, InvertedShowsTheContentOnlyOutsideTheOpaquePixels) {
  QeClippingNode* clip = addClip(true);
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->isInverted());
  EXPECT_FALSE(greenAt(Vec2(360, 300)));
  EXPECT_TRUE(greenAt(Vec2(440, 300)));
  EXPECT_TRUE(greenAt(Vec2(300, 300)));
}

TEST_F(QeClippingNodeTest, AMissingImageLeavesTheNodeWithoutAStencil) {
  QeClippingNode* clip = QeClippingNode::create("no_such_mask.png", false);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->getStencilSprite(), nullptr);
  EXPECT_EQ(clip->getStencil(), nullptr);
  EXPECT_NE(clip->getContentLayer(), nullptr);
  EXPECT_TRUE(logged("no_such_mask.png"));
  scene->addChild(clip);
  gfx.step();  // draws without a mask, and does not crash
}

TEST_F(QeClippingNodeTest, ContentLayerAccessorsAreAPlainPair) {
  QeClippingNode* clip = QeClippingNode::create("halfmask.png", false);
  ASSERT_NE(clip, nullptr);
  VoLayer* other = VoLayer::create();
  clip->setContentLayer(other);
  EXPECT_EQ(clip->getContentLayer(), other);
  clip->setContentLayer(nullptr);
  EXPECT_EQ(clip->getContentLayer(), nullptr);
}

TEST_F(QeClippingNodeTest, CloneMasksACopyOfTheContentWithTheSpritesImageWhereTheSpriteIs) {
  QeClippingNode* clip = addClip(false);
  ASSERT_NE(clip, nullptr);
  VoSprite* sprite = VoSprite::create("halfmask.png", true);
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(Vec2(800, 300));
  engine::Node* parent = engine::Node::create();
  scene->addChild(parent);
  QeClippingNode* copy = clip->cloneToNode(parent, sprite, 5);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getParent(), parent);
  EXPECT_EQ(copy->getLocalZOrder(), 5);
  EXPECT_EQ(copy->getPosition(), Vec2(800, 300));
  EXPECT_FALSE(copy->isInverted());
  ASSERT_NE(copy->getContentLayer(), nullptr);
  EXPECT_NE(copy->getContentLayer(), clip->getContentLayer());
  EXPECT_EQ(copy->getContentLayer()->getParent(), copy);
  // Its own empty layer stays beside the clone.
  EXPECT_EQ(copy->getChildrenCount(), 2u);
  EXPECT_EQ(copy->getContentLayer()->getChildrenCount(), clip->getContentLayer()->getChildrenCount());
  EXPECT_EQ(clip->cloneToNode(nullptr, sprite, 0), nullptr);
  EXPECT_EQ(clip->cloneToNode(parent, nullptr, 0), nullptr);
}

}  // namespace
}  // namespace markup_test
