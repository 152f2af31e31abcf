#pragma once

#include "engine/base/Types.h"
#include "engine/nodes/Layer.h"

namespace engine {

// A layer filled with one colour and opacity. It keeps the four corners of its rectangle and their
// colours (displayed colour and opacity) for drawing: bottom-left, bottom-right, top-left,
// top-right.
class LayerColor : public Layer {
 public:
  // A transparent black layer of the window's size.
  static LayerColor* create();
  // A layer of the window's size in the colour.
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool init() override;
  bool initWithColor(const Color4B& color);
  bool initWithColor(const Color4B& color, float width, float height);

  void setContentSize(const Size& size) override;
  void changeWidthAndHeight(float width, float height);

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  // Corners in node space and their colours, in the order above.
  const Vec2* getSquareVertices() const { return squareVertices_; }
  const Color4F* getSquareColors() const { return squareColors_; }

 protected:
  void updateColor() override;

  Vec2 squareVertices_[4];
  Color4F squareColors_[4];
};

}  // namespace engine
