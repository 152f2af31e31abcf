// One finger move on a drawing canvas, on Mesa's software rasteriser: a 100-point segment
// stamped with a 16 x 16 brush every 2 points (50 stamps) into a 512 x 512 picture, in the
// canvas's queue-render mode (stamps batched, rendered at the end of the pass) and drawn at once.
// Each pass is a line of its own, so every one lays all 51 stamps.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/testing/GraphicsHarness.h"
#include "framework/VoCanvas.h"
#include "framework/VoPen.h"

using namespace engine;

namespace {

std::string brushFile() {
  std::vector<uint8_t> px(16 * 16 * 4, 255);
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 200;
  Image image;
  image.initWithRawData(px.data(), px.size(), 16, 16, 8, false);
  const std::string path = "/tmp/pomel_bench_brush16.png";
  image.saveToFile(path, false);
  return path;
}

void runStroke(benchmark::State& state, bool queued) {
  GraphicsHarness::Options options;
  options.frameSize = Size(512, 512);
  options.designSize = Size(512, 512);
  options.policy = ResolutionPolicy::EXACT_FIT;
  GraphicsHarness gfx(options);
  if (!gfx.ok()) {
    state.SkipWithError("no GL");
    return;
  }
  VoCanvas::setUseRenderQueueMode(queued);
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  VoCanvas* canvas = VoCanvas::create(512, 512);
  scene->addChild(canvas);
  VoPen* pen = VoPen::create(brushFile().c_str());
  pen->setDrawStep(2);
  canvas->setPen(pen);
  gfx.step();
  float y = 20.f;
  for (auto _ : state) {
    canvas->beginDraw();
    canvas->drawLine(Vec2(50, y), Vec2(150, y));
    canvas->endDraw();
    y = y >= 490.f ? 20.f : y + 1.f;
  }
  state.counters["stamp_sprites"] = static_cast<double>(pen->getPenSpriteCount());
  VoCanvas::setUseRenderQueueMode(true);
}

void BM_CanvasMoveQueued(benchmark::State& state) { runStroke(state, true); }
void BM_CanvasMoveAtOnce(benchmark::State& state) { runStroke(state, false); }

}  // namespace

BENCHMARK(BM_CanvasMoveQueued)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasMoveAtOnce)->Unit(benchmark::kMicrosecond);
