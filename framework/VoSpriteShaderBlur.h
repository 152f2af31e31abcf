#pragma once

#include <string>

#include "framework/VoSpriteShader.h"

namespace engine {
class GLProgram;
}

// An effect sprite blurred over a square of the blur radius (in texels), with samples weighted
// by their closeness to the centre on each axis; times the sprite's colour and opacity.
class VoSpriteShaderBlur : public VoSpriteShader {
 public:
  // A sprite showing the file in the effect; null when the image cannot be loaded.
  static VoSpriteShaderBlur* create(const std::string& file);
  // The shared blur program ("blur"), built on first use.
  static engine::GLProgram* getShader();

  // The radius in texels (5 after initialisation); values of 0 or less are ignored.
  void setBlurRadius(float radius);
  float getBlurRadius() const { return blurRadius_; }
  // Samples per radius (3 after initialisation): the step is radius / number; values of 1 or
  // less are ignored. At most 64 samples are taken along an axis.
  void setBlurSampleNum(float number);
  float getBlurSampleNum() const { return sampleNum_; }

  const char* getShaderFrag() override;
  const char* getShaderName() override;
  void onInitShaderEnded() override;
  void onDrawBindParameters(engine::GLProgramState* state) override;

 private:
  float blurRadius_ = 5.f;
  float sampleNum_ = 3.f;
};
