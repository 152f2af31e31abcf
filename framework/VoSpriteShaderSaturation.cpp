/*
 * Gives a sprite its mask's saturation: a grey mask texel drains the colour, while a grey sprite
 * texel, at hue 0, turns reddish.
 */
#include "framework/VoSpriteShaderSaturation.h"

#include "framework/VoSpriteShaderSources.h"

VoSpriteShaderSaturation* VoSpriteShaderSaturation::create(const std::string& file) { return createEffect<VoSpriteShaderSaturation>(file); }

const char* VoSpriteShaderSaturation::getShaderFrag() { return voshader_sprite_saturation_frag; }

const char* VoSpriteShaderSaturation::getShaderName() { return "saturation"; }
