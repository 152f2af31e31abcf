// Format-1 image views (framework sprites): flips, the image, colour, opacity and size.

#include <nlohmann/json.hpp>

#include "document/VoLayerJson1x.h"
#include "framework/VoSprite.h"

// With spriteSheet_ set, the path is taken as the name of a frame in a sheet; otherwise it names
// an image file. A node that is no VoSprite, or a null or empty path, changes nothing.
void VoLayerJson1x::loadImage(engine::Node* node, const char* path) {
  auto* sprite = dynamic_cast<VoSprite*>(node);
  if (!sprite || !path || !*path) return;
  if (spriteSheet_) {
    sprite->initWithSpriteFrameName(path);
  } else {
    sprite->initWithFile(path, true);
  }
}

void VoLayerJson1x::readOptionsLook(const JsonItem* options, engine::Node* node) {
  node->setColor(engine::Color3B(JsonLookup::getByte(options, "colorR", 255), JsonLookup::getByte(options, "colorG", 255),
                                 JsonLookup::getByte(options, "colorB", 255)));
  node->setOpacity(JsonLookup::getByte(options, "opacity", 255));
  // "ignoreSize" counts as true when absent, which keeps the size the node already has. When it is
  // false, a missing width or height is written as 0.
  if (!Json_getBool(options, "ignoreSize", true)) {
    node->setContentSize(
        engine::Size(JsonLookup::getFloat(options, "width", 0.f), JsonLookup::getFloat(options, "height", 0.f)));
  }
}

void VoLayerJson1x::readOptionsFlips(const JsonItem* options, engine::Node* node) {
  if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
    sprite->setFlippedX(Json_getBool(options, "flipX", false));
    sprite->setFlippedY(Json_getBool(options, "flipY", false));
  }
}

engine::Node* VoLayerJson1x::readOptionsImage(const JsonItem* options, engine::Node* node) {
  if (!node) return nullptr;
  readOptionsFlips(options, node);
  // The image has to be loaded before readOptionsLook runs, so that a size given in the options
  // replaces the one that came with the image.
  loadImage(node, getJsonOptionsPath(options, "fileNameData"));
  readOptionsLook(options, node);
  return node;
}
