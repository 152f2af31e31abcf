// Building a 500-node format-2 layout document (read, parse, make every node, apply its keys,
// bind the timeline) against reading and parsing the same file alone. The images are in the
// texture cache after the first build, as the preloader leaves them before a scene is built.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/VoLayerJson.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestHarness.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(POMEL_SOURCE_DIR) / "tests/fixtures";

// The object is left open on purpose: `keys` must end with the closing brace, as it does in every
// call here. The number `i` becomes the name and the tag, and `i + 1` the action tag by which a
// timeline finds its node.
std::string node(const std::string& ctype, int i, const std::string& keys) {
  return R"({"ctype": ")" + ctype + R"(", "Name": "n)" + std::to_string(i) + R"(", "Tag": )" + std::to_string(i) +
         R"(, "ActionTag": )" + std::to_string(i + 1) + R"(, "Position": {"X": )" + std::to_string(i % 97) +
         R"(.257, "Y": 12.5}, "Scale": {"ScaleX": 1.0, "ScaleY": 1.0}, "AnchorPoint": {"ScaleX": 0.5, "ScaleY": 0.5},
         "CColor": {"R": 255, "G": 255, "B": 255}, "Alpha": 255, "VisibleForFrame": true)" +
         (keys.empty() ? "" : ", " + keys);
}

// 50 panels of 9 children each, the root and a timeline moving every panel: 500 nodes.
std::string document500() {
  std::string panels;
  // Numbers the nodes across all panels, children before their panel: the first panel's children
  // are 1 to 9 and the panel itself is 10. The 50 panels and their 450 children make 500; the root
  // has no number.
  int i = 0;
  for (int p = 0; p < 50; ++p) {
    std::string children;
    for (int c = 0; c < 9; ++c) {
      ++i;
      std::string child;
      // Each panel holds four sprites, two texts, two buttons and one image view.
      if (c < 4) {
        child = node("SpriteObjectData", i, R"("FileData": {"Path": "framework/cup.png"}})");
      } else if (c < 6) {
        child = node("TextObjectData", i, R"("FontSize": 20, "LabelText": "Label text", "HorizontalAlignmentType": "HT_Center"})");
      } else if (c < 8) {
        child = node("ButtonObjectData", i,
                     R"("NormalFileData": {"Path": "framework/plate.png"}, "PressedFileData": {"Path": "framework/plate_s.png"}})");
      } else {
        child = node("ImageViewObjectData", i, R"("FileData": {"Path": "framework/frame9.png"}, "Size": {"X": 40, "Y": 40}})");
      }
      children += (c ? "," : "") + child;
    }
    ++i;
    panels += (p ? "," : "") +
              node("PanelObjectData", i, R"("Size": {"X": 200, "Y": 100}, "ComboBoxIndex": 1, "Children": [)" + children + "]}");
  }
  std::string timelines;
  for (int p = 0; p < 50; ++p) {
    // Must match the action tag that node() writes for the panel: panel `p` is number (p + 1) *
    // 10, and its action tag is one more. The first is 11 and the last 501; a change in the number
    // of children has to be made here too.
    const int tag = (p + 1) * 10 + 1;
    timelines += (p ? "," : "") + std::string(R"({"ActionTag": )") + std::to_string(tag) +
                 R"(, "Property": "Position", "Frames": [{"FrameIndex": 0, "X": 0, "Y": 0}, {"FrameIndex": 30, "X": 50, "Y": 0}]})";
  }
  // The duration and the end of the "in" animation are both 30, the last frame index of the
  // timelines above.
  return R"({"Content": {"Content": {"ObjectData": {"ctype": "SingleNodeObjectData", "Name": "root", "Children": [)" + panels +
         R"(]}, "Animation": {"Duration": 30, "Timelines": [)" + timelines +
         R"(]}, "AnimationList": [{"Name": "in", "StartIndex": 0, "EndIndex": 30}]}}})";
}

// A headless director, the fixtures on the search paths and the document written once.
struct Setup {
  // Declared first so that it is built before the constructor's body uses the engine's file
  // utilities.
  engine::TestHarness harness;
  std::string file;
  Setup() {
    engine::FileUtils::getInstance()->addSearchPath(kFixtures.string(), true);
    file = (std::filesystem::temp_directory_path() / "pomel_document_build_500.json").string();
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before a benchmark reads it.
    std::ofstream(file) << document500();
  }
};

Setup& setup() {
  // Built at the first call and shared by both benchmarks. They call it ahead of their timed
  // loops, so writing the document is not measured.
  static Setup s;
  return s;
}

void BM_ParseDocument500(benchmark::State& state) {
  const std::string& file = setup().file;
  for (auto _ : state) {
    JsonItem* json = VoLayerJson::readJsonFromFile(file.c_str(), nullptr);
    benchmark::DoNotOptimize(json);
    // Disposed of inside the loop, so the time includes freeing the parsed tree as well as reading
    // it.
    VoLayerJson::disposeJson(json, false);
  }
}
BENCHMARK(BM_ParseDocument500)->Unit(benchmark::kMillisecond);

void BM_BuildDocument500(benchmark::State& state) {
  const std::string& file = setup().file;
  for (auto _ : state) {
    VoLayerJson* layer = VoLayerJson::create(file.c_str());
    benchmark::DoNotOptimize(layer);
    state.PauseTiming();
    // Checked with the clock stopped, and for null before the count is asked for. A build that
    // lost nodes would otherwise pass for a faster one.
    if (!layer || layer->getSubNodeCount() != 500) state.SkipWithError("the document did not build 500 nodes");
    // Emptied after every build, outside the measured time, so that layers do not pile up from one
    // pass to the next.
    engine::AutoreleasePool::getInstance()->clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildDocument500)->Unit(benchmark::kMillisecond);

}  // namespace
