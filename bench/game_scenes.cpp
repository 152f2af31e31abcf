// The game's own scene switches and the restaurant hall's frame, through the real switch on the
// placeholder pack. A switch is timed from a stand-in scene to the target running with its fade
// ended; the clock is stepped, so the fixed waits and fades cost only their idle frames. Process
// CPU time counts the preloader's workers too. Each switch runs twice: headless without GL, and
// drawn on headless GL, where the textures' uploads and the frames' drawing count as well. The
// hall's frame is drawn on headless GL, with the draw calls and vertices of one frame as counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "engine/core/Director.h"
#include "engine/renderer/Renderer.h"
#include "scenes/restaurant/RestaurantSupport.h"
#include "support/GameHarness.h"

using test_support::GameHarness;

namespace {

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void switchInto(benchmark::State& state, GameNumber target, bool graphics = false) {
  GameHarness::Options options;
  options.graphics = graphics;
  GameHarness game(options);
  if (graphics && !game.hasGraphics()) {
    state.SkipWithError("no GL");
    return;
  }
  test_support::ScopedSceneRegistration standIn{GAME_P022, &test_support::StandInScene<GAME_P022>::create,
                                                &test_support::StandInScene<GAME_P022>::preload};
  double mainMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.enterScene(GAME_P022);
    state.ResumeTiming();
    const double before = threadCpuMs();
    if (!game.enterScene(target)) state.SkipWithError("the switch did not end in the scene");
    mainMs += threadCpuMs() - before;
  }
  state.counters["main_thread_ms"] = mainMs / static_cast<double>(state.iterations());
}

void BM_SwitchIntoRestaurant(benchmark::State& state) { switchInto(state, GAME_P051); }
void BM_SwitchIntoSalad(benchmark::State& state) { switchInto(state, GAME_P001); }
void BM_SwitchIntoResult(benchmark::State& state) { switchInto(state, GAME_P021); }
void BM_SwitchIntoStandIn(benchmark::State& state) { switchInto(state, GAME_P022); }
BENCHMARK(BM_SwitchIntoRestaurant)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(8);
BENCHMARK(BM_SwitchIntoSalad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(8);
BENCHMARK(BM_SwitchIntoResult)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(8);
BENCHMARK(BM_SwitchIntoStandIn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(8);

void BM_SwitchIntoRestaurantGL(benchmark::State& state) { switchInto(state, GAME_P051, true); }
void BM_SwitchIntoSaladGL(benchmark::State& state) { switchInto(state, GAME_P001, true); }
void BM_SwitchIntoResultGL(benchmark::State& state) { switchInto(state, GAME_P021, true); }
void BM_SwitchIntoStandInGL(benchmark::State& state) { switchInto(state, GAME_P022, true); }
BENCHMARK(BM_SwitchIntoRestaurantGL)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(8);
BENCHMARK(BM_SwitchIntoSaladGL)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(8);
BENCHMARK(BM_SwitchIntoResultGL)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(8);
BENCHMARK(BM_SwitchIntoStandInGL)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(8);

// The hall after start, with the guests the first half minute brings and the chef.
void BM_RestaurantHallFrame(benchmark::State& state) {
  GameHarness::Options options;
  options.graphics = true;
  GameHarness game(options);
  if (!game.hasGraphics()) {
    state.SkipWithError("no GL");
    return;
  }
  if (!restaurant_test::enterRestaurant(game)) {
    state.SkipWithError("no restaurant");
    return;
  }
  restaurant_test::pressStartIntoHall(game);
  game.stepSeconds(30.f);
  engine::Renderer* renderer = engine::Renderer::getInstance();
  double mainMs = 0;
  for (auto _ : state) {
    const double before = threadCpuMs();
    game.step();
    mainMs += threadCpuMs() - before;
  }
  state.counters["main_thread_ms"] = mainMs / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = static_cast<double>(renderer->getDrawnBatches());
  state.counters["vertices"] = static_cast<double>(renderer->getDrawnVertices());
}
BENCHMARK(BM_RestaurantHallFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
