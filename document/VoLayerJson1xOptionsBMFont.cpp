// Format-1 bitmap-font labels: colour, opacity, font file, text and size.

#include <nlohmann/json.hpp>

#include "document/VoLayerJson1x.h"
#include "engine/nodes/Label.h"

engine::Node* VoLayerJson1x::readOptionsBMFont(const JsonItem* options, engine::Node* node) {
  auto* label = dynamic_cast<engine::Label*>(node);
  if (!label) return node;
  // A null or empty path leaves the label's font as it was. The text is set either way, so an
  // absent "text" key writes an empty string.
  if (const char* file = getJsonOptionsPath(options, "fileNameData"); file && *file) {
    label->setBMFontFilePath(file, engine::Vec2::ZERO);
  }
  label->setString(JsonLookup::getString(options, "text", ""));
  readOptionsLook(options, label);
  return label;
}
