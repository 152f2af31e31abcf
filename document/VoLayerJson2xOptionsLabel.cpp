// Format-2 text labels: box, alignment, font, outline, shadow, text colour and text.

#include <nlohmann/json.hpp>

#include "document/JsonBuildScope.h"
#include "document/VoLayerJson2x.h"

// Sets up a text label from its box and alignment through to its text, and returns any other node
// untouched. The font file decides the path: with one, a TTF configuration and perhaps an outline
// are applied; without one, only the system font size is set. Shadow, colour and text apply to
// both.
engine::Node* VoLayerJson2x::readJsonNodeOptionsLabel(const JsonItem* object, engine::Node* node) {
  auto* label = dynamic_cast<engine::Label*>(node);
  if (!label) return node;
  bool present = false;
  const engine::Size size = parseJsonSize(JsonLookup::member(object, "Size"), &present);
  // Both are needed: a size without "IsCustomSize" does not fix the box.
  if (Json_getBool(object, "IsCustomSize", false) && present) label->setDimensions(size.width, size.height);

  label->setHorizontalAlignment(parseJsonTextHAlignment(object));
  label->setVerticalAlignment(parseJsonTextVAlignment(object));

  const float fontSize = JsonBuildScope::fontSize(static_cast<float>(JsonLookup::getInt(object, "FontSize", 14)));
  const char* font = parseJsonFilePath(JsonLookup::member(object, "FontResource"));
  if (!*font) {
    label->setSystemFontSize(fontSize);
  } else {
    // Starting from the label's current configuration keeps the fields not set here.
    engine::TTFConfig config = label->getTTFConfig();
    config.fontFilePath = font;
    config.fontSize = fontSize;
    label->setTTFConfig(config);
    // Read only in this branch, so outline keys have no effect on a system-font label.
    if (Json_getBool(object, "OutlineEnabled", false)) {
      const engine::Color3B color = parseJsonColor(JsonLookup::member(object, "OutlineColor"));
      label->enableOutline(engine::Color4B(color, 255),
                           JsonBuildScope::outlineSize(JsonLookup::getInt(object, "OutlineSize", 1)));
    }
  }

  if (Json_getBool(object, "ShadowEnabled", false)) {
    const engine::Color3B color = parseJsonColor(JsonLookup::member(object, "ShadowColor"));
    const engine::Size offset(JsonLookup::getFloat(object, "ShadowOffsetX", 2.f),
                              JsonLookup::getFloat(object, "ShadowOffsetY", -2.f));
    label->enableShadow(engine::Color4B(color, 255), offset, 0);
  }

  // The general reader skips "CColor" for labels, so this is where it takes effect.
  label->setTextColor(engine::Color4B(parseJsonColor(JsonLookup::member(object, "CColor")), 255));
  if (const char* text = JsonLookup::getString(object, "LabelText", nullptr)) label->setString(text);
  return label;
}
