// The frame rate a window holds: the host's window loop (events, one frame of an empty scene drawn
// and shown, pacing to the 1/60 s deadline) on the real clock. Needs a display (run it under Xvfb,
// `xvfb-run build/bench/bench_window_loop`); without one it is skipped.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "engine/core/Director.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Graphics.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/renderer/GLContext.h"
#include "engine/testing/TestHarness.h"

namespace {

constexpr double kInterval = 1.0 / 60.0;
constexpr int kFrames = 120;

void BM_WindowLoopOfAnEmptyScene(benchmark::State& state) {
  if (!engine::GLContext::hasDisplay()) {
    state.SkipWithError("no display: run it under Xvfb");
    return;
  }
  auto harness = std::make_unique<engine::TestHarness>();
  engine::Director* director = engine::Director::getInstance();
  if (!engine::Graphics::start(director->getOpenGLView(), true) || engine::Graphics::getContext()->isHeadless()) {
    state.SkipWithError("no window could be opened on the display");
    return;
  }
  engine::Clock::useRealTime();
  director->setAnimationInterval(kInterval);
  director->runWithScene(engine::Scene::create());
  double framesPerSecond = 0.0;
  double worstFrame = 0.0;
  for (auto _ : state) {
    engine::FramePacer pacer(kInterval);
    for (int i = 0; i < kFrames; ++i) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
      }
      director->mainLoop();
      pacer.frameDone(true);
    }
    framesPerSecond = static_cast<double>(pacer.frames()) / pacer.seconds();
    worstFrame = pacer.worstMilliseconds();
  }
  state.counters["frames_per_second"] = framesPerSecond;
  state.counters["worst_frame_ms"] = worstFrame;
  engine::Graphics::stop();
  harness.reset();
}
BENCHMARK(BM_WindowLoopOfAnEmptyScene)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
