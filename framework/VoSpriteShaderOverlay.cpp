/*
 * Raises a sprite's contrast by its mask; a mask of 0.5 leaves a texel of 0.25 or 0.75 unchanged.
 */
#include "framework/VoSpriteShaderOverlay.h"

#include "framework/VoSpriteShaderSources.h"

VoSpriteShaderOverlay* VoSpriteShaderOverlay::create(const std::string& file) { return createEffect<VoSpriteShaderOverlay>(file); }

const char* VoSpriteShaderOverlay::getShaderFrag() { return voshader_sprite_overlay_frag; }

const char* VoSpriteShaderOverlay::getShaderName() { return "overlay"; }
