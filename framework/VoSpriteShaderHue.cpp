/*
 * Recolours a sprite with its mask's hue; a grey mask texel counts as hue 0, which is red.
 */
#include "framework/VoSpriteShaderHue.h"

#include "framework/VoSpriteShaderSources.h"

VoSpriteShaderHue* VoSpriteShaderHue::create(const std::string& file) { return createEffect<VoSpriteShaderHue>(file); }

const char* VoSpriteShaderHue::getShaderFrag() { return voshader_sprite_hue_frag; }

const char* VoSpriteShaderHue::getShaderName() { return "hue"; }
