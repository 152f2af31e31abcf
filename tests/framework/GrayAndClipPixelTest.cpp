/*
 * Renders small scenes and reads single pixels back, to check what the grey program makes of a
 * colour and where a clip rectangle lets a layer's content through. The tests build nodes of one
 * solid colour under the fixture's scene, call gfx.step() to draw a frame and compare samples with
 * a small tolerance. A change to a node shows up only after the next gfx.step(), so each group of
 * checks follows its own step. The capture test also switches static flags in VoUtils, which
 * outlive a test and have to be put back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/GraphicsHarness.h"
#include "framework/VoLayer.h"
#include "framework/VoSpriteShader.h"
#include "framework/VoSpriteShaderGray.h"
#include "platform/VoUtils.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "support/GraphicsSupport.h"

namespace framework_test {
namespace {

using engine::Color4B;

// A texture whose texels are stored exactly as given.
engine::Texture2D* flatTexture(const char* key, Color4B texel) {
  // 4 x 4 texels of four bytes each, 64 bytes in all; the loop below advances one texel at a time.
  std::vector<uint8_t> px(4 * 4 * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = texel.r;
    px[i + 1] = texel.g;
    px[i + 2] = texel.b;
    px[i + 3] = texel.a;
  }
  engine::Image image;
  image.initWithRawData(px.data(), px.size(), 4, 4, 8, true);
  // Drops whatever the cache holds under this key first, so that the key stands for the texels
  // given now and not for those of an earlier call.
  engine::TextureCache::getInstance()->removeTextureForKey(key);
  return engine::TextureCache::getInstance()->addImage(&image, key);
}

bool near(const Color4B& a, const Color4B& b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2 &&
         std::abs(a.a - b.a) <= 2;
}

using PixelTest = test_support::SmallFrameTest;

TEST_F(PixelTest, GreyProgramIsBuiltOnceAndKeepsAlpha) {
  engine::GLProgram* gray = VoSpriteShaderGray::getShader();
  ASSERT_NE(gray, nullptr);
  // The same pointer has to come back from a second call and from the lookup by name, so both
  // routes share one program.
  EXPECT_EQ(VoSpriteShaderGray::getShader(), gray);
  EXPECT_EQ(VoSpriteShader::getShader("gray"), gray);

  // The texel (1, 0, 0, 0.5) becomes (0.299, 0.299, 0.299, 0.5); drawn over opaque black with
  // premultiplied blending, that leaves 0.299 of white.
  TestSprite* halfRed = TestSprite::create();
  halfRed->setTexture(flatTexture("half-red", Color4B(255, 0, 0, 128)));
  // TestSprite::init() left a 50 x 50 rectangle. It is cut down to the texture's 4 x 4 texels
  // here, and the scale of 10 then makes the sprite 40 points wide.
  halfRed->setTextureRect(engine::Rect(0, 0, 4, 4));
  halfRed->setScale(10.f);
  halfRed->setPosition(engine::Vec2(50, 50));
  scene->addChild(halfRed);
  TestSprite* green = TestSprite::create();
  green->setTexture(flatTexture("green", Color4B(0, 255, 0, 255)));
  green->setTextureRect(engine::Rect(0, 0, 4, 4));
  green->setScale(10.f);
  green->setPosition(engine::Vec2(150, 50));
  scene->addChild(green);

  gfx.step();
  // The ungreyed frame is the reference: red 255 is added as stored and the black beneath
  // contributes nothing, while alpha becomes 128 + 255 x 127 / 255 = 255.
  EXPECT_PRED2(near, gfx.pixelAtDesign(engine::Vec2(50, 50)), Color4B(255, 0, 0, 255))
      << gfx.pixelAtDesign(engine::Vec2(50, 50));
  halfRed->setGrayEnabled(true);
  green->setGrayEnabled(true);
  gfx.step();
  // 0.299 x 255 = 76.2. Multiplying by the alpha a second time would halve this to about 38, well
  // outside the tolerance.
  EXPECT_PRED2(near, gfx.pixelAtDesign(engine::Vec2(50, 50)), Color4B(76, 76, 76, 255))
      << gfx.pixelAtDesign(engine::Vec2(50, 50));
  // Green has a weight of its own: 0.587 x 255 = 149.7.
  EXPECT_PRED2(near, gfx.pixelAtDesign(engine::Vec2(150, 50)), Color4B(150, 150, 150, 255))
      << gfx.pixelAtDesign(engine::Vec2(150, 50));
  // Switching grey off has to bring the original colour back in the next frame, so the setting is
  // not a one-way change.
  green->setGrayEnabled(false);
  gfx.step();
  EXPECT_PRED2(near, gfx.pixelAtDesign(engine::Vec2(150, 50)), Color4B(0, 255, 0, 255))
      << gfx.pixelAtDesign(engine::Vec2(150, 50));
}

TEST_F(PixelTest, GreyReachesPlainSpriteChildren) {
  VoLayer* layer = VoLayer::create();
  scene->addChild(layer);
  engine::Sprite* plain = engine::Sprite::createWithTexture(flatTexture("blue", Color4B(0, 0, 255, 255)));
  plain->setScale(10.f);
  plain->setPosition(engine::Vec2(50, 50));
  layer->addChild(plain);
  // The child is an engine sprite without the framework mixin, so it has no grey switch of its
  // own; the second argument is what carries the setting from the layer down to it.
  layer->setGrayEnabled(true, true);
  gfx.step();
  // 0.114 of blue.
  EXPECT_PRED2(near, gfx.pixelAtDesign(engine::Vec2(50, 50)), Color4B(29, 29, 29, 255))
      << gfx.pixelAtDesign(engine::Vec2(50, 50));
}

// A layer clipped to `clip` (in its own space), filled with one colour over the whole frame.
VoLayer* clippedFill(engine::Node* parent, const engine::Rect& clip, Color4B colour) {
  VoLayer* layer = VoLayer::create();
  layer->setContentSize(engine::Size(200, 100));
  layer->setClipArea(clip);
  // The fill reaches past the clip rectangles used with it, so where the colour stops is decided
  // by the clip and not by the edge of the fill.
  layer->addChild(engine::LayerColor::create(colour, 200, 100));
  parent->addChild(layer);
  return layer;
}

TEST_F(PixelTest, ClippedLayersDrawOnlyInsideTheirRectangles) {
  VoLayer* outer = clippedFill(scene, engine::Rect(20, 20, 100, 60), Color4B(255, 0, 0, 255));
  gfx.step();
  // The clip spans x 20 to 120 and y 20 to 80: (30, 30) lies inside, (10, 10) before its corner
  // and (150, 50) beyond its right edge, though the fill covers all three.
  EXPECT_PRED2(near, gfx.pixelAt(30, 30), Color4B(255, 0, 0, 255)) << gfx.pixelAt(30, 30);
  EXPECT_PRED2(near, gfx.pixelAt(10, 10), Color4B(0, 0, 0, 255)) << gfx.pixelAt(10, 10);
  EXPECT_PRED2(near, gfx.pixelAt(150, 50), Color4B(0, 0, 0, 255)) << gfx.pixelAt(150, 50);

  // Nested: only the intersection of both rectangles.
  clippedFill(outer, engine::Rect(80, 0, 100, 100), Color4B(0, 255, 0, 255));
  gfx.step();
  // The inner clip spans x 80 to 180, and the outer one cuts it to 80 to 120. So x = 100 is green,
  // x = 50 shows only the outer red, and x = 150 stays black although it is inside the inner clip.
  EXPECT_PRED2(near, gfx.pixelAt(100, 50), Color4B(0, 255, 0, 255)) << gfx.pixelAt(100, 50);
  EXPECT_PRED2(near, gfx.pixelAt(50, 50), Color4B(255, 0, 0, 255)) << gfx.pixelAt(50, 50);
  EXPECT_PRED2(near, gfx.pixelAt(150, 50), Color4B(0, 0, 0, 255)) << gfx.pixelAt(150, 50);

  // Disjoint: the inner layer draws nothing at all.
  VoLayer* lone = clippedFill(scene, engine::Rect(0, 0, 10, 10), Color4B(255, 0, 0, 255));
  lone->setOpacity(255);
  VoLayer* inner = clippedFill(lone, engine::Rect(150, 50, 20, 20), Color4B(0, 0, 255, 255));
  gfx.step();
  EXPECT_PRED2(near, gfx.pixelAt(160, 60), Color4B(0, 0, 0, 255)) << gfx.pixelAt(160, 60);
  // The parent's clip ends at x = 10 and this one starts at x = 150, so nothing is left; an empty
  // intersection is stored as the zero rectangle.
  EXPECT_EQ(inner->getScissorRect(), engine::Rect::ZERO);
  // The empty clip of the child must not affect its parent, which still fills its own corner.
  EXPECT_PRED2(near, gfx.pixelAt(5, 5), Color4B(255, 0, 0, 255)) << gfx.pixelAt(5, 5);
}

TEST_F(PixelTest, ClipInTheParentStaysWhileTheLayerMoves) {
  struct Case {
    bool inParent;
    Color4B at30, at130;
  };
  const Color4B red(255, 0, 0, 255), black(0, 0, 0, 255);
  // With the clip in the parent it stays at x 20 to 120, so x = 30 is red and x = 130 black. In
  // the layer's own space it moves along by 50 to x 70 to 170, and the two samples swap.
  const Case cases[] = {{true, red, black}, {false, black, red}};
  for (const Case& c : cases) {
    VoLayer* layer = VoLayer::create();
    layer->setContentSize(engine::Size(200, 100));
    engine::LayerColor* fill = engine::LayerColor::create(red, 400, 100);
    // After the move by 50 the fill covers x -50 to 350, so both samples have red behind them and
    // a black one can only come from the clip.
    fill->setPosition(Vec2(-100, 0));
    layer->addChild(fill);
    layer->setClipArea(engine::Rect(20, 20, 100, 60), c.inParent);
    scene->addChild(layer);
    layer->setPosition(Vec2(50, 0));
    gfx.step();
    EXPECT_PRED2(near, gfx.pixelAt(30, 30), c.at30) << "in parent " << c.inParent;
    EXPECT_PRED2(near, gfx.pixelAt(130, 30), c.at130) << "in parent " << c.inParent;
    // Takes this case's layer out of the scene, or its red would still be drawn under the samples
    // of the next case.
    layer->removeFromParent();
  }
}

TEST_F(PixelTest, DuringACaptureTheClipMovesByTheCaptureOffset) {
  VoLayer* layer = clippedFill(scene, engine::Rect(20, 20, 100, 60), Color4B(255, 0, 0, 255));
  // This normal draw has to come first: it stores the rectangle that the capture frame then
  // shifts.
  gfx.step();
  EXPECT_EQ(layer->getScissorRect(), engine::Rect(20, 20, 100, 60));
  // The capture reuses the window rectangle of the last normal draw, moved by the offset.
  VoUtils::s_isCaptureScreen = true;
  // An offset of 50 moves the clip from x 20 to 120 over to x 70 to 170, which brings x = 150
  // inside and leaves x = 40 outside.
  VoUtils::s_isCaptureScreenOffset = Vec2(50, 0);
  gfx.step();
  // Both statics are reset before the checks, so that no later frame or test is drawn as a
  // capture.
  VoUtils::s_isCaptureScreen = false;
  VoUtils::s_isCaptureScreenOffset = Vec2::ZERO;
  EXPECT_PRED2(near, gfx.pixelAt(150, 50), Color4B(255, 0, 0, 255)) << gfx.pixelAt(150, 50);
  EXPECT_PRED2(near, gfx.pixelAt(40, 50), Color4B(0, 0, 0, 255)) << gfx.pixelAt(40, 50);
  EXPECT_EQ(layer->getScissorRect(), engine::Rect(20, 20, 100, 60)) << "not updated by a capture";
}

TEST_F(PixelTest, ProtectedNodeDrawsBetweenNegativeAndOtherChildren) {
  VoLayer* layer = VoLayer::create();
  scene->addChild(layer);
  // Three overlapping fills of shrinking width show the order: red 200 wide at z -1, green 100
  // wide in the protected node, blue 50 wide at z 0. Were the protected node drawn last, x = 25
  // would be green; were it drawn first, x = 75 would be red.
  layer->addChild(engine::LayerColor::create(Color4B(255, 0, 0, 255), 200, 100), -1);
  layer->getProtectedNode()->addChild(engine::LayerColor::create(Color4B(0, 255, 0, 255), 100, 100));
  layer->addChild(engine::LayerColor::create(Color4B(0, 0, 255, 255), 50, 100), 0);
  gfx.step();
  EXPECT_PRED2(near, gfx.pixelAt(25, 50), Color4B(0, 0, 255, 255)) << gfx.pixelAt(25, 50);
  EXPECT_PRED2(near, gfx.pixelAt(75, 50), Color4B(0, 255, 0, 255)) << gfx.pixelAt(75, 50);
  EXPECT_PRED2(near, gfx.pixelAt(150, 50), Color4B(255, 0, 0, 255)) << gfx.pixelAt(150, 50);
}

}  // namespace
}  // namespace framework_test
