#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "document/PreloadInfo.h"

// What a layout document or a skeleton needs before it is built: the answer to one request.
struct PreloadJsonResourceInfo {
  // The request answered, owned here.
  std::unique_ptr<PreloadInfo> request;
  // Texture files to load.
  std::set<std::string> textures;
  // Skeleton JSON file -> its atlas file.
  std::map<std::string, std::string> skeletons;
  // Layout documents nested in the document.
  std::set<std::string> jsonFiles;
  // A worker has built the skeletons.
  bool done = false;
  // The sequence of the request a worker last answered with this result (its skeleton phase's,
  // once it has one).
  uint64_t sequence = 0;
};
