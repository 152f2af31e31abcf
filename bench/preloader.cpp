// Preloading 20 layout documents, each with four 512 x 512 pictures of its own, with two and four
// workers against one. Each iteration runs the same 20 requests through a one-worker and a
// many-worker preloader, from empty caches, until every complete notification has come;
// "speedup" is the one-worker time over the many-worker time. Reading, parsing and decoding
// happen on the workers; the main thread steps frames and makes the textures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

constexpr int kDocuments = 20;
constexpr int kPicturesPerDocument = 4;

// A preloader with a worker count of its own, for the comparison.
class MeasuredPreload : public VoLayerJsonPreload {
 public:
  explicit MeasuredPreload(int workers) : VoLayerJsonPreload(workers) {}
};

// A 512 x 512 picture with noise, so that it decodes like a game texture rather than a flat fill.
void writePicture(const std::string& path, uint32_t seed) {
  const int w = 512, h = 512;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  std::mt19937 rng(seed);
  for (size_t i = 0; i < px.size(); i += 4) {
    const uint32_t n = rng();
    px[i] = static_cast<uint8_t>(n);
    px[i + 1] = static_cast<uint8_t>((i / 4) % w);
    px[i + 2] = static_cast<uint8_t>(n >> 8);
    px[i + 3] = (n >> 16) % 5 ? 255 : static_cast<uint8_t>(n >> 24);
  }
  Image image;
  image.initWithRawData(px.data(), px.size(), w, h);
  image.saveToFile(path, false);
}

// The documents, made once per process: a layer of sprites and a button over the pictures.
const std::vector<std::string>& documents() {
  static const std::vector<std::string> docs = [] {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pomel_bench_preload";
    std::filesystem::create_directories(dir);
    std::vector<std::string> files;
    for (int d = 0; d < kDocuments; ++d) {
      std::string children;
      for (int p = 0; p < kPicturesPerDocument; ++p) {
        const std::string picture = (dir / ("doc" + std::to_string(d) + "_" + std::to_string(p) + ".png")).string();
        writePicture(picture, static_cast<uint32_t>(d * 100 + p));
        if (!children.empty()) children += ",";
        children += R"({"ctype": "SpriteObjectData", "Name": "s)" + std::to_string(p) +
                    R"(", "FileData": {"Path": ")" + picture + R"("}})";
      }
      const std::string doc = R"({"Content": {"Content": {"ObjectData": {"ctype": "LayerObjectData",
        "Name": "root", "Children": [)" + children + R"(]}, "Animation": {"Duration": 0, "Timelines": []}}}})";
      const std::string file = (dir / ("doc" + std::to_string(d) + ".json")).string();
      std::ofstream(file) << doc;
      files.push_back(file);
    }
    return files;
  }();
  return docs;
}

// One pass from empty caches; the seconds until the last request has completed.
double preloadAll(VoLayerJsonPreload& preload, TestHarness& harness) {
  TextureCache::getInstance()->removeAllTextures();
  VoSkeletonDataCache::getInstance()->removeAllSkeletonData();
  int completed = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& doc : documents())
    preload.asyncPreload(doc, nullptr, [&completed](const std::string&, void*) { ++completed; });
  while (completed < kDocuments) {
    harness.step(1);
    std::this_thread::yield();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same requests through a one-worker and a `workers`-worker preloader, in turn.
void runAgainstOne(benchmark::State& state, int workers) {
  TestHarness harness;
  documents();
  MeasuredPreload one(1);
  MeasuredPreload many(workers);
  double oneTotal = 0, manyTotal = 0;
  for (auto _ : state) {
    oneTotal += preloadAll(one, harness);
    const double manySeconds = preloadAll(many, harness);
    manyTotal += manySeconds;
    state.SetIterationTime(manySeconds);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["one_worker_ms"] = oneTotal / n * 1e3;
  state.counters["many_workers_ms"] = manyTotal / n * 1e3;
  state.counters["speedup"] = manyTotal > 0 ? oneTotal / manyTotal : 0;
  TextureCache::getInstance()->removeAllTextures();
}

void BM_Preload20DocumentsTwoWorkersAgainstOne(benchmark::State& state) { runAgainstOne(state, 2); }
void BM_Preload20DocumentsFourWorkersAgainstOne(benchmark::State& state) { runAgainstOne(state, 4); }
BENCHMARK(BM_Preload20DocumentsTwoWorkersAgainstOne)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Preload20DocumentsFourWorkersAgainstOne)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
