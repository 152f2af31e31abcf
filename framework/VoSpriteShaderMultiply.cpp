/*
 * Lightens a sprite by its mask: a texel of 0.5 under a mask of 0.5 gives 0.75.
 */
#include "framework/VoSpriteShaderMultiply.h"

#include "framework/VoSpriteShaderSources.h"

VoSpriteShaderMultiply* VoSpriteShaderMultiply::create(const std::string& file) { return createEffect<VoSpriteShaderMultiply>(file); }

const char* VoSpriteShaderMultiply::getShaderFrag() { return voshader_sprite_multiply_frag; }

const char* VoSpriteShaderMultiply::getShaderName() { return "multiply"; }
