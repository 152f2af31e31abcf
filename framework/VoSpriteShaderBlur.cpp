/*
 * Blurs a sprite with a weighted average of the texels around each point. While the blur program
 * is installed, the base class's onDraw asks for the parameters at each render, so the setters
 * only store numbers that the next draw picks up.
 */
#include "framework/VoSpriteShaderBlur.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"
#include "framework/VoSpriteShaderSources.h"

VoSpriteShaderBlur* VoSpriteShaderBlur::create(const std::string& file) { return createEffect<VoSpriteShaderBlur>(file); }

engine::GLProgram* VoSpriteShaderBlur::getShader() { return addShader("blur", voshader_sprite_blur_frag); }

void VoSpriteShaderBlur::setBlurRadius(float radius) {
  if (radius > 0.f) blurRadius_ = radius;
}

// A number of 1 would make the step equal the radius, leaving the centre sample alone and no blur.
void VoSpriteShaderBlur::setBlurSampleNum(float number) {
  if (number > 1.f) sampleNum_ = number;
}

const char* VoSpriteShaderBlur::getShaderFrag() { return voshader_sprite_blur_frag; }

const char* VoSpriteShaderBlur::getShaderName() { return "blur"; }

// Runs on each initialisation that installs the program, so a radius or number set before it is
// lost.
void VoSpriteShaderBlur::onInitShaderEnded() {
  blurRadius_ = 5.f;
  sampleNum_ = 3.f;
}

void VoSpriteShaderBlur::onDrawBindParameters(engine::GLProgramState* state) {
  engine::Texture2D* texture = getTexture();
  if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
  // The shader multiplies texel offsets by this, hence one over the size; the check above keeps
  // zero out of the division.
  state->setUniformVec2("resolution", engine::Vec2(1.f / texture->getPixelsWide(), 1.f / texture->getPixelsHigh()));
  state->setUniformFloat("blurRadius", blurRadius_);
  // The source declares the sample number for completeness; compilers drop it as unused.
  if (state->getGLProgram()->getUniformLocation("sampleNum") != -1) state->setUniformFloat("sampleNum", sampleNum_);
  // 5 / 3 gives the offsets -10/3, -5/3, 0, 5/3 and 10/3, so 25 samples per fragment.
  state->setUniformFloat("sampleStep", blurRadius_ / sampleNum_);
}
