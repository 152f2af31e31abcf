/*
 * Supplies glyph metrics and page textures from either a TrueType face or a bitmap-font
 * descriptor; a given atlas has just one of the two. `getGlyph` looks a character up once and
 * remembers the result, found or not. For TrueType it also packs the rasterised ink into page
 * memory through `place`, which marks the page dirty. `getPageTexture` later uploads dirty pages,
 * so fetch the glyphs for a text before its textures, or the new ones will not show yet.
 */
#include "engine/nodes/FontAtlas.h"

#include <algorithm>

#include "engine/nodes/FontFNT.h"
#include "engine/nodes/FontFreeType.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {
// Pages of TrueType glyphs: big enough for a few hundred CJK glyphs of a large size.
constexpr int kPageSize = 512;
// Empty texels around each glyph, so linear filtering never samples a neighbour.
constexpr int kPadding = 2;
}  // namespace

// The wider of the two ink boxes wins: a fill at x 1 of width 10 ends at 11, an outline at x 0 of
// width 13 ends at 13, so the result is 13. The advance plays no part.
float FontAtlas::Glyph::inkRight() const {
  float right = 0.f;
  if (!fill.empty()) right = std::max(right, fill.x + fill.width);
  if (!outline.empty()) right = std::max(right, outline.x + outline.width);
  return right;
}

FontAtlas::FontAtlas() = default;

// Defined here, where the font classes are complete; the header merely forward-declares them, and
// `unique_ptr` needs the full type to delete its object.
FontAtlas::~FontAtlas() = default;

FontAtlas* FontAtlas::createTTF(const std::vector<std::string>& fullPaths, int pixelSize, int outlineSize) {
  std::unique_ptr<FontFreeType> face = FontFreeType::create(fullPaths, pixelSize);
  if (!face) return nullptr;
  auto* atlas = new FontAtlas();
  atlas->outlineSize_ = std::max(0, outlineSize);
  // The outline grows every glyph on all sides, so lines and the baseline move by it.
  atlas->lineHeight_ = static_cast<float>(face->getLineHeight() + 2 * atlas->outlineSize_);
  // The distance from the line's top down to the baseline. An ascender of 30 with an outline of 2
  // gives 32, leaving room for the outline above the tallest letters.
  atlas->baseline_ = static_cast<float>(face->getAscender() + atlas->outlineSize_);
  atlas->ttf_ = std::move(face);
  atlas->autorelease();
  return atlas;
}

FontAtlas* FontAtlas::createFNT(const std::string& file, const Vec2& imageOffset) {
  std::unique_ptr<FontFNT> fnt = FontFNT::create(file);
  if (!fnt) return nullptr;
  auto* atlas = new FontAtlas();
  atlas->lineHeight_ = static_cast<float>(fnt->getLineHeight());
  atlas->imageOffset_ = imageOffset;
  // Only sizes and paths are recorded; images load in `getPageTexture`. The order must stay as in
  // the descriptor, since each character names its page by index.
  for (const FontFNT::Page& image : fnt->getPages()) {
    Page page;
    page.width = image.width;
    page.height = image.height;
    page.file = image.path;
    atlas->pages_.push_back(std::move(page));
  }
  atlas->fnt_ = std::move(fnt);
  atlas->autorelease();
  return atlas;
}

// Returned pointers stay valid for the atlas's lifetime: entries are not erased, and an
// `unordered_map` does not move its elements when it grows.
const FontAtlas::Glyph* FontAtlas::getGlyph(char32_t codePoint) {
  auto it = glyphs_.find(codePoint);
  if (it != glyphs_.end()) return &it->second;
  // Remembering absent characters saves a repeated font search and keeps the warning below to one
  // per character.
  if (missing_.count(codePoint)) return nullptr;
  Glyph glyph;
  bool found = false;
  if (fnt_) {
    if (const FontFNT::Char* c = fnt_->findChar(codePoint)) {
      found = true;
      glyph.advance = static_cast<float>(c->xadvance);
      // A character without a bitmap, such as a space, still counts as found: it keeps its advance
      // while its ink stays empty.
      if (c->width > 0 && c->height > 0) {
        glyph.fill.page = c->page;
        glyph.fill.rect = Rect(c->x + imageOffset_.x, c->y + imageOffset_.y, float(c->width), float(c->height));
        glyph.fill.x = static_cast<float>(c->xoffset);
        glyph.fill.y = static_cast<float>(c->yoffset);
        glyph.fill.width = static_cast<float>(c->width);
        glyph.fill.height = static_cast<float>(c->height);
      }
    }
  } else if (ttf_) {
    GlyphBitmap fill, outline;
    float advance = 0.f;
    if (ttf_->renderGlyph(codePoint, outlineSize_, &fill, outlineSize_ > 0 ? &outline : nullptr, &advance)) {
      found = true;
      // Letters keep their natural spacing: outlines may overlap their neighbours, since every
      // outline is drawn before any fill.
      glyph.advance = advance;
      auto locate = [&](const GlyphBitmap& b, Ink* ink) {
        // When there is nothing to place or the bitmap exceeds a page, the ink keeps page -1 and
        // reads as empty, but the glyph is still cached with its advance.
        if (b.width <= 0 || b.height <= 0 || !place(b, ink)) return;
        ink->x = static_cast<float>(b.left + outlineSize_);
        // `top` is measured upward from the baseline and the box downward from the line's top.
        // With a baseline of 32 and a top of 24, the ink starts 8 below the line's top.
        ink->y = baseline_ - static_cast<float>(b.top);
        ink->width = static_cast<float>(b.width);
        ink->height = static_cast<float>(b.height);
      };
      locate(fill, &glyph.fill);
      if (outlineSize_ > 0) locate(outline, &glyph.outline);
    }
  }
  if (!found) {
    missing_.insert(codePoint);
    logPrint(LogPriority::WARN, "engine", "Font: no glyph for U+%04X", static_cast<unsigned>(codePoint));
    return nullptr;
  }
  return &glyphs_.emplace(codePoint, glyph).first->second;
}

float FontAtlas::getKerning(char32_t first, char32_t second) const {
  // Pair adjustments come from bitmap fonts alone; TrueType text gets 0.
  return fnt_ ? static_cast<float>(fnt_->getKerning(first, second)) : 0.f;
}

// Packs glyphs left to right on shelves, each as tall as its tallest cell, and opens a new shelf
// and then a new page when space runs out. Only the last page is tried, so gaps on earlier ones
// stay unused. The largest bitmap that fits is 510 texels on a side.
bool FontAtlas::place(const GlyphBitmap& bitmap, Ink* ink) {
  const int w = bitmap.width + kPadding, h = bitmap.height + kPadding;
  if (w > kPageSize || h > kPageSize) {
    logPrint(LogPriority::WARN, "engine", "Font: a %dx%d glyph does not fit a page", bitmap.width, bitmap.height);
    return false;
  }
  Page* page = pages_.empty() ? nullptr : &pages_.back();
  if (page && page->shelfX + w > page->width) {
    page->shelfY += page->shelfHeight;
    page->shelfX = 0;
    page->shelfHeight = 0;
  }
  if (!page || page->shelfY + h > page->height) {
    Page fresh;
    fresh.width = fresh.height = kPageSize;
    fresh.pixels.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
    pages_.push_back(std::move(fresh));
    // Taken anew because `push_back` may have moved the pages, leaving older pointers dangling.
    page = &pages_.back();
  }
  // Half the padding goes on each side. On a fresh page a 20x30 bitmap claims a 22x32 cell with
  // ink from (1,1); the next cell starts at x 22 with ink from 23, two empty texels away.
  const int x0 = page->shelfX + kPadding / 2, y0 = page->shelfY + kPadding / 2;
  for (int row = 0; row < bitmap.height; ++row) {
    uint8_t* dst = page->pixels.data() + (static_cast<size_t>(y0 + row) * page->width + x0) * 4;
    const uint8_t* src = bitmap.coverage.data() + static_cast<size_t>(row) * bitmap.width;
    // Coverage in all four channels is white already multiplied by alpha: 128 becomes (128, 128,
    // 128, 128).
    for (int col = 0; col < bitmap.width; ++col, dst += 4) dst[0] = dst[1] = dst[2] = dst[3] = src[col];
  }
  page->shelfX += w;
  page->shelfHeight = std::max(page->shelfHeight, h);
  page->dirty = true;
  ink->page = static_cast<int>(pages_.size() - 1);
  ink->rect = Rect(float(x0), float(y0), float(bitmap.width), float(bitmap.height));
  return true;
}

Texture2D* FontAtlas::getPageTexture(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return nullptr;
  Page& page = pages_[index];
  // A texture made while no GL context existed has no GL name: make it again once one does.
  if (page.texture && page.texture->getName() == 0 && GLContext::current()) {
    // The cache must forget the nameless texture first, otherwise `addImage` could hand the same
    // one back.
    if (!page.file.empty()) TextureCache::getInstance()->removeTexture(page.texture);
    page.texture = nullptr;
    page.dirty = true;
  }
  if (!page.file.empty()) {
    if (!page.texture) page.texture = TextureCache::getInstance()->addImage(page.file);
    return page.texture;
  }
  if (!page.texture) {
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    // On failure the page keeps no texture, so the next call tries again.
    if (!texture->initWithData(page.pixels.data(), page.pixels.size(), page.width, page.height, true)) return nullptr;
    page.texture = std::move(texture);
    page.dirty = false;
  } else if (page.dirty) {
    // The whole page is sent, however little changed, but any number of glyphs placed since the
    // last call share this one upload.
    page.texture->updateWithData(page.pixels.data(), 0, 0, page.width, page.height);
    page.dirty = false;
  }
  return page.texture;
}

Size FontAtlas::getPageSize(int page) const {
  if (page < 0 || page >= static_cast<int>(pages_.size())) return Size();
  return Size(float(pages_[page].width), float(pages_[page].height));
}

bool FontAtlas::isPagePremultiplied(int page) const {
  if (page < 0 || page >= static_cast<int>(pages_.size())) return true;
  const Page& p = pages_[page];
  if (p.file.empty()) return true;
  // For a page image the real answer is known once its texture is loaded; until then this assumes
  // true, so call `getPageTexture` first.
  return p.texture ? p.texture->hasPremultipliedAlpha() : true;
}

}  // namespace engine
