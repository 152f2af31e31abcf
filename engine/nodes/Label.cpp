/*
 * Lays out a text and draws it as textured quads cut from the pages of a font atlas. Changes mark
 * the layout, the quads or the colours as stale, and the work is done later: the layout on a
 * visit, a size query or a letter request, the rest in draw. There the quads come first, then the
 * page textures, then the colours, since each step relies on the one before. Quads are grouped by
 * pass and page, with shadows under outlines under fills. A letter handed out as a sprite is a
 * child node, and the label leaves its fill out of its own quads.
 */
#include "engine/nodes/Label.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/Text.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/LinePen.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {

using Glyph = FontAtlas::Glyph;

// Rounds to the nearest whole pixel and never goes below 1: 17.5 gives 18 and 0.2 gives 1.
int pixelSizeOf(float size) { return std::max(1, static_cast<int>(std::lround(size))); }


// A font name that names a font file rather than a family.
bool looksLikeFontFile(const std::string& name) {
  // An extension takes four characters, so a file name needs at least five. Case is ignored:
  // "A.TTF" passes.
  if (name.size() < 5) return false;
  std::string ext = name.substr(name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

// Scales the colour by its alpha for pages whose texels are already scaled: white at alpha 128
// becomes (128, 128, 128, 128).
Color4B premultiplied(Color4B c, bool premultiply) {
  if (!premultiply) return c;
  return Color4B(static_cast<uint8_t>(c.r * c.a / 255), static_cast<uint8_t>(c.g * c.a / 255),
                 static_cast<uint8_t>(c.b * c.a / 255), c.a);
}

}  // namespace

Label::Label() = default;

Label::~Label() = default;

// The common start of the factories. The label is not autoreleased yet, so each factory must
// either autorelease it or delete it on failure. Node::init is called by name because Label::init
// would also fetch a system font.
Label* Label::newLabel() {
  auto* label = new Label();
  label->Node::init();
  label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  // Letter sprites follow the label's colour and opacity as its own glyphs do.
  label->setCascadeColorEnabled(true);
  label->setCascadeOpacityEnabled(true);
  return label;
}

Label* Label::create() {
  Label* label = newLabel();
  label->refreshSystemFont();
  label->autorelease();
  return label;
}

// Gives the same anchor and cascading as newLabel, plus the system font. A missing system font is
// no failure here: the label simply has no atlas.
bool Label::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  type_ = Type::SYSTEM_FONT;
  refreshSystemFont();
  return true;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  Label* label = newLabel();
  // Set directly rather than through the setter, so that the single refresh in setSystemFontName
  // sees both the size and the text.
  label->systemFontSize_ = fontSize;
  // The text first, so the face is chosen for it (Latin or CJK) once.
  label->text_.assign(text);
  label->setSystemFontName(fontName);
  label->setDimensions(dimensions.width, dimensions.height);
  label->setAlignment(hAlignment, vAlignment);
  label->autorelease();
  return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  return createWithTTF(TTFConfig(fontFile, fontSize), text, hAlignment, 0.f, dimensions, vAlignment);
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth) {
  return createWithTTF(config, text, hAlignment, maxLineWidth, Size::ZERO, TextVAlignment::TOP);
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth, const Size& dimensions, TextVAlignment vAlignment) {
  // Refused here because setTTFConfig would take an empty path as a request for the system font.
  if (config.fontFilePath.empty()) {
    logPrint(LogPriority::WARN, "engine", "Label: no font file for a TrueType label");
    return nullptr;
  }
  Label* label = newLabel();
  if (!label->setTTFConfig(config)) {
    // Nothing else holds the label yet and it is not autoreleased, so it is deleted directly.
    delete label;
    return nullptr;
  }
  label->setDimensions(dimensions.width, dimensions.height);
  label->setAlignment(hAlignment, vAlignment);
  label->setMaxLineWidth(maxLineWidth);
  label->setString(text);
  label->autorelease();
  return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth, const Vec2& imageOffset) {
  Label* label = newLabel();
  if (!label->setBMFontFilePath(fntFile, imageOffset)) {
    delete label;
    return nullptr;
  }
  // Only the horizontal alignment is given, so the vertical one is passed back unchanged.
  label->setAlignment(hAlignment, label->vAlignment_);
  label->setMaxLineWidth(maxLineWidth);
  label->setString(text);
  label->autorelease();
  return label;
}

// --- fonts ---

void Label::useAtlas(FontAtlas* atlas) {
  // The same atlas keeps the present layout. With another one, the glyph pointers in letters_
  // belong to the old atlas, so the letters must be made again before they are drawn.
  if (atlas == atlas_) return;
  atlas_ = atlas;
  markDirty();
}

bool Label::setTTFConfig(const TTFConfig& config) {
  // A configuration without a font file stands for the system font at its size.
  if (config.fontFilePath.empty()) {
    ttfConfig_ = config;
    type_ = Type::SYSTEM_FONT;
    systemFontSize_ = config.fontSize;
    outlineSize_ = std::max(0, config.outlineSize);
    refreshSystemFont();
    return true;
  }
  FontAtlas* atlas = FontAtlasCache::getTTF(config.fontFilePath, pixelSizeOf(config.fontSize),
                                            std::max(0, config.outlineSize));
  // Nothing has been stored at this point, so a font that fails leaves the label with its former
  // font and settings.
  if (!atlas) return false;
  ttfConfig_ = config;
  outlineSize_ = std::max(0, config.outlineSize);
  type_ = Type::TTF;
  useAtlas(atlas);
  markDirty();
  return true;
}

bool Label::setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset) {
  FontAtlas* atlas = FontAtlasCache::getFNT(fntFile, imageOffset);
  // A label asked for a bitmap font it cannot have shows nothing rather than another font.
  bmFontPath_ = fntFile;
  bmImageOffset_ = imageOffset;
  type_ = Type::BMFONT;
  // A null atlas is stored as well: the layout then makes no letters and draw returns at once.
  useAtlas(atlas);
  markDirty();
  return atlas != nullptr;
}

void Label::setSystemFontName(const std::string& fontName) {
  systemFontName_ = fontName;
  // A name counts as a file only when its extension fits and the search paths have it. Otherwise
  // the name is kept, but the system font is used.
  systemFontIsFile_ = looksLikeFontFile(fontName) && !FileUtils::getInstance()->fullPathForFilename(fontName).empty();
  type_ = Type::SYSTEM_FONT;
  refreshSystemFont();
}

void Label::setSystemFontSize(float fontSize) {
  if (fontSize == systemFontSize_) return;
  systemFontSize_ = fontSize;
  // For the other font types the size is only remembered, until the label goes back to the system
  // font.
  if (type_ == Type::SYSTEM_FONT) refreshSystemFont();
}

// Chooses the atlas from the text, size and outline, so those must be set before the call. When
// there is none, the label keeps the atlas it has. systemFontCJK_ records which kind was asked
// for, and setString compares the next text with it.
bool Label::refreshSystemFont() {
  systemFontCJK_ = text_.hasCJK();
  const int px = pixelSizeOf(systemFontSize_);
  FontAtlas* atlas = systemFontIsFile_ ? FontAtlasCache::getTTF(systemFontName_, px, outlineSize_)
                                       : FontAtlasCache::getSystemFont(systemFontCJK_, px, outlineSize_);
  if (!atlas) return false;
  useAtlas(atlas);
  return true;
}

// --- text ---

void Label::setString(const std::string& text) {
  if (text == text_.utf8()) return;
  text_.assign(text);
  markDirty();
  // Another face is needed only when the text goes from having no CJK characters to having some,
  // or back. A font file is exempt, as its atlas does not depend on that.
  if (type_ == Type::SYSTEM_FONT && !systemFontIsFile_ && text_.hasCJK() != systemFontCJK_) refreshSystemFont();
}

// Pending changes are laid out first, so the count fits the current text; an empty text has 0
// lines.
int Label::getStringNumLines() {
  updateContent();
  return lineCount_;
}

float Label::getLineHeight() { return atlas_ ? atlas_->getLineHeight() : 0.f; }

// --- look ---

void Label::setTextColor(const Color4B& color) {
  // A colour moves no glyph, so only the vertex colours are written again. Sprites from getLetter
  // took the text colour when they were made and are not touched here.
  textColor_ = color;
  colorsDirty_ = true;
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
  outlineColor_ = color;
  colorsDirty_ = true;
  // The new colour has been taken by now even if the width stays. A size of 0 or less keeps the
  // present width; disableEffect is what removes an outline.
  if (outlineSize <= 0 || outlineSize == outlineSize_) return;
  if (type_ == Type::BMFONT) return;  // bitmap fonts carry their look in the page image
  outlineSize_ = outlineSize;
  ttfConfig_.outlineSize = outlineSize;
  if (type_ == Type::TTF) {
    // Outlines are rasterised into the atlas at a fixed width, so another width means another
    // atlas, and its glyphs need a new layout.
    if (FontAtlas* atlas = FontAtlasCache::getTTF(ttfConfig_.fontFilePath, pixelSizeOf(ttfConfig_.fontSize),
                                                  outlineSize))
      useAtlas(atlas);
  } else {
    refreshSystemFont();
  }
  markDirty();
}

// A shadow draws the glyph images again at an offset, so the quads are rebuilt while the atlas and
// the layout stay.
void Label::enableShadow(const Color4B& color, const Size& offset, int /*blurRadius*/) {
  shadowEnabled_ = true;
  shadowColor_ = color;
  shadowOffset_ = offset;
  quadsDirty_ = true;
}

void Label::disableEffect() {
  if (shadowEnabled_) {
    shadowEnabled_ = false;
    quadsDirty_ = true;
  }
  // Removing an outline means going back to the atlas made without one and laying the text out
  // again, whereas the shadow above costs only new quads.
  if (outlineSize_ > 0) {
    outlineSize_ = 0;
    ttfConfig_.outlineSize = 0;
    if (type_ == Type::TTF) {
      if (FontAtlas* atlas =
              FontAtlasCache::getTTF(ttfConfig_.fontFilePath, pixelSizeOf(ttfConfig_.fontSize), 0))
        useAtlas(atlas);
    } else if (type_ == Type::SYSTEM_FONT) {
      refreshSystemFont();
    }
    markDirty();
  }
}

void Label::setBlendFunc(const BlendFunc& blend) {
  blendFunc_ = blend;
  // From here on draw uses this blend for every page instead of choosing one by the page's alpha.
  blendSet_ = true;
}

// --- layout ---

void Label::setDimensions(float width, float height) {
  if (width == dimensions_.width && height == dimensions_.height) return;
  dimensions_ = Size(width, height);
  markDirty();
}

void Label::setMaxLineWidth(float width) {
  if (width == maxLineWidth_) return;
  maxLineWidth_ = width;
  markDirty();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
  if (breakWithoutSpace == breakWithoutSpace_) return;
  breakWithoutSpace_ = breakWithoutSpace;
  markDirty();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
  if (hAlignment == hAlignment_ && vAlignment == vAlignment_) return;
  hAlignment_ = hAlignment;
  vAlignment_ = vAlignment;
  markDirty();
}

const Size& Label::getContentSize() const {
  // Setters leave the layout for later, so a const query has to run it first or it would report
  // the old size. The cast is needed because the layout writes to the label.
  const_cast<Label*>(this)->updateContent();
  return contentSize_;
}

Rect Label::getBoundingBox() const {
  const_cast<Label*>(this)->updateContent();
  return Node::getBoundingBox();
}

void Label::updateContent() {
  if (!contentDirty_) return;
  // Cleared before the layout runs, so a size query made on the way returns at once instead of
  // starting the layout again.
  contentDirty_ = false;
  layout();
  quadsDirty_ = true;
  colorsDirty_ = true;
  // Sprites of single letters must follow, since their glyphs, lines and positions may all have
  // changed.
  syncLetterSprites(true);
}

void Label::layout() {
  letters_.clear();
  lineCount_ = 0;
  FontAtlas* atlas = atlas_;
  // Without a font there are no letters, and the label takes just the dimensions it was given,
  // which may be zero.
  if (!atlas) {
    Node::setContentSize(dimensions_);
    return;
  }
  makeLetters(atlas);
  const std::vector<float> lineWidths = breakLines(atlas);
  alignLines(lineWidths, atlas->getLineHeight());
}

// Makes one letter per code point, line feeds and spaces included, so an index into letters_ is
// also an index into the code points. breakLines relies on that.
void Label::makeLetters(FontAtlas* atlas) {
  const std::vector<char32_t>& codePoints = text_.codePoints();
  const size_t n = codePoints.size();
  letters_.resize(n);
  int u16 = 0;
  for (size_t i = 0; i < n; ++i) {
    Letter& letter = letters_[i];
    letter.codePoint = codePoints[i];
    letter.utf16Index = u16;
    // A code point from 0x10000 up takes two UTF-16 units: for 'a', U+1F600 and 'b' the indices
    // are 0, 1 and 3. buildQuads looks sprites up by this index.
    u16 += codePoints[i] >= 0x10000 ? 2 : 1;
    letter.glyph = codePoints[i] < 0x20 ? nullptr : atlas->getGlyph(codePoints[i]);
  }
}

std::vector<float> Label::breakLines(FontAtlas* atlas) {
  // A fixed width wins over the maximum line width. When neither is above 0, only line feeds end a
  // line.
  const float maxWidth = dimensions_.width > 0.f ? dimensions_.width : maxLineWidth_;
  const std::vector<char32_t>& codePoints = text_.codePoints();
  const size_t n = codePoints.size();
  LinePen pen(atlas, letters_);
  size_t i = 0;
  while (i < n) {
    const char32_t c = codePoints[i];
    // Tested before isSpace, so a line feed starts a new line whatever isSpace says about it.
    if (c == U'\n') {
      pen.placeNewLine(i++);
    } else if (isSpace(c)) {
      pen.place(i++);
    } else {
      // The word covers the letters from i up to but not including end, and the loop moves forward
      // only if end lies past i.
      const size_t end = text_.wordEnd(i, breakWithoutSpace_);
      if (maxWidth > 0.f)
        pen.placeWordWithin(i, end, maxWidth);
      else
        pen.placeWord(i, end);
      i = end;
    }
  }
  // No line feed closes the last line, so its width is added here. An empty text has no lines, and
  // the entry is taken out again below.
  pen.lineWidths.push_back(pen.width);
  lineCount_ = n > 0 ? pen.line + 1 : 0;
  if (n == 0) pen.lineWidths.clear();
  // A member of a local object is not moved by a plain return, so the move is spelled out to avoid
  // copying the vector.
  return std::move(pen.lineWidths);
}

void Label::alignLines(const std::vector<float>& lineWidths, float lineHeight) {
  float textWidth = 0.f;
  for (float w : lineWidths) textWidth = std::max(textWidth, w);
  const float textHeight = static_cast<float>(lineCount_) * lineHeight;
  const Size content(dimensions_.width > 0.f ? dimensions_.width : textWidth,
                     dimensions_.height > 0.f ? dimensions_.height : textHeight);
  // The pen left each x measured from the start of its line, and the shift is added to it, so this
  // runs once per layout. A line of 120 in a width of 200 moves by 40 when centred and by 80 when
  // set right.
  for (Letter& letter : letters_) {
    const float lineWidth = letter.line < static_cast<int>(lineWidths.size()) ? lineWidths[letter.line] : 0.f;
    if (hAlignment_ == TextHAlignment::CENTER)
      letter.x += (content.width - lineWidth) * 0.5f;
    else if (hAlignment_ == TextHAlignment::RIGHT)
      letter.x += content.width - lineWidth;
  }
  // Heights count upwards from the label's bottom, so blockTop_ is the top of the first line. With
  // a height of 100 and 60 of text it is 100 for top, 80 for centre and 60 for bottom. Text taller
  // than the box makes the offset negative and sticks out.
  float offset = 0.f;
  if (vAlignment_ == TextVAlignment::CENTER)
    offset = (content.height - textHeight) * 0.5f;
  else if (vAlignment_ == TextVAlignment::BOTTOM)
    offset = content.height - textHeight;
  blockTop_ = content.height - offset;
  Node::setContentSize(content);
}

// --- letters as sprites ---

namespace {

// The quad of an ink box for a letter whose pen stands at x on a line whose top is at lineTop.
void inkQuad(const FontAtlas::Ink& ink, float x, float lineTop, const Size& pageSize, const Vec2& shift,
             V3F_C4B_T2F_Quad* q) {
  // The ink's y runs down from the top of the line while the node's y runs up, hence the
  // subtraction: a line top of 40, an ink y of 5 and a height of 20 give a top of 35 and a bottom
  // of 15.
  const float left = x + ink.x + shift.x;
  const float top = lineTop - ink.y + shift.y;
  const float right = left + ink.width, bottom = top - ink.height;
  // Texture coordinates are fractions of the page: x 64 on a page 256 wide is 0.25. Rows count
  // from the top of the page, so the upper corners take v0.
  const float u0 = ink.rect.origin.x / pageSize.width, u1 = (ink.rect.origin.x + ink.rect.size.width) / pageSize.width;
  const float v0 = ink.rect.origin.y / pageSize.height, v1 = (ink.rect.origin.y + ink.rect.size.height) / pageSize.height;
  q->tl.vertices = Vec3(left, top, 0.f);
  q->bl.vertices = Vec3(left, bottom, 0.f);
  q->tr.vertices = Vec3(right, top, 0.f);
  q->br.vertices = Vec3(right, bottom, 0.f);
  q->tl.u = u0; q->tl.v = v0;
  q->bl.u = u0; q->bl.v = v1;
  q->tr.u = u1; q->tr.v = v0;
  q->br.u = u1; q->br.v = v1;
}

}  // namespace

// The index counts UTF-16 units, and letterAt turns it into a position in letters_. Null is
// returned for an index outside the text and for a letter without ink, such as a space.
Sprite* Label::getLetter(int index) {
  updateContent();
  const int li = text_.letterAt(index);
  if (li < 0 || li >= static_cast<int>(letters_.size())) return nullptr;
  const auto* g = letters_[li].glyph;
  if (!g || g->fill.empty()) return nullptr;
  auto it = letterSprites_.find(index);
  if (it != letterSprites_.end()) {
    // A sprite is handed out again only while it is still a child of this label. Otherwise its
    // entry is stale and a new sprite takes its place.
    if (it->second->getParent() == this) return it->second;
    letterSprites_.erase(it);
  }
  Sprite* sprite = Sprite::create();
  if (!sprite) return nullptr;
  letterSprites_[index] = sprite;
  sprite->setColor(Color3B(textColor_.r, textColor_.g, textColor_.b));
  sprite->setOpacity(textColor_.a);
  // It must be a child before syncLetterSprites runs, which drops the entry of any sprite whose
  // parent is not this label.
  addChild(sprite);
  syncLetterSprites(true);
  // The label's own quads still hold this letter's fill, which would be drawn twice if they were
  // not rebuilt.
  quadsDirty_ = true;
  return sprite;
}

// With layoutChanged, sprites are placed, shown or hidden anew. Without it, as on each visit, only
// removed letters and changed page textures are handled, so a sprite that the game moves keeps its
// position.
void Label::syncLetterSprites(bool layoutChanged) {
  for (auto it = letterSprites_.begin(); it != letterSprites_.end();) {
    Sprite* sprite = it->second;
    // A letter removed from the label goes back to being drawn by the label.
    if (sprite->getParent() != this) {
      it = letterSprites_.erase(it);
      quadsDirty_ = true;
      continue;
    }
    const int index = it->first;
    const int li = text_.letterAt(index);
    const Glyph* g =
        li >= 0 && li < static_cast<int>(letters_.size()) ? letters_[li].glyph : nullptr;
    // The index may now point past the text or at a letter without ink. The sprite is hidden but
    // keeps its entry, and a later layout can show it again.
    if (!g || g->fill.empty() || !atlas_) {
      if (layoutChanged) sprite->setVisible(false);
      ++it;
      continue;
    }
    Texture2D* texture = atlas_->getPageTexture(g->fill.page);
    const bool retexture = texture && sprite->getTexture() != texture;
    if (retexture) sprite->setTexture(texture);
    if (layoutChanged || retexture) {
      sprite->setTextureRect(g->fill.rect);
      const Letter& letter = letters_[li];
      const float lineTop = blockTop_ - static_cast<float>(letter.line) * atlas_->getLineHeight();
      sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
      // The anchor is the middle, so the position is the centre of the ink: a letter at x 10 with
      // an ink x of 2 and a width of 20 puts the sprite at 22.
      sprite->setPosition(letter.x + g->fill.x + g->fill.width * 0.5f, lineTop - g->fill.y - g->fill.height * 0.5f);
      if (layoutChanged) sprite->setVisible(true);
    }
    ++it;
  }
}

// --- drawing ---

void Label::buildQuads() {
  quadsDirty_ = false;
  // Fresh quads carry no colours yet, so applyColors has to run before they are drawn.
  colorsDirty_ = true;
  const size_t pages = atlas_ ? atlas_->getPageCount() : 0;
  for (auto& pass : quads_) {
    pass.resize(pages);
    for (Quads& q : pass) {
      // Clearing keeps the memory, so a label whose text changes often need not allocate each
      // time.
      q.quads.clear();
      q.letters.clear();
    }
  }
  if (!atlas_) return;
  const float lineHeight = atlas_->getLineHeight();
  const bool outline = outlineSize_ > 0 && !atlas_->isBitmapFont();
  const Vec2 shadowShift(shadowOffset_.width, shadowOffset_.height);
  V3F_C4B_T2F_Quad quad;
  for (size_t li = 0; li < letters_.size(); ++li) {
    const Letter& letter = letters_[li];
    const auto* g = letter.glyph;
    if (!g) continue;
    const float lineTop = blockTop_ - static_cast<float>(letter.line) * lineHeight;
    auto add = [&](Pass pass, const FontAtlas::Ink& ink, const Vec2& shift) {
      // Ink on a page beyond the count taken above is left out, since quads_ has no slot for it.
      if (ink.empty() || ink.page >= static_cast<int>(pages)) return;
      inkQuad(ink, letter.x, lineTop, atlas_->getPageSize(ink.page), shift, &quad);
      quads_[pass][ink.page].quads.push_back(quad);
      quads_[pass][ink.page].letters.push_back(static_cast<int>(li));
    };
    // The shadow takes the outlined shape when there is one, so that it matches the full
    // silhouette of the letter.
    if (shadowEnabled_) add(SHADOW, outline && !g->outline.empty() ? g->outline : g->fill, shadowShift);
    if (outline) add(OUTLINE, g->outline, Vec2::ZERO);
    // A letter that lives as a sprite loses only its fill here; its shadow and outline are still
    // drawn by the label.
    if (!letterSprites_.count(letter.utf16Index)) add(FILL, g->fill, Vec2::ZERO);
  }
}

void Label::applyColors() {
  colorsDirty_ = false;
  const float opacity = displayedOpacity_ / 255.f;
  // The fill is tinted by the node's displayed colour, so 200 under a tint of 128 becomes 100. The
  // outline and shadow keep their own colours and only fade with the opacity.
  const Color4B fill(static_cast<uint8_t>(textColor_.r * displayedColor_.r / 255),
                     static_cast<uint8_t>(textColor_.g * displayedColor_.g / 255),
                     static_cast<uint8_t>(textColor_.b * displayedColor_.b / 255),
                     static_cast<uint8_t>(textColor_.a * opacity));
  const Color4B outline(outlineColor_.r, outlineColor_.g, outlineColor_.b,
                        static_cast<uint8_t>(outlineColor_.a * opacity));
  const Color4B shadow(shadowColor_.r, shadowColor_.g, shadowColor_.b, static_cast<uint8_t>(shadowColor_.a * opacity));
  // Indexed by pass, so the order here has to match the Pass values.
  const Color4B byPass[PASS_COUNT] = {shadow, outline, fill};
  for (int pass = 0; pass < PASS_COUNT; ++pass) {
    for (size_t page = 0; page < quads_[pass].size(); ++page) {
      const Color4B c = premultiplied(byPass[pass], atlas_ && atlas_->isPagePremultiplied(static_cast<int>(page)));
      for (V3F_C4B_T2F_Quad& q : quads_[pass][page].quads) q.tl.colors = q.bl.colors = q.tr.colors = q.br.colors = c;
    }
  }
}

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!visible_) return;
  // The layout comes before Node::visit because it sets the content size and places the child
  // sprites that the visit goes through.
  updateContent();
  if (renderer && !letterSprites_.empty()) syncLetterSprites(false);
  Node::visit(renderer, parentTransform, parentFlags);
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
  if (!renderer || !atlas_) return;
  // This comes before the page count is read, since it gives every pass one slot per page; the
  // fill's count then holds for all of them.
  if (quadsDirty_) buildQuads();
  const size_t pages = quads_[FILL].size();
  // Page textures first: uploading them may flip the premultiplied state the colours use.
  std::vector<Texture2D*>& textures = pageTextures_;
  textures.resize(pages);
  for (size_t page = 0; page < pages; ++page) textures[page] = atlas_->getPageTexture(static_cast<int>(page));
  if (colorsDirty_) applyColors();
  if (!blendSet_)
    blendFunc_ = atlas_->isPagePremultiplied(0) ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
  GLProgramState* state =
      GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  if (!state) return;
  // Made large enough for every pass on every page before the loop, because the renderer is handed
  // addresses of elements and growing the vector in between would move them.
  if (commands_.size() < pages * PASS_COUNT) commands_.resize(pages * PASS_COUNT);
  size_t next = 0;
  // Passes are the outer loop, so the shadows of all pages are queued before any outline and the
  // outlines before any fill. The other nesting would let one page's shadow cover another page's
  // letters.
  for (int pass = 0; pass < PASS_COUNT; ++pass) {
    for (size_t page = 0; page < pages; ++page) {
      const Quads& q = quads_[pass][page];
      // A page with nothing in this pass or without a texture name uses no command, and next moves
      // on only for those that are queued.
      if (q.quads.empty() || !textures[page] || textures[page]->getName() == 0) continue;
      // Pages of one font may differ in alpha: each blends as its own colours were made.
      const BlendFunc blend = blendSet_ ? blendFunc_
                              : atlas_->isPagePremultiplied(static_cast<int>(page)) ? BlendFunc::ALPHA_PREMULTIPLIED
                                                                                    : BlendFunc::ALPHA_NON_PREMULTIPLIED;
      QuadCommand& command = commands_[next++];
      command.init(globalZOrder_, textures[page]->getName(), state, blend, q.quads.data(), q.quads.size(), transform);
      renderer->addCommand(&command);
    }
  }
}

}  // namespace engine
