// Format-2 scroll, list and page views: direction, the layer keys and paging.

#include <cstring>
#include <nlohmann/json.hpp>

#include "document/VoLayerJson2x.h"
#include "framework/VoScrollLayer.h"

engine::Node* VoLayerJson2x::readJsonNodeOptionsScrollLayer(const JsonItem* object, const char* name,
                                                            JsonNodeType kind) {
  const char* key = kind == JsonNodeTypeScrollView ? "ScrollDirectionType" : "DirectionType";
  const bool horizontal = std::strcmp(JsonLookup::getString(object, key, ""), "Vertical") != 0;
  auto* list = dynamic_cast<VoScrollLayer*>(createJsonNodeByType(name, kind, nullptr, nullptr, horizontal));
  if (!list) return nullptr;
  readLayerBackgrounds(object, list);
  // The backgrounds stay in place while the items scroll.
  if (list->hasProtectedNode()) list->lockLayerJsonBackground();
  list->setPagingEnabled(kind == JsonNodeTypePageView);
  return list;
}
