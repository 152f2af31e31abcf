/*
 * Describes a picture inside a texture: its rectangle, rotation, trim offset and untrimmed size. A
 * frame starts either from a texture or from a file name, and in the second case the image is
 * loaded by the first getTexture call and then kept. The create functions pass their arguments to
 * the matching init method.
 */
#include "engine/nodes/SpriteFrame.h"

#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
  // Zero offset and an original size equal to the rectangle describe a frame that was not trimmed.
  return create(file, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
  return createAutoreleasedWith<SpriteFrame>(
      [&](SpriteFrame* frame) { return frame->initWithTextureFilename(file, rect, rotated, offset, originalSize); });
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
  return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
  return createAutoreleasedWith<SpriteFrame>(
      [&](SpriteFrame* frame) { return frame->initWithTexture(texture, rect, rotated, offset, originalSize); });
}

SpriteFrame::~SpriteFrame() = default;

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
  if (!texture) return false;
  texture_ = texture;
  rect_ = rect;
  rotated_ = rotated;
  offset_ = offset;
  originalSize_ = originalSize;
  return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& file, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize) {
  // Only an empty name fails here; a file that cannot be loaded shows up later as a null from
  // getTexture.
  if (file.empty()) return false;
  textureFilename_ = file;
  rect_ = rect;
  rotated_ = rotated;
  offset_ = offset;
  originalSize_ = originalSize;
  return true;
}

SpriteFrame* SpriteFrame::clone() const {
  auto* copy = new SpriteFrame();
  copy->textureFilename_ = textureFilename_;
  copy->rect_ = rect_;
  copy->rotated_ = rotated_;
  copy->offset_ = offset_;
  copy->originalSize_ = originalSize_;
  // The texture is shared, not duplicated. If it has not been loaded yet, the copy loads it by
  // file name on its own.
  copy->texture_ = texture_;
  copy->autorelease();
  return copy;
}

Texture2D* SpriteFrame::getTexture() {
  if (!texture_ && !textureFilename_.empty()) {
    // A failed load leaves texture_ null, so the next call tries the file again.
    if (Texture2D* t = TextureCache::getInstance()->addImage(textureFilename_)) texture_ = t;
  }
  return texture_;
}

// Setting null on a frame that has a file name makes the next getTexture go back to that file.
void SpriteFrame::setTexture(Texture2D* texture) { texture_ = texture; }

}  // namespace engine
