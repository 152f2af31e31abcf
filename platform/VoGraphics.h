#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Image;
}

// Helpers that work in place on the pixels of an RGBA image (four bytes a pixel, row 0 first):
// premultiplied alpha both ways, single pixels and a scanline flood fill bounded by border
// colours. Colours compare by the sum of the absolute differences of their four channels.
class VoGraphics {
 public:
  // Premultiplies every pixel: each colour channel times alpha / 255, truncated.
  static void blendAlpha(engine::Image* image);
  // Undoes premultiplication: each colour channel divided by alpha / 255, truncated to its low 8
  // bits; pixels with alpha 0 keep their colour.
  static void unblendAlpha(engine::Image* image);

  // The colour of the pixel (x, y); transparent black outside the image.
  static engine::Color4B getImagePointColor(engine::Image* image, int x, int y);
  static void getImagePointColor(engine::Image* image, int x, int y, engine::Color4B* color);
  // Writes the colour into the pixel (x, y); nothing outside the image.
  static void setImagePointColor(engine::Image* image, int x, int y, const engine::Color4B& color);

  // Flood fills from the point (clamped into the image) up to pixels within `tolerance` of any
  // border colour; an empty list bounds the fill only by the fill colour itself. The first and
  // last rows and columns are reached only by the starting seed's own scan.
  static void fillColor(engine::Image* image, const engine::Vec2& point,
                        const engine::Color4B& fillColor,
                        const std::vector<engine::Color4B>& borderColors, int tolerance);
  static void fillColor(engine::Image* image, const engine::Vec2& point,
                        const engine::Color4B& fillColor, const engine::Color4B& borderColor,
                        int tolerance);
  // Pushes onto the fill's seed stack the rightmost pixel of every run of open pixels (neither the
  // fill colour nor a border colour) of the row between left and right; the first and last rows
  // are never searched.
  static void searchNewSeed(engine::Image* image, std::vector<engine::Vec2>& seeds, int left,
                            int right, int row, const engine::Color4B& fillColor,
                            const std::vector<engine::Color4B>& borderColors, int tolerance);
};
