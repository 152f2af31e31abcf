#pragma once

#include "document/JsonLookup.h"
#include "engine/base/Types.h"
#include "engine/nodes/Label.h"
#include "engine/renderer/RenderTypes.h"

// The value objects of format-2 node keys, with the defaults of a missing object or member. The
// format-2 layer and its option readers take these as their own static members.
class VoLayerJson2xValues {
 public:
  static engine::Vec2 parseJsonPosition(const JsonItem* value);
  // The size, and whether the object is there at all.
  static engine::Size parseJsonSize(const JsonItem* value, bool* present);
  static engine::Vec2 parseJsonScale(const JsonItem* value);
  static engine::Vec2 parseJsonAnchorPoint(const JsonItem* value);
  static engine::Color3B parseJsonColor(const JsonItem* value);
  // The "Path" text, or "" for no file.
  static const char* parseJsonFilePath(const JsonItem* value);
  static engine::BlendFunc parseJsonBlendFunc(const JsonItem* value);
  // The text alignments of a node object.
  static engine::TextHAlignment parseJsonTextHAlignment(const JsonItem* object);
  static engine::TextVAlignment parseJsonTextVAlignment(const JsonItem* object);

 protected:
  VoLayerJson2xValues() = default;
};
