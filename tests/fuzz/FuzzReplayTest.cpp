#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/TestHarness.h"
#include "fuzz/FuzzTargets.h"
#include "shell/Common.h"
#include "shell/PLoader.h"

namespace pomel_fuzz {
// Failures name the target, not its bytes.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }
}  // namespace pomel_fuzz

// Every seed of every fuzz target, and every reproducer the fuzzers once found, run through the
// target's own entry function: a fault that was mended stays mended. The sanitizer builds of the
// suite are what tell a quiet run from a sound one.
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> seedsOf(const pomel_fuzz::Target& target) {
  std::vector<fs::path> found;
  for (const std::string& file : pomel_fuzz::seedFiles(target)) found.emplace_back(file);
  return found;
}

std::vector<fs::path> reproducersOf(const pomel_fuzz::Target& target) {
  std::vector<fs::path> found;
  const fs::path folder = fs::path(POMEL_FUZZ_REPRODUCERS_DIR) / target.name;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file()) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

class FuzzReplayTest : public ::testing::TestWithParam<pomel_fuzz::Target> {
 public:
  static void SetUpTestSuite() { pomel_fuzz::prepareScratch(POMEL_FIXTURES_DIR); }

  void replay(const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
      SCOPED_TRACE(file.string());
      const std::vector<uint8_t> bytes = bytesOf(file);
      EXPECT_EQ(GetParam().entry(bytes.data(), bytes.size()), 0);
    }
  }

  FuzzReplayTest() {
    pomel_fuzz::setHarness(&harness);
    // A scene left stuck or a switch that never ends fails the replay, as it stops the fuzzer.
    pomel_fuzz::setFindingHandler([](const std::string& finding) { ADD_FAILURE() << finding; });
  }
  ~FuzzReplayTest() override {
    pomel_fuzz::setFindingHandler(nullptr);
    pomel_fuzz::setHarness(nullptr);
  }

  engine::TestHarness harness;
};

TEST_P(FuzzReplayTest, EverySeedRunsThroughTheTarget) {
  const std::vector<fs::path> seeds = seedsOf(GetParam());
  EXPECT_FALSE(seeds.empty()) << "a target without seeds starts its fuzzing blind";
  replay(seeds);
  // The empty input and a single byte, which every reader must refuse quietly.
  const uint8_t one = 0xff;
  {
    SCOPED_TRACE("the empty input");
    EXPECT_EQ(GetParam().entry(nullptr, 0), 0);
  }
  SCOPED_TRACE("a single byte");
  EXPECT_EQ(GetParam().entry(&one, 1), 0);
}

TEST_P(FuzzReplayTest, EverySavedReproducerStaysMended) { replay(reproducersOf(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(pomel_fuzz::targets()),
                         [](const ::testing::TestParamInfo<pomel_fuzz::Target>& info) { return info.param.name; });

// The scenes' targets are made from the registry; a scene of the registry without both (by a
// list of targets kept by hand again, say) would never be fuzzed.
TEST(FuzzSceneTargets, EveryRegisteredSceneHasADocumentTargetAndATouchTarget) {
  ASSERT_TRUE(PLoader::s_loaderMap);
  for (const auto& [number, loader] : *PLoader::s_loaderMap) {
    SCOPED_TRACE(Common::getGameName(number));
    const std::string name = pomel_fuzz::sceneTargetName(number);
    const pomel_fuzz::Target* document = pomel_fuzz::findTarget("scene_" + name);
    const pomel_fuzz::Target* touches = pomel_fuzz::findTarget("touch_" + name);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(touches, nullptr);
    EXPECT_EQ(document->scene, number);
    EXPECT_EQ(touches->scene, number);
  }
  // And no target plays a scene the registry does not have.
  for (const pomel_fuzz::Target& target : pomel_fuzz::targets()) {
    if (target.scene != GAME_NONE) {
      EXPECT_NE(PLoader::getLoader(target.scene), nullptr) << target.name;
    }
  }
}

}  // namespace
