/*
 * Gives a sprite its mask's lightness under its own hue and saturation, so a white mask texel
 * turns it white.
 */
#include "framework/VoSpriteShaderLuminosity.h"

#include "framework/VoSpriteShaderSources.h"

VoSpriteShaderLuminosity* VoSpriteShaderLuminosity::create(const std::string& file) { return createEffect<VoSpriteShaderLuminosity>(file); }

const char* VoSpriteShaderLuminosity::getShaderFrag() { return voshader_sprite_luminosity_frag; }

const char* VoSpriteShaderLuminosity::getShaderName() { return "luminosity"; }
