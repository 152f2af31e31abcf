/*
 * Checks shader programs by drawing one sprite into a tiny render texture and reading a pixel
 * back. The helpers make solid textures with straight alpha and return the drawn colour without
 * blending, so a test can compare it with the shader's arithmetic. The tests cover looking up
 * programs by name, setting uniforms through a program state, and the null result and log line of
 * a shader that does not compile. Each needs a working graphics harness before it touches a
 * program or texture.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;

namespace {

// Draws the sprite alone, unblended, into a 4 x 4 render texture and returns the centre pixel.
Color4B drawnPixel(Sprite* sprite) {
  RenderTexture* rt = RenderTexture::create(4, 4);
  rt->setQueueRenderMode(false);
  // With blending off, the shader's output is stored as it is, alpha included, which lets the
  // tests check an alpha of 128.
  sprite->setBlendFunc(BlendFunc::DISABLE);
  // Anchored at its corner and scaled to 4 units wide, the sprite is meant to fill the target from
  // the origin. A square texture 4 wide keeps a scale of 1.
  sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  sprite->setScale(4.f / sprite->getContentSize().width);
  rt->beginWithClear(0, 0, 0, 0);
  rt->visitNode(sprite);
  rt->end();
  Image* image = rt->newImage(true);
  // Column 2 of row 2 in a picture 4 pixels wide is pixel 10, so its bytes start at 40.
  const uint8_t* p = image->getData() + (2 * 4 + 2) * 4;
  // Copied out before the release below, after which the pointer must not be used.
  Color4B c(p[0], p[1], p[2], p[3]);
  image->release();
  return c;
}

Texture2D* straightTexture(const char* key, Color4B c) {
  std::vector<uint8_t> px(4 * 4 * 4);
  for (size_t i = 0; i < px.size(); i += 4) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
  Image image;
  // The final false keeps the pixels straight, so a shader reads the colour as given and not
  // scaled by its alpha.
  image.initWithRawData(px.data(), px.size(), 4, 4, 8, false);
  // Clears the key so that the texture added next holds this colour and not an earlier one.
  TextureCache::getInstance()->removeTextureForKey(key);
  return TextureCache::getInstance()->addImage(&image, key);
}

}  // namespace

TEST(Programs, BuiltInsAreCachedByNameAndGreyKeepsAlpha) {
  GraphicsHarness gfx(rendertest::frame(16, 16));
  ASSERT_TRUE(gfx.ok());
  GLProgramCache* cache = GLProgramCache::getInstance();
  for (const char* name : {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP,
                           GLProgram::SHADER_NAME_POSITION_COLOR, GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST,
                           GLProgram::SHADER_NAME_POSITION_GRAYSCALE}) {
    SCOPED_TRACE(name);
    GLProgram* program = cache->getGLProgram(name);
    ASSERT_NE(program, nullptr);
    // A second lookup must give the same object, which shows that the program is kept and not
    // built anew.
    EXPECT_EQ(cache->getGLProgram(name), program);
  }
  EXPECT_EQ(cache->getGLProgram("no such program"), nullptr);
  // The texel (1, 0, 0, 0.5) under a white vertex colour turns (0.299, 0.299, 0.299, 0.5).
  Sprite* sprite = Sprite::createWithTexture(straightTexture("half-red-straight", Color4B(255, 0, 0, 128)));
  sprite->setGLProgram(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_GRAYSCALE));
  const Color4B c = drawnPixel(sprite);
  // 0.299 * 255 is 76.2. Had the texel been premultiplied, the grey would come out at about half
  // of that.
  EXPECT_NEAR(c.r, 76, 1);
  EXPECT_EQ(c.r, c.g);
  EXPECT_EQ(c.g, c.b);
  EXPECT_NEAR(c.a, 128, 1);
}

TEST(Programs, ProgramStateUniformsByNameAndLocation) {
  GraphicsHarness gfx(rendertest::frame(16, 16));
  ASSERT_TRUE(gfx.ok());
  // A fragment program of one's own on the engine's no-matrix vertex shader: tint x second texture.
  const char* frag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
uniform vec4 u_tint;
uniform float u_gain;
void main() {
  gl_FragColor = u_tint * u_gain * texture2D(u_mask, v_texCoord) * texture2D(u_texture, v_texCoord).a;
}
)";
  GLProgram* program = GLProgram::createWithByteArrays(GLProgram::positionTextureColorNoMvpVert(), frag);
  ASSERT_NE(program, nullptr);
  GLProgramCache::getInstance()->addGLProgram(program, "tinted");
  EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("tinted"), program);
  // GL gives -1 for a uniform that does not exist or was optimised away, so 0 or more shows that
  // the shader really uses it.
  ASSERT_GE(program->getUniformLocation("u_tint"), 0);

  Texture2D* mask = straightTexture("mask-green", Color4B(0, 255, 0, 255));
  Sprite* sprite = Sprite::createWithTexture(straightTexture("opaque-white", Color4B(255, 255, 255, 255)));
  GLProgramState* state = GLProgramState::create(program);
  state->setUniformVec4("u_tint", Vec4(1.f, 0.5f, 1.f, 1.f));
  // Set by location while its neighbours are set by name, so both ways have to work for the one
  // pixel to come out right.
  state->setUniformFloat(program->getUniformLocation("u_gain"), 0.5f);
  state->setUniformTexture("u_mask", mask);
  sprite->setGLProgramState(state);
  // (1, 0.5, 1, 1) x 0.5 x (0, 1, 0, 1): only green survives, at a quarter.
  const Color4B c = drawnPixel(sprite);
  // Green is 0.5 * 0.5 * 255 = 63.75, near 64. Alpha is 1 * 0.5 * 1 * 255 = 127.5, near 128, since
  // the mask and the white texture are both opaque.
  EXPECT_NEAR(c.r, 0, 1);
  EXPECT_NEAR(c.g, 64, 1);
  EXPECT_NEAR(c.b, 0, 1);
  EXPECT_NEAR(c.a, 128, 1);
}

TEST(Programs, BrokenShaderGivesNullAndLogs) {
  GraphicsHarness gfx(rendertest::frame(16, 16));
  ASSERT_TRUE(gfx.ok());
  std::vector<std::string> lines;
  // The sink holds a reference to the local vector, so it has to be removed before the vector goes
  // out of scope.
  setLogSink([&lines](const LogLine& l) { lines.push_back(l.text); });
  setLogToStderr(false);
  EXPECT_EQ(GLProgram::createWithByteArrays(GLProgram::positionTextureColorNoMvpVert(), "void main() { oops }"),
            nullptr);
  // Logging is put back before the assertion below, which would leave the function early and skip
  // it.
  setLogSink(nullptr);
  setLogToStderr(true);
  // Guards the call to back(), which is undefined on an empty vector.
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("does not compile"), std::string::npos);
}
