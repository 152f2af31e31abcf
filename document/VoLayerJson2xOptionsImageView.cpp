// Format-2 image views: the sprite keys, then the content size and nine-slice insets.

#include <nlohmann/json.hpp>

#include "document/VoLayerJson2x.h"
#include "framework/VoSpriteImageView.h"

// Runs the sprite reader first, so the image is loaded before the size and insets are applied. A
// null or plain node from that reader fails the cast and is returned as it is. The content size
// changes only if the entry has one.
engine::Node* VoLayerJson2x::readJsonNodeOptionsImageView(const JsonItem* object, engine::Node* node) {
  node = readJsonNodeOptionsSprite(object, node);
  auto* view = dynamic_cast<VoSpriteImageView*>(node);
  if (!view) return node;
  bool present = false;
  const engine::Size size = parseJsonSize(JsonLookup::member(object, "Size"), &present);
  if (present) view->setContentSize(size);
  if (Json_getBool(object, "Scale9Enable", false)) {
    // An inset key that is missing counts as 0.
    view->setCapInsets(engine::Rect(JsonLookup::getFloat(object, "Scale9OriginX", 0.f),
                                    JsonLookup::getFloat(object, "Scale9OriginY", 0.f),
                                    JsonLookup::getFloat(object, "Scale9Width", 0.f),
                                    JsonLookup::getFloat(object, "Scale9Height", 0.f)));
    view->setScale9Enabled(true);
  }
  return view;
}
