#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/GraphicsHarness.h"
#include "support/GraphicsSupport.h"

namespace shaders_test {

using engine::Color4B;
using engine::Vec2;

// A texture of width x height texels, each given by the function of its column, stored exactly.
inline engine::Texture2D* patternTexture(const std::string& key, int width, int height,
                                         const std::function<Color4B(int)>& texelOfColumn) {
  std::vector<uint8_t> px(static_cast<size_t>(4 * width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color4B c = texelOfColumn(x);
      const size_t i = static_cast<size_t>(4 * (y * width + x));
      px[i] = c.r;
      px[i + 1] = c.g;
      px[i + 2] = c.b;
      px[i + 3] = c.a;
    }
  }
  engine::Image image;
  image.initWithRawData(px.data(), px.size(), width, height, 8, true);
  engine::TextureCache::getInstance()->removeTextureForKey(key);
  return engine::TextureCache::getInstance()->addImage(&image, key);
}

// A 4 x 4 texture of one texel.
inline engine::Texture2D* flatTexture(const std::string& key, Color4B texel) {
  return patternTexture(key, 4, 4, [texel](int) { return texel; });
}

// Colour channels within 3 of each other (alpha is not compared: blending leaves the frame's).
inline bool nearRgb(const Color4B& a, const Color4B& b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// A frame of 200 x 100 pixels showing the design area of the same size, with a running scene.
using PixelTest = test_support::SmallFrameTest;

}  // namespace shaders_test
