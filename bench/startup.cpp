// Start-up to the first drawn frame of the splash: the game's launch (screen, language, the
// splash, the bridge, the session timer, the common sounds, the save data) and one frame drawn
// off-screen.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Graphics.h"
#include "engine/testing/TestHarness.h"
#include "platform/ResourceFolders.h"
#include "shell/GameApplication.h"

namespace {

void BM_StartUpToTheSplashsFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    // The engine's part (the view and its GL context) is made before the game launches.
    state.PauseTiming();
    auto harness = std::make_unique<engine::TestHarness>();
    ResourceFolders::use("", POMEL_PACK_DIR, POMEL_RESOURCES_DIR);
    engine::Graphics::start(engine::Director::getInstance()->getOpenGLView());
    auto app = std::make_unique<GameApplication>();
    state.ResumeTiming();
    app->applicationDidFinishLaunching();
    harness->step();
    state.PauseTiming();
    app.reset();
    harness.reset();
    engine::Graphics::stop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToTheSplashsFirstFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
