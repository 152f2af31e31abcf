#pragma once

#include <string>

#include "engine/base/Types.h"
#include "framework/VoSpriteShader.h"

// An effect sprite tinted by a colour in HSL: the hue of the mask colour, the saturation of the
// two multiplied (and by the saturation scale), the lightness of the two multiplied (and by the
// lightness scale); alpha of the texel, times the sprite's colour and opacity.
class VoSpriteShaderColorHSL : public VoSpriteShader {
 public:
  // A sprite showing the file in the effect; null when the image cannot be loaded.
  static VoSpriteShaderColorHSL* create(const std::string& file);

  void setSaturationScale(float scale) { saturationScale_ = scale; }
  void setLuminosityScale(float scale) { luminosityScale_ = scale; }
  // The tint; black (the default) darkens the sprite to black.
  void setMaskColor(const engine::Color3B& color);

  const char* getShaderFrag() override;
  const char* getShaderName() override;
  void onInitShaderEnded() override;
  void onDrawBindParameters(engine::GLProgramState* state) override;

 private:
  int saturationScaleLocation_ = -1;
  int luminosityScaleLocation_ = -1;
  int maskColorLocation_ = -1;
  float saturationScale_ = 1.f;
  float luminosityScale_ = 1.f;
  float maskColor_[3] = {0.f, 0.f, 0.f};
};
