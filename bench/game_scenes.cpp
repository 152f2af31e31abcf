// The game's own scene switches and the restaurant hall's frame, through the real switch on the
// placeholder pack. A switch is timed from a stand-in scene to the target running with its fade
// ended; the clock is stepped, so the fixed waits and fades cost only their idle frames. Process
// CPU time counts the preloader's workers too. The hall's frame is drawn on headless GL, with
// the draw calls and vertices of one frame as counters.
//
// The same switches drawn on headless GL (the *GL benchmarks) count only the switch's own work:
// the gotoScene call, the frames from the freeing of the old scene's caches to the creation of
// the target (their updates, their drawing's command building and the textures' uploads), and
// the CPU of the game's other threads (the preloader's workers, the texture cache's worker)
// over the whole switch. The fades, the fixed waits and the GL driver's own rasterising threads
// (a graphics processor's work on a device) are left out. Frames are stepped as the headless
// host steps them: the background loaders finish what they hold before each frame, so that the
// workers' decoding does not share the machine with the drawing of frames that only wait for
// them. The reported time is that CPU time; main_thread_ms and workers_ms split it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "document/VoLayerJsonPreload.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "scenes/restaurant/RestaurantSupport.h"
#include "shell/DishSteps.h"
#include "shell/Loading.h"
#include "shell/PLoader.h"
#include "support/GameHarness.h"

using test_support::GameHarness;

namespace {

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void switchInto(benchmark::State& state, GameNumber target) {
  GameHarness game;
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

// CPU milliseconds of every thread of the process but the calling one that carries the
// process's own name: threads the game starts are unnamed, the GL driver's and the sound
// device's name themselves.
std::map<std::string, double> otherOwnThreadsCpuMs() {
  std::map<std::string, double> threads;
  const auto readFirstLine = [](const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
  };
  const std::string processName = readFirstLine("/proc/self/comm");
  const std::string self = std::to_string(static_cast<long>(gettid()));
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return threads;
  while (dirent* entry = readdir(tasks)) {
    const std::string tid = entry->d_name;
    if (tid == "." || tid == ".." || tid == self) continue;
    const std::string folder = "/proc/self/task/" + tid;
    if (readFirstLine(folder + "/comm") != processName) continue;
    // The first field is the time on the CPU in nanoseconds.
    const std::string schedstat = readFirstLine(folder + "/schedstat");
    threads[tid] = static_cast<double>(std::strtoull(schedstat.c_str(), nullptr, 10)) / 1e6;
  }
  closedir(tasks);
  return threads;
}

double otherThreadsCpuSinceMs(const std::map<std::string, double>& before) {
  double sum = 0;
  for (const auto& [tid, ms] : otherOwnThreadsCpuMs()) {
    auto found = before.find(tid);
    sum += ms - (found == before.end() ? 0.0 : found->second);
  }
  return sum;
}

// Marks of the switch under measurement: the loading work began (the loading screen freed the
// old scene's caches) and the target was created through its registered create function.
bool g_workStarted = false;
bool g_targetCreated = false;
PLoader::CreateSceneSelector g_targetCreate = nullptr;

// The created scene's root, kept while the benchmark watches it.
engine::RefPtr<engine::Node> g_createdRoot;

engine::Node* markedCreate(void* data) {
  engine::Node* root = g_targetCreate ? g_targetCreate(data) : nullptr;
  g_targetCreated = true;
  g_createdRoot = root;
  return root;
}

GameHarness::Options drawnOptions() {
  GameHarness::Options options;
  options.graphics = true;
  return options;
}

// The target's own preload, with its create remembered for markedCreate to call.
PLoader::AsyncLoadSceneSelector watchCreateOf(GameNumber target) {
  PLoader* real = PLoader::getLoader(target);
  g_targetCreate = real->getCreateSceneSelector();
  return real->getAsyncLoadSceneSelector();
}

// A drawn game with a stand-in scene to switch from and the target's create marked. The
// stand-in is registered before the target's loader is looked up, so a switch into the
// stand-in itself watches the stand-in.
struct MarkedSwitch {
  explicit MarkedSwitch(GameNumber target)
      : game(drawnOptions()),
        standIn{GAME_P022, &test_support::StandInScene<GAME_P022>::create,
                &test_support::StandInScene<GAME_P022>::preload},
        marked{target, &markedCreate, watchCreateOf(target)} {}

  GameHarness game;
  test_support::ScopedSceneRegistration standIn;
  test_support::ScopedSceneRegistration marked;
};

void switchWithGraphics(benchmark::State& state, GameNumber target) {
  MarkedSwitch drawn(target);
  GameHarness& game = drawn.game;
  if (!game.hasGraphics()) {
    state.SkipWithError("no GL");
    return;
  }
  // Scenes purge too, a moment after they have come in; only the loading screen's own purge,
  // with its scene running, starts the work.
  engine::Director::getInstance()->addPurgeHook([] {
    const Loading* loading = Loading::current();
    const engine::Node* running = engine::Director::getInstance()->getRunningScene();
    if (loading && loading->getParent() == running) g_workStarted = true;
  });
  double mainMs = 0;
  double workersMs = 0;
  int workFrames = 0;
  for (auto _ : state) {
    game.enterScene(GAME_P022);
    g_workStarted = false;
    g_targetCreated = false;
    const std::map<std::string, double> workersBefore = otherOwnThreadsCpuMs();
    double main = 0;
    double before = threadCpuMs();
    const bool asked = Loading::gotoScene(target, nullptr) != nullptr;
    main += threadCpuMs() - before;
    const auto entered = [&] { return !Loading::isSwitching() && game.runningGameNumber() == target; };
    for (int frame = 0; asked && !entered() && frame < 60 * 60; ++frame) {
      const bool createdBefore = g_targetCreated;
      VoLayerJsonPreload::getInstance()->waitUntilIdle();
      engine::TextureCache::getInstance()->waitUntilIdle();
      before = threadCpuMs();
      game.step();
      const double frameMs = threadCpuMs() - before;
      if (g_workStarted && !createdBefore) {
        main += frameMs;
        ++workFrames;
      }
    }
    if (!asked || !entered()) {
      state.SkipWithError("the switch did not end in the scene");
      return;
    }
    const double workers = otherThreadsCpuSinceMs(workersBefore);
    state.SetIterationTime((main + workers) / 1e3);
    mainMs += main;
    workersMs += workers;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["main_thread_ms"] = mainMs / iterations;
  state.counters["workers_ms"] = workersMs / iterations;
  state.counters["work_frames"] = workFrames / iterations;
}

void BM_SwitchIntoRestaurantGL(benchmark::State& state) { switchWithGraphics(state, GAME_P051); }
void BM_SwitchIntoSaladGL(benchmark::State& state) { switchWithGraphics(state, GAME_P001); }
void BM_SwitchIntoResultGL(benchmark::State& state) { switchWithGraphics(state, GAME_P021); }
void BM_SwitchIntoStandInGL(benchmark::State& state) { switchWithGraphics(state, GAME_P022); }
BENCHMARK(BM_SwitchIntoRestaurantGL)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
BENCHMARK(BM_SwitchIntoSaladGL)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
BENCHMARK(BM_SwitchIntoResultGL)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
BENCHMARK(BM_SwitchIntoStandInGL)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// The main thread's frames while the loading screen shows, for the restaurant (argument -1) and
// each dish's first step (the dish's index): the longest of the loading screen's frames (from
// the gotoScene call, counted with the first frame, until the created scene is handed to the
// director) and the frame that creates the scene, counted apart. As the headless host does,
// the background loaders finish what they hold before each frame, so a frame counts only its
// own work: building the screen, its animation, the textures' uploads and the scene's build.
// The time is the main thread's CPU; the GL driver's rasterising threads are left out.
void BM_LoadingFrames(benchmark::State& state) {
  const int dish = static_cast<int>(state.range(0));
  const GameNumber target = dish < 0 ? GAME_P051 : DishSteps::firstStepOf(dish);
  MarkedSwitch drawn(target);
  GameHarness& game = drawn.game;
  if (!game.hasGraphics()) {
    state.SkipWithError("no GL");
    return;
  }
  double worstLoading = 0, sceneFrame = 0, loadingFrames = 0;
  for (auto _ : state) {
    game.enterScene(GAME_P022);
    g_targetCreated = false;
    double frameMs = 0;
    double before = threadCpuMs();
    const bool asked = Loading::gotoScene(target, nullptr) != nullptr;
    frameMs = threadCpuMs() - before;
    double worst = 0, created = 0;
    int frames = 0;
    // The loading screen shows until the created scene has a parent, the fade's scene.
    bool shown = false;
    for (int frame = 0; asked && !shown && frame < 60 * 60; ++frame) {
      const bool createdBefore = g_targetCreated;
      VoLayerJsonPreload::getInstance()->waitUntilIdle();
      engine::TextureCache::getInstance()->waitUntilIdle();
      before = threadCpuMs();
      game.step();
      frameMs += threadCpuMs() - before;
      if (g_targetCreated && !createdBefore) {
        created = frameMs;
      } else {
        worst = std::max(worst, frameMs);
        ++frames;
      }
      frameMs = 0;
      shown = g_targetCreated && g_createdRoot && g_createdRoot->getParent();
    }
    if (!asked || !shown) {
      state.SkipWithError("the switch did not show the scene");
      return;
    }
    game.waitForScene(target);
    g_createdRoot = nullptr;
    worstLoading += worst;
    sceneFrame += created;
    loadingFrames += frames;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["worst_loading_frame_ms"] = worstLoading / iterations;
  state.counters["scene_frame_ms"] = sceneFrame / iterations;
  state.counters["loading_frames"] = loadingFrames / iterations;
}
BENCHMARK(BM_LoadingFrames)->DenseRange(-1, DishSteps::kDishCount - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The hall after start, with the guests the first half minute brings and the chef.
void BM_RestaurantHallFrame(benchmark::State& state) {
  GameHarness game(drawnOptions());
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
