#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/LabelText.h"
#include "engine/nodes/Node.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/RenderTypes.h"

namespace engine {

class Sprite;
class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A TrueType font file with its size and outline width, as a label is configured with it.
struct TTFConfig {
  std::string fontFilePath;
  float fontSize = 12.f;
  int outlineSize = 0;

  TTFConfig() = default;
  TTFConfig(const std::string& file, float size = 12.f, int outline = 0)
      : fontFilePath(file), fontSize(size), outlineSize(outline) {}
};

// A line of text drawn from a font atlas: TrueType, the system font or a bitmap font. Text is
// UTF-8; it breaks at "\n", and at a maximum line width between words (and between any two
// CJK characters). Layout is lazy: it runs before drawing or when a size is asked for. Each
// letter can be taken out as a sprite of its own (a child of the label that then draws it).
// Indices and lengths count UTF-16 units, line breaks included.
class Label : public Node {
 public:
  enum class Type { TTF, BMFONT, SYSTEM_FONT };

  // An empty label in the system font (size 12).
  static Label* create();
  // The system font (DejaVu Sans, or a CJK face when the text holds CJK characters); a font
  // name that is a font file found through the search paths is used instead.
  static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                     const Size& dimensions = Size::ZERO,
                                     TextHAlignment hAlignment = TextHAlignment::LEFT,
                                     TextVAlignment vAlignment = TextVAlignment::TOP);
  // Null (logged) when the font file is missing or not a font.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                              TextVAlignment vAlignment = TextVAlignment::TOP);
  static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                              TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0.f);
  // Null (logged) when the descriptor or its page image cannot be read.
  static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                 TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0.f,
                                 const Vec2& imageOffset = Vec2::ZERO);

  Label();
  ~Label() override;
  bool init() override;

  Type getLabelType() const { return type_; }
  // The glyph atlas the label draws from (shared with every label of the same font), or null.
  FontAtlas* getFontAtlas() const { return atlas_; }

  // --- fonts ---
  // Switches to a TrueType font; false (logged, label unchanged) when it cannot be read. A
  // configuration without a font file means the system font at its size.
  virtual bool setTTFConfig(const TTFConfig& config);
  const TTFConfig& getTTFConfig() const { return ttfConfig_; }
  // Switches to a bitmap font; false (logged) when it cannot be read, and the label then shows
  // nothing until it gets a font.
  virtual bool setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
  // Switches to the system font (keeping its size).
  virtual void setSystemFontName(const std::string& fontName);
  virtual void setSystemFontSize(float fontSize);
  float getSystemFontSize() const { return systemFontSize_; }

  // --- text ---
  virtual void setString(const std::string& text);
  const std::string& getString() const { return text_.utf8(); }
  // Length in UTF-16 units, line breaks included.
  int getStringLength() const { return text_.utf16Length(); }
  // Lines after layout (0 for an empty text).
  int getStringNumLines();
  // The distance between lines of the font.
  float getLineHeight();

  // --- look ---
  // The colour of the glyphs, distinct from the node colour (which tints on top of it).
  virtual void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return textColor_; }
  // An outline around the glyphs (TrueType and system fonts); a size of 0 or less only changes
  // the colour of an outline already on.
  virtual void enableOutline(const Color4B& color, int outlineSize = -1);
  // A copy of the ink under the text, moved by the offset (points, y up). Blur is not drawn.
  virtual void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2.f, -2.f),
                            int blurRadius = 0);
  // Removes outline and shadow.
  virtual void disableEffect();
  bool isOutlineEnabled() const { return outlineSize_ > 0; }
  int getOutlineSize() const { return outlineSize_; }
  const Color4B& getOutlineColor() const { return outlineColor_; }
  bool isShadowEnabled() const { return shadowEnabled_; }
  const Size& getShadowOffset() const { return shadowOffset_; }
  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return blendFunc_; }

  // --- layout ---
  // A fixed box for the text: a width above 0 wraps at it, a height above 0 is the content
  // height the vertical alignment works in; (0, 0) fits the box to the text.
  virtual void setDimensions(float width, float height);
  const Size& getDimensions() const { return dimensions_; }
  void setWidth(float width) { setDimensions(width, dimensions_.height); }
  // Wraps lines longer than the width (0: no wrapping); a dimension width takes precedence.
  virtual void setMaxLineWidth(float width);
  float getMaxLineWidth() const { return maxLineWidth_; }
  // Lets lines break between any two characters, not only at spaces.
  virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);
  void setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, vAlignment_); }
  virtual void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
  void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, vAlignment_); }
  void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(hAlignment_, vAlignment); }
  TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
  TextVAlignment getVerticalAlignment() const { return vAlignment_; }

  // The letter at a UTF-16 index as a sprite (made on first request, then drawn by itself), or
  // null for an index out of range or a letter without ink (space, line break, missing glyph).
  virtual Sprite* getLetter(int index);

  // Lays the text out first.
  const Size& getContentSize() const override;
  Rect getBoundingBox() const override;
  // Forces the layout now.
  void updateContent();

  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  bool isOpacityModifyRGB() const override { return true; }

 protected:
  void updateColor() override { colorsDirty_ = true; }

 private:
  struct Letter {
    char32_t codePoint = 0;
    int utf16Index = 0;
    const FontAtlas::Glyph* glyph = nullptr;  // stable while the atlas lives
    float x = 0.f;                // pen position, alignment shift included
    int line = 0;
  };
  struct Quads {
    std::vector<V3F_C4B_T2F_Quad> quads;
    std::vector<int> letters;  // letter index of each quad
  };
  enum Pass { SHADOW = 0, OUTLINE = 1, FILL = 2, PASS_COUNT = 3 };

  static Label* newLabel();
  static Label* createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                              float maxLineWidth, const Size& dimensions, TextVAlignment vAlignment);
  void useAtlas(FontAtlas* atlas);
  bool refreshSystemFont();
  void markDirty() { contentDirty_ = true; }
  // The layout in its steps: the letters and their glyphs, their places on broken lines, and the
  // lines aligned in the content size.
  void layout();
  void makeLetters(FontAtlas* atlas);
  std::vector<float> breakLines(FontAtlas* atlas);
  void alignLines(const std::vector<float>& lineWidths, float lineHeight);
  struct LinePen;
  void buildQuads();
  void applyColors();
  void syncLetterSprites(bool layoutChanged);

  Type type_ = Type::SYSTEM_FONT;
  RefPtr<FontAtlas> atlas_;
  TTFConfig ttfConfig_;
  std::string bmFontPath_;
  Vec2 bmImageOffset_;
  std::string systemFontName_;
  float systemFontSize_ = 12.f;
  bool systemFontCJK_ = false;
  bool systemFontIsFile_ = false;

  LabelText text_;

  Color4B textColor_ = Color4B::WHITE;
  int outlineSize_ = 0;
  Color4B outlineColor_ = Color4B::BLACK;
  bool shadowEnabled_ = false;
  Size shadowOffset_{2.f, -2.f};
  Color4B shadowColor_ = Color4B::BLACK;
  BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
  bool blendSet_ = false;

  Size dimensions_;
  float maxLineWidth_ = 0.f;
  bool breakWithoutSpace_ = false;
  TextHAlignment hAlignment_ = TextHAlignment::LEFT;
  TextVAlignment vAlignment_ = TextVAlignment::TOP;

  bool contentDirty_ = true;
  bool quadsDirty_ = true;
  bool colorsDirty_ = true;
  std::vector<Letter> letters_;
  int lineCount_ = 0;
  float blockTop_ = 0.f;
  // Quads by pass and page.
  std::vector<Quads> quads_[PASS_COUNT];
  std::vector<QuadCommand> commands_;
  std::vector<Texture2D*> pageTextures_;  // of the frame being drawn
  std::map<int, RefPtr<Sprite>> letterSprites_;  // by UTF-16 index; children of the label
};

}  // namespace engine
