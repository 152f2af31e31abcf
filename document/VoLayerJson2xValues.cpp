/*
 * Converts JSON value objects into engine types, reading each member through JsonLookup with its
 * own default, so a partly filled object still gives a usable value. The functions keep no state
 * and do not depend on each other. Defaults differ by meaning: positions fall back to 0, scales to
 * 1 and colour channels to 255.
 */
#include "document/VoLayerJson2xValues.h"

#include <nlohmann/json.hpp>
#include <string>

engine::Vec2 VoLayerJson2xValues::parseJsonPosition(const JsonItem* value) {
  return engine::Vec2(JsonLookup::getCutFloat(value, "X", 0.f), JsonLookup::getCutFloat(value, "Y", 0.f));
}

engine::Size VoLayerJson2xValues::parseJsonSize(const JsonItem* value, bool* present) {
  const bool isObject = value && value->is_object();
  // Set before the early return, so a caller can tell a missing object from a real zero size. An
  // object holding only X = 40 gives 40 by 0 and counts as present.
  if (present) *present = isObject;
  if (!isObject) return engine::Size::ZERO;
  return engine::Size(JsonLookup::getCutFloat(value, "X", 0.f), JsonLookup::getCutFloat(value, "Y", 0.f));
}

engine::Vec2 VoLayerJson2xValues::parseJsonScale(const JsonItem* value) {
  return engine::Vec2(JsonLookup::getCutFloat(value, "ScaleX", 1.f), JsonLookup::getCutFloat(value, "ScaleY", 1.f));
}

engine::Vec2 VoLayerJson2xValues::parseJsonAnchorPoint(const JsonItem* value) {
  // The keys are the same as for a scale, but the default is 0 instead of 1, so the two readers
  // cannot stand in for each other.
  return engine::Vec2(JsonLookup::getCutFloat(value, "ScaleX", 0.f), JsonLookup::getCutFloat(value, "ScaleY", 0.f));
}

engine::Color3B VoLayerJson2xValues::parseJsonColor(const JsonItem* value) {
  return engine::Color3B(JsonLookup::getByte(value, "R", 255), JsonLookup::getByte(value, "G", 255),
                         JsonLookup::getByte(value, "B", 255));
}

const char* VoLayerJson2xValues::parseJsonFilePath(const JsonItem* value) {
  return JsonLookup::getString(value, "Path", "");
}

engine::BlendFunc VoLayerJson2xValues::parseJsonBlendFunc(const JsonItem* value) {
  engine::BlendFunc blend;
  // Each factor falls back separately: an object with only Src = 770 gives 770 and 771.
  blend.src = static_cast<unsigned int>(JsonLookup::getInt(value, "Src", 1));
  blend.dst = static_cast<unsigned int>(JsonLookup::getInt(value, "Dst", 771));
  return blend;
}

engine::TextHAlignment VoLayerJson2xValues::parseJsonTextHAlignment(const JsonItem* object) {
  const JsonItem* value = JsonLookup::member(object, "HorizontalAlignmentType");
  // Left is expressed by leaving the key out. Once the key is there, "HT_Center" gives centre and
  // any other text gives right.
  if (!value) return engine::TextHAlignment::LEFT;
  const char* text = JsonLookup::getString(object, "HorizontalAlignmentType", "");
  return std::string(text) == "HT_Center" ? engine::TextHAlignment::CENTER : engine::TextHAlignment::RIGHT;
}

engine::TextVAlignment VoLayerJson2xValues::parseJsonTextVAlignment(const JsonItem* object) {
  const JsonItem* value = JsonLookup::member(object, "VerticalAlignmentType");
  // Works like the horizontal case: no key means top, "VT_Center" means centre, and any other text
  // means bottom.
  if (!value) return engine::TextVAlignment::TOP;
  const char* text = JsonLookup::getString(object, "VerticalAlignmentType", "");
  return std::string(text) == "VT_Center" ? engine::TextVAlignment::CENTER : engine::TextVAlignment::BOTTOM;
}
