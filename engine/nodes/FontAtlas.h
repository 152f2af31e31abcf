#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine {

class FontFNT;
class FontFreeType;
struct GlyphBitmap;
class Texture2D;

// The glyphs of one font at one size (and outline width) on texture pages. TrueType glyphs are
// rasterised on first use into pages kept in memory and uploaded when first drawn, so layout
// works without GL; bitmap fonts map their page images. A glyph never moves once placed.
class FontAtlas : public Ref {
 public:
  // Where a glyph's ink lies: a page rectangle (pixels from the page's top-left) and a box
  // relative to the pen (x to the right) and the line's top (y downward).
  struct Ink {
    int page = -1;
    Rect rect;
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    bool empty() const { return page < 0 || width <= 0.f || height <= 0.f; }
  };
  struct Glyph {
    float advance = 0.f;
    Ink fill;
    Ink outline;  // empty without an outline
    // The right edge of all ink from the pen, 0 without ink.
    float inkRight() const;
  };

  // A TrueType atlas: the first file is the face, the others fallbacks; null when it cannot be read.
  static FontAtlas* createTTF(const std::vector<std::string>& fullPaths, int pixelSize, int outlineSize);
  // A bitmap-font atlas of a descriptor; null when it cannot be read.
  static FontAtlas* createFNT(const std::string& file, const Vec2& imageOffset);
  ~FontAtlas() override;

  // Whether the glyphs come from a bitmap-font page rather than TrueType.
  bool isBitmapFont() const { return fnt_ != nullptr; }
  // The distance between lines, outline included.
  float getLineHeight() const { return lineHeight_; }
  // The outline width every glyph carries (0 for none).
  int getOutlineSize() const { return outlineSize_; }
  // The glyph of a code point, rasterised when needed; null when the font lacks it (logged once).
  const Glyph* getGlyph(char32_t codePoint);
  // The extra advance between a pair.
  float getKerning(char32_t first, char32_t second) const;

  // Pages made so far (TrueType atlases add pages as glyphs come in).
  size_t getPageCount() const { return pages_.size(); }
  // The page's texture, made or refreshed from memory first; null without GL.
  Texture2D* getPageTexture(int page);
  // Page size in pixels, for texture coordinates.
  Size getPageSize(int page) const;
  // Whether the page's texels are premultiplied (TrueType pages always are).
  bool isPagePremultiplied(int page) const;

 private:
  struct Page {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // premultiplied white RGBA; empty for a bitmap-font page
    RefPtr<Texture2D> texture;
    bool dirty = false;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::string file;  // bitmap-font page image
  };

  FontAtlas();
  bool place(const GlyphBitmap& bitmap, Ink* ink);

  std::unique_ptr<FontFreeType> ttf_;
  std::unique_ptr<FontFNT> fnt_;
  Vec2 imageOffset_;
  int outlineSize_ = 0;
  float lineHeight_ = 0.f;
  float baseline_ = 0.f;
  std::vector<Page> pages_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_set<char32_t> missing_;
};

}  // namespace engine
