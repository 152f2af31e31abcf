/*
 * Recolours a sprite with its mask's hue and saturation but keeps its lightness, so a grey mask
 * texel turns it grey.
 */
#include "framework/VoSpriteShaderColor.h"

#include "framework/VoSpriteShaderSources.h"

VoSpriteShaderColor* VoSpriteShaderColor::create(const std::string& file) { return createEffect<VoSpriteShaderColor>(file); }

const char* VoSpriteShaderColor::getShaderFrag() { return voshader_sprite_color_frag; }

const char* VoSpriteShaderColor::getShaderName() { return "color"; }
