#pragma once

#include <string>

#include "framework/VoSpriteShader.h"

namespace engine {
class GLProgram;
}

// An effect sprite in square cells of the window, each showing the sum of its cell's samples
// divided by the size squared (so a size that is not whole brightens the picture); the sprite's
// colour and opacity play no part.
class VoSpriteShaderMosaic : public VoSpriteShader {
 public:
  // A sprite showing the file in the effect; null when the image cannot be loaded.
  static VoSpriteShaderMosaic* create(const std::string& file);
  // The shared mosaic program ("mosaic"), built on first use.
  static engine::GLProgram* getShader();

  // The cell size in window pixels (12 after initialisation); values of 0 or less are ignored.
  // At most 64 samples are taken along an axis.
  void setMosaic(float size);
  float getMosaic() const { return mosaic_; }

  const char* getShaderFrag() override;
  const char* getShaderName() override;
  void onInitShaderEnded() override;
  void onDrawBindParameters(engine::GLProgramState* state) override;

 private:
  float mosaic_ = 12.f;
};
