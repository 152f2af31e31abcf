#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One rasterised glyph: 8-bit coverage, rows from the top, placed from the pen on the baseline.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;  // pen to the bitmap's left edge
  int top = 0;   // baseline up to the bitmap's top edge
  std::vector<uint8_t> coverage;
};

// A TrueType face at one pixel size, read through FreeType, with fallback faces for the code
// points the first one lacks (system fonts pair a Latin face with a CJK one). Main thread only.
class FontFreeType {
 public:
  // Opens the faces of the files (full paths, first one primary); null with a log line when the
  // primary file cannot be read as a font. Fallbacks that fail are skipped.
  static std::unique_ptr<FontFreeType> create(const std::vector<std::string>& fullPaths, int pixelSize);
  ~FontFreeType();
  FontFreeType(const FontFreeType&) = delete;
  FontFreeType& operator=(const FontFreeType&) = delete;

  // Baseline below the line's top, and the distance between lines, in pixels.
  int getAscender() const { return ascender_; }
  int getLineHeight() const { return lineHeight_; }
  // Rasterises the code point: its fill and, with an outline size above 0, its stroked outline
  // (FreeType's stroker); false when no face has it.
  bool renderGlyph(char32_t codePoint, int outlineSize, GlyphBitmap* fill, GlyphBitmap* outline, float* advance);

  // The system's default font file for text with or without CJK characters ("" when none is installed).
  static std::string systemFontPath(bool cjk);
  // Code points that take a CJK face and may break a line on either side.
  static bool isCJK(char32_t codePoint);

 private:
  struct Impl;
  explicit FontFreeType(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  int pixelSize_ = 0;
  int ascender_ = 0;
  int lineHeight_ = 0;
};

}  // namespace engine
