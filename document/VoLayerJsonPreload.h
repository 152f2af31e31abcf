#pragma once

#include <string>

#include "engine/base/Ref.h"

struct PreloadJsonResourceInfo;

// The background preloader of layout documents and skeletons.
class VoLayerJsonPreload : public engine::Ref {
 public:
  ~VoLayerJsonPreload() override = default;

  // Adds the atlas's page images that exist (its folder + each page name) to the result's
  // textures; a missing or empty atlas adds none. Safe on worker threads. Always true.
  static bool parseAtlasFile(const std::string& atlasFile, PreloadJsonResourceInfo* result);
};
