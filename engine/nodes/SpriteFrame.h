#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine {

class Texture2D;

// A rectangle of a texture as a sprite shows it: the rectangle in the image (from its top-left,
// unrotated width and height), whether the sheet stores it turned a quarter turn, the offset of
// the trimmed picture's centre from the original's centre (y up) and the original, untrimmed size.
class SpriteFrame : public Ref {
 public:
  // A frame of an image file, whose texture loads on first use.
  static SpriteFrame* create(const std::string& file, const Rect& rect);
  static SpriteFrame* create(const std::string& file, const Rect& rect, bool rotated, const Vec2& offset,
                             const Size& originalSize);
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                        const Size& originalSize);
  SpriteFrame() = default;
  ~SpriteFrame() override;

  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize);
  bool initWithTextureFilename(const std::string& file, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
  // A fresh frame with the same values.
  SpriteFrame* clone() const;

  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  const Vec2& getOffset() const { return offset_; }
  const Size& getOriginalSize() const { return originalSize_; }
  // The texture, loaded through the texture cache on first use for a frame made from a file;
  // null when that file cannot be loaded.
  Texture2D* getTexture();
  void setTexture(Texture2D* texture);
  const std::string& getTextureFilename() const { return textureFilename_; }

 private:
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
  RefPtr<Texture2D> texture_;
  std::string textureFilename_;
};

}  // namespace engine
