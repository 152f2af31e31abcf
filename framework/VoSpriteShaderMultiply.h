#pragma once

#include <string>

#include "framework/VoSpriteShader.h"

// An effect sprite against a mask texture (setMaskTexture): one minus the product of the inverted texel and mask texel, alpha of the texel, times the sprite's colour
// and opacity.
class VoSpriteShaderMultiply : public VoSpriteShader {
 public:
  // A sprite showing the file in the effect; null when the image cannot be loaded.
  static VoSpriteShaderMultiply* create(const std::string& file);

  const char* getShaderFrag() override;
  const char* getShaderName() override;
};
