#pragma once

#include "engine/nodes/LayerColor.h"

namespace engine {

// A layer shaded from a start colour to an end colour along a direction. With compressed
// interpolation (the default) a diagonal direction still reaches both colours at the corners;
// without it the colours are spread along the direction's full length.
class LayerGradient : public LayerColor {
 public:
  // Opaque white to opaque black, top to bottom, the window's size.
  static LayerGradient* create();
  // From start (at the top) to end (at the bottom).
  static LayerGradient* create(const Color4B& start, const Color4B& end);
  // From start to end along `direction` (which points from the start side to the end side).
  static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& direction);
  bool init() override;
  bool initWithColor(const Color4B& start, const Color4B& end);
  bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction);

  void setStartColor(const Color3B& color);
  const Color3B& getStartColor() const { return realColor_; }
  void setEndColor(const Color3B& color);
  const Color3B& getEndColor() const { return endColor_; }
  uint8_t getStartOpacity() const { return startOpacity_; }
  void setEndOpacity(uint8_t opacity);
  uint8_t getEndOpacity() const { return endOpacity_; }
  void setVector(const Vec2& direction);
  const Vec2& getVector() const { return direction_; }
  void setCompressedInterpolation(bool compressed);
  bool isCompressedInterpolation() const { return compressedInterpolation_; }

 protected:
  void updateColor() override;

  Color3B endColor_;
  uint8_t startOpacity_ = 255;
  uint8_t endOpacity_ = 255;
  Vec2 direction_{0.f, -1.f};
  bool compressedInterpolation_ = true;
};

}  // namespace engine
