// Format-1 scroll, list and page views: direction, size, clipping and paging.

#include <nlohmann/json.hpp>

#include "document/VoLayerJson1x.h"
#include "framework/VoScrollLayer.h"

namespace {
// The "direction" value of a vertical list.
constexpr int kVertical = 1;
}  // namespace

engine::Node* VoLayerJson1x::readOptionsScrollLayer(const JsonItem* options, const char* name, JsonNodeType kind) {
  const bool horizontal = JsonLookup::getInt(options, "direction", 2) != kVertical;
  auto* list = dynamic_cast<VoScrollLayer*>(createJsonNodeByType(name, kind, nullptr, nullptr, horizontal));
  if (!list) return nullptr;
  list->setContentSize(
      engine::Size(JsonLookup::getFloat(options, "width", 0.f), JsonLookup::getFloat(options, "height", 0.f)));
  // The list's set-up from its items takes the clipping state; the rectangle stays empty.
  if (Json_getBool(options, "editorClipAble", false)) list->setClipEnabled(true);
  list->setPagingEnabled(kind == JsonNodeTypePageView);
  return list;
}
