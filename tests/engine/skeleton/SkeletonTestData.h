/*
 * Loads the hero atlas and skeleton for tests without any graphics: the two page callbacks do
 * nothing, so a page never gets a texture from them. Constructing HeroData does the whole load,
 * and a test then looks at its pointers and error text.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

// The hand-made hero skeleton of the fixtures, read without any texture.
inline std::string skeletonFixture(const std::string& name) {
  return std::string(POMEL_FIXTURES_DIR) + "/skeleton/" + name;
}

inline engine::skel::PageTextureLoader noTextureLoader() {
  engine::skel::PageTextureLoader loader;
  loader.load = [](engine::skel::AtlasPage&) {};
  loader.unload = [](engine::skel::AtlasPage&) {};
  return loader;
}

struct HeroData {
  std::unique_ptr<engine::skel::Atlas> atlas;
  std::unique_ptr<engine::skel::SkeletonData> data;
  std::string error;

  HeroData() {
    auto loader = noTextureLoader();
    atlas = engine::skel::Atlas::createFromFile(skeletonFixture("hero.atlas"), &loader);
    // A failed atlas leaves data null and error empty, so check atlas first.
    if (!atlas) return;
    engine::skel::SkeletonJson json(*atlas);
    data = json.readSkeletonDataFile(skeletonFixture("hero.json"));
    error = json.getError();
  }
};
