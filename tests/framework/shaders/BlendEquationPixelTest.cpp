/*
 * Draws sprites over a grey frame and reads pixels back to see which blend equation was in force.
 * The equation is GL state, so it reaches whatever is drawn between the point where a sprite sets
 * it and the point where it is put back, children included. Plain sprites placed inside and after
 * the tested one reveal both effects. With both factors at one, each expected colour is a simple
 * sum or difference, clamped to 0..255.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "framework/VoSpriteBlendEquation.h"
#include "tests/framework/shaders/ShaderTestSupport.h"

namespace shaders_test {
namespace {

using BlendEquationSprite = PixelTest;

// Adding light: both colours count in full, so the equation alone decides the result.
const engine::BlendFunc kOneOne{engine::blend::ONE, engine::blend::ONE};

// Sets no equation of its own, so it shows the one left in force by whatever was drawn before it.
engine::Sprite* plainSprite(engine::Texture2D* texture, const Vec2& position, float scale) {
  engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
  sprite->setBlendFunc(kOneOne);
  sprite->setPosition(position);
  sprite->setScale(scale);
  return sprite;
}

// Subtracting gives 150 - 100 = 50, 120 - 100 = 20 and 60 - 100, clamped to 0. The reverse order
// gives 0, 0 and 100 - 60 = 40. The child has the same texture, so it must match its parent's
// pixel.
TEST_F(BlendEquationSprite, SpriteAndChildrenUseTheEquationAndLaterSpritesAddAgain) {
  struct Case {
    const char* name;
    int mode;
    Color4B expected;
  };
  // Frame grey 100, sprite (150, 120, 60).
  const std::vector<Case> cases = {
      {"add", 0, Color4B(250, 220, 160, 255)},
      {"subtract: sprite minus frame", 1, Color4B(50, 20, 0, 255)},
      {"reverse subtract: frame minus sprite", 2, Color4B(0, 0, 40, 255)},
  };
  engine::Texture2D* texture = flatTexture("warm", Color4B(150, 120, 60, 255));
  engine::Texture2D* dim = flatTexture("dim", Color4B(20, 20, 20, 255));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->removeAllChildren();
    scene->addChild(engine::LayerColor::create(engine::Color4B(100, 100, 100, 255), 200, 100));
    // The sprite covers 30..70 on x; its child, in the sprite's space, 90..130; the sibling
    // queued after both, 150..190.
    VoSpriteBlendEquation* sprite = VoSpriteBlendEquation::create(nullptr);
    ASSERT_NE(sprite, nullptr);
    sprite->initWithTexture(texture);
    sprite->setBlendFunc(kOneOne);
    sprite->setPosition(Vec2(50, 50));
    sprite->setScale(10.f);
    if (c.mode == 1) sprite->setBlendGlFuncSubtract();
    if (c.mode == 2) sprite->setBlendGlFuncReverseSutract();
    if (c.mode == 0) sprite->setBlendGlFuncAdd();
    EXPECT_EQ(sprite->getBlendEquationMode(), uint32_t(c.mode));
    sprite->addChild(plainSprite(texture, Vec2(8, 2), 1.f));
    scene->addChild(sprite);
    // Reads 100 + 20 = 120 if adding is back in force; under a subtraction left behind it would
    // read 0 or 80.
    scene->addChild(plainSprite(dim, Vec2(170, 50), 10.f));
    gfx.step();
    EXPECT_PRED2(nearRgb, gfx.pixelAtDesign(Vec2(50, 50)), c.expected) << gfx.pixelAtDesign(Vec2(50, 50));
    EXPECT_PRED2(nearRgb, gfx.pixelAtDesign(Vec2(110, 50)), c.expected) << gfx.pixelAtDesign(Vec2(110, 50));
    EXPECT_PRED2(nearRgb, gfx.pixelAtDesign(Vec2(170, 50)), Color4B(120, 120, 120, 255))
        << gfx.pixelAtDesign(Vec2(170, 50));
  }
}

// The inner sprite keeps the default mode 0 and reads 100 - 20 = 80; had it switched to adding, it
// would read 120. The third sprite, at 30 + 14 * 10 = 170, still gives (0, 0, 40), which shows
// that the end of the inner one did not reset the equation either.
TEST_F(BlendEquationSprite, AnAddingSpriteInsideASubtractingOneLeavesTheEquationAlone) {
  scene->addChild(engine::LayerColor::create(engine::Color4B(100, 100, 100, 255), 200, 100));
  engine::Texture2D* texture = flatTexture("warm", Color4B(150, 120, 60, 255));
  VoSpriteBlendEquation* outer = VoSpriteBlendEquation::create(nullptr);
  outer->initWithTexture(texture);
  outer->setBlendFunc(kOneOne);
  outer->setBlendGlFuncReverseSutract();
  outer->setPosition(Vec2(50, 50));
  outer->setScale(10.f);
  scene->addChild(outer);
  // Mode 0 touches no GL state on either side of its drawing: inside the outer sprite it still
  // draws reverse-subtracted, and its end does not switch the outer sprite's equation back.
  VoSpriteBlendEquation* inner = VoSpriteBlendEquation::create(nullptr);
  inner->initWithTexture(flatTexture("dim", Color4B(20, 20, 20, 255)));
  inner->setBlendFunc(kOneOne);
  inner->setPosition(Vec2(8, 2));
  outer->addChild(inner);
  outer->addChild(plainSprite(texture, Vec2(14, 2), 1.f));
  gfx.step();
  EXPECT_PRED2(nearRgb, gfx.pixelAtDesign(Vec2(50, 50)), Color4B(0, 0, 40, 255)) << gfx.pixelAtDesign(Vec2(50, 50));
  EXPECT_PRED2(nearRgb, gfx.pixelAtDesign(Vec2(110, 50)), Color4B(80, 80, 80, 255)) << gfx.pixelAtDesign(Vec2(110, 50));
  EXPECT_PRED2(nearRgb, gfx.pixelAtDesign(Vec2(170, 50)), Color4B(0, 0, 40, 255)) << gfx.pixelAtDesign(Vec2(170, 50));
}

TEST_F(BlendEquationSprite, AMissingImageStillGivesASpriteThatDrawsNothing) {
  scene->addChild(engine::LayerColor::create(engine::Color4B(100, 100, 100, 255), 200, 100));
  VoSpriteBlendEquation* sprite = VoSpriteBlendEquation::create("no/such/image.png");
  ASSERT_NE(sprite, nullptr);
  sprite->setBlendGlFuncSubtract();
  sprite->setPosition(Vec2(100, 50));
  scene->addChild(sprite);
  // Placed on the same spot as the sprite without an image: 100 + 20 = 120 means that sprite left
  // the grey untouched and adding is in force afterwards.
  scene->addChild(plainSprite(flatTexture("dim", Color4B(20, 20, 20, 255)), Vec2(100, 50), 10.f));
  gfx.step();
  EXPECT_PRED2(nearRgb, gfx.pixelAtDesign(Vec2(100, 50)), Color4B(120, 120, 120, 255))
      << gfx.pixelAtDesign(Vec2(100, 50));
}

}  // namespace
}  // namespace shaders_test
