// The placeholder pack's generation: reading every manifest, and writing the whole pack.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tools/pack/ImagePainter.h"
#include "tools/pack/PackBuilder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> manifests() {
  std::vector<std::string> files;
  for (const auto& item : fs::directory_iterator(POMEL_MANIFEST_DIR)) {
    if (item.path().extension() == ".txt") files.push_back(item.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void BM_PackReadAndSettleManifests(benchmark::State& state) {
  const std::vector<std::string> files = manifests();
  for (auto _ : state) {
    pack::PackBuilder builder;
    for (const std::string& file : files) builder.addManifest(file);
    builder.settle();
    benchmark::DoNotOptimize(builder.entries().images.size());
  }
}
BENCHMARK(BM_PackReadAndSettleManifests)->Unit(benchmark::kMillisecond);

// From nothing, as a fresh build does (arg 1), and again over an unchanged pack, as a rebuild
// after a manifest edit does (arg 0): pictures whose inputs did not change are kept.
void BM_PackWriteWholePack(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / "pomel_bench_pack";
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  pack::ImagePainter painter;
  const std::vector<std::string> files = manifests();
  fs::remove_all(out);
  if (state.range(0) == 0) {
    // The pack the unchanged runs find, written before timing starts.
    pack::PackBuilder builder;
    for (const std::string& file : files) builder.addManifest(file);
    builder.settle();
    builder.write(out.string(), painter);
  }
  for (auto _ : state) {
    if (state.range(0) == 1) {
      state.PauseTiming();
      fs::remove_all(out);
      state.ResumeTiming();
    }
    pack::PackBuilder builder;
    for (const std::string& file : files) builder.addManifest(file);
    builder.settle();
    const pack::PackSummary summary = builder.write(out.string(), painter);
    state.counters["files"] = summary.files();
  }
  fs::remove_all(out);
}
BENCHMARK(BM_PackWriteWholePack)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
