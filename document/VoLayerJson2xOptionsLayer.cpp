// Format-2 layers: size, clipping and the colour and image backgrounds kept in the protected node.

#include <nlohmann/json.hpp>

#include "document/VoLayerJson2x.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

namespace {

// The "ComboBoxIndex" values of a layer's colour background.
constexpr int kSingleColorBackground = 1;
constexpr int kGradientBackground = 2;

// Returns null for any type but the two above, including a missing key, and the caller then adds
// no colour background. The alpha applies to both ends of a gradient.
engine::Node* makeColorBackground(const JsonItem* object, const engine::Size& size) {
  const int type = JsonLookup::getInt(object, "ComboBoxIndex", 0);
  const uint8_t alpha = JsonLookup::getByte(object, "BackColorAlpha", 255);
  if (type == kSingleColorBackground) {
    const engine::Color3B color = VoLayerJson2x::parseJsonColor(JsonLookup::member(object, "SingleColor"));
    return engine::LayerColor::create(engine::Color4B(color, alpha), size.width, size.height);
  }
  if (type == kGradientBackground) {
    const engine::Color3B first = VoLayerJson2x::parseJsonColor(JsonLookup::member(object, "FirstColor"));
    const engine::Color3B end = VoLayerJson2x::parseJsonColor(JsonLookup::member(object, "EndColor"));
    const engine::Vec2 direction = VoLayerJson2x::parseJsonScale(JsonLookup::member(object, "ColorVector"));
    engine::LayerGradient* gradient =
        engine::LayerGradient::create(engine::Color4B(first, alpha), engine::Color4B(end, alpha), direction);
    // The gradient is created without a size, unlike the single colour, so it has to be given one
    // here.
    if (gradient) gradient->setContentSize(size);
    return gradient;
  }
  return nullptr;
}

// Returns null when there is no file or the nine-slice image cannot be created.
engine::Node* makeImageBackground(const JsonItem* object, const engine::Size& size) {
  const char* file = VoLayerJson2x::parseJsonFilePath(JsonLookup::member(object, "FileData"));
  if (!*file) return nullptr;
  // A plain sprite keeps the size of its image; only the nine-slice one is stretched to the layer.
  if (!VoLayerJson::Json_getBool(object, "Scale9Enable", false)) return engine::Sprite::create(file);
  engine::Scale9Sprite* image = engine::Scale9Sprite::create(file);
  if (!image) return nullptr;
  image->setScale9Enabled(true);
  image->setContentSize(size);
  image->setCapInsets(engine::Rect(JsonLookup::getFloat(object, "Scale9OriginX", 0.f),
                                   JsonLookup::getFloat(object, "Scale9OriginY", 0.f),
                                   JsonLookup::getFloat(object, "Scale9Width", 0.f),
                                   JsonLookup::getFloat(object, "Scale9Height", 0.f)));
  return image;
}

}  // namespace

// A node that is not a layer is kept, without backgrounds.
engine::Node* VoLayerJson2x::readJsonNodeOptionsLayer(const JsonItem* object, engine::Node* node) {
  if (auto* layer = dynamic_cast<VoLayer*>(node)) readLayerBackgrounds(object, layer);
  return node;
}

// Also called by the scroll-view reader, which locks the backgrounds afterwards if the protected
// node exists.
void VoLayerJson2x::readLayerBackgrounds(const JsonItem* object, VoLayer* layer) {
  bool present = false;
  const engine::Size size = parseJsonSize(JsonLookup::member(object, "Size"), &present);
  if (present) layer->setContentSize(size);
  if (Json_getBool(object, "ClipAble", false)) layer->setClipArea(engine::Rect(0.f, 0.f, size.width, size.height));

  // A 200 by 100 layer has its centre at (100, 50), where both backgrounds are placed.
  const engine::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
  if (engine::Node* color = makeColorBackground(object, size)) {
    // If the anchor were ignored, the background's corner would sit at the centre and, at 200 by
    // 100, it would start at (100, 50) instead of (0, 0).
    color->setIgnoreAnchorPointForPosition(false);
    color->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    color->setPosition(centre);
    layer->getProtectedNode()->addChild(color, 0, kBackgroundTag);
  }
  if (engine::Node* image = makeImageBackground(object, size)) {
    image->setPosition(centre);
    // Same z-order as the colour, so being added later draws the image over it. Both share one
    // tag, so a lookup by tag cannot tell them apart.
    layer->getProtectedNode()->addChild(image, 0, kBackgroundTag);
  }
}
