/*
 * Tints a sprite towards one colour instead of a mask texture. The uniform locations are looked up
 * once the program is installed, while the setters just store values, which reach the sprite's
 * program state when the base class's onDraw asks for them.
 */
#include "framework/VoSpriteShaderColorHSL.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "framework/VoSpriteShaderSources.h"

VoSpriteShaderColorHSL* VoSpriteShaderColorHSL::create(const std::string& file) {
  return createEffect<VoSpriteShaderColorHSL>(file);
}

// Scales bytes to the shader's 0 to 1 range: red (255, 0, 0) becomes (1, 0, 0), whose lightness of
// 0.5 halves the sprite's lightness at a luminosity scale of 1.
void VoSpriteShaderColorHSL::setMaskColor(const engine::Color3B& color) {
  maskColor_[0] = color.r / 255.f;
  maskColor_[1] = color.g / 255.f;
  maskColor_[2] = color.b / 255.f;
}

const char* VoSpriteShaderColorHSL::getShaderFrag() { return voshader_sprite_colorhsl_frag; }

const char* VoSpriteShaderColorHSL::getShaderName() { return "colorhsl"; }

void VoSpriteShaderColorHSL::onInitShaderEnded() {
  engine::GLProgram* program = effectProgram();
  if (!program) return;
  saturationScaleLocation_ = program->getUniformLocation("s_scale");
  luminosityScaleLocation_ = program->getUniformLocation("l_scale");
  maskColorLocation_ = program->getUniformLocation("c_mask");
}

void VoSpriteShaderColorHSL::onDrawBindParameters(engine::GLProgramState* state) {
  // A location of -1 means the linked program has no such active uniform, so its value is skipped.
  if (saturationScaleLocation_ != -1) state->setUniformFloat(saturationScaleLocation_, saturationScale_);
  if (luminosityScaleLocation_ != -1) state->setUniformFloat(luminosityScaleLocation_, luminosityScale_);
  if (maskColorLocation_ != -1)
    state->setUniformVec3(maskColorLocation_, engine::Vec3(maskColor_[0], maskColor_[1], maskColor_[2]));
}
