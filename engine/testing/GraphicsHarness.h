#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/testing/TestHarness.h"

namespace engine {

class Renderer;

// A test harness that draws for real: headless GL (Mesa's surfaceless EGL) at the frame size,
// the renderer installed as the director's draw hook, and reads of the frame's pixels.
class GraphicsHarness : public TestHarness {
 public:
  GraphicsHarness();
  explicit GraphicsHarness(const Options& options);
  GraphicsHarness(const Size& frameSize, const Size& designSize, ResolutionPolicy policy);
  ~GraphicsHarness() override;
  // Stops graphics before the director's reset frees the view they draw into.
  void tearDown() override;

  // Whether GL came up; tests skip when it did not.
  bool ok() const { return ok_; }
  Renderer* renderer() const;

  // The frame's pixel at (x, y) in pixels from the bottom-left corner; transparent black outside.
  Color4B pixelAt(int x, int y) const;
  // The pixel under a design point.
  Color4B pixelAtDesign(const Vec2& designPoint) const;
  // RGBA pixels of a rectangle of the frame, rows from the bottom (GL order).
  std::vector<uint8_t> readPixels(int x, int y, int width, int height) const;
  // Saves the last frame as a PNG.
  bool screenshot(const std::string& path) const;

 private:
  void start();
  bool ok_ = false;
  bool tornDown_ = false;
};

}  // namespace engine
