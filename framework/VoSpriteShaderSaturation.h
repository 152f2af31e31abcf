#pragma once

#include <string>

#include "framework/VoSpriteShader.h"

// An effect sprite against a mask texture (setMaskTexture): the texel with the saturation of the mask texel, times the sprite's colour
// and opacity.
class VoSpriteShaderSaturation : public VoSpriteShader {
 public:
  // A sprite showing the file in the effect; null when the image cannot be loaded.
  static VoSpriteShaderSaturation* create(const std::string& file);

  const char* getShaderFrag() override;
  const char* getShaderName() override;
};
