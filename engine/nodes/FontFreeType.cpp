/*
 * Rasterises single characters through FreeType into 8-bit coverage bitmaps. One library handle
 * serves the whole process, while each font object owns its open faces and a stroker made on first
 * use. Creation opens the files in order and takes the line metrics from the first. Rendering uses
 * the first face that has the character, strokes a copy of the glyph when an outline is wanted,
 * then converts the glyph itself for the fill.
 */
#include "engine/nodes/FontFreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Log.h"

namespace engine {

namespace {

// Started by the first call and kept from then on. A failed start is kept too, so later calls
// return null without another try or log line.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      logPrint(LogPriority::ERROR, "engine", "FontFreeType: FreeType could not start");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

// The glyph must already have been converted to a bitmap, because the cast checks nothing. The
// output is sized and zeroed before the format test, so a bitmap that is not 8-bit gray comes out
// blank at its right size.
void copyBitmap(FT_Glyph glyph, GlyphBitmap* out) {
  auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
  const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
  out->width = static_cast<int>(bitmap.width);
  out->height = static_cast<int>(bitmap.rows);
  out->left = bitmapGlyph->left;
  out->top = bitmapGlyph->top;
  out->coverage.assign(static_cast<size_t>(out->width) * out->height, 0);
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer) return;
  for (int row = 0; row < out->height; ++row) {
    // The pitch is the byte step from row to row and may exceed the width; when negative, the rows
    // are stored bottom up. With 3 rows and a pitch of -4, the top row starts at byte 8.
    const unsigned char* src = bitmap.pitch >= 0 ? bitmap.buffer + row * bitmap.pitch
                                                 : bitmap.buffer + (out->height - 1 - row) * (-bitmap.pitch);
    std::copy(src, src + out->width, out->coverage.begin() + static_cast<size_t>(row) * out->width);
  }
}

}  // namespace

struct FontFreeType::Impl {
  std::vector<FT_Face> faces;
  FT_Stroker stroker = nullptr;
  int strokerSize = 0;

  ~Impl() {
    if (stroker) FT_Stroker_Done(stroker);
    for (FT_Face f : faces) FT_Done_Face(f);
  }

  // FreeType gives index 0 for a character the face lacks. The order of the faces decides, so a
  // character present in two comes from the earlier one; index is untouched when none has it.
  FT_Face faceFor(char32_t cp, FT_UInt* index) const {
    for (FT_Face f : faces) {
      const FT_UInt i = FT_Get_Char_Index(f, cp);
      if (i != 0) {
        *index = i;
        return f;
      }
    }
    return nullptr;
  }
};

FontFreeType::FontFreeType(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
FontFreeType::~FontFreeType() = default;

std::unique_ptr<FontFreeType> FontFreeType::create(const std::vector<std::string>& fullPaths, int pixelSize) {
  FT_Library lib = library();
  if (!lib || fullPaths.empty() || pixelSize <= 0) return nullptr;
  auto impl = std::make_unique<Impl>();
  for (size_t i = 0; i < fullPaths.size(); ++i) {
    // FreeType reads the file as it needs it: a face uses a few tables of a font file that may
    // be megabytes long (the CJK fallback is).
    FT_Face face = nullptr;
    // Only the first file is required. A fallback that fails is left out, and its characters then
    // count as missing.
    if (FT_New_Face(lib, fullPaths[i].c_str(), 0, &face) != 0) {
      if (i == 0) {
        logPrint(LogPriority::WARN, "engine", "Font: cannot read \"%s\" as a font", fullPaths[i].c_str());
        return nullptr;
      }
      continue;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
      // The face is not in impl yet, so its destructor would not close this one.
      FT_Done_Face(face);
      if (i == 0) {
        logPrint(LogPriority::WARN, "engine", "Font: \"%s\" has no size %d", fullPaths[i].c_str(), pixelSize);
        return nullptr;
      }
      continue;
    }
    impl->faces.push_back(face);
  }
  std::unique_ptr<FontFreeType> font(new FontFreeType(std::move(impl)));
  font->pixelSize_ = pixelSize;
  // A failed primary has returned already, so front() exists and is the primary. FreeType counts
  // in 64ths of a pixel, and adding 63 rounds up: 1190 is 18.6 pixels and becomes 19.
  const FT_Size_Metrics& m = font->impl_->faces.front()->size->metrics;
  font->ascender_ = static_cast<int>((m.ascender + 63) >> 6);
  font->lineHeight_ = static_cast<int>((m.height + 63) >> 6);
  if (font->lineHeight_ <= 0) font->lineHeight_ = pixelSize;
  return font;
}

bool FontFreeType::renderGlyph(char32_t codePoint, int outlineSize, GlyphBitmap* fill, GlyphBitmap* outline,
                               float* advance) {
  FT_UInt index = 0;
  FT_Face face = impl_->faceFor(codePoint, &index);
  if (!face) return false;
  // Embedded bitmaps are turned off so that a scalable face yields an outline, which the stroker
  // needs.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) return false;
  *advance = static_cast<float>(face->glyph->advance.x) / 64.f;
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(face->glyph, &glyph) != 0) return false;
  if (outline && outlineSize > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (!impl_->stroker || impl_->strokerSize != outlineSize) {
      if (!impl_->stroker) FT_Stroker_New(library(), &impl_->stroker);
      // The radius is in 64ths of a pixel too, so an outline of 2 is passed as 128. The stroker is
      // kept between calls and set again only when the size changes.
      FT_Stroker_Set(impl_->stroker, outlineSize * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
      impl_->strokerSize = outlineSize;
    }
    FT_Glyph stroked = nullptr;
    // Stroking and conversion replace the glyph they are given, so they work on a copy and the
    // original stays for the fill.
    if (FT_Glyph_Copy(glyph, &stroked) == 0) {
      // Only the outer border is taken, so the bitmap is the whole letter grown by the outline
      // size, meant to lie under the fill.
      if (FT_Glyph_StrokeBorder(&stroked, impl_->stroker, 0, 1) == 0 &&
          FT_Glyph_To_Bitmap(&stroked, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0)
        copyBitmap(stroked, outline);
      FT_Done_Glyph(stroked);
    }
  }
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) copyBitmap(glyph, fill);
  FT_Done_Glyph(glyph);
  return true;
}

// Tries the wanted kind first and the other kind after it, so "" comes back only when no file of
// either list is there.
std::string FontFreeType::systemFontPath(bool cjk) {
  // Where Debian and the other common layouts put the two faces the engine falls back on.
  static const char* const latin[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
  };
  static const char* const chinese[] = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
      "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
  };
  // With an error code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code ec;
  if (cjk)
    for (const char* p : chinese)
      if (std::filesystem::is_regular_file(p, ec)) return p;
  for (const char* p : latin)
    if (std::filesystem::is_regular_file(p, ec)) return p;
  if (!cjk)
    for (const char* p : chinese)
      if (std::filesystem::is_regular_file(p, ec)) return p;
  return "";
}

bool FontFreeType::isCJK(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||    // radicals, punctuation, kana, unified ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||    // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||    // compatibility forms
         (c >= 0xFF00 && c <= 0xFFEF) ||    // full-width forms
         (c >= 0x20000 && c <= 0x2FA1F);    // supplementary ideographs
}

}  // namespace engine
