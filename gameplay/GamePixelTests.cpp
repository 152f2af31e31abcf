/*
 * Answers questions about opacity by reading alpha bytes out of pictures. createImageFromNode
 * draws a node into an off-screen texture and reads it back, and isOpacityPoint and initBubble
 * hand that picture to isTransparentPoint. getCollideWidth instead scans a render texture the
 * caller supplies. The readers take four bytes per pixel with alpha last, and top row first.
 * Drawing changes the node's scale, position and anchor for a moment and puts them back.
 */
#include "gameplay/GamePixelTests.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mat4.h"
#include "engine/base/RefPtr.h"
#include "engine/base/SaturatingNumbers.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

// The limit itself still counts as transparent: alpha 50 is transparent, 51 is opaque.
constexpr int kOpaqueAlpha = 50;

// The whole pixels of a node's box for a picture of it; false, with a log line, when the box is
// not finite or beyond the largest texture (a document may scale a node to anything).
bool pictureSizeOf(Node* node, int& width, int& height) {
  const engine::Size size = node->getBoundingBox().size;
  width = engine::pixelCount(size.width);
  height = engine::pixelCount(size.height);
  if (engine::Texture2D::fitsTexture(width, height)) return true;
  engine::logPrint(engine::LogPriority::WARN, "VoUtils", "%s: node \"%s\" of %g x %g makes no picture",
                   "createImageFromNode", node->getName().c_str(), static_cast<double>(size.width),
                   static_cast<double>(size.height));
  return false;
}

}  // namespace

int GamePixelTests::isTransparentPoint(engine::Image* image, const Vec2& pixel, int threshold) {
  if (!image || !image->getData()) return -1;
  const int w = image->getWidth();
  const int h = image->getHeight();
  // Written so that a point that is no number is outside too.
  if (!(pixel.x >= 0.f && pixel.y >= 0.f && pixel.x < static_cast<float>(w) && pixel.y < static_cast<float>(h))) {
    return -1;
  }
  const int x = static_cast<int>(pixel.x);
  // Pixel coordinates count upwards but rows are stored from the top, so in an image 100 high y 0
  // reads row 99 and y 99 reads row 0.
  const int row = h - static_cast<int>(pixel.y) - 1;
  const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3;
  // Catches data shorter than four bytes per pixel, which the bounds check on width and height
  // cannot see.
  if (at >= image->getDataLen()) return -1;
  return image->getData()[at] <= threshold ? 1 : 0;
}

engine::Image* GamePixelTests::createImageFromNode(Node* node, const Vec2& scale) {
  if (!node) return nullptr;
  int width = 0;
  int height = 0;
  // Measured at the node's present scale, before the given one is set. initBubble passes the
  // node's own scale, so its grid and the picture agree.
  if (!pictureSizeOf(node, width, height)) return nullptr;
  const float sx = node->getScaleX();
  const float sy = node->getScaleY();
  const Vec2 position = node->getPosition();
  const Vec2 anchor = node->getAnchorPoint();
  node->setScaleX(scale.x);
  node->setScaleY(scale.y);
  // With position and anchor both at zero, the lower-left corner of the node's content falls on
  // the texture's origin, so picture pixels count from that corner.
  node->setPosition(Vec2::ZERO);
  node->setAnchorPoint(Vec2::ZERO);
  engine::RenderTexture* target = engine::RenderTexture::create(width, height);
  engine::Image* image = nullptr;
  if (target) {
    target->setAnchorPoint(Vec2::ZERO);
    target->setIgnoreAnchorPointForPosition(true);
    target->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // The identity matrix stands in for the parent's transform, so where the node sits in its
    // scene does not affect the picture.
    node->visit(engine::Renderer::getInstance(), engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
    target->end();
    // Has to run before newImage, so that what visit queued is already in the texture when its
    // pixels are read.
    engine::Renderer::getInstance()->render();
    image = target->newImage(true);
  } else {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "createImageFromNode",
                     "nothing to draw into");
  }
  // Reached with or without a target, so the node gets its own transform back on both paths.
  node->setScaleX(sx);
  node->setScaleY(sy);
  node->setPosition(position);
  node->setAnchorPoint(anchor);
  return image;
}

bool GamePixelTests::isOpacityPoint(Node* node, const Vec2& pixel, const Vec2& scale, bool visibleAfter) {
  if (!node) return false;
  // A hidden node would draw nothing and every pixel would look transparent, so it is shown before
  // the picture is taken.
  node->setVisible(true);
  const auto image = engine::RefPtr<engine::Image>::adopt(createImageFromNode(node, scale));
  node->setVisible(visibleAfter);
  // Only 0 means opaque; the -1 for a missing image or a pixel outside it gives false as well.
  return isTransparentPoint(image, pixel, kOpaqueAlpha) == 0;
}

void GamePixelTests::initBubble(Node* node, int columns, int rows, std::vector<int>& cells, bool visibleAfter) {
  cells.clear();
  if (!node || columns <= 0 || rows <= 0) return;
  int width = 0;
  int height = 0;
  // A node that makes no picture has no grid, as a missing one.
  if (!pictureSizeOf(node, width, height)) return;
  node->setVisible(true);
  // Full opacity comes before the picture because the alpha of a faded node could fall to the
  // limit and turn solid cells into transparent ones.
  node->setOpacity(255);
  const engine::Size box = node->getBoundingBox().size;
  const float cellW = box.width / static_cast<float>(columns);
  const float cellH = box.height / static_cast<float>(rows);
  const auto image =
      engine::RefPtr<engine::Image>::adopt(createImageFromNode(node, Vec2(node->getScaleX(), node->getScaleY())));
  for (int i = 0; i < columns * rows; ++i) {
    // Cells run left to right, then upwards. A box of 100 x 60 with 5 columns and 3 rows has cells
    // of 20 x 20; cell 7 is column 2, row 1, with its centre at (50, 30).
    const int column = i % columns;
    const int row = i / columns;
    const Vec2 centre((static_cast<float>(column) + 0.5f) * cellW, (static_cast<float>(row) + 0.5f) * cellH);
    // Only a definite 1 marks a cell as transparent, so if no image came back, each cell is 0.
    cells.push_back(isTransparentPoint(image, centre, kOpaqueAlpha) == 1 ? -1 : 0);
  }
  node->setVisible(visibleAfter);
}

int GamePixelTests::getCollideWidth(engine::RenderTexture* texture, engine::Sprite* sprite, int& offset) {
  offset = -1;
  if (!texture || !sprite) return 0;
  const auto image = engine::RefPtr<engine::Image>::adopt(texture->newImage(true));
  if (!image || !image->getData() || image->getWidth() <= 0 || image->getHeight() <= 0) return 0;
  Node* parent = sprite->getParent();
  // The box is brought into world space because world x is used directly as the pixel column of
  // the texture.
  const Rect box = parent ? parent->getNodeToWorldAffineTransform().applyRect(sprite->getBoundingBox())
                          : sprite->getBoundingBox();
  const int width = image->getWidth();
  // The span is widened to whole pixels and then clipped to the texture: a box from 10.4 to 20.2
  // scans columns 10 to 20, as the end is exclusive.
  const int from = std::max(0, engine::pixelCount(std::floor(box.getMinX())));
  const int to = std::min(width, engine::pixelCount(std::ceil(box.getMaxX())));
  const size_t row = static_cast<size_t>(image->getHeight() / 2);
  int count = 0;
  for (int x = from; x < to; ++x) {
    const size_t at = (row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3;
    if (at >= image->getDataLen()) break;
    // A transparent pixel is skipped and does not end the count: alphas 0, 200, 0, 200 give offset
    // 1 and count 2.
    if (image->getData()[at] <= kOpaqueAlpha) continue;
    if (offset < 0) offset = x - from;
    ++count;
  }
  return count;
}
