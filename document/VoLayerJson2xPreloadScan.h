#pragma once

#include "document/JsonLookup.h"

struct PreloadJsonResourceInfo;

// The preloader's scan of a parsed format-2 document for the files building it will load: node
// images, skeletons with their atlas pages, bitmap fonts, nested documents and the timeline's
// frame images. Worker threads call it; it touches only the document, the result and the file
// system. The format-2 layer takes these as its own static members.
class VoLayerJson2xPreloadScan {
 public:
  static void parseJsonPreloadRoot(PreloadJsonResourceInfo* result, const JsonItem* document);
  static void parseJsonPreloadNode(const JsonItem* object, PreloadJsonResourceInfo* result, bool skeletonsOnly);
  static void parseJsonPreloadNodeFilePath(const JsonItem* file, PreloadJsonResourceInfo* result, bool skeletonsOnly);
  static void parseJsonPreloadNodeAnimations(const JsonItem* timelines, PreloadJsonResourceInfo* result);

 protected:
  VoLayerJson2xPreloadScan() = default;
};
