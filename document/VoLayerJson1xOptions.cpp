/*
 * Applies the flat option objects of a layout document to nodes. Most readers configure a node
 * they are given, while the scroll and skeleton readers make their own through
 * createJsonNodeByType; a null result tells the caller to drop the entry. readOptionsGeneral is
 * separate and is run by the caller after the kind's reader. Image readers depend on the flag that
 * loadSpriteSheets sets, so the sheets have to be loaded before the first node is read.
 */
#include "document/VoLayerJson1xOptions.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "document/JsonBuildScope.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/Log.h"
#include "framework/VoButton.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"

namespace {

// The "direction" value of a vertical list.
constexpr int kVertical = 1;

engine::TextHAlignment hAlignment(int value) {
  if (value == 0) return engine::TextHAlignment::LEFT;
  if (value == 2) return engine::TextHAlignment::RIGHT;
  // Every value but 0 and 2 centres the text, which covers the readers' default of 1 as well as
  // unknown numbers; vAlignment follows the same rule.
  return engine::TextHAlignment::CENTER;
}

engine::TextVAlignment vAlignment(int value) {
  if (value == 0) return engine::TextVAlignment::TOP;
  if (value == 2) return engine::TextVAlignment::BOTTOM;
  return engine::TextVAlignment::CENTER;
}

}  // namespace

// The options every format-1 node kind shares.

void VoLayerJson1xOptions::readOptionsGeneral(const JsonItem* options, engine::Node* node) {
  // There is no null check here: the caller has to return on a null node first.
  node->setLocalZOrder(JsonLookup::getInt(options, "ZOrder", 0));
  node->setPosition(engine::Vec2(JsonLookup::getFloat(options, "x", 0.f), JsonLookup::getFloat(options, "y", 0.f)));
  node->setScaleX(JsonLookup::getFloat(options, "scaleX", 1.f));
  node->setScaleY(JsonLookup::getFloat(options, "scaleY", 1.f));
  // The default is the centre. The anchor also moves the node's children, because their positions
  // are offset by the parent's size times its anchor.
  node->setAnchorPoint(
      engine::Vec2(JsonLookup::getFloat(options, "anchorPointX", 0.5f), JsonLookup::getFloat(options, "anchorPointY", 0.5f)));
  node->setRotation(JsonLookup::getFloat(options, "rotation", 0.f));
  node->setTag(JsonLookup::getInt(options, "tag", 0));
  node->setVisible(Json_getBool(options, "visible", true));
}

// Format-1 image views (framework sprites): flips, the image, colour, opacity and size.

void VoLayerJson1xOptions::loadImage(engine::Node* node, const char* path) {
  auto* sprite = dynamic_cast<VoSprite*>(node);
  // Without a usable path the sprite keeps whatever image it has.
  if (!sprite || !path || !*path) return;
  // The choice holds for the whole document: once sheets are listed, a path is looked up as a
  // frame name and there is no fallback to a file.
  if (spriteSheet_) {
    sprite->initWithSpriteFrameName(path);
  } else {
    sprite->initWithFile(path, true);
  }
}

void VoLayerJson1xOptions::readOptionsLook(const JsonItem* options, engine::Node* node) {
  node->setColor(engine::Color3B(JsonLookup::getByte(options, "colorR", 255), JsonLookup::getByte(options, "colorG", 255),
                                 JsonLookup::getByte(options, "colorB", 255)));
  node->setOpacity(JsonLookup::getByte(options, "opacity", 255));
  // Comes after the image is loaded, so an explicit size replaces the one the image brought. A
  // missing side counts as 0: "ignoreSize" false with only "width" 80 gives 80 by 0.
  if (!Json_getBool(options, "ignoreSize", true)) {
    node->setContentSize(
        engine::Size(JsonLookup::getFloat(options, "width", 0.f), JsonLookup::getFloat(options, "height", 0.f)));
  }
}

void VoLayerJson1xOptions::readOptionsFlips(const JsonItem* options, engine::Node* node) {
  if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
    sprite->setFlippedX(Json_getBool(options, "flipX", false));
    sprite->setFlippedY(Json_getBool(options, "flipY", false));
  }
}

engine::Node* VoLayerJson1xOptions::readOptionsImage(const JsonItem* options, engine::Node* node) {
  if (!node) return nullptr;
  readOptionsFlips(options, node);
  loadImage(node, getJsonOptionsPath(options, "fileNameData"));
  readOptionsLook(options, node);
  return node;
}

// Format-1 buttons: flips, the state images, the title, colour, opacity and size.

engine::Node* VoLayerJson1xOptions::readOptionsButton(const JsonItem* options, engine::Node* node) {
  if (!node) return nullptr;
  readOptionsFlips(options, node);
  // If the cast fails, the button settings are skipped, but the node is still kept and gets its
  // flips and look.
  if (auto* button = dynamic_cast<VoButton*>(node)) {
    if (const char* normal = getJsonOptionsPath(options, "normalData")) {
      button->setNormalFileName(normal);
      // The normal image is also loaded at once, so it is what the button shows at first; the
      // pressed and disabled images are only handed over as names.
      loadImage(button, normal);
    }
    if (const char* pressed = getJsonOptionsPath(options, "pressedData")) {
      button->setSelectedFileName(pressed);
      button->noClickMoveEffect();
    }
    if (const char* disabled = getJsonOptionsPath(options, "disabledData")) button->setDisabledFileName(disabled);
    const char* text = JsonLookup::getString(options, "text", nullptr);
    const char* font = JsonLookup::getString(options, "fontName", nullptr);
    // A title needs both keys; text without a font name sets none. Its colour comes from the
    // "textColor" keys, separate from the "color" keys that readOptionsLook applies to the node.
    if (text && font) {
      const engine::Color3B color(JsonLookup::getByte(options, "textColorR", 255),
                                  JsonLookup::getByte(options, "textColorG", 255),
                                  JsonLookup::getByte(options, "textColorB", 255));
      button->setTitle(text, font, JsonBuildScope::fontSize(JsonLookup::getFloat(options, "fontSize", 20.f)), color);
    }
  }
  readOptionsLook(options, node);
  return node;
}

// Format-1 panels: size and clipping.

engine::Node* VoLayerJson1xOptions::readOptionsPanel(const JsonItem* options, engine::Node* node) {
  if (!node) return nullptr;
  const engine::Size size(JsonLookup::getFloat(options, "width", 0.f), JsonLookup::getFloat(options, "height", 0.f));
  // Panels take their size without looking at "ignoreSize". For a root panel the node is the layer
  // itself, so this size is also the base for placing the top-level children.
  node->setContentSize(size);
  if (auto* layer = dynamic_cast<VoLayer*>(node); layer && Json_getBool(options, "clipAble", false)) {
    // The rectangle starts at the panel's own origin and covers its full size: 300 by 200 gives
    // (0, 0, 300, 200).
    layer->setClipArea(engine::Rect(0.f, 0.f, size.width, size.height));
  }
  return node;
}

// Format-1 scroll, list and page views: direction, size, clipping and paging.

engine::Node* VoLayerJson1xOptions::readOptionsScrollLayer(const JsonItem* options, const char* name, JsonNodeType kind) {
  // Only the value 1 is vertical. A missing key reads as 2 and so gives a horizontal list.
  const bool horizontal = JsonLookup::getInt(options, "direction", 2) != kVertical;
  auto* list = dynamic_cast<VoScrollLayer*>(createJsonNodeByType(name, kind, nullptr, nullptr, horizontal));
  if (!list) return nullptr;
  // The size has to be set here, before the caller places the items, because their offsets are
  // computed from it.
  list->setContentSize(
      engine::Size(JsonLookup::getFloat(options, "width", 0.f), JsonLookup::getFloat(options, "height", 0.f)));
  // The list's set-up from its items takes the clipping state; the rectangle stays empty.
  if (Json_getBool(options, "editorClipAble", false)) list->setClipEnabled(true);
  list->setPagingEnabled(kind == JsonNodeTypePageView);
  return list;
}

// Format-1 text labels: box, text colour, opacity, font, alignment and text.

engine::Node* VoLayerJson1xOptions::readOptionsLabel(const JsonItem* options, engine::Node* node) {
  auto* label = dynamic_cast<engine::Label*>(node);
  // A node that is not a label is handed back unchanged and stays in the tree; only a null node
  // leads to the entry being dropped.
  if (!label) return node;
  const float width = JsonLookup::getFloat(options, "areaWidth", 0.f);
  const float height = JsonLookup::getFloat(options, "areaHeight", 0.f);
  // The box is set only when both sides are non-zero, so 200 by 0 leaves the label's dimensions
  // alone. Fractions are cut off: 200.7 becomes 200.
  if (width != 0.f && height != 0.f) label->setDimensions(std::trunc(width), std::trunc(height));
  label->setTextColor(engine::Color4B(JsonLookup::getByte(options, "colorR", 255),
                                      JsonLookup::getByte(options, "colorG", 255),
                                      JsonLookup::getByte(options, "colorB", 255), 255));
  label->setOpacity(JsonLookup::getByte(options, "opacity", 255));

  // This is a copy: the changes below reach the label only through setTTFConfig at the end.
  // Without a "fontName" the copy keeps the label's current font file.
  engine::TTFConfig config = label->getTTFConfig();
  config.fontSize = JsonBuildScope::fontSize(std::trunc(JsonLookup::getFloat(options, "fontSize", 20.f)));
  if (const char* font = JsonLookup::getString(options, "fontName", nullptr)) config.fontFilePath = font;
  // Each call passes the other axis as it stands, so setting one alignment does not reset the
  // other.
  label->setAlignment(hAlignment(JsonLookup::getInt(options, "hAlignment", 1)), label->getVerticalAlignment());
  label->setAlignment(label->getHorizontalAlignment(), vAlignment(JsonLookup::getInt(options, "vAlignment", 1)));
  if (const char* text = JsonLookup::getString(options, "text", nullptr)) label->setString(text);
  label->setTTFConfig(config);
  return label;
}

// Format-1 skeleton nodes: the files, skin and animation in the custom-property text.

engine::Node* VoLayerJson1xOptions::readOptionsSpine(const JsonItem* options, const char* name) {
  const char* text = JsonLookup::getString(options, "customProperty", nullptr);
  if (!text) return nullptr;
  // The property is a string that itself holds JSON. With exceptions turned off, malformed text
  // gives a discarded value to test for instead of a throw.
  const JsonItem property = JsonItem::parse(text, nullptr, false);
  if (property.is_discarded()) {
    engine::logPrint(engine::LogPriority::WARN, "VoLayerJson", "skeleton node %s of %s has no valid custom property",
                     name, getJsonFileName().c_str());
    return nullptr;
  }
  const char* json = JsonLookup::getString(&property, "JsonFile", nullptr);
  const char* atlas = JsonLookup::getString(&property, "AtlasFile", nullptr);
  // Both files are required. If either is missing the entry is dropped without a log line, and its
  // children with it, since the caller stops at a null node.
  if (!json || !atlas) return nullptr;
  auto* skeleton = dynamic_cast<VoSkeletonAnimation*>(createJsonNodeByType(name, JsonNodeTypeSkeleton, json, atlas, false));
  if (!skeleton) return nullptr;
  if (const char* skin = JsonLookup::getString(&property, "Skin", nullptr)) skeleton->setSkin(skin);
  if (const char* animation = JsonLookup::getString(&property, "Animation", nullptr)) {
    skeleton->playAnimation(animation, Json_getBool(&property, "AniLoop", false), 0);
  }
  return skeleton;
}

// Format-1 bitmap-font labels: colour, opacity, font file, text and size.

engine::Node* VoLayerJson1xOptions::readOptionsBMFont(const JsonItem* options, engine::Node* node) {
  auto* label = dynamic_cast<engine::Label*>(node);
  if (!label) return node;
  if (const char* file = getJsonOptionsPath(options, "fileNameData"); file && *file) {
    label->setBMFontFilePath(file, engine::Vec2::ZERO);
  }
  // A missing "text" clears the label here, whereas readOptionsLabel leaves the text as it was.
  label->setString(JsonLookup::getString(options, "text", ""));
  readOptionsLook(options, label);
  return label;
}

// The document's sprite sheets and the option paths.

void VoLayerJson1xOptions::loadSpriteSheets(const JsonItem* json, const std::string& folder) {
  const JsonItem* sheets = JsonLookup::member(json, "textures");
  const JsonItem* images = JsonLookup::member(json, "texturesPng");
  if (!sheets || !images || !sheets->is_array() || !images->is_array()) return;
  // Sheets and images are paired by index, so the counts must match. With two sheets and one image
  // nothing is loaded, the flag stays off and node images are read as files.
  if (sheets->empty() || sheets->size() != images->size()) return;
  // Set before the pairs are looked at: a pair that is not two strings is skipped below, but the
  // document still counts as one with sheets.
  spriteSheet_ = true;
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  for (size_t i = 0; i < sheets->size(); ++i) {
    const JsonItem& sheet = (*sheets)[i];
    const JsonItem& image = (*images)[i];
    if (!sheet.is_string() || !image.is_string()) continue;
    // The names are joined without a separator, so the folder has to end in one already. The cache
    // is a shared instance, and forgetSpriteSheets resets only the flag, not the frames added
    // here.
    frames->addSpriteFramesWithFile(folder + sheet.get_ref<const std::string&>(),
                                    folder + image.get_ref<const std::string&>());
  }
}

const char* VoLayerJson1xOptions::getJsonOptionsPath(const JsonItem* object, const char* key) {
  // Null means that the member or its "path" is missing, and readers then leave that image alone.
  // An empty path is not null, so a reader that cares has to test for it as well.
  return JsonLookup::getString(JsonLookup::member(object, key), "path", nullptr);
}
