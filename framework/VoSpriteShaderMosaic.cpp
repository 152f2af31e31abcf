/*
 * Draws a sprite as flat square blocks by having the fragments of a block sum the same texels.
 */
#include "framework/VoSpriteShaderMosaic.h"

#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"
#include "framework/VoSpriteShaderSources.h"

VoSpriteShaderMosaic* VoSpriteShaderMosaic::create(const std::string& file) { return createEffect<VoSpriteShaderMosaic>(file); }

engine::GLProgram* VoSpriteShaderMosaic::getShader() { return addShader("mosaic", voshader_sprite_mosaic_frag); }

// Takes effect at the next draw. A size of 2.5 takes 3 samples per axis, and 9 / 6.25 brightens
// the picture 1.44 times.
void VoSpriteShaderMosaic::setMosaic(float size) {
  if (size > 0.f) mosaic_ = size;
}

const char* VoSpriteShaderMosaic::getShaderFrag() { return voshader_sprite_mosaic_frag; }

const char* VoSpriteShaderMosaic::getShaderName() { return "mosaic"; }

void VoSpriteShaderMosaic::onInitShaderEnded() { mosaic_ = 12.f; }

void VoSpriteShaderMosaic::onDrawBindParameters(engine::GLProgramState* state) {
  engine::Texture2D* texture = getTexture();
  if (!texture) return;
  // The size itself, not one over it as in the blur, because this shader divides by it.
  state->setUniformVec2("resolution", engine::Vec2(float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
  state->setUniformFloat("mosaic", mosaic_);
}
