/*
 * Draws a sprite through a blur whose radius and step are constants in the shader text, leaving
 * the texel size as its one parameter.
 */
#include "framework/VoSpriteShaderBlurQuick.h"

#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"
#include "framework/VoSpriteShaderSources.h"

VoSpriteShaderBlurQuick* VoSpriteShaderBlurQuick::create(const std::string& file) {
  return createEffect<VoSpriteShaderBlurQuick>(file);
}

// Uses the same name and source as the two overrides below, so whichever call comes first builds
// the program the other finds in the cache.
engine::GLProgram* VoSpriteShaderBlurQuick::getShader() { return addShader("blurQuick", voshader_sprite_blurquick_frag); }

const char* VoSpriteShaderBlurQuick::getShaderFrag() { return voshader_sprite_blurquick_frag; }

const char* VoSpriteShaderBlurQuick::getShaderName() { return "blurQuick"; }

void VoSpriteShaderBlurQuick::onDrawBindParameters(engine::GLProgramState* state) {
  engine::Texture2D* texture = getTexture();
  if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
  // Turns the shader's offsets from texels into texture coordinates: on a texture 200 pixels wide,
  // one texel is 0.005.
  state->setUniformVec2("resolution", engine::Vec2(1.f / texture->getPixelsWide(), 1.f / texture->getPixelsHigh()));
}
