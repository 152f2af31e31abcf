/*
 * Applies the JSON keys of each format-2 node kind, and the keys shared by all kinds, to engine
 * nodes. A reader either fills in the node it is given or makes one through createJsonNodeByType,
 * which the layer class overrides for format 2. The button reader builds on the image-view reader
 * and that one on the sprite reader, so null or a plain node can come up the chain and is passed
 * on. The shared keys are meant to be applied after the kind's reader, since they use the size it
 * set.
 */
#include "document/VoLayerJson2xOptions.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "document/JsonBuildScope.h"
#include "document/VoLayerJson2x.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TMXTiledMap.h"
#include "framework/VoButton.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoSpriteImageView.h"
#include "platform/VoUtils.h"

namespace {

// A skew-y this close to skew-x is editor noise on a plain rotation.
constexpr float kSkewSnap = 0.25f;

// The "ComboBoxIndex" values of a layer's colour background.
constexpr int kSingleColorBackground = 1;
constexpr int kGradientBackground = 2;

// Gives null for any type other than the two above, which means no colour background. One alpha
// value serves the single colour and both ends of the gradient.
engine::Node* makeColorBackground(const JsonItem* object, const engine::Size& size) {
  const int type = JsonLookup::getInt(object, "ComboBoxIndex", 0);
  const uint8_t alpha = JsonLookup::getByte(object, "BackColorAlpha", 255);
  if (type == kSingleColorBackground) {
    const engine::Color3B color = VoLayerJson2xValues::parseJsonColor(JsonLookup::member(object, "SingleColor"));
    return engine::LayerColor::create(engine::Color4B(color, alpha), size.width, size.height);
  }
  if (type == kGradientBackground) {
    const engine::Color3B first = VoLayerJson2xValues::parseJsonColor(JsonLookup::member(object, "FirstColor"));
    const engine::Color3B end = VoLayerJson2xValues::parseJsonColor(JsonLookup::member(object, "EndColor"));
    // The direction is read by the parser used for scales, so it shares that parser's member names
    // and defaults.
    const engine::Vec2 direction = VoLayerJson2xValues::parseJsonScale(JsonLookup::member(object, "ColorVector"));
    engine::LayerGradient* gradient =
        engine::LayerGradient::create(engine::Color4B(first, alpha), engine::Color4B(end, alpha), direction);
    // The gradient is created without a size, so it is given the layer's size here.
    if (gradient) gradient->setContentSize(size);
    return gradient;
  }
  return nullptr;
}

engine::Node* makeImageBackground(const JsonItem* object, const engine::Size& size) {
  const char* file = VoLayerJson2xValues::parseJsonFilePath(JsonLookup::member(object, "FileData"));
  // The first character is read at once, so the parser has to return a string, empty for no file,
  // and never null.
  if (!*file) return nullptr;
  // A plain sprite keeps the size of its image; only the nine-slice version below is stretched to
  // the given size.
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

// The keys every node kind of a format-2 document shares.

void VoLayerJson2xOptions::readJsonNodeOptionsGeneral(const JsonItem* object, engine::Node* node, JsonNodeType kind) {
  // A null node is ignored. Otherwise nearly every key is written even when absent, so the node
  // ends up with the parser's or the lookup's default, such as tag -1 or opacity 255.
  if (!node) return;
  node->setTag(JsonLookup::getInt(object, "Tag", -1));

  const engine::Vec2 anchor = parseJsonAnchorPoint(JsonLookup::member(object, "AnchorPoint"));
  node->setAnchorPoint(anchor);
  // A layer can be set to ignore its anchor when positioned. Turning that off makes the position
  // refer to the anchor: an unscaled 200 by 100 layer with anchor (0.5, 0.5) at (300, 200) has its
  // lower left corner at (200, 150). With a zero anchor both ways give the same place, so the flag
  // is left alone.
  if (kind == JsonNodeTypeLayer && anchor != engine::Vec2::ZERO) node->setIgnoreAnchorPointForPosition(false);

  node->setPosition(parseJsonPosition(JsonLookup::member(object, "Position")));
  const engine::Vec2 scale = parseJsonScale(JsonLookup::member(object, "Scale"));
  node->setScaleX(scale.x);
  node->setScaleY(scale.y);

  // "Rotation" gives both skews; the skew keys, where present, override their part of it.
  const float rotation = JsonLookup::getCutFloat(object, "Rotation", 0.f);
  const float skewX = JsonLookup::getCutFloat(object, "RotationSkewX", rotation);
  float skewY = JsonLookup::getCutFloat(object, "RotationSkewY", rotation);
  // With skews of 30 and 30.2 the difference is below 0.25, so both become 30 and the node is
  // simply rotated. A skew-y of 45 against 30 is kept as a real skew.
  if (std::fabs(skewY - skewX) < kSkewSnap) skewY = skewX;
  node->setRotationSkewX(skewX);
  node->setRotationSkewY(skewY);

  // A text label takes the colour as its text colour instead.
  if (kind != JsonNodeTypeLabel) node->setColor(parseJsonColor(JsonLookup::member(object, "CColor")));
  node->setVisible(Json_getBool(object, "VisibleForFrame", true));
  node->setOpacity(JsonLookup::getByte(object, "Alpha", 255));

  const int actionTag = JsonLookup::getInt(object, "ActionTag", 0);
  VoBase* base = VoBase::convertToVoBase(node);
  // The user data of a plain node holds the tag's number and not an address. It must not be
  // dereferenced or freed, and storing anything else there would lose the tag.
  if (!base) {
    // Timelines find plain nodes by the action tag kept in their user data.
    node->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(actionTag)));
    return;
  }
  base->setUserString(JsonLookup::getString(object, "UserData", ""));
  base->setAnimationActionTag(actionTag);
  // Only the presence of the key matters; its value is not read, so even an empty name makes the
  // node clickable.
  if (JsonLookup::member(object, "CallBackName")) {
    base->setTouchSwallowsTouches(true);
    base->setClickAble(true);
    base->noClickMoveEffect();
    // The touch rectangle is built from the size the node has at this moment, so the kind's reader
    // must have set the content size already.
    const engine::Size size = node->getContentSize();
    base->setCustomizeTouchRect(engine::Rect(0.f, 0.f, size.width, size.height), true);
  }
}

// Format-2 layers: size, clipping and the colour and image backgrounds kept in the protected node.

engine::Node* VoLayerJson2xOptions::readJsonNodeOptionsLayer(const JsonItem* object, engine::Node* node) {
  // A node that is no VoLayer, or null, passes through unchanged.
  if (auto* layer = dynamic_cast<VoLayer*>(node)) readLayerBackgrounds(object, layer);
  return node;
}

// Shared by plain layers and by the scroll, list and page views, so a change here affects them
// all.
void VoLayerJson2xOptions::readLayerBackgrounds(const JsonItem* object, VoLayer* layer) {
  bool present = false;
  const engine::Size size = parseJsonSize(JsonLookup::member(object, "Size"), &present);
  // Without a "Size" key the layer keeps its own size. The clip area and the backgrounds below
  // work from the parsed size, not from the layer's.
  if (present) layer->setContentSize(size);
  if (Json_getBool(object, "ClipAble", false)) layer->setClipArea(engine::Rect(0.f, 0.f, size.width, size.height));

  // Both backgrounds are placed by their middle: in a 400 by 300 layer they sit at (200, 150).
  const engine::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
  if (engine::Node* color = makeColorBackground(object, size)) {
    // The anchor must count for positioning here, or the corner of the colour layer instead of its
    // middle would be put at the centre point.
    color->setIgnoreAnchorPointForPosition(false);
    color->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    color->setPosition(centre);
    // The backgrounds go into the protected node, apart from the layer's own children. Both use
    // z-order 0 and the same tag, and the colour is added first so that the image is drawn over
    // it.
    layer->getProtectedNode()->addChild(color, 0, kBackgroundTag);
  }
  if (engine::Node* image = makeImageBackground(object, size)) {
    image->setPosition(centre);
    layer->getProtectedNode()->addChild(image, 0, kBackgroundTag);
  }
}

// Format-2 sprites: editor-only and layout-only entries, the image, flips and blending.

engine::Node* VoLayerJson2xOptions::readJsonNodeOptionsSprite(const JsonItem* object, engine::Node* node) {
  // Null drops the entry, and readJsonNode then skips its children as well. A layout-only entry
  // differs in that its children are still built.
  if (Json_getBool(object, "EditorOnly", false)) return nullptr;
  // A layout-only entry only places its children: a plain node stands in for the sprite.
  if (Json_getBool(object, "LayoutOnly", false)) return engine::Node::create();
  // A node of another class is returned as it came, for example the layer itself when a sprite
  // object is the document's root.
  auto* sprite = dynamic_cast<VoSprite*>(node);
  if (!sprite) return node;
  const char* file = parseJsonFilePath(JsonLookup::member(object, "FileData"));
  // Without a file the image is left alone, but the flips and the blend function are still
  // applied.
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

// Format-2 image views: the sprite keys, then the content size and nine-slice insets.

engine::Node* VoLayerJson2xOptions::readJsonNodeOptionsImageView(const JsonItem* object, engine::Node* node) {
  // The sprite reader may return null for an editor-only entry or a plain node for a layout-only
  // one. The cast then fails and that result is passed on.
  node = readJsonNodeOptionsSprite(object, node);
  auto* view = dynamic_cast<VoSpriteImageView*>(node);
  if (!view) return node;
  bool present = false;
  const engine::Size size = parseJsonSize(JsonLookup::member(object, "Size"), &present);
  // The size is set after the sprite reader has loaded the image, so "Size" overrides the size of
  // the image.
  if (present) view->setContentSize(size);
  // The insets are read only when nine-slicing is on, and an absent inset counts as 0.
  if (Json_getBool(object, "Scale9Enable", false)) {
    view->setCapInsets(engine::Rect(JsonLookup::getFloat(object, "Scale9OriginX", 0.f),
                                    JsonLookup::getFloat(object, "Scale9OriginY", 0.f),
                                    JsonLookup::getFloat(object, "Scale9Width", 0.f),
                                    JsonLookup::getFloat(object, "Scale9Height", 0.f)));
    view->setScale9Enabled(true);
  }
  return view;
}

// Format-2 buttons: the image-view keys, the state images and the title.

engine::Node* VoLayerJson2xOptions::readJsonNodeOptionsButton(const JsonItem* object, engine::Node* node) {
  // This runs first, so the flips, blend function, size and insets are already applied when the
  // button's own keys are read. A dropped or layout-only entry leaves through the failed cast.
  node = readJsonNodeOptionsImageView(object, node);
  auto* button = dynamic_cast<VoButton*>(node);
  if (!button) return node;
  // Holding the paths as strings lets the comparison of the normal and pressed images below
  // compare their text and not their addresses.
  const std::string normal = parseJsonFilePath(JsonLookup::member(object, "NormalFileData"));
  const std::string disabled = parseJsonFilePath(JsonLookup::member(object, "DisabledFileData"));
  const std::string pressed = parseJsonFilePath(JsonLookup::member(object, "PressedFileData"));
  if (!normal.empty()) {
    // An image named by "FileData" was loaded by the sprite reader already; the normal state image
    // replaces it.
    button->initWithFile(normal, true);
    button->setNormalFileName(normal.c_str());
  }
  if (!disabled.empty()) button->setDisabledFileName(disabled.c_str());
  // With "a.png" as normal and "b.png" as pressed image the click effect is turned off. If both
  // name "a.png", or there is no normal image, the effect stays.
  if (!pressed.empty()) {
    button->setSelectedFileName(pressed.c_str());
    // Its own pressed image replaces the pressed look.
    if (!normal.empty() && normal != pressed) button->noClickMoveEffect();
  }

  const char* text = JsonLookup::getString(object, "ButtonText", "");
  const char* font = parseJsonFilePath(JsonLookup::member(object, "FontResource"));
  const float size = JsonBuildScope::fontSize(static_cast<float>(JsonLookup::getInt(object, "FontSize", 14)));
  const engine::Color3B color = parseJsonColor(JsonLookup::member(object, "TextColor"));
  // With a font file the whole title is set in one call. Without one the button keeps its own
  // font, so text, size and colour are set one by one. An absent text gives an empty title.
  if (*font) {
    button->setTitle(text, font, size, color);
  } else {
    button->setTitle(text);
    button->setTitleFontSize(size);
    button->setTitleColor(color);
  }
  // The enabled state is applied once the state images and the title are known. An absent
  // "DisplayState" means enabled.
  button->setEnabled(Json_getBool(object, "DisplayState", true), true);
  return button;
}

// Format-2 particle systems: the emitter file and its blend function.

engine::Node* VoLayerJson2xOptions::readJsonNodeOptionsParticle(const JsonItem* object, const char* name) {
  const char* file = parseJsonFilePath(JsonLookup::member(object, "FileData"));
  // An empty file name makes createJsonNodeByType return null, and the object is then dropped with
  // its children.
  auto* particle = dynamic_cast<engine::ParticleSystemQuad*>(
      createJsonNodeByType(name, JsonNodeTypeParticle, file, nullptr, false));
  if (!particle) return nullptr;
  // This is set even when the key is absent, so the parser's default then replaces the blend
  // function that came with the emitter file.
  particle->setBlendFunc(parseJsonBlendFunc(JsonLookup::member(object, "BlendFunc")));
  return particle;
}

// Format-2 skeleton nodes: the skeleton and atlas files, the skin and the animation started at once.

engine::Node* VoLayerJson2xOptions::readJsonNodeOptionsSpine(const JsonItem* object, const char* name) {
  // These two flags work as they do for sprites: the first drops the entry with its children, the
  // second keeps a plain node to hold them.
  if (Json_getBool(object, "EditorOnly", false)) return nullptr;
  if (Json_getBool(object, "LayoutOnly", false)) return engine::Node::create();
  const std::string json = parseJsonFilePath(JsonLookup::member(object, "JsonFile"));
  if (json.empty()) return nullptr;
  // The atlas has no key of its own in this format: "hero.json" is paired with "hero.atlas" in the
  // same folder.
  const std::string atlas = VoUtils::replace(json.c_str(), ".json", ".atlas");
  auto* skeleton = dynamic_cast<VoSkeletonAnimation*>(
      createJsonNodeByType(name, JsonNodeTypeSkeleton, json.c_str(), atlas.c_str(), false));
  if (!skeleton) return nullptr;
  const char* skin = JsonLookup::getString(object, "Skin", "");
  if (*skin) skeleton->setSkin(skin);
  const char* animation = JsonLookup::getString(object, "Animation", "");
  // Both flags count as true when absent, so naming an animation is enough to start it looping.
  // The skin is set before that.
  if (Json_getBool(object, "AutoPlay", true) && *animation) {
    skeleton->playAnimation(animation, Json_getBool(object, "Loop", true), 0);
  }
  return skeleton;
}

// Format-2 text labels: box, alignment, font, outline, shadow, text colour and text.

engine::Node* VoLayerJson2xOptions::readJsonNodeOptionsLabel(const JsonItem* object, engine::Node* node) {
  // A node that is no label, null included, is returned without reading any of the keys.
  auto* label = dynamic_cast<engine::Label*>(node);
  if (!label) return node;
  bool present = false;
  const engine::Size size = parseJsonSize(JsonLookup::member(object, "Size"), &present);
  // The box is fixed only when the custom size is asked for and a size is present; otherwise the
  // label's dimensions are not touched.
  if (Json_getBool(object, "IsCustomSize", false) && present) label->setDimensions(size.width, size.height);

  label->setHorizontalAlignment(parseJsonTextHAlignment(object));
  label->setVerticalAlignment(parseJsonTextVAlignment(object));

  const float fontSize = JsonBuildScope::fontSize(static_cast<float>(JsonLookup::getInt(object, "FontSize", 14)));
  const char* font = parseJsonFilePath(JsonLookup::member(object, "FontResource"));
  // With no font file only the size of the system font is set. The outline keys are read only in
  // the other branch, so they have no effect on a system font.
  if (!*font) {
    label->setSystemFontSize(fontSize);
  } else {
    // The configuration is copied, changed and handed back, which keeps its other settings. The
    // outline comes after that, so it is applied to the label with its new font.
    engine::TTFConfig config = label->getTTFConfig();
    config.fontFilePath = font;
    config.fontSize = fontSize;
    label->setTTFConfig(config);
    if (Json_getBool(object, "OutlineEnabled", false)) {
      const engine::Color3B color = parseJsonColor(JsonLookup::member(object, "OutlineColor"));
      label->enableOutline(engine::Color4B(color, 255),
                           JsonBuildScope::outlineSize(JsonLookup::getInt(object, "OutlineSize", 1)));
    }
  }

  // The shadow does not depend on the kind of font. Its default offset of (2, -2) puts it to the
  // right of the text and below it, as y grows upwards.
  if (Json_getBool(object, "ShadowEnabled", false)) {
    const engine::Color3B color = parseJsonColor(JsonLookup::member(object, "ShadowColor"));
    const engine::Size offset(JsonLookup::getFloat(object, "ShadowOffsetX", 2.f),
                              JsonLookup::getFloat(object, "ShadowOffsetY", -2.f));
    label->enableShadow(engine::Color4B(color, 255), offset, 0);
  }

  // The shared reader skips "CColor" for text labels because it is used here. Alpha is fixed at
  // 255; the node's transparency comes from "Alpha" in the shared keys.
  label->setTextColor(engine::Color4B(parseJsonColor(JsonLookup::member(object, "CColor")), 255));
  // An absent text keeps the label's string, while an empty one clears it.
  if (const char* text = JsonLookup::getString(object, "LabelText", nullptr)) label->setString(text);
  return label;
}

// Format-2 bitmap-font labels: the font file and the text.

engine::Node* VoLayerJson2xOptions::readJsonNodeOptionsBMFont(const JsonItem* object, engine::Node* node) {
  auto* label = dynamic_cast<engine::Label*>(node);
  if (!label) return node;
  const char* file = parseJsonFilePath(JsonLookup::member(object, "LabelBMFontFile_CNB"));
  // Without a file the label keeps its current font. Its colour is not read here: this kind gets
  // "CColor" as an ordinary node colour from the shared reader.
  if (*file) label->setBMFontFilePath(file, engine::Vec2::ZERO);
  if (const char* text = JsonLookup::getString(object, "LabelText", nullptr)) label->setString(text);
  return label;
}

// Format-2 scroll, list and page views: direction, the layer keys and paging.

engine::Node* VoLayerJson2xOptions::readJsonNodeOptionsScrollLayer(const JsonItem* object, const char* name,
                                                                   JsonNodeType kind) {
  const char* key = kind == JsonNodeTypeScrollView ? "ScrollDirectionType" : "DirectionType";
  // Only the exact word "Vertical" gives a vertical list; a missing key or any other word gives a
  // horizontal one. The direction is needed before the list exists because it is passed to its
  // creation.
  const bool horizontal = std::strcmp(JsonLookup::getString(object, key, ""), "Vertical") != 0;
  auto* list = dynamic_cast<VoScrollLayer*>(createJsonNodeByType(name, kind, nullptr, nullptr, horizontal));
  if (!list) return nullptr;
  // The items are not there yet; readJsonNode adds them later and then sets the list up with its
  // clipping state. "ClipAble" therefore has to be read at this stage.
  readLayerBackgrounds(object, list);
  // The backgrounds stay in place while the items scroll.
  if (list->hasProtectedNode()) list->lockLayerJsonBackground();
  // Scroll and list views share this reader, so paging is turned off explicitly for them.
  list->setPagingEnabled(kind == JsonNodeTypePageView);
  return list;
}

// Format-2 tile maps: the map file.

engine::Node* VoLayerJson2xOptions::readJsonNodeOptionsTMXTiledMap(const JsonItem* object, const char* name) {
  const char* file = parseJsonFilePath(JsonLookup::member(object, "FileData"));
  // An empty path gives null here, so a tile map without a file is dropped together with its
  // children.
  return createJsonNodeByType(name, JsonNodeTypeTMXTiledMap, file, nullptr, false);
}

// Format-2 nested documents: another format-2 document built into a layer of its own.

engine::Node* VoLayerJson2xOptions::readJsonNodeOptionsLayerJson(const JsonItem* object, engine::Node* node) {
  // The layer was made empty by createJsonNodeByType, so the outer document's options and children
  // go onto this same node.
  auto* nested = dynamic_cast<VoLayerJson2x*>(node);
  if (!nested) return node;
  const char* file = parseJsonFilePath(JsonLookup::member(object, "FileData"));
  // A missing, unreadable or self-nesting document leaves the nested layer empty.
  if (*file) nested->initFromJsonFile(file);
  // The result of the load is not checked. The nested layer is returned even when empty, so it
  // still gets its name, the shared keys and its entry in the outer document.
  return nested;
}
