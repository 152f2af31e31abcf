#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Image;
class Node;
class RenderTexture;
class Sprite;
}  // namespace engine

// Tests on a node's pixels: a pixel opaque or not, a picture of a node, a coverage grid over a
// sprite's opaque pixels and the opaque width across a render texture.
class GamePixelTests {
 public:
  // -1 outside the image, 1 when the pixel (origin at the image's lower-left corner) has alpha of
  // at most the threshold, 0 when it is more opaque.
  static int isTransparentPoint(engine::Image* image, const engine::Vec2& pixel, int threshold);
  // The node alone drawn at the scale into a new image (rows top to bottom); the caller releases
  // it. Null when nothing can be drawn.
  static engine::Image* createImageFromNode(engine::Node* node, const engine::Vec2& scale);
  // Whether the pixel of the node drawn at the scale is opaque (alpha above 50); the node's
  // visibility ends as the flag.
  static bool isOpacityPoint(engine::Node* node, const engine::Vec2& pixel, const engine::Vec2& scale,
                             bool visibleAfter);
  // Fills the list with one cell per grid cell, bottom row first: -1 where the cell's centre is
  // transparent, 0 elsewhere. The node ends opaque, its visibility as the flag.
  static void initBubble(engine::Node* node, int columns, int rows, std::vector<int>& cells,
                         bool visibleAfter);
  // Across the sprite's world span of the render texture's middle row: the number of opaque pixels
  // (alpha above 50) from the first opaque one, whose distance from the span's left end goes to
  // `offset` (0 and -1 when none is opaque).
  static int getCollideWidth(engine::RenderTexture* texture, engine::Sprite* sprite, int& offset);
};
