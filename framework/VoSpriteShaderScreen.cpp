/*
 * Darkens a sprite by its mask, 0.5 times 0.5 giving 0.25, and lets the mask's alpha cut the
 * sprite's.
 */
#include "framework/VoSpriteShaderScreen.h"

#include "framework/VoSpriteShaderSources.h"

VoSpriteShaderScreen* VoSpriteShaderScreen::create(const std::string& file) { return createEffect<VoSpriteShaderScreen>(file); }

const char* VoSpriteShaderScreen::getShaderFrag() { return voshader_sprite_screen_frag; }

const char* VoSpriteShaderScreen::getShaderName() { return "screen"; }
