/*
 * Draws sprites with shader effects into a small frame and compares the pixels read back with
 * colours worked out by hand. Flat textures take filtering and position out of the result, so one
 * pixel in the middle of a sprite stands for the whole blend; the blurs use a black and white edge
 * instead. A test builds a sprite through the shared helper, sets the mask or the parameters,
 * steps the frame and then reads. The step has to lie between a change and its reading, because
 * the pixels show the last frame drawn.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/renderer/GLProgramState.h"
#include "framework/VoSpriteShader.h"
#include "framework/VoSpriteShaderBlur.h"
#include "framework/VoSpriteShaderBlurQuick.h"
#include "framework/VoSpriteShaderColor.h"
#include "framework/VoSpriteShaderColorHSL.h"
#include "framework/VoSpriteShaderHue.h"
#include "framework/VoSpriteShaderLuminosity.h"
#include "framework/VoSpriteShaderMosaic.h"
#include "framework/VoSpriteShaderMultiply.h"
#include "framework/VoSpriteShaderOverlay.h"
#include "framework/VoSpriteShaderSaturation.h"
#include "framework/VoSpriteShaderScreen.h"
#include "tests/framework/shaders/ShaderTestSupport.h"

namespace shaders_test {
namespace {

// An effect sprite constructed and initialised like a framework sprite, ten times its texture's
// size, centred on the point.
template <class T>
T* effectSprite(engine::Node* parent, engine::Texture2D* texture, const Vec2& centre) {
  // The first reference goes to the autorelease pool before anything can fail, so the sprite needs
  // no delete here. It has to be added to the parent before the next frame to outlive the pool.
  auto* sprite = new T();
  sprite->autorelease();
  EXPECT_TRUE(sprite->initWithTexture(texture));
  // A 4 x 4 flat texture becomes 40 x 40 points: centred on (100, 50) it covers 80..120 by 30..70,
  // so the pixel read at the centre is far from the borders.
  sprite->setScale(10.f);
  sprite->setPosition(centre);
  parent->addChild(sprite);
  return sprite;
}

// One row of the blend table. The factory hides the concrete effect class behind the base pointer,
// which lets different classes share one table and one loop.
struct MaskCase {
  const char* name;
  std::function<VoSpriteShader*(engine::Node*, engine::Texture2D*)> make;
  Color4B texel;
  Color4B maskTexel;
  Color4B expected;
};

template <class T>
std::function<VoSpriteShader*(engine::Node*, engine::Texture2D*)> maker() {
  // The lambda captures nothing, so it can be stored and called long after maker() has returned;
  // its return type is spelled out to convert T* to the base pointer.
  return [](engine::Node* parent, engine::Texture2D* texture) -> VoSpriteShader* {
    return effectSprite<T>(parent, texture, Vec2(100, 50));
  };
}

using ShaderEffects = PixelTest;

TEST_F(ShaderEffects, MaskEffectsDrawTheirBlendOfTexelAndMask) {
  const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), grey(128, 128, 128, 255);
  // The expected values follow from the channels. Saturation: a grey mask has none, so (191, 64,
  // 64) keeps its lightness (191 + 64) / 2 = 128 and turns grey. Screen: 128 x 128 / 255 = 64.
  // Multiply: 255 - 127 x 127 / 255 = 192. Overlay doubles the product for dark texels, 2 x 64 x
  // 128 / 255 = 64, and the inverted product for light ones, 255 - 2 x 64 x 127 / 255 = 191. A
  // mask with alpha 0 leaves the texel as it was.
  const std::vector<MaskCase> cases = {
      {"hue of the mask", maker<VoSpriteShaderHue>(), red, green, Color4B(0, 255, 0, 255)},
      {"hue where the mask is clear", maker<VoSpriteShaderHue>(), red, Color4B(0, 255, 0, 0), red},
      {"saturation of the mask", maker<VoSpriteShaderSaturation>(), Color4B(191, 64, 64, 255), grey, grey},
      {"lightness of the mask", maker<VoSpriteShaderLuminosity>(), red, Color4B(255, 255, 255, 255),
       Color4B(255, 255, 255, 255)},
      {"hue and saturation of the mask", maker<VoSpriteShaderColor>(), grey, green, Color4B(1, 255, 1, 255)},
      {"colour where the mask is clear", maker<VoSpriteShaderColor>(), grey, Color4B(0, 255, 0, 0), grey},
      // "screen" is the plain product, "multiply" the inverted product.
      {"screen", maker<VoSpriteShaderScreen>(), grey, Color4B(128, 255, 0, 255), Color4B(64, 128, 0, 255)},
      {"multiply", maker<VoSpriteShaderMultiply>(), grey, Color4B(128, 255, 0, 255), Color4B(192, 255, 128, 255)},
      {"overlay, dark and light channels", maker<VoSpriteShaderOverlay>(), Color4B(64, 191, 64, 255),
       Color4B(128, 128, 255, 255), Color4B(64, 191, 128, 255)},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's sprite stood at the same point and would still be in the frame. The
    // texture keys repeat as well, which works because patternTexture drops the old entry before
    // it adds the new one.
    scene->removeAllChildren();
    VoSpriteShader* sprite = c.make(scene, flatTexture("texel", c.texel));
    sprite->setMaskTexture(flatTexture("mask", c.maskTexel));
    gfx.step();
    EXPECT_PRED2(nearRgb, gfx.pixelAtDesign(Vec2(100, 50)), c.expected) << gfx.pixelAtDesign(Vec2(100, 50));
  }
}

// The blend comes first: red with the hue of green is (0, 255, 0). The sprite colour then scales
// it by 128 / 255, which leaves (0, 128, 0).
TEST_F(ShaderEffects, MaskEffectsAreMultipliedByTheSpriteColour) {
  VoSpriteShaderHue* sprite = effectSprite<VoSpriteShaderHue>(scene, flatTexture("red", Color4B(255, 0, 0, 255)), Vec2(100, 50));
  sprite->setMaskTexture(flatTexture("green", Color4B(0, 255, 0, 255)));
  sprite->setColor(engine::Color3B(128, 128, 128));
  gfx.step();
  EXPECT_PRED2(nearRgb, gfx.pixelAtDesign(Vec2(100, 50)), Color4B(0, 128, 0, 255)) << gfx.pixelAtDesign(Vec2(100, 50));
}

TEST_F(ShaderEffects, SpritesOfOneEffectShareOneProgramButNotTheirParameters) {
  engine::Texture2D* texture = flatTexture("red", Color4B(255, 0, 0, 255));
  VoSpriteShaderHue* first = effectSprite<VoSpriteShaderHue>(scene, texture, Vec2(50, 50));
  VoSpriteShaderHue* second = effectSprite<VoSpriteShaderHue>(scene, texture, Vec2(150, 50));
  // Checked first, since two null programs would also compare equal.
  ASSERT_NE(first->getGLProgram(), nullptr);
  EXPECT_EQ(first->getGLProgram(), second->getGLProgram());
  EXPECT_EQ(VoSpriteShader::getShader("hue"), first->getGLProgram());
  // The mask belongs to the state and not to the program: with a shared state the second sprite
  // would turn blue too.
  EXPECT_NE(first->getGLProgramState(), second->getGLProgramState());
  // Only the first has a mask: the second shows its texture as it is.
  first->setMaskTexture(flatTexture("blue", Color4B(0, 0, 255, 255)));
  gfx.step();
  EXPECT_PRED2(nearRgb, gfx.pixelAtDesign(Vec2(50, 50)), Color4B(0, 0, 255, 255)) << gfx.pixelAtDesign(Vec2(50, 50));
  EXPECT_PRED2(nearRgb, gfx.pixelAtDesign(Vec2(150, 50)), Color4B(255, 0, 0, 255)) << gfx.pixelAtDesign(Vec2(150, 50));
}

TEST_F(ShaderEffects, EffectSpritesFromFilesAreNullWhenTheImageCannotBeRead) {
  const std::string image = std::string(POMEL_FIXTURES_DIR) + "/renderer/sheet.png";
  VoSpriteShaderOverlay* overlay = VoSpriteShaderOverlay::create(image);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getGLProgram(), VoSpriteShader::getShader("overlay"));
  // Compared as C strings, by their characters; comparing the pointers would say nothing about the
  // name.
  EXPECT_STREQ(overlay->getSpriteFileName(), image.c_str());
  EXPECT_EQ(VoSpriteShaderOverlay::create("no/such/image.png"), nullptr);
  EXPECT_EQ(VoSpriteShaderMosaic::create(std::string(POMEL_FIXTURES_DIR) + "/renderer/corrupt.png"), nullptr);
}

TEST_F(ShaderEffects, ColorHslTintsByTheMaskColourAndItsScales) {
  struct Case {
    const char* name;
    engine::Color3B maskColor;
    float saturationScale, luminosityScale;
    Color4B expected;
  };
  // Pure red and pure green both have lightness 0.5. Their product 0.25 at full saturation is a
  // green of 128; a luminosity scale of 2 brings it back to 0.5, a green of 255. With saturation 0
  // the same lightness 0.5 is the grey 128. Black has lightness 0, so the product is black.
  const std::vector<Case> cases = {
      {"default black mask colour", engine::Color3B(0, 0, 0), 1.f, 1.f, Color4B(0, 0, 0, 255)},
      {"lightness multiplied", engine::Color3B(0, 255, 0), 1.f, 1.f, Color4B(0, 128, 0, 255)},
      {"lightness scaled back up", engine::Color3B(0, 255, 0), 1.f, 2.f, Color4B(0, 255, 0, 255)},
      {"no saturation left", engine::Color3B(0, 255, 0), 0.f, 2.f, Color4B(128, 128, 128, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->removeAllChildren();
    auto* sprite = effectSprite<VoSpriteShaderColorHSL>(scene, flatTexture("red", Color4B(255, 0, 0, 255)), Vec2(100, 50));
    // Black is left unset on purpose of the first row: it checks the value the sprite starts with,
    // not the setter.
    if (c.maskColor != engine::Color3B(0, 0, 0)) sprite->setMaskColor(c.maskColor);
    sprite->setSaturationScale(c.saturationScale);
    sprite->setLuminosityScale(c.luminosityScale);
    gfx.step();
    EXPECT_PRED2(nearRgb, gfx.pixelAtDesign(Vec2(100, 50)), c.expected) << gfx.pixelAtDesign(Vec2(100, 50));
  }
}

// A texture of 20 x 4 texels, black on the left half and white on the right, drawn at 10 times
// its size from x = 0: texel column c covers frame columns 10c to 10c + 9.
engine::Texture2D* blackWhiteTexture() {
  return patternTexture("black-white", 20, 4, [](int x) {
    return x < 10 ? Color4B(0, 0, 0, 255) : Color4B(255, 255, 255, 255);
  });
}

TEST_F(ShaderEffects, BlurSmearsAnEdgeAndTheQuickBlurDrawsTheSame) {
  // At scale 10 the sprites are 200 x 40 points, spanning 0..40 and 50..90 in height, so they do
  // not overlap and the same column can be compared in both.
  auto* blur = effectSprite<VoSpriteShaderBlur>(scene, blackWhiteTexture(), Vec2(100, 20));
  auto* quick = effectSprite<VoSpriteShaderBlurQuick>(scene, blackWhiteTexture(), Vec2(100, 70));
  ASSERT_EQ(blur->getGLProgram(), VoSpriteShaderBlur::getShader());
  ASSERT_EQ(quick->getGLProgram(), VoSpriteShaderBlurQuick::getShader());
  gfx.step();
  // Far from the edge (more than 10/3 texels) nothing changes; at the edge the halves mix.
  EXPECT_PRED2(nearRgb, gfx.pixelAt(25, 20), Color4B(0, 0, 0, 255)) << gfx.pixelAt(25, 20);
  EXPECT_PRED2(nearRgb, gfx.pixelAt(175, 20), Color4B(255, 255, 255, 255)) << gfx.pixelAt(175, 20);
  // These columns lie within one texel of the edge at 100. The bounds 10 and 245 matter: two
  // sprites without any blur would also agree with each other, but they would be pure black or
  // white here.
  for (int x : {92, 97, 100, 103, 108}) {
    SCOPED_TRACE(x);
    const Color4B edge = gfx.pixelAt(x, 20);
    EXPECT_GT(edge.r, 10);
    EXPECT_LT(edge.r, 245);
    EXPECT_PRED2(nearRgb, gfx.pixelAt(x, 70), edge) << gfx.pixelAt(x, 70) << " vs " << edge;
  }
  EXPECT_LT(gfx.pixelAt(95, 20).r, gfx.pixelAt(105, 20).r);
}

TEST_F(ShaderEffects, BlurSettingsIgnoreBadValuesAndInitialisationRestoresTheDefaults) {
  auto* blur = new VoSpriteShaderBlur();
  blur->autorelease();
  blur->setBlurRadius(9.f);
  blur->setBlurSampleNum(4.f);
  // Shows that the setter took the 9, so the 5 read after initWithTexture comes from the
  // initialisation. Settings made before it are lost.
  EXPECT_EQ(blur->getBlurRadius(), 9.f);
  ASSERT_TRUE(blur->initWithTexture(blackWhiteTexture()));
  EXPECT_EQ(blur->getBlurRadius(), 5.f);
  EXPECT_EQ(blur->getBlurSampleNum(), 3.f);
  // Zero and negative radii and a sample number of 1 are dropped, leaving the earlier values in
  // place.
  blur->setBlurRadius(0.f);
  blur->setBlurRadius(-2.f);
  blur->setBlurSampleNum(1.f);
  EXPECT_EQ(blur->getBlurRadius(), 5.f);
  EXPECT_EQ(blur->getBlurSampleNum(), 3.f);

  // A wider blur reaches texels the default one does not.
  blur->setScale(10.f);
  blur->setPosition(Vec2(100, 50));
  scene->addChild(blur);
  gfx.step();
  // Column 60 is about 4 texels left of the edge: beyond the 10/3 texels of the default radius,
  // within the reach of a radius of 8.
  EXPECT_PRED2(nearRgb, gfx.pixelAt(60, 50), Color4B(0, 0, 0, 255)) << gfx.pixelAt(60, 50);
  blur->setBlurRadius(8.f);
  gfx.step();
  EXPECT_GT(gfx.pixelAt(60, 50).r, 3) << gfx.pixelAt(60, 50);
}

TEST_F(ShaderEffects, MosaicDividesItsSamplesBySizeSquaredWhateverTheSpriteColour) {
  struct Case {
    const char* name;
    float size;
    int expectedGrey;
  };
  // A size of 2.5 takes 3 x 3 samples and divides by 6.25: 100 becomes 144.
  const std::vector<Case> cases = {{"default 12", 0.f, 100}, {"whole size 2", 2.f, 100}, {"size 2.5", 2.5f, 144}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->removeAllChildren();
    auto* mosaic = effectSprite<VoSpriteShaderMosaic>(scene, flatTexture("grey", Color4B(100, 100, 100, 255)), Vec2(100, 50));
    EXPECT_EQ(mosaic->getMosaic(), 12.f);
    // A negative size is ignored; if it were stored, the first row would no longer draw with 12.
    mosaic->setMosaic(-1.f);
    if (c.size > 0.f) mosaic->setMosaic(c.size);
    // Black would turn the result to 0 if the sprite colour were multiplied in, as the mask
    // effects do.
    mosaic->setColor(engine::Color3B(0, 0, 0));
    gfx.step();
    const Color4B g(uint8_t(c.expectedGrey), uint8_t(c.expectedGrey), uint8_t(c.expectedGrey), 255);
    EXPECT_PRED2(nearRgb, gfx.pixelAtDesign(Vec2(100, 50)), g) << gfx.pixelAtDesign(Vec2(100, 50));
  }
}

TEST_F(ShaderEffects, GreyLookDrawsTheTextureInsteadOfTheEffect) {
  auto* hue = effectSprite<VoSpriteShaderHue>(scene, flatTexture("red", Color4B(255, 0, 0, 255)), Vec2(100, 50));
  hue->setMaskTexture(flatTexture("green", Color4B(0, 255, 0, 255)));
  // With the usual luma weights red gives 0.299 x 255 = 76, while the green of the effect would
  // give about 150, so the value tells which of the two was turned grey.
  hue->setGrayEnabled(true);
  gfx.step();
  // Grey of red, not of the effect's green; the effect's mask stays off the shared grey state.
  EXPECT_PRED2(nearRgb, gfx.pixelAtDesign(Vec2(100, 50)), Color4B(76, 76, 76, 255)) << gfx.pixelAtDesign(Vec2(100, 50));
}

}  // namespace
}  // namespace shaders_test
