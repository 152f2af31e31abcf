// Format-1 panels: size and clipping.

#include <nlohmann/json.hpp>

#include "document/VoLayerJson1x.h"

engine::Node* VoLayerJson1x::readOptionsPanel(const JsonItem* options, engine::Node* node) {
  if (!node) return nullptr;
  const engine::Size size(JsonLookup::getFloat(options, "width", 0.f), JsonLookup::getFloat(options, "height", 0.f));
  node->setContentSize(size);
  // Only a VoLayer can clip. The rectangle is in the panel's own coordinates, so a 300 by 200
  // panel clips to (0, 0, 300, 200).
  if (auto* layer = dynamic_cast<VoLayer*>(node); layer && Json_getBool(options, "clipAble", false)) {
    layer->setClipArea(engine::Rect(0.f, 0.f, size.width, size.height));
  }
  return node;
}
