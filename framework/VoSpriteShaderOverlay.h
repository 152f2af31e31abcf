#pragma once

#include <string>

#include "framework/VoSpriteShader.h"

// An effect sprite against a mask texture (setMaskTexture): the overlay of the mask on the texel (darker halves multiply, lighter ones screen), times the sprite's colour
// and opacity.
class VoSpriteShaderOverlay : public VoSpriteShader {
 public:
  // A sprite showing the file in the effect; null when the image cannot be loaded.
  static VoSpriteShaderOverlay* create(const std::string& file);

  const char* getShaderFrag() override;
  const char* getShaderName() override;
};
