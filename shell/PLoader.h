#pragma once

#include <map>
#include <vector>

#include "shell/GameNumber.h"

namespace engine {
class Node;
}

// One scene's entry in the scene registry: how the loading screen preloads the scene's
// resources and creates it. Each scene source holds one as a static, so the registry is filled
// during static initialisation and adding a scene source adds a reachable scene.
class PLoader {
 public:
  // Takes the opaque data given to the switch; returns the new scene's root, autoreleased.
  using CreateSceneSelector = engine::Node* (*)(void* data);
  // Hands the scene's documents to the background preloader.
  using AsyncLoadSceneSelector = void (*)();

  // Registers this record under its number; a number registered before keeps its first record.
  PLoader(GameNumber number, CreateSceneSelector create, AsyncLoadSceneSelector preload);
  PLoader(const PLoader&) = delete;
  PLoader& operator=(const PLoader&) = delete;

  GameNumber getGameNumber() const { return gameNumber_; }
  CreateSceneSelector getCreateSceneSelector() const { return create_; }
  AsyncLoadSceneSelector getAsyncLoadSceneSelector() const { return preload_; }

  // The record registered under the number; null when none is.
  static PLoader* getLoader(GameNumber number);
  // The numbers a second record claimed, in order: two scene sources registered under one
  // number show up here.
  static const std::vector<GameNumber>& getRefusedNumbers();

  // Created by the first registration rather than constructed statically, so the registry works
  // whatever order the scene sources' static initialisers run in. Never freed.
  static std::map<GameNumber, PLoader*>* s_loaderMap;

 private:
  GameNumber gameNumber_;
  CreateSceneSelector create_;
  AsyncLoadSceneSelector preload_;
};
