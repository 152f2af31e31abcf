// Format-1 text labels: box, text colour, opacity, font, alignment and text.

#include <cmath>
#include <nlohmann/json.hpp>

#include "document/JsonBuildScope.h"
#include "document/VoLayerJson1x.h"
#include "engine/nodes/Label.h"

namespace {

// Only 0 and 2 pick a side. Any other value, including the caller's default of 1, centres the
// text.
engine::TextHAlignment hAlignment(int value) {
  if (value == 0) return engine::TextHAlignment::LEFT;
  if (value == 2) return engine::TextHAlignment::RIGHT;
  return engine::TextHAlignment::CENTER;
}

// The same scheme as hAlignment: 0 is top, 2 is bottom and anything else is centred.
engine::TextVAlignment vAlignment(int value) {
  if (value == 0) return engine::TextVAlignment::TOP;
  if (value == 2) return engine::TextVAlignment::BOTTOM;
  return engine::TextVAlignment::CENTER;
}

}  // namespace

engine::Node* VoLayerJson1x::readOptionsLabel(const JsonItem* options, engine::Node* node) {
  auto* label = dynamic_cast<engine::Label*>(node);
  if (!label) return node;
  const float width = JsonLookup::getFloat(options, "areaWidth", 0.f);
  const float height = JsonLookup::getFloat(options, "areaHeight", 0.f);
  // Both sides must be non-zero; a width alone leaves the label's box unchanged. Fractions are
  // cut, so 200.7 by 40.9 gives a box of 200 by 40.
  if (width != 0.f && height != 0.f) label->setDimensions(std::trunc(width), std::trunc(height));
  label->setTextColor(engine::Color4B(JsonLookup::getByte(options, "colorR", 255),
                                      JsonLookup::getByte(options, "colorG", 255),
                                      JsonLookup::getByte(options, "colorB", 255), 255));
  label->setOpacity(JsonLookup::getByte(options, "opacity", 255));

  // This is a copy, so the font size and file set on it reach the label only through setTTFConfig
  // at the end. Without a "fontName" the label's current font file is kept.
  engine::TTFConfig config = label->getTTFConfig();
  config.fontSize = JsonBuildScope::fontSize(std::trunc(JsonLookup::getFloat(options, "fontSize", 20.f)));
  if (const char* font = JsonLookup::getString(options, "fontName", nullptr)) config.fontFilePath = font;
  // setAlignment takes both axes, so each of these two calls passes the label's current value for
  // the axis it does not change.
  label->setAlignment(hAlignment(JsonLookup::getInt(options, "hAlignment", 1)), label->getVerticalAlignment());
  label->setAlignment(label->getHorizontalAlignment(), vAlignment(JsonLookup::getInt(options, "vAlignment", 1)));
  if (const char* text = JsonLookup::getString(options, "text", nullptr)) label->setString(text);
  label->setTTFConfig(config);
  return label;
}
