/*
 * Keeps one textured quad up to date as properties change, so that draw only has to hand it to the
 * renderer. The file, frame and frame-name initialisers lead to the three-argument
 * initWithTexture, which sets the texture and then the texture rectangle. From there
 * setTextureRect fills in the texture coordinates, and updateOffsetPosition places the picture in
 * the content box and writes the corners. Colours take a separate path through updateColor, which
 * also runs when the texture changes.
 */
#include "engine/nodes/Sprite.h"

#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/WhiteTexture.h"

namespace engine {

Sprite* Sprite::create() {
  return createAutoreleased<Sprite>();
}
Sprite* Sprite::create(const std::string& file) {
  return createAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  return createAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithFile(file, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
  return createAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  return createAutoreleasedWith<Sprite>(
      [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  return createAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  return createAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

// Null and a zero rectangle are accepted here: setTexture puts in the white texture, and draw
// queues nothing until the rectangle has a size.
bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithFile(const std::string& file) {
  if (file.empty()) {
    logPrint(LogPriority::WARN, "engine", "Sprite: empty file name");
    return false;
  }
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  if (!texture) return false;
  return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
  if (file.empty()) return false;
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  if (!texture) return false;
  return initWithTexture(texture, rect, false);
}

// Null fails here, unlike in the three-argument overload, because the whole-image rectangle needs
// the texture's size.
bool Sprite::initWithTexture(Texture2D* texture) {
  if (!texture) return false;
  return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  if (!Node::init()) return false;
  anchorPoint_ = Vec2(-1.f, -1.f);  // forces the anchor below to take effect
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  flippedX_ = flippedY_ = false;
  quad_ = V3F_C4B_T2F_Quad();
  quad_.tl.colors = quad_.bl.colors = quad_.tr.colors = quad_.br.colors = Color4B::WHITE;
  // A program set before a repeated init is kept.
  if (!programState_)
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
  // The texture goes first because setTextureRect divides by its pixel size.
  setTexture(texture);
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    logPrint(LogPriority::WARN, "engine", "Sprite: no sprite frame");
    return false;
  }
  Texture2D* texture = frame->getTexture();
  // A null texture must stop here, since the three-argument initWithTexture would accept it and
  // show the white texture instead.
  if (!texture) {
    logPrint(LogPriority::WARN, "engine", "Sprite: the frame's texture %s cannot be loaded",
             frame->getTextureFilename().c_str());
    return false;
  }
  if (!initWithTexture(texture, frame->getRect(), frame->isRotated())) return false;
  // The init above made the content size equal to the frame's rectangle; this adds the trim offset
  // and the original size.
  setSpriteFrame(frame);
  return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!frame) {
    logPrint(LogPriority::WARN, "engine", "Sprite: no sprite frame named %s", name.c_str());
    return false;
  }
  return initWithSpriteFrame(frame);
}

// Texture coordinates are left as they were, so the callers in this class follow up with
// setTextureRect. A subclass or user switching to a texture of another size has to do the same.
void Sprite::setTexture(Texture2D* texture) {
  if (!texture) texture = whiteTexture();
  texture_ = texture;
  updateBlendFunc();
}

void Sprite::setTexture(const std::string& file) {
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  if (!texture) return;
  setTexture(texture);
  setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

// Replaces a blend function set through setBlendFunc, so a custom one lasts only until the next
// texture change. The colours are redone because opacityModifyRGB_ decides whether they are
// multiplied by the opacity.
void Sprite::updateBlendFunc() {
  const bool premultiplied = texture_ && texture_->hasPremultipliedAlpha();
  blendFunc_ = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
  opacityModifyRGB_ = premultiplied;
  updateColor();
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// The order matters: setTextureCoords reads rectRotated_, and updateOffsetPosition needs both the
// new content size and rect_ to centre the picture.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  rectRotated_ = rotated;
  setContentSize(untrimmedSize);
  setVertexRect(rect);
  setTextureCoords(rect);
  updateOffsetPosition();
}

void Sprite::setVertexRect(const Rect& rect) { rect_ = rect; }

// Width and height are those of the upright picture, also for a rotated frame. With a rotated
// rectangle at (10, 20), 30 wide and 40 high, the region in the sheet spans x 10 to 50 and y 20 to
// 50; the picture's top-left corner is read at (50, 20) and its bottom-left at (10, 20), before
// the division by the texture size.
void Sprite::setTextureCoords(const Rect& rect) {
  const float tw = texture_ ? float(texture_->getPixelsWide()) : 1.f;
  const float th = texture_ ? float(texture_->getPixelsHigh()) : 1.f;
  const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
  // (u, v) of each corner of the quad, v down from the image's top.
  Vec2 tl, bl, tr, br;
  if (rectRotated_) {
    // The sheet holds the picture turned a quarter turn clockwise in the region (x, y)-(x+h, y+w).
    bl = Vec2(x / tw, y / th);
    tl = Vec2((x + h) / tw, y / th);
    tr = Vec2((x + h) / tw, (y + w) / th);
    br = Vec2(x / tw, (y + w) / th);
  } else {
    tl = Vec2(x / tw, y / th);
    tr = Vec2((x + w) / tw, y / th);
    bl = Vec2(x / tw, (y + h) / th);
    br = Vec2((x + w) / tw, (y + h) / th);
  }
  // Flips swap corners after the rotation is resolved, so they mirror the picture as seen on
  // screen, not as stored in the sheet.
  if (flippedX_) {
    std::swap(tl, tr);
    std::swap(bl, br);
  }
  if (flippedY_) {
    std::swap(tl, bl);
    std::swap(tr, br);
  }
  quad_.tl.u = tl.x; quad_.tl.v = tl.y;
  quad_.bl.u = bl.x; quad_.bl.v = bl.y;
  quad_.tr.u = tr.x; quad_.tr.v = tr.y;
  quad_.br.u = br.x; quad_.br.v = br.y;
}

// The trim offset runs from the centre of the original box to the centre of the trimmed picture. A
// 60 by 40 picture in a 100 by 100 box with offset (5, -10) starts at x = 5 + 20 = 25 and y = -10
// + 30 = 20. Flipped in x it starts at -5 + 20 = 15, which mirrors it about the middle of the box.
void Sprite::updateOffsetPosition() {
  Vec2 offset = unflippedOffsetPositionFromCenter_;
  if (flippedX_) offset.x = -offset.x;
  if (flippedY_) offset.y = -offset.y;
  offsetPosition_.x = offset.x + (contentSize_.width - rect_.size.width) / 2.f;
  offsetPosition_.y = offset.y + (contentSize_.height - rect_.size.height) / 2.f;
  updateQuadVertices();
}

void Sprite::updateQuadVertices() {
  const float x1 = offsetPosition_.x, y1 = offsetPosition_.y;
  const float x2 = x1 + rect_.size.width, y2 = y1 + rect_.size.height;
  quad_.bl.vertices = Vec3(x1, y1, 0.f);
  quad_.br.vertices = Vec3(x2, y1, 0.f);
  quad_.tl.vertices = Vec3(x1, y2, 0.f);
  quad_.tr.vertices = Vec3(x2, y2, 0.f);
}

void Sprite::setSpriteFrame(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!frame) {
    logPrint(LogPriority::WARN, "engine", "Sprite: no sprite frame named %s", name.c_str());
    return;
  }
  setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  // Stored before setTextureRect, which uses it to place the quad.
  unflippedOffsetPositionFromCenter_ = frame->getOffset();
  Texture2D* texture = frame->getTexture();
  // Skipping an unchanged texture keeps a custom blend function while switching between frames of
  // one sheet.
  if (texture && texture != texture_) setTexture(texture);
  rectRotated_ = frame->isRotated();
  setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// The offset is stored unflipped and the flips are not part of the frame, so another sprite given
// this frame shows it unmirrored.
SpriteFrame* Sprite::getSpriteFrame() const {
  return SpriteFrame::createWithTexture(texture_, rect_, rectRotated_, unflippedOffsetPositionFromCenter_,
                                        contentSize_);
}

// A flip changes both the texture coordinates and the trim offset, so the whole rectangle is
// applied again with its current values.
void Sprite::setFlippedX(bool flipped) {
  if (flippedX_ == flipped) return;
  flippedX_ = flipped;
  setTextureRect(rect_, rectRotated_, contentSize_);
}

void Sprite::setFlippedY(bool flipped) {
  if (flippedY_ == flipped) return;
  flippedY_ = flipped;
  setTextureRect(rect_, rectRotated_, contentSize_);
}

void Sprite::setGLProgram(GLProgram* program) { setGLProgramState(GLProgramState::getOrCreateWithGLProgram(program)); }

GLProgram* Sprite::getGLProgram() const { return programState_ ? programState_->getGLProgram() : nullptr; }

void Sprite::setGLProgramState(GLProgramState* state) {
  if (!state) return;
  programState_ = state;
}

void Sprite::updateColor() {
  Color4B c(displayedColor_, displayedOpacity_);
  // For premultiplied textures the colour is scaled by the opacity as well: green 100 at opacity
  // 51 becomes 5100 / 255 = 20.
  if (opacityModifyRGB_) {
    c.r = static_cast<uint8_t>(c.r * displayedOpacity_ / 255);
    c.g = static_cast<uint8_t>(c.g * displayedOpacity_ / 255);
    c.b = static_cast<uint8_t>(c.b * displayedOpacity_ / 255);
  }
  quad_.tl.colors = quad_.bl.colors = quad_.tr.colors = quad_.br.colors = c;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
  if (!renderer || !texture_ || rect_.size.width <= 0.f || rect_.size.height <= 0.f) return;
  renderer->addQuad(globalZOrder_, texture_->getName(), programState_, blendFunc_, quad_, transform);
}

}  // namespace engine
