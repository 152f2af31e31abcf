#pragma once

#include <string>

#include "framework/VoSpriteShader.h"

namespace engine {
class GLProgram;
}

// The blur of radius 5 with 3 samples per radius, with its samples written out: cheaper than a
// VoSpriteShaderBlur of the same settings and drawing the same.
class VoSpriteShaderBlurQuick : public VoSpriteShader {
 public:
  // A sprite showing the file in the effect; null when the image cannot be loaded.
  static VoSpriteShaderBlurQuick* create(const std::string& file);
  // The shared quick-blur program ("blurQuick"), built on first use.
  static engine::GLProgram* getShader();

  const char* getShaderFrag() override;
  const char* getShaderName() override;
  void onDrawBindParameters(engine::GLProgramState* state) override;
};
