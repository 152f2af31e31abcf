// Preloading 20 layout documents with two and four workers against one: 20 made-up documents,
// each with four 512 x 512 pictures of its own, and the 20 documents of the placeholder pack
// that name the most picture bytes (their own pictures, their skeletons' pages and their nested
// documents'). Each iteration runs the same 20 requests through a one-worker and a many-worker
// preloader, from empty caches, until every complete notification has come (nested requests
// included); "speedup" is the one-worker time over the many-worker time. Reading, parsing and
// decoding happen on the workers; the main thread steps frames and makes the textures.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/TestHarness.h"
#include "platform/ResourceFolders.h"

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

namespace fs = std::filesystem;

// The picture bytes a pack document brings to the preloader: every picture it names, the page
// pictures of the skeletons it names and, in turn, those of the documents it nests.
uintmax_t pictureBytes(const fs::path& pack, const std::string& document, std::set<std::string>& seen) {
  if (!seen.insert(document).second) return 0;
  std::ifstream in(pack / document);
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) return 0;
  uintmax_t bytes = 0;
  auto fileBytes = [&](const fs::path& file) {
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    return error ? uintmax_t(0) : size;
  };
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
    if (node.is_object() || node.is_array()) {
      for (const auto& child : node) walk(child);
      return;
    }
    if (!node.is_string()) return;
    const std::string name = node.get<std::string>();
    const std::string ext = fs::path(name).extension().string();
    if ((ext == ".png" || ext == ".jpg") && seen.insert(name).second) {
      bytes += fileBytes(pack / name);
    } else if (ext == ".json" && fs::exists(pack / fs::path(name).replace_extension(".atlas"))) {
      const fs::path atlas = pack / fs::path(name).replace_extension(".atlas");
      std::ifstream pages(atlas);
      for (std::string line; std::getline(pages, line);) {
        const fs::path page = atlas.parent_path() / line;
        if (page.extension() == ".png" && seen.insert(page.string()).second) bytes += fileBytes(page);
      }
    } else if (ext == ".json") {
      bytes += pictureBytes(pack, name, seen);
    }
  };
  walk(json);
  return bytes;
}

// The pack's 20 layout documents that bring the most picture bytes, largest first.
const std::vector<std::string>& packDocuments() {
  static const std::vector<std::string> docs = [] {
    const fs::path pack = POMEL_PACK_DIR;
    std::vector<std::pair<uintmax_t, std::string>> found;
    for (const auto& entry : fs::recursive_directory_iterator(pack)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
      if (json.is_discarded() || !json.is_object() || !json.contains("Content")) continue;
      const std::string name = fs::relative(entry.path(), pack).string();
      std::set<std::string> seen;
      found.emplace_back(pictureBytes(pack, name, seen), name);
    }
    std::sort(found.begin(), found.end(), std::greater<>());
    std::vector<std::string> names;
    for (size_t i = 0; i < found.size() && names.size() < static_cast<size_t>(kDocuments); ++i)
      names.push_back(found[i].second);
    return names;
  }();
  return docs;
}

// One pass from empty caches; the seconds until the last request, nested ones included, has
// completed.
double preloadAll(VoLayerJsonPreload& preload, TestHarness& harness, const std::vector<std::string>& docs) {
  TextureCache::getInstance()->removeAllTextures();
  VoSkeletonDataCache::getInstance()->removeAllSkeletonData();
  int completed = 0, started = 0, finished = 0;
  auto* events = Director::getInstance()->getEventDispatcher();
  auto* onStart = events->addCustomEventListener(VoLayerJsonPreload::kStartNotification,
                                                 [&started](EventCustom*) { ++started; });
  auto* onComplete = events->addCustomEventListener(VoLayerJsonPreload::kCompleteNotification,
                                                    [&finished](EventCustom*) { ++finished; });
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& doc : docs)
    preload.asyncPreload(doc, nullptr, [&completed](const std::string&, void*) { ++completed; });
  while (completed < static_cast<int>(docs.size()) || finished < started) {
    harness.step(1);
    std::this_thread::yield();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  events->removeEventListener(onStart);
  events->removeEventListener(onComplete);
  return seconds;
}

// The same requests through a one-worker and a `workers`-worker preloader, in turn.
void runAgainstOne(benchmark::State& state, int workers, const std::vector<std::string>& docs) {
  TestHarness harness;
  ResourceFolders::use("", POMEL_PACK_DIR, POMEL_RESOURCES_DIR);
  MeasuredPreload one(1);
  MeasuredPreload many(workers);
  double oneTotal = 0, manyTotal = 0;
  for (auto _ : state) {
    oneTotal += preloadAll(one, harness, docs);
    const double manySeconds = preloadAll(many, harness, docs);
    manyTotal += manySeconds;
    state.SetIterationTime(manySeconds);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["one_worker_ms"] = oneTotal / n * 1e3;
  state.counters["many_workers_ms"] = manyTotal / n * 1e3;
  state.counters["speedup"] = manyTotal > 0 ? oneTotal / manyTotal : 0;
  TextureCache::getInstance()->removeAllTextures();
}

void BM_Preload20DocumentsTwoWorkersAgainstOne(benchmark::State& state) { runAgainstOne(state, 2, documents()); }
void BM_Preload20DocumentsFourWorkersAgainstOne(benchmark::State& state) { runAgainstOne(state, 4, documents()); }
BENCHMARK(BM_Preload20DocumentsTwoWorkersAgainstOne)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Preload20DocumentsFourWorkersAgainstOne)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Preload20PackDocumentsTwoWorkersAgainstOne(benchmark::State& state) {
  runAgainstOne(state, 2, packDocuments());
}
void BM_Preload20PackDocumentsFourWorkersAgainstOne(benchmark::State& state) {
  runAgainstOne(state, 4, packDocuments());
}
BENCHMARK(BM_Preload20PackDocumentsTwoWorkersAgainstOne)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Preload20PackDocumentsFourWorkersAgainstOne)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
