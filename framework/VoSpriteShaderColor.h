#pragma once

#include <string>

#include "framework/VoSpriteShader.h"

// An effect sprite against a mask texture (setMaskTexture): the texel with the hue and saturation of the mask texel, times the sprite's colour
// and opacity.
class VoSpriteShaderColor : public VoSpriteShader {
 public:
  // A sprite showing the file in the effect; null when the image cannot be loaded.
  static VoSpriteShaderColor* create(const std::string& file);

  const char* getShaderFrag() override;
  const char* getShaderName() override;
};
