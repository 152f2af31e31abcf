#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/pack/PackEntries.h"

namespace engine {
class GraphicsHarness;
}

namespace pack {

// One placeholder picture on a canvas: a tinted rectangle with a label, cut to a shape.
struct PaintBox {
  int x = 0;  // from the canvas's top-left corner
  int y = 0;
  int width = 0;
  int height = 0;
  Rgb tint = 0x808080;
  std::string label;
  ImageEntry::Shape shape = ImageEntry::Shape::FILL;
  int ringWidth = 4;
};

// Draws placeholder pictures with the engine's own renderer on a headless GL context. Without GL
// (no EGL on the machine) the pictures are still made, without their labels.
class ImagePainter {
 public:
  // GL starts with the first picture painted.
  ImagePainter();
  ~ImagePainter();
  ImagePainter(const ImagePainter&) = delete;
  ImagePainter& operator=(const ImagePainter&) = delete;

  bool hasGL();
  // RGBA pixels (straight alpha), rows from the top; outside every box the canvas is transparent.
  std::vector<uint8_t> paint(int width, int height, const std::vector<PaintBox>& boxes);
  // Writes the pixels as a PNG (or JPEG by extension, without alpha), making its folder first.
  static bool save(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels);

  // A pleasant colour of a picture's own, the same for the same name on every run.
  static Rgb tintFor(const std::string& name);

 private:
  bool drawWithEngine(int width, int height, const std::vector<PaintBox>& boxes, std::vector<uint8_t>& pixels);
  std::unique_ptr<engine::GraphicsHarness> graphics_;
};

}  // namespace pack
