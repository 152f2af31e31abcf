#include "shell/PLoader.h"

#include "engine/platform/Log.h"

namespace {
// Made on first use, so that it exists whichever static initialiser registers first.
std::vector<GameNumber>& refusedNumbers() {
  static std::vector<GameNumber> numbers;
  return numbers;
}
}  // namespace

// Zero-initialised before any dynamic initialiser runs.
std::map<GameNumber, PLoader*>* PLoader::s_loaderMap = nullptr;

PLoader::PLoader(GameNumber number, CreateSceneSelector create, AsyncLoadSceneSelector preload)
    : gameNumber_(number), create_(create), preload_(preload) {
  if (!s_loaderMap) {
    s_loaderMap = new std::map<GameNumber, PLoader*>();
  }
  if (!s_loaderMap->emplace(number, this).second) {
    // Two sources claim one number; say so, since which one is first depends on link order.
    engine::log("PLoader: scene %d is registered twice; the first registration stays", static_cast<int>(number));
    refusedNumbers().push_back(number);
  }
}

PLoader* PLoader::getLoader(GameNumber number) {
  if (!s_loaderMap) {
    return nullptr;
  }
  const auto found = s_loaderMap->find(number);
  return found == s_loaderMap->end() ? nullptr : found->second;
}

const std::vector<GameNumber>& PLoader::getRefusedNumbers() { return refusedNumbers(); }
