/*
 * Reads and rewrites RGBA bytes inside the buffer an Image owns, so no result has to be copied
 * back. The pixel helpers check nothing themselves and rely on hasPixels, or inside, having passed
 * first. The flood fill runs on a stack of seeds: fillColor pops one, paints its row both ways,
 * and searchNewSeed pushes seeds for the rows above and below. Painted pixels equal the fill
 * colour and are no longer open, which is what lets the stack run empty.
 */
#include "platform/VoGraphics.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/SaturatingNumbers.h"
#include "engine/renderer/Image.h"

namespace {

// Compares the buffer with four bytes a pixel: a 10 x 10 image needs 400 bytes, so one holding 300
// is refused. The cast makes the product a size_t, which keeps large sizes from overflowing int.
bool hasPixels(engine::Image* image) {
  return image && image->getWidth() > 0 && image->getHeight() > 0 &&
         image->getDataLen() >= static_cast<size_t>(image->getWidth()) * image->getHeight() * 4;
}

bool inside(engine::Image* image, int x, int y) {
  return hasPixels(image) && x >= 0 && y >= 0 && x < image->getWidth() && y < image->getHeight();
}

// The caller must have checked the coordinates. In an image 10 wide, (3, 2) starts at byte (2 * 10
// + 3) * 4 = 92.
uint8_t* pixel(engine::Image* image, int x, int y) {
  return image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
}

int distance(const uint8_t* p, const engine::Color4B& c) {
  return std::abs(p[0] - c.r) + std::abs(p[1] - c.g) + std::abs(p[2] - c.b) + std::abs(p[3] - c.a);
}

// The tolerance is inclusive, so 0 asks for an exact match; an empty list matches nothing.
bool matchesBorder(const uint8_t* p, const std::vector<engine::Color4B>& borders, int tolerance) {
  return std::any_of(borders.begin(), borders.end(),
                     [&](const engine::Color4B& c) { return distance(p, c) <= tolerance; });
}

// The fill colour is compared exactly, without the tolerance, so a pixel one step away from it
// still counts as open.
bool isOpen(const uint8_t* p, const engine::Color4B& fill, const std::vector<engine::Color4B>& borders,
            int tolerance) {
  return distance(p, fill) != 0 && !matchesBorder(p, borders, tolerance);
}

void paint(uint8_t* p, const engine::Color4B& c) {
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

}  // namespace

// A channel of 200 at alpha 128 becomes 100, and unblendAlpha brings back 199: the round trip can
// lose a step. Alpha 0 wipes the colour for good.
void VoGraphics::blendAlpha(engine::Image* image) {
  if (!hasPixels(image)) return;
  uint8_t* p = image->getData();
  const size_t count = static_cast<size_t>(image->getWidth()) * image->getHeight();
  for (size_t i = 0; i < count; ++i, p += 4) {
    const unsigned alpha = p[3];
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] * alpha / 255u);
  }
}

void VoGraphics::unblendAlpha(engine::Image* image) {
  if (!hasPixels(image)) return;
  uint8_t* p = image->getData();
  const size_t count = static_cast<size_t>(image->getWidth()) * image->getHeight();
  for (size_t i = 0; i < count; ++i, p += 4) {
    const unsigned alpha = p[3];
    // Keeps the division below from dividing by zero.
    if (alpha == 0) continue;
    // Integer arithmetic gives the exact truncated quotient; a channel above alpha overflows
    // and keeps only its low bits, as pictures that were never premultiplied do.
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * 255u / alpha) & 0xFFu);
  }
}

engine::Color4B VoGraphics::getImagePointColor(engine::Image* image, int x, int y) {
  if (!inside(image, x, y)) return engine::Color4B(0, 0, 0, 0);
  const uint8_t* p = pixel(image, x, y);
  return engine::Color4B(p[0], p[1], p[2], p[3]);
}

void VoGraphics::getImagePointColor(engine::Image* image, int x, int y, engine::Color4B* color) {
  if (color) *color = getImagePointColor(image, x, y);
}

void VoGraphics::setImagePointColor(engine::Image* image, int x, int y, const engine::Color4B& color) {
  if (!inside(image, x, y)) return;
  paint(pixel(image, x, y), color);
}

void VoGraphics::fillColor(engine::Image* image, const engine::Vec2& point,
                           const engine::Color4B& fill, const engine::Color4B& borderColor,
                           int tolerance) {
  fillColor(image, point, fill, std::vector<engine::Color4B>{borderColor}, tolerance);
}

void VoGraphics::fillColor(engine::Image* image, const engine::Vec2& point,
                           const engine::Color4B& fill,
                           const std::vector<engine::Color4B>& borders, int tolerance) {
  if (!hasPixels(image)) return;
  const int width = image->getWidth();
  const int height = image->getHeight();
  std::vector<engine::Vec2> seeds;
  seeds.emplace_back(std::clamp(point.x, 0.f, static_cast<float>(width - 1)),
                     std::clamp(point.y, 0.f, static_cast<float>(height - 1)));
  while (!seeds.empty()) {
    // Copied, because the pop destroys the element and later pushes may move the stack.
    const engine::Vec2 seed = seeds.back();
    seeds.pop_back();
    // A point that is no number starts at the corner rather than nowhere.
    const int x = std::clamp(engine::pixelCount(seed.x), 0, width - 1);
    const int y = std::clamp(engine::pixelCount(seed.y), 0, height - 1);

    int paintedLeft = 0;
    // Starts beside the seed, whose own pixel belongs to the scan to the right. Only a border
    // stops it; pixels already filled are painted again.
    for (int i = x - 1; i >= 1; --i) {
      uint8_t* p = pixel(image, i, y);
      if (matchesBorder(p, borders, tolerance)) break;
      paint(p, fill);
      ++paintedLeft;
    }
    int paintedRight = 0;
    for (int i = x; i <= width - 2; ++i) {
      uint8_t* p = pixel(image, i, y);
      if (matchesBorder(p, borders, tolerance)) break;
      paint(p, fill);
      ++paintedRight;
    }
    // With x = 5, three pixels painted left and four right (5 to 8), the span is 2 to 8. If
    // nothing was painted, right falls below left and the searches find nothing.
    const int left = std::max(0, x - paintedLeft);
    const int right = std::min(width - 1, x + paintedRight - 1);
    searchNewSeed(image, seeds, left, right, y - 1, fill, borders, tolerance);
    searchNewSeed(image, seeds, left, right, y + 1, fill, borders, tolerance);
  }
}

void VoGraphics::searchNewSeed(engine::Image* image, std::vector<engine::Vec2>& seeds, int left,
                               int right, int row, const engine::Color4B& fill,
                               const std::vector<engine::Color4B>& borders, int tolerance) {
  // Also turns away y - 1 and y + 1 when they lie outside the image.
  if (!hasPixels(image) || row <= 0 || row >= image->getHeight() - 1) return;
  left = std::max(left, 0);
  right = std::min(right, image->getWidth() - 1);
  bool inRun = false;
  for (int x = left; x <= right; ++x) {
    if (isOpen(pixel(image, x, row), fill, borders, tolerance)) {
      inRun = true;
      // A run reaching the end of the span has no closing pixel after it, so its seed is pushed
      // here.
      if (x == right) seeds.emplace_back(static_cast<float>(x), static_cast<float>(row));
    } else if (inRun) {
      // Open pixels 3 to 5 and a closed 6 give one seed at 5; its scan to the left covers the rest
      // of the run.
      seeds.emplace_back(static_cast<float>(x - 1), static_cast<float>(row));
      inRun = false;
    }
  }
}
