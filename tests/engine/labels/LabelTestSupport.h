#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/nodes/FontFreeType.h"
#include "engine/platform/Log.h"
#include "engine/testing/GraphicsHarness.h"
#include "support/GraphicsSupport.h"

namespace labeltest {

inline std::string fixture(const std::string& name) { return std::string(POMEL_FIXTURES_DIR) + "/labels/" + name; }

// The Latin and CJK system faces the setup script installs.
inline std::string latinFont() { return engine::FontFreeType::systemFontPath(false); }
inline std::string cjkFont() { return engine::FontFreeType::systemFontPath(true); }

// Collects warning lines while it lives.
class LogCapture {
 public:
  LogCapture() {
    engine::setLogSink([this](const engine::LogLine& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line.text);
    });
  }
  ~LogCapture() { engine::setLogSink(nullptr); }
  bool contains(const std::string& part) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  size_t count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// The bounding box of frame pixels brighter than a threshold in any channel (x0, y0, x1, y1,
// inclusive, from the bottom-left); x0 > x1 when there is none.
struct InkBox {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0; }
  float centreX() const { return (x0 + x1) * 0.5f; }
  int width() const { return empty() ? 0 : x1 - x0 + 1; }
  int height() const { return empty() ? 0 : y1 - y0 + 1; }
};

inline InkBox inkBox(const engine::GraphicsHarness& gfx, int x, int y, int w, int h, int threshold = 40) {
  const std::vector<uint8_t> px = gfx.readPixels(x, y, w, h);
  InkBox box;
  if (px.size() < static_cast<size_t>(w) * h * 4) return box;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const uint8_t* p = &px[(static_cast<size_t>(row) * w + col) * 4];
      if (p[0] > threshold || p[1] > threshold || p[2] > threshold) {
        box.x0 = std::min(box.x0, x + col);
        box.x1 = std::max(box.x1, x + col);
        box.y0 = std::min(box.y0, y + row);
        box.y1 = std::max(box.y1, y + row);
      }
    }
  return box;
}

using test_support::frame;

}  // namespace labeltest
