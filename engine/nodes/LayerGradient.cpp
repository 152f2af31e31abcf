/*
 * Blends two colours across a colour layer by computing one colour for each corner. The setters
 * store a value and recompute the corners through updateColor, which is also the base class's hook
 * for colour changes. The start colour is kept as the node's own colour, while the end colour and
 * both end opacities have fields here.
 */
#include "engine/nodes/LayerGradient.h"

#include <cmath>

namespace engine {

LayerGradient* LayerGradient::create() { return createAutoreleased<LayerGradient>(); }

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
  return create(start, end, Vec2(0.f, -1.f));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
  return createAutoreleasedWith<LayerGradient>(
      [&](LayerGradient* layer) { return layer->initWithColor(start, end, direction); });
}

bool LayerGradient::init() { return initWithColor(Color4B(255, 255, 255, 255), Color4B(0, 0, 0, 255)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
  return initWithColor(start, end, Vec2(0.f, -1.f));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction) {
  // These fields are set before the base call because that call runs updateColor, which reads
  // them.
  endColor_ = Color3B(end.r, end.g, end.b);
  startOpacity_ = start.a;
  endOpacity_ = end.a;
  direction_ = direction;
  compressedInterpolation_ = true;
  // The node's opacity starts at 255 because the start alpha is held in startOpacity_; passing it
  // here too would apply it twice.
  return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

void LayerGradient::setStartColor(const Color3B& color) { setColor(color); }

void LayerGradient::setEndColor(const Color3B& color) {
  endColor_ = color;
  updateColor();
}

void LayerGradient::setEndOpacity(uint8_t opacity) {
  endOpacity_ = opacity;
  updateColor();
}

void LayerGradient::setVector(const Vec2& direction) {
  direction_ = direction;
  updateColor();
}

void LayerGradient::setCompressedInterpolation(bool compressed) {
  compressedInterpolation_ = compressed;
  updateColor();
}

void LayerGradient::updateColor() {
  const float length = direction_.length();
  // A zero vector has no direction to normalise, so the corners keep their previous colours.
  if (length == 0.f) return;
  // The corners are (+-1, +-1) around the centre; a corner's share of the start colour grows with
  // how far it lies against the direction. sqrt(2) is the reach of a diagonal.
  const float reach = std::sqrt(2.f);
  Vec2 u(direction_.x / length, direction_.y / length);
  if (compressedInterpolation_) {
    // Stretch the direction so that the farthest corner lies exactly at the end of the range.
    const float stretch = 1.f / (std::fabs(u.x) + std::fabs(u.y));
    u = u * (stretch * reach);
  }
  // The node's opacity scales both ends, so fading the layer keeps their ratio.
  const float opacity = displayedOpacity_ / 255.f;
  const Color4F start(realColor_.r / 255.f, realColor_.g / 255.f, realColor_.b / 255.f,
                      startOpacity_ * opacity / 255.f);
  const Color4F end(endColor_.r / 255.f, endColor_.g / 255.f, endColor_.b / 255.f,
                    endOpacity_ * opacity / 255.f);
  auto mix = [&](float cornerX, float cornerY) {
    // t is 1 at the start colour and 0 at the end colour. For direction (0, -1), compressed, u is
    // (0, -1.414): the top corners get t = 2.828 / 2.828 = 1 and the bottom ones 0. Uncompressed,
    // they get about 0.85 and 0.15, so neither pure colour is reached.
    const float t = (reach - u.x * cornerX - u.y * cornerY) / (2.f * reach);
    return Color4F(end.r + (start.r - end.r) * t, end.g + (start.g - end.g) * t,
                   end.b + (start.b - end.b) * t, end.a + (start.a - end.a) * t);
  };
  squareColors_[0] = mix(-1.f, -1.f);
  squareColors_[1] = mix(1.f, -1.f);
  squareColors_[2] = mix(-1.f, 1.f);
  squareColors_[3] = mix(1.f, 1.f);
}

}  // namespace engine
