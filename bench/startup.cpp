// Start-up to the first drawn frame of the splash: the game's launch (screen, language, the
// splash, the bridge, the session timer, the common sounds, the save data) and one frame drawn
// off-screen, in this process; and the whole game program, from its start to its exit after the
// first frame, as a player's device would run it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Graphics.h"
#include "engine/testing/TestHarness.h"
#include "platform/ResourceFolders.h"
#include "shell/GameApplication.h"

extern char** environ;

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

double childrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The game program run headless for one frame (`pomel --seconds 0.01`), its output thrown
// away: the time is the wall time from the start to the exit, and "cpu_s" the CPU seconds of
// every thread of the program, per run.
void BM_GameProgramToItsFirstFrameAndExit(benchmark::State& state) {
  char program[] = POMEL_GAME_PROGRAM;
  char seconds[] = "--seconds";
  char value[] = "0.01";
  char* argv[] = {program, seconds, value, nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  double cpu = 0.0;
  int failures = 0;
  for (auto _ : state) {
    const double cpuBefore = childrenCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, program, &actions, nullptr, argv, environ) != 0 || waitpid(child, &status, 0) != child ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ++failures;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    cpu += childrenCpuSeconds() - cpuBefore;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (failures > 0) state.SkipWithError("the game program did not run to its end");
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameProgramToItsFirstFrameAndExit)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); });

}  // namespace
