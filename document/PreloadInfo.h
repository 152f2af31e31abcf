#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PreloadJsonResourceInfo;

// One request to the background preloader: a layout document, one skeleton (JSON and atlas), or
// the skeleton phase of a result whose textures have loaded.
struct PreloadInfo {
  using Callback = std::function<void(const std::string& fileName, void* userData)>;

  // The layout document, or the skeleton JSON file of a skeleton request; empty for a phase.
  std::string fileName;
  // Not empty only for a skeleton request.
  std::string atlasFileName;
  // Handed back untouched; not owned.
  void* userData = nullptr;
  // Called with the file name and the user pointer when everything is ready; may be empty.
  Callback callback;
  // Set only on a skeleton-phase request: the result whose skeletons a worker is to build.
  PreloadJsonResourceInfo* phaseResult = nullptr;
  // The full paths of the documents a nested document sits in, outermost first; the worker that
  // reads a document adds its own last. A document nested in itself is requested only once.
  std::vector<std::string> documentChain;
  // The image premultiplication switch as it stood when the request was made; the workers
  // decode the request's images with it, as a background texture load would.
  bool premultiplyAlpha = true;
  // The order in which the main thread queued the request; results are taken in this order.
  uint64_t sequence = 0;
};
