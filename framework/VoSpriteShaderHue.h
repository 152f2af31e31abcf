#pragma once

#include <string>

#include "framework/VoSpriteShader.h"

// An effect sprite against a mask texture (setMaskTexture): the texel with the hue of the mask texel, times the sprite's colour
// and opacity.
class VoSpriteShaderHue : public VoSpriteShader {
 public:
  // A sprite showing the file in the effect; null when the image cannot be loaded.
  static VoSpriteShaderHue* create(const std::string& file);

  const char* getShaderFrag() override;
  const char* getShaderName() override;
};
