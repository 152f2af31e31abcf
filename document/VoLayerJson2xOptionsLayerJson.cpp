// Format-2 nested documents: another format-2 document built into a layer of its own.

#include <nlohmann/json.hpp>

#include "document/VoLayerJson2x.h"

engine::Node* VoLayerJson2x::readJsonNodeOptionsLayerJson(const JsonItem* object, engine::Node* node) {
  auto* nested = dynamic_cast<VoLayerJson2x*>(node);
  if (!nested) return node;
  const char* file = parseJsonFilePath(JsonLookup::member(object, "FileData"));
  // A missing, unreadable or self-nesting document leaves the nested layer empty.
  if (*file) nested->initFromJsonFile(file);
  return nested;
}
