// Format-2 bitmap-font labels: the font file and the text.

#include <nlohmann/json.hpp>

#include "document/VoLayerJson2x.h"

// Fills a label with its bitmap font and then its text. A node that is not a label comes back
// unchanged, and a missing path or text leaves that part alone.
engine::Node* VoLayerJson2x::readJsonNodeOptionsBMFont(const JsonItem* object, engine::Node* node) {
  auto* label = dynamic_cast<engine::Label*>(node);
  if (!label) return node;
  const char* file = parseJsonFilePath(JsonLookup::member(object, "LabelBMFontFile_CNB"));
  if (*file) label->setBMFontFilePath(file, engine::Vec2::ZERO);
  if (const char* text = JsonLookup::getString(object, "LabelText", nullptr)) label->setString(text);
  return label;
}
