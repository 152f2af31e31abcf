#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Label;
}

// One piece of a marked-up text: its colour and its text without markup.
struct FormatString {
  engine::Color3B color = engine::Color3B::WHITE;
  std::string text;
};

// Reads the game texts' colour markup ("<color=rrggbb>text</color>", not nested; text outside a
// span is white) and shows such a text in a label with each letter in its span's colour.
class SimpleHtmlParse {
 public:
  // The text cut into coloured pieces in text order; an empty text gives none.
  static std::vector<FormatString> parseString(const std::string& text);
  // Sets the label to the text without markup and colours each letter as its span says; the
  // label should already be in the node tree (its parent hosts the measuring labels).
  static void formatLabelWithColor(engine::Label* label, const std::string& text);
  // The colour packed in the low 24 bits of the number (red in bits 16 to 23).
  static engine::Color3B int2ccc3(unsigned int value);
};
