#pragma once

#include <string>

#include "framework/VoSpriteShader.h"

// An effect sprite against a mask texture (setMaskTexture): the product of texel and mask texel in all four channels, times the sprite's colour
// and opacity.
class VoSpriteShaderScreen : public VoSpriteShader {
 public:
  // A sprite showing the file in the effect; null when the image cannot be loaded.
  static VoSpriteShaderScreen* create(const std::string& file);

  const char* getShaderFrag() override;
  const char* getShaderName() override;
};
