#pragma once

#include <string>

#include "engine/nodes/Sprite.h"

namespace engine {
class Texture2D;
}

// The stamp a pen lays: an engine sprite that is never part of the node tree. The pen visits it
// straight into the render texture being drawn. In the canvas's queue-render mode it queues its
// quad like any sprite; with that mode off it draws its quad at once, inside the open pass.
class VoPenSprite : public engine::Sprite {
 public:
  // A new autoreleased stamp showing the image file; null when the file does not load.
  static VoPenSprite* create(const std::string& file);
  // A new autoreleased stamp showing the texture; null without a texture.
  static VoPenSprite* createWithTexture(engine::Texture2D* texture);

  void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

 private:
  // Outside queue-render mode the quad is transformed by the program, not on the CPU.
  void useImmediateProgramIfNeeded();
};
