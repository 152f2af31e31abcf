/*
 * Lays out a font's characters on a single page and describes that page as text. layOut decodes
 * the characters, drops repeats and packs equal boxes on shelves; descriptor then only prints the
 * resulting layout, so both must be given the same font. Glyph box and advance depend on the font
 * size alone, which makes the fonts fixed-width.
 */
#include "tools/pack/FontWriter.h"

#include "tools/pack/ShelfPacker.h"

#include <algorithm>
#include <set>

namespace pack {

namespace {

constexpr int kPageMaxWidth = 512;
constexpr int kGlyphGap = 1;

// Splits UTF-8 text into code points, each with its own bytes. Empty text gives an empty list.
std::vector<std::pair<unsigned int, std::string>> decode(const std::string& text, const SourcePlace& place) {
  std::vector<std::pair<unsigned int, std::string>> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length; 0 marks a byte that cannot start a character. The bounds
    // test that follows must come before the loop reads the remaining bytes.
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    if (length == 0 || i + length > text.size()) throw ManifestError(place, "the font's characters are not UTF-8");
    // The mask strips the length bits. For C3 A9 it is 0x1f, leaving 3; the second byte adds 0x29,
    // giving 0xE9.
    unsigned int code = length == 1 ? c : c & (0x7f >> length);
    for (int k = 1; k < length; ++k) {
      const unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d >> 6) != 0x2) throw ManifestError(place, "the font's characters are not UTF-8");
      code = (code << 6) | (d & 0x3f);
    }
    out.emplace_back(code, text.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace

FontLayout FontWriter::layOut(const FontEntry& font) {
  std::string characters = font.characters;
  // A font that lists no characters gets the 95 printable ASCII ones.
  if (characters.empty()) {
    for (char c = ' '; c <= '~'; ++c) characters += c;
  }
  const int height = font.size;
  // Integer division: size 24 gives a width of 14. Size 1 would give 0, hence the lower bound.
  const int width = std::max(1, font.size * 3 / 5);
  std::set<unsigned int> seen;
  std::vector<std::pair<unsigned int, std::string>> glyphs;
  for (const auto& glyph : decode(characters, font.place)) {
    // Keeps the first of repeated characters and the order of the rest.
    if (seen.insert(glyph.first).second) glyphs.push_back(glyph);
  }
  const ShelfLayout shelves =
      packOnShelves(std::vector<std::pair<int, int>>(glyphs.size(), {width, height}), kPageMaxWidth, kGlyphGap);
  FontLayout layout;
  layout.width = shelves.width;
  layout.height = shelves.height;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const auto& [code, text] = glyphs[i];
    // A space keeps its box and advance but has no text to draw. places[i] must belong to
    // glyphs[i].
    layout.glyphs.push_back(FontLayout::Glyph{code, code == ' ' ? std::string() : text, shelves.places[i].x,
                                              shelves.places[i].y, width, height});
  }
  return layout;
}

std::string FontWriter::descriptor(const FontEntry& font, const FontLayout& layout, const std::string& pageFile) {
  const std::string size = std::to_string(font.size);
  std::string text = "info face=\"pack\" size=" + size +
                     " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
  // The baseline lies at four fifths of the size, rounded down: 19 for size 24.
  text += "common lineHeight=" + size + " base=" + std::to_string(font.size * 4 / 5) +
          " scaleW=" + std::to_string(layout.width) + " scaleH=" + std::to_string(layout.height) +
          " pages=1 packed=0\n";
  text += "page id=0 file=\"" + pageFile + "\"\n";
  text += "chars count=" + std::to_string(layout.glyphs.size()) + "\n";
  for (const FontLayout::Glyph& g : layout.glyphs) {
    text += "char id=" + std::to_string(g.code) + " x=" + std::to_string(g.x) + " y=" + std::to_string(g.y) +
            " width=" + std::to_string(g.width) + " height=" + std::to_string(g.height) +
            " xoffset=0 yoffset=0 xadvance=" + std::to_string(g.width) + " page=0 chnl=15\n";
  }
  return text;
}

}  // namespace pack
