/*
 * Shared helpers for tests that draw something and check the pixels. A test builds its harness
 * from smallFrame(), may make coloured textures with makeTexture() or solid(), runs its node
 * through show(), then compares pixelAt() results with the colour constants through near().
 * Textures and scenes go through the engine's shared TextureCache and Director.
 */
#pragma once

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/GraphicsHarness.h"

namespace drawntest {

// A 200 x 100 frame whose design pixels are window pixels.
inline engine::GraphicsHarness::Options smallFrame() {
  engine::GraphicsHarness::Options o;
  o.frameSize = engine::Size(200, 100);
  o.designSize = engine::Size(200, 100);
  o.policy = engine::ResolutionPolicy::EXACT_FIT;
  return o;
}

// A texture whose pixel (x, y from the top) gets colour(x, y) (straight alpha; stored premultiplied).
template <typename F>
engine::Texture2D* makeTexture(const std::string& key, int w, int h, F colour) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const engine::Color4B c = colour(x, y);
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      // Integer arithmetic that truncates: 255 at alpha 128 gives 128, and 128 at alpha 128 gives
      // 64.
      p[0] = static_cast<uint8_t>(c.r * c.a / 255);
      p[1] = static_cast<uint8_t>(c.g * c.a / 255);
      p[2] = static_cast<uint8_t>(c.b * c.a / 255);
      p[3] = c.a;
    }
  engine::Image image;
  image.initWithRawData(px.data(), px.size(), w, h, 8, true);
  // Drops what an earlier call left under this key, so a key can be used again with other pixels.
  engine::TextureCache::getInstance()->removeTextureForKey(key);
  return engine::TextureCache::getInstance()->addImage(&image, key);
}

inline engine::Texture2D* solid(const std::string& key, int w, int h, engine::Color4B c) {
  return makeTexture(key, w, h, [c](int, int) { return c; });
}

// Alpha is not compared. EXPECT_PRED3 cannot use the default tolerance, so callers there pass it
// themselves.
inline bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Runs a new scene holding `root` for two frames.
inline void show(engine::GraphicsHarness& gfx, engine::Node* root) {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(root);
  engine::Director::getInstance()->replaceScene(scene);
  gfx.step(2);
}

const engine::Color4B kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kWhite(255, 255, 255, 255);

}  // namespace drawntest

namespace engine {
// Lives in namespace engine so that argument-dependent lookup finds it when a failed check prints
// a colour.
inline std::ostream& operator<<(std::ostream& os, const Color4B& c) {
  return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine
