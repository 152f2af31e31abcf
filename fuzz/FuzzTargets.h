#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/GameNumber.h"

namespace engine {
class TestHarness;
}

// The readers of outside data, each behind one entry function with the shape libFuzzer calls.
// The fuzz build links one entry into each fuzzer; the test suite replays every seed and every
// saved reproducer through every entry, so that a fault once found stays mended.
namespace pomel_fuzz {

using Entry = std::function<int(const uint8_t* data, size_t size)>;

struct Target {
  std::string name;
  Entry entry;
  // Seed files: those under tests/fixtures whose names end with one of these,
  std::vector<std::string> seedSuffixes;
  // the files of the placeholder pack at these paths inside it,
  std::vector<std::string> packSeeds = {};
  // and every file of this folder of the source tree,
  std::string sourceSeedFolder = {};
  // and the files of the pack this names once the game has run (a scene's own document).
  std::function<std::vector<std::string>()> learntPackSeeds = {};
  // The registered scene the target plays; GAME_NONE for the others.
  GameNumber scene = GAME_NONE;
};

// Every target, in a fixed order.
const std::vector<Target>& targets();
const Target* findTarget(const std::string& name);
// The seed files of a target, sorted.
std::vector<std::string> seedFiles(const Target& target);

// The engine harness the entries that play the game step: the fuzzer's, or the replay test's.
void setHarness(engine::TestHarness* harness);
engine::TestHarness* harness();

// What a target that plays the game found wrong beyond a crash or a sanitizer's report (a
// scene stuck for good, a switch that never ends) goes to the handler: by default it is printed
// and the process aborts, which the fuzzer keeps as a crash with its input; the replay test
// makes it a failure.
using FindingHandler = std::function<void(const std::string& finding)>;
void setFindingHandler(FindingHandler handler);
void reportFinding(const std::string& finding);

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
// The game on outside data: the settings store, the manifests.
int fuzzSettingsStore(const uint8_t* data, size_t size);
int fuzzPackManifest(const uint8_t* data, size_t size);
// Two targets for every scene of the scene registry, named after the scene's game name: "scene_"
// plays it on its own layout document taken from the input, "touch_" plays the input on it as a
// touch sequence.
std::vector<Target> sceneDocumentTargets();
std::vector<Target> sceneTouchTargets();

// ----- playing the game, for the targets that do -----
// A new player on the pack, with `documents` (when not empty) searched ahead of it.
void bootGame(const std::string& documents);
// Back to no scene, no game state and the pack alone.
void shutDownGame();
// Frames as the headless host steps them: the background loads finished before each.
void stepFrames(int frames);
void stepSeconds(float seconds);
// Whether a switch or its closing fade still runs.
bool switching();
// Steps until no switch runs any more, at most the given time; whether none runs.
bool settleSwitch(float seconds);
// Enters the scene through the real switch and lets it come in; whether it runs.
bool enterScene(GameNumber number);
// The game number of the scene running now; GAME_NONE when none of the game's runs.
GameNumber runningScene();
// The layout document the scene builds itself from, as its registered create function builds
// it on the pack; "" when it builds none. Learnt once a process.
const std::string& ownDocument(GameNumber number);
// The numbers of the scene registry, in order.
std::vector<GameNumber> registeredScenes();
// The scene's name in target names: its game name in small letters.
std::string sceneTargetName(GameNumber number);

}  // namespace pomel_fuzz
