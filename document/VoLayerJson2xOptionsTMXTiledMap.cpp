// Format-2 tile maps: the map file.

#include <nlohmann/json.hpp>

#include "document/VoLayerJson2x.h"
#include "engine/nodes/TMXTiledMap.h"

// Builds a tile map node by handing the object's FileData path, empty when none is given, to
// createJsonNodeByType.
engine::Node* VoLayerJson2x::readJsonNodeOptionsTMXTiledMap(const JsonItem* object, const char* name) {
  const char* file = parseJsonFilePath(JsonLookup::member(object, "FileData"));
  return createJsonNodeByType(name, JsonNodeTypeTMXTiledMap, file, nullptr, false);
}
