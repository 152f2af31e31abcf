#include <gtest/gtest.h>

#include "DrawnPixels.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Renderer.h"

using namespace engine;
using namespace drawntest;

namespace {

// 40 x 40 content (a red square) under a clipping node at (100, 50).
Sprite* content() { return Sprite::createWithTexture(solid("clip-red", 40, 40, kRed)); }

// A 20 x 20 stencil whose left half is opaque and whose right half has alpha 100.
Sprite* halfSolidStencil() {
  return Sprite::createWithTexture(
      makeTexture("clip-stencil", 20, 20, [](int x, int) { return Color4B(255, 255, 255, x < 10 ? 255 : 100); }));
}

}  // namespace

TEST(ClippingNode, ContentShowsOnlyWhereTheStencilDrewOrOutsideItWhenInverted) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  struct Case {
    const char* name;
    bool inverted;
    float threshold;
    Color4B inStencilOpaque, inStencilFaint, outsideStencil;
  };
  // The stencil covers x 90..110 (opaque 90..100, faint 100..110), y 40..60; content covers 80..120.
  const Case cases[] = {
      {"plain", false, 1.f, kRed, kRed, kBlack},
      {"inverted", true, 1.f, kBlack, kBlack, kRed},
      {"alpha threshold drops faint texels", false, 0.5f, kRed, kBlack, kBlack},
      {"inverted with threshold", true, 0.5f, kBlack, kRed, kRed},
      {"threshold 0 keeps every visible texel", false, 0.f, kRed, kRed, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClippingNode* clip = ClippingNode::create(halfSolidStencil());
    ASSERT_NE(clip, nullptr);
    clip->setInverted(c.inverted);
    clip->setAlphaThreshold(c.threshold);
    clip->setPosition(Vec2(100, 50));
    clip->addChild(content());
    show(gfx, clip);
    EXPECT_PRED3(near, gfx.pixelAt(95, 50), c.inStencilOpaque, 3) << gfx.pixelAt(95, 50);
    EXPECT_PRED3(near, gfx.pixelAt(105, 50), c.inStencilFaint, 3) << gfx.pixelAt(105, 50);
    EXPECT_PRED3(near, gfx.pixelAt(115, 50), c.outsideStencil, 3) << gfx.pixelAt(115, 50);
    // Nothing of the stencil itself is ever seen, and drawing outside the node is untouched.
    EXPECT_PRED3(near, gfx.pixelAt(150, 50), kBlack, 3);
  }
}

TEST(ClippingNode, StencilStateIsRestoredForLaterDrawing) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  Node* root = Node::create();
  ClippingNode* clip = ClippingNode::create(halfSolidStencil());
  clip->setPosition(Vec2(50, 50));
  clip->addChild(content());
  root->addChild(clip);
  // Drawn after the clipping node, outside its stencil: must show in full.
  Sprite* after = Sprite::createWithTexture(solid("clip-blue", 30, 30, kBlue));
  after->setPosition(Vec2(150, 50));
  root->addChild(after);
  show(gfx, root);
  EXPECT_PRED3(near, gfx.pixelAt(150, 50), kBlue, 3);
  EXPECT_PRED3(near, gfx.pixelAt(140, 40), kBlue, 3);
  EXPECT_PRED3(near, gfx.pixelAt(45, 50), kRed, 3);
  EXPECT_PRED3(near, gfx.pixelAt(65, 50), kBlack, 3);
}

TEST(ClippingNode, NestedNodesIntersectTheirStencils) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  // Outer stencil: x 60..140; inner stencil (inverted): x 90..110. Content: x 40..160.
  ClippingNode* outer = ClippingNode::create(Sprite::createWithTexture(solid("clip-w80", 80, 40, kWhite)));
  outer->setPosition(Vec2(100, 50));
  ClippingNode* inner = ClippingNode::create(Sprite::createWithTexture(solid("clip-w20", 20, 40, kWhite)));
  inner->setInverted(true);
  outer->addChild(inner);
  inner->addChild(Sprite::createWithTexture(solid("clip-red120", 120, 20, kRed)));
  show(gfx, outer);
  EXPECT_PRED3(near, gfx.pixelAt(50, 50), kBlack, 3);   // outside the outer stencil
  EXPECT_PRED3(near, gfx.pixelAt(75, 50), kRed, 3);     // inside outer, outside inner
  EXPECT_PRED3(near, gfx.pixelAt(100, 50), kBlack, 3);  // cut by the inverted inner stencil
  EXPECT_PRED3(near, gfx.pixelAt(125, 50), kRed, 3);
  EXPECT_PRED3(near, gfx.pixelAt(150, 50), kBlack, 3);
}

TEST(ClippingNode, EmptyInvertedStencilShowsAllAndMarksAddedLaterCutHoles) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  Node* stencil = Node::create();
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->setInverted(true);
  clip->setAlphaThreshold(0.f);
  clip->setPosition(Vec2(100, 50));
  clip->addChild(content());
  show(gfx, clip);
  EXPECT_PRED3(near, gfx.pixelAt(100, 50), kRed, 3);
  Sprite* bite = Sprite::createWithTexture(solid("clip-bite", 10, 10, kWhite));
  stencil->addChild(bite);
  gfx.step(1);
  EXPECT_PRED3(near, gfx.pixelAt(100, 50), kBlack, 3);
  EXPECT_PRED3(near, gfx.pixelAt(110, 50), kRed, 3);
}

TEST(ClippingNode, StencilEntersAndLeavesWithTheNodeAndWorksWithoutARenderer) {
  TestHarness harness;
  Sprite* stencil = Sprite::create();
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->addChild(Node::create());
  Scene* scene = Scene::create();
  scene->addChild(clip);
  Director::getInstance()->runWithScene(scene);
  harness.step(2);
  EXPECT_TRUE(stencil->isRunning());
  clip->retain();
  clip->removeFromParent();
  EXPECT_FALSE(stencil->isRunning());
  clip->release();
}

TEST(ClippingNode, NestingBeyondTheStencilBitsDrawsTheInnermostUnclipped) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  // Eight levels fill the 8 stencil bits; the ninth has none left.
  Node* root = Node::create();
  Node* parent = root;
  for (int level = 0; level < 8; ++level) {
    ClippingNode* clip = ClippingNode::create(Sprite::createWithTexture(solid("clip-wide", 180, 90, kWhite)));
    clip->setPosition(level == 0 ? Vec2(100, 50) : Vec2::ZERO);
    parent->addChild(clip);
    parent = clip;
  }
  ClippingNode* ninth = ClippingNode::create(Sprite::createWithTexture(solid("clip-w20", 20, 40, kWhite)));
  ninth->addChild(Sprite::createWithTexture(solid("clip-red200", 200, 20, kRed)));
  parent->addChild(ninth);
  show(gfx, root);
  EXPECT_PRED3(near, gfx.pixelAt(100, 50), kRed, 3);
  EXPECT_PRED3(near, gfx.pixelAt(150, 50), kRed, 3);  // outside the ninth stencil: not clipped
  // The eight outer levels (x 10..190) still clip, and the stencil state comes back for the next frame.
  EXPECT_PRED3(near, gfx.pixelAt(5, 50), kBlack, 3);
  EXPECT_PRED3(near, gfx.pixelAt(195, 50), kBlack, 3);
  gfx.step(1);
  EXPECT_PRED3(near, gfx.pixelAt(150, 50), kRed, 3);
}
