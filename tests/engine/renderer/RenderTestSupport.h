#pragma once

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/GraphicsHarness.h"
#include "support/GraphicsSupport.h"

namespace rendertest {

// A frame of w x h pixels showing a design area of the same size, one design point to a pixel.
using test_support::frame;

// The full path of a file in the renderer's fixtures.
inline std::string fixture(const std::string& name) { return std::string(POMEL_FIXTURES_DIR) + "/renderer/" + name; }

// A scratch folder for files a test writes.
inline std::string tempDir() {
  const char* env = std::getenv("POMEL_TEST_TMP");
  std::string dir = env && *env ? env : "/tmp/pomel_render_tests";
  std::filesystem::create_directories(dir);
  return dir + "/";
}

// A texture of one flat colour (straight alpha given; the texture holds it premultiplied).
inline engine::Texture2D* solidTexture(const std::string& key, int w, int h, engine::Color4B c) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<uint8_t>(c.r * c.a / 255);
    px[i + 1] = static_cast<uint8_t>(c.g * c.a / 255);
    px[i + 2] = static_cast<uint8_t>(c.b * c.a / 255);
    px[i + 3] = c.a;
  }
  engine::Image image;
  image.initWithRawData(px.data(), px.size(), w, h, 8, true);
  engine::TextureCache::getInstance()->removeTextureForKey(key);
  return engine::TextureCache::getInstance()->addImage(&image, key);
}

inline bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

}  // namespace rendertest
