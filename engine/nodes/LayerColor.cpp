#include "engine/nodes/LayerColor.h"

#include "engine/core/Director.h"

namespace engine {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
  return createAutoreleasedWith<LayerColor>([&](LayerColor* layer) { return layer->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  return createAutoreleasedWith<LayerColor>(
      [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
  const Size size = Director::getInstance()->getWinSize();
  return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  realColor_ = displayedColor_ = Color3B(color.r, color.g, color.b);
  realOpacity_ = displayedOpacity_ = color.a;
  setContentSize(Size(width, height));
  updateColor();
  return true;
}

void LayerColor::setContentSize(const Size& size) {
  squareVertices_[0] = Vec2(0.f, 0.f);
  squareVertices_[1] = Vec2(size.width, 0.f);
  squareVertices_[2] = Vec2(0.f, size.height);
  squareVertices_[3] = Vec2(size.width, size.height);
  Layer::setContentSize(size);
}

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::updateColor() {
  const Color4F color(displayedColor_.r / 255.f, displayedColor_.g / 255.f, displayedColor_.b / 255.f,
                      displayedOpacity_ / 255.f);
  for (Color4F& corner : squareColors_) corner = color;
}

}  // namespace engine
