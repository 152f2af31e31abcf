#pragma once

#include <string>
#include <vector>

#include "tools/pack/PackEntries.h"

namespace pack {

// Where a bitmap font's glyphs sit on its page.
struct FontLayout {
  struct Glyph {
    unsigned int code;
    std::string text;  // the character as UTF-8, drawn on its box
    int x;
    int y;
    int width;
    int height;
  };
  int width = 0;
  int height = 0;
  std::vector<Glyph> glyphs;
};

// Writes bitmap fonts: the text descriptor the engine's bitmap-font labels read.
class FontWriter {
 public:
  // Throws ManifestError for characters that are not UTF-8.
  static FontLayout layOut(const FontEntry& font);
  static std::string descriptor(const FontEntry& font, const FontLayout& layout, const std::string& pageFile);
};

}  // namespace pack
