// What the keyed tables cost: a whole build after a language switch, a lookup, a group listing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/UserDefault.h"
#include "tables/ConfigLanguageSetting.h"
#include "tables/MessageTemplate.h"
#include "tables/SoundTemplate.h"

namespace {

// Times building, searching and listing the keyed sound and text tables. Each benchmark first
// calls this setup, which points the user store at a scratch file and selects language 0; a static
// flag makes later calls return at once. The build benchmarks release and refill a table in every
// pass, while the others query with a fixed key or group.
void useScratchStore() {
  static bool ready = false;
  if (ready) return;
  const char* tmp = std::getenv("POMEL_TEST_TMP");
  // An empty variable counts as unset and falls back to the system's temporary directory.
  std::filesystem::path dir = tmp && *tmp ? tmp : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  engine::UserDefault::setStoreFile((dir / "bench_tables.sqlite").string());
  ConfigLanguageSetting::instance()->setCurLanguage(0);
  // Set last, so a setup that throws is tried again by the next call.
  ready = true;
}

void BM_SoundTableBuild(benchmark::State& state) {
  useScratchStore();
  for (auto _ : state) {
    // Released first so that every pass times a whole build.
    ConfigDataTemplate<SoundTemplate>::Release();
    SoundTemplate::InitData();
    benchmark::DoNotOptimize(ConfigDataTemplate<SoundTemplate>::mapdata.size());
  }
}
BENCHMARK(BM_SoundTableBuild);

void BM_TextTableBuild(benchmark::State& state) {
  useScratchStore();
  for (auto _ : state) {
    ConfigDataTemplate<MessageTemplate>::Release();
    MessageTemplate::InitData();
    benchmark::DoNotOptimize(ConfigDataTemplate<MessageTemplate>::mapdata.size());
  }
}
BENCHMARK(BM_TextTableBuild);

void BM_FindText(benchmark::State& state) {
  useScratchStore();
  // Made outside the loop, so constructing the string is not timed.
  const std::string key = "p053:food07_s03";
  for (auto _ : state) benchmark::DoNotOptimize(ConfigDataTemplate<MessageTemplate>::Find(key));
}
BENCHMARK(BM_FindText);

void BM_HasSoundKey(benchmark::State& state) {
  useScratchStore();
  const std::string key = "P008:sfx_14";
  for (auto _ : state) benchmark::DoNotOptimize(hasSoundKey(key));
}
BENCHMARK(BM_HasSoundKey);

void BM_ListCommonSounds(benchmark::State& state) {
  useScratchStore();
  for (auto _ : state) benchmark::DoNotOptimize(ConfigDataTemplate<SoundTemplate>::Lis("Common").size());
}
BENCHMARK(BM_ListCommonSounds);

}  // namespace
