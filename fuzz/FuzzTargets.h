#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class TestHarness;
}

// The readers of outside data, each behind one entry function with the shape libFuzzer calls.
// The fuzz build links one entry into each fuzzer; the test suite replays every seed and every
// saved reproducer through every entry, so that a fault once found stays mended.
namespace pomel_fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

struct Target {
  const char* name;
  Entry entry;
  // Seed files: those under tests/fixtures whose names end with one of these,
  std::vector<std::string> seedSuffixes;
  // the files of the placeholder pack at these paths inside it,
  std::vector<std::string> packSeeds = {};
  // and every file of this folder of the source tree.
  std::string sourceSeedFolder = {};
};

// Every target, in a fixed order.
const std::vector<Target>& targets();
const Target* findTarget(const std::string& name);
// The seed files of a target, sorted.
std::vector<std::string> seedFiles(const Target& target);

// The engine harness the entries that play the game step: the fuzzer's, or the replay test's.
void setHarness(engine::TestHarness* harness);

// Once per process before the first entry runs: the folder where entries write the files that
// readers only take by name, with copies of the fixture pictures those files refer to.
void prepareScratch(const std::string& fixturesDir);
// The scratch folder, ending in '/'.
const std::string& scratchFolderPath();
// A file of that name in the scratch folder holding exactly the bytes.
std::string writeScratch(const char* name, const uint8_t* data, size_t size);
// The input as text, byte for byte.
inline std::string asText(const uint8_t* data, size_t size) {
  return data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}
// What each entry leaves behind: autoreleased objects and the caches readers fill.
void dropLeftovers();

// The entries, defined by area.
int fuzzPropertyList(const uint8_t* data, size_t size);
int fuzzParticleList(const uint8_t* data, size_t size);
int fuzzSpriteSheet(const uint8_t* data, size_t size);
int fuzzFont(const uint8_t* data, size_t size);
int fuzzTileMap(const uint8_t* data, size_t size);
int fuzzObjModel(const uint8_t* data, size_t size);
int fuzzImage(const uint8_t* data, size_t size);
int fuzzSkeletonJson(const uint8_t* data, size_t size);
int fuzzAtlas(const uint8_t* data, size_t size);
int fuzzDocument(const uint8_t* data, size_t size);
int fuzzNodeFactory(const uint8_t* data, size_t size);
int fuzzShapeFile(const uint8_t* data, size_t size);
int fuzzMarkup(const uint8_t* data, size_t size);
int fuzzTextParsers(const uint8_t* data, size_t size);
int fuzzBezierList(const uint8_t* data, size_t size);
int fuzzBridgeAnswers(const uint8_t* data, size_t size);
// The game on outside data: the settings store, each built scene's own document, the manifests.
int fuzzSettingsStore(const uint8_t* data, size_t size);
int fuzzPackManifest(const uint8_t* data, size_t size);
std::vector<Target> sceneDocumentTargets();

}  // namespace pomel_fuzz
