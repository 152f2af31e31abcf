// One 1363 x 768 frame end to end on Mesa's software rasteriser: scheduler, visit, batching,
// GL drawing, and a one-pixel read that waits for the frame to be finished.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;

namespace {

Texture2D* texture(const char* key, int w, int h, uint8_t alpha) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<uint8_t>((i / 4) % 251 * alpha / 255);
    px[i + 1] = static_cast<uint8_t>((i / 4) % 127 * alpha / 255);
    px[i + 2] = static_cast<uint8_t>(90 * alpha / 255);
    px[i + 3] = alpha;
  }
  Image image;
  image.initWithRawData(px.data(), px.size(), w, h, 8, true);
  return TextureCache::getInstance()->addImage(&image, key);
}

// A scene like a cooking step: a full-screen background, a dimming layer, 300 props of a few
// textures, half of them translucent. With `oneSheet` the props share one texture, as props
// from one sprite sheet do, and batch into a single draw call.
void runFrame(benchmark::State& state, bool oneSheet) {
  GraphicsHarness::Options options;
  options.frameSize = Size(1363, 768);
  options.designSize = Size(1363, 768);
  GraphicsHarness gfx(options);
  if (!gfx.ok()) {
    state.SkipWithError("no GL");
    return;
  }
  Scene* scene = Scene::create();
  Sprite* background = Sprite::createWithTexture(texture("bench-bg", 1363, 768, 255));
  background->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
  scene->addChild(background);
  scene->addChild(LayerColor::create(Color4B(0, 0, 0, 60)));
  Texture2D* props[3] = {texture("bench-a", 128, 128, 255), texture("bench-b", 96, 64, 180),
                         texture("bench-c", 200, 150, 128)};
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> x(0, 1363), y(0, 768);
  for (int i = 0; i < 300; ++i) {
    Sprite* s = Sprite::createWithTexture(props[oneSheet ? 0 : i % 3]);
    s->setPosition(Vec2(x(rng), y(rng)));
    scene->addChild(s);
  }
  Director::getInstance()->runWithScene(scene);
  gfx.step(2);
  for (auto _ : state) {
    gfx.step(1);
    benchmark::DoNotOptimize(gfx.pixelAt(0, 0));
  }
  state.counters["draw_calls"] = static_cast<double>(gfx.renderer()->getDrawnBatches());
}
void BM_Frame1363x768(benchmark::State& state) { runFrame(state, false); }
void BM_Frame1363x768OneSheet(benchmark::State& state) { runFrame(state, true); }
BENCHMARK(BM_Frame1363x768)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Frame1363x768OneSheet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
