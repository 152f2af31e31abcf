/*
 * Ties the name of a target to its entry and its seed files, and holds what the entries share
 * during a run: a scratch folder, a handler for findings and the emptying of caches. A fuzzer
 * looks its target up, prepares the scratch folder, then either lists the seeds or feeds inputs to
 * the entry. The folder's path and the handler are state of the whole process, so prepareScratch
 * has to come before writeScratch, which builds its paths on that folder.
 */
#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "document/VoSkeletonDataCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/renderer/TextureCache.h"
#include "gameplay/PhysicsLoader.h"
#include "platform/JavaBridge.h"

namespace pomel_fuzz {

namespace {

std::string& scratchFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

// Built on the first call and unchanged after it, so pointers from findTarget stay good. The scene
// registry is read at that moment: a scene registered later gets no target.
const std::vector<Target>& targets() {
  static const std::vector<Target> all = [] {
    std::vector<Target> list = {
      {"plist", fuzzPropertyList, {".plist"}},
      {"particles", fuzzParticleList, {".plist"}},
      {"sheet", fuzzSpriteSheet, {".plist"}},
      {"font", fuzzFont, {".fnt"}},
      {"tilemap", fuzzTileMap, {".tmx"}},
      {"obj", fuzzObjModel, {".obj"}},
      {"image", fuzzImage, {".png", ".jpg", ".tif", ".tiff"}},
      {"skeleton", fuzzSkeletonJson, {".json"}},
      {"atlas", fuzzAtlas, {".atlas"}},
      {"document", fuzzDocument, {".json"}},
      {"factory", fuzzNodeFactory, {".factory"}},
      {"shapes", fuzzShapeFile, {".plist"}},
      {"markup", fuzzMarkup, {".markup", ".txt"}},
      {"text", fuzzTextParsers, {".txt", ".text"}},
      {"bezier", fuzzBezierList, {".plist"}},
      {"bridge", fuzzBridgeAnswers, {".properties"}},
      {"settings", fuzzSettingsStore, {".settings"}},
      {"manifest", fuzzPackManifest, {}, {}, "resources/manifest"},
    };
    for (Target& scene : sceneDocumentTargets()) list.push_back(std::move(scene));
    for (Target& scene : sceneTouchTargets()) list.push_back(std::move(scene));
    return list;
  }();
  return all;
}

std::vector<std::string> seedFiles(const Target& target) {
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  auto endsWith = [](const std::string& text, const std::string& suffix) {
    // The size test comes first: for a name shorter than the suffix the subtraction would wrap and
    // compare would throw.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  // With an error code a folder that can't be opened reads as empty instead of throwing, so a
  // missing one just adds no seeds.
  std::error_code ec;
  if (!target.seedSuffixes.empty()) {
    for (const auto& entry : fs::recursive_directory_iterator(POMEL_FIXTURES_DIR, ec)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      for (const std::string& suffix : target.seedSuffixes) {
        // Added once per matching suffix, so the suffixes of a target must not overlap. ".tif" and
        // ".tiff" don't: the last four letters of "a.tiff" are "tiff".
        if (endsWith(name, suffix)) found.push_back(entry.path().string());
      }
    }
  }
  std::vector<std::string> packFiles = target.packSeeds;
  // For a scene this may boot and shut down the game, so the harness must be set before: without
  // it ownDocument keeps an empty answer for the rest of the process.
  if (target.learntPackSeeds) {
    for (std::string& file : target.learntPackSeeds()) packFiles.push_back(std::move(file));
  }
  for (const std::string& file : packFiles) {
    const fs::path path = fs::path(POMEL_PACK_DIR) / file;
    if (fs::is_regular_file(path, ec)) found.push_back(path.string());
  }
  if (!target.sourceSeedFolder.empty()) {
    for (const auto& entry : fs::directory_iterator(fs::path(POMEL_SOURCE_DIR) / target.sourceSeedFolder, ec)) {
      if (entry.is_regular_file()) found.push_back(entry.path().string());
    }
  }
  // Directory iteration has no set order; sorting gives the same list on each machine.
  std::sort(found.begin(), found.end());
  return found;
}

const Target* findTarget(const std::string& name) {
  for (const Target& target : targets()) {
    if (name == target.name) return &target;
  }
  return nullptr;
}

void prepareScratch(const std::string& fixturesDir) {
  namespace fs = std::filesystem;
  // One folder per process: fuzzers run in parallel jobs.
  const fs::path folder = fs::temp_directory_path() / ("pomel-fuzz-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(folder, ec);
  // An empty path marks the first call, so the handler is registered once. This call also
  // constructs the string before atexit, so the handler runs before the string is destroyed.
  if (scratchFolder().empty()) {
    // Every test process of the replay makes one: gone with the process, or they fill the disk.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(scratchFolder(), ignored);
    });
  }
  scratchFolder() = folder.string() + "/";
  // Files written here name pictures beside them, as the fixtures do.
  for (const char* area : {"labels", "skeleton", "drawn", "document"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(fixturesDir) / area, ec)) {
      const std::string extension = entry.path().extension().string();
      if (extension == ".png" || extension == ".jpg") {
        // Pictures of one name share one place: the copy from the earlier area stays.
        fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::skip_existing, ec);
      }
    }
  }
}

const std::string& scratchFolderPath() { return scratchFolder(); }

namespace {
FindingHandler& findingHandler() {
  static FindingHandler handler;
  return handler;
}
}  // namespace

// An empty handler brings back the default of printing and aborting.
void setFindingHandler(FindingHandler handler) { findingHandler() = std::move(handler); }

// Returns when a handler is set, so callers must be able to go on and shut the game down.
void reportFinding(const std::string& finding) {
  if (findingHandler()) {
    findingHandler()(finding);
    return;
  }
  std::fprintf(stderr, "fuzz finding: %s\n", finding.c_str());
  std::abort();
}

std::string writeScratch(const char* name, const uint8_t* data, size_t size) {
  const std::string path = scratchFolder() + name;
  // Truncated, so a short input keeps no tail of a longer one before it; closed on return, so the
  // bytes are written out before a reader opens the path.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

void dropLeftovers() {
  engine::AutoreleasePool::getInstance()->clear();
  VoSkeletonDataCache::getInstance()->removeAllSkeletonData();
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  engine::FontAtlasCache::removeAllAtlases();
  PhysicsLoader::getInstance()->reset();
  JavaBridge::reset();
  engine::TextureCache::getInstance()->removeAllTextures();
  // Cleared a second time for whatever was autoreleased while the caches were emptied, so it
  // doesn't reach the next input.
  engine::AutoreleasePool::getInstance()->clear();
}

}  // namespace pomel_fuzz
