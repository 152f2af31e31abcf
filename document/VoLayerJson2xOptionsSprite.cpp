// Format-2 sprites: editor-only and layout-only entries, the image, flips and blending.

#include <nlohmann/json.hpp>

#include "document/VoLayerJson2x.h"
#include "framework/VoSprite.h"
#include "framework/VoSpriteImageView.h"

engine::Node* VoLayerJson2x::readJsonNodeOptionsSprite(const JsonItem* object, engine::Node* node) {
  if (Json_getBool(object, "EditorOnly", false)) return nullptr;
  // A layout-only entry only places its children: a plain node stands in for the sprite.
  if (Json_getBool(object, "LayoutOnly", false)) return engine::Node::create();
  auto* sprite = dynamic_cast<VoSprite*>(node);
  if (!sprite) return node;
  const char* file = parseJsonFilePath(JsonLookup::member(object, "FileData"));
  if (*file) sprite->initWithFile(file, true);
  sprite->setFlippedX(Json_getBool(object, "FlipX", false));
  sprite->setFlippedY(Json_getBool(object, "FlipY", false));
  const engine::BlendFunc blend = parseJsonBlendFunc(JsonLookup::member(object, "BlendFunc"));
  // An image view draws through its nine-slice image, which takes the blend function itself.
  if (auto* view = dynamic_cast<VoSpriteImageView*>(sprite)) {
    view->setBlendFunc(blend);
  } else {
    sprite->setBlendFunc(blend);
  }
  return sprite;
}
