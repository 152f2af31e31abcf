#pragma once

#include "document/JsonLookup.h"

struct PreloadJsonResourceInfo;

// The preloader's scan of a parsed format-1 document for the files building it will load: the
// sprite sheets' images or the node images, bitmap fonts and skeletons with their atlas pages.
// Worker threads call it; it touches only the document, the result and the file system. The
// format-1 layer takes these as its own static members.
class VoLayerJson1xPreloadScan {
 public:
  static void parseJsonPreloadRoot(PreloadJsonResourceInfo* result, const JsonItem* document);
  static void parseJsonPreloadNode(const JsonItem* object, PreloadJsonResourceInfo* result, bool skeletonsOnly);

 protected:
  VoLayerJson1xPreloadScan() = default;
};
