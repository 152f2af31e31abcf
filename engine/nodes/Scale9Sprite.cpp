/*
 * Turns an image, or a rectangle of a texture, into up to nine quads stretched over the node's
 * content size, and queues them as one command. The initialisers that take a file, frame or frame
 * name find the texture and end in initWithTexture, which records the source rectangle and resets
 * the size. Geometry setters only raise quadsDirty_, and colour changes raise colorsDirty_. The
 * work waits for getQuads, getQuadCount or draw, where rebuild must run before applyColors because
 * it decides how many quads need a colour.
 */
#include "engine/nodes/Scale9Sprite.h"

#include <algorithm>

#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

Scale9Sprite::Scale9Sprite() { anchorPoint_ = Vec2::ANCHOR_MIDDLE; }

Scale9Sprite::~Scale9Sprite() = default;

Scale9Sprite* Scale9Sprite::create() {
  return createAutoreleased<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
  return createAutoreleasedWith<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithFile(file); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect) {
  return createAutoreleasedWith<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithFile(file, rect); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
  return createAutoreleasedWith<Scale9Sprite>(
      [&](Scale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
  return createAutoreleasedWith<Scale9Sprite>(
      [&](Scale9Sprite* s) { return s->initWithFile(file, Rect::ZERO, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets,
                                              bool rotated) {
  return createAutoreleasedWith<Scale9Sprite>(
      [&](Scale9Sprite* s) { return s->initWithTexture(texture, rect, capInsets, rotated); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  return createAutoreleasedWith<Scale9Sprite>(
      [&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  return createAutoreleasedWith<Scale9Sprite>(
      [&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

bool Scale9Sprite::init() { return Node::init(); }

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
  if (file.empty()) {
    logPrint(LogPriority::WARN, "engine", "Scale9Sprite: empty file name");
    return false;
  }
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  if (!texture) {
    logPrint(LogPriority::WARN, "engine", "Scale9Sprite: cannot load \"%s\"", file.c_str());
    return false;
  }
  return initWithTexture(texture, rect, capInsets);
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets, bool rotated) {
  if (!texture) {
    logPrint(LogPriority::WARN, "engine", "Scale9Sprite: no texture");
    return false;
  }
  // A sprite given a new image keeps its place, anchor and size settings.
  texture_ = texture;
  // A rectangle whose width or height is zero or negative is replaced by the whole texture, so 0
  // by 50 also selects everything.
  rect_ = rect.size.width > 0.f && rect.size.height > 0.f ? rect : Rect(Vec2::ZERO, texture->getContentSize());
  rotated_ = rotated;
  originalSize_ = rect_.size;
  capInsets_ = capInsets;
  opacityModifyRGB_ = texture->hasPremultipliedAlpha();
  // A blend function given through setBlendFunc survives a change of image; otherwise the new
  // texture's alpha kind picks it.
  if (!blendSet_)
    blendFunc_ = texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
  // Calls the base version directly, as the flags raised below cover what the override adds.
  // Colours are refreshed too because opacityModifyRGB_ may have changed.
  Node::setContentSize(originalSize_);
  quadsDirty_ = colorsDirty_ = true;
  return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  if (!frame) {
    logPrint(LogPriority::WARN, "engine", "Scale9Sprite: no sprite frame");
    return false;
  }
  // Only texture, rectangle and rotation are taken from the frame, not its trim offset or original
  // size. A null texture is turned down by initWithTexture.
  return initWithTexture(frame->getTexture(), frame->getRect(), capInsets, frame->isRotated());
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!frame) {
    logPrint(LogPriority::WARN, "engine", "Scale9Sprite: no sprite frame \"%s\"", name.c_str());
    return false;
  }
  return initWithSpriteFrame(frame, capInsets);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
  capInsets_ = capInsets;
  quadsDirty_ = true;
}

// Zero cap insets give each side a third, so an image 90 wide has 30 on the left and 30 on the
// right.
float Scale9Sprite::getInsetLeft() const {
  if (capInsets_.equals(Rect::ZERO)) return originalSize_.width / 3.f;
  return std::clamp(capInsets_.origin.x, 0.f, originalSize_.width);
}

float Scale9Sprite::getInsetTop() const {
  if (capInsets_.equals(Rect::ZERO)) return originalSize_.height / 3.f;
  return std::clamp(capInsets_.origin.y, 0.f, originalSize_.height);
}

// What remains to the right of the centre rectangle: width 90 with the centre at x 20 and 40 wide
// gives 30. The upper bound uses the clamped left inset, so both insets together fit in the image
// and the source columns in rebuild stay in order. A centre at x 80 and 30 wide gives 0, not -20.
float Scale9Sprite::getInsetRight() const {
  if (capInsets_.equals(Rect::ZERO)) return originalSize_.width / 3.f;
  return std::clamp(originalSize_.width - capInsets_.origin.x - capInsets_.size.width, 0.f,
                    originalSize_.width - getInsetLeft());
}

float Scale9Sprite::getInsetBottom() const {
  if (capInsets_.equals(Rect::ZERO)) return originalSize_.height / 3.f;
  return std::clamp(originalSize_.height - capInsets_.origin.y - capInsets_.size.height, 0.f,
                    originalSize_.height - getInsetTop());
}

void Scale9Sprite::setContentSize(const Size& size) {
  Node::setContentSize(size);
  quadsDirty_ = true;
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
  scale9Enabled_ = enabled;
  quadsDirty_ = true;
}

void Scale9Sprite::setState(State state) { state_ = state; }

void Scale9Sprite::setBlendFunc(const BlendFunc& blend) {
  blendFunc_ = blend;
  blendSet_ = true;
}

// The point is given in the upright picture even when the frame is rotated; its region in the
// sheet is then as wide as rect_ is high. With a rotated rect_ at (10, 20), 30 wide and 40 high,
// the picture's top-left (0, 0) maps to (50, 20) and its bottom-left (0, 40) to (10, 20), before
// the division by the texture size.
void Scale9Sprite::uvAt(float fx, float fy, float* u, float* v) const {
  const float tw = texture_ ? std::max(1.f, float(texture_->getPixelsWide())) : 1.f;
  const float th = texture_ ? std::max(1.f, float(texture_->getPixelsHigh())) : 1.f;
  if (rotated_) {
    // The sheet holds the picture a quarter turn clockwise: the image's left column is the
    // region's top row.
    *u = (rect_.origin.x + (rect_.size.height - fy)) / tw;
    *v = (rect_.origin.y + fx) / th;
  } else {
    *u = (rect_.origin.x + fx) / tw;
    *v = (rect_.origin.y + fy) / th;
  }
}

// The flag is cleared first, so an early return leaves zero quads and is not retried until a
// setter raises it again. Colours become stale because a slot in quads_ may now be used for the
// first time.
void Scale9Sprite::rebuild() {
  quadsDirty_ = false;
  colorsDirty_ = true;
  quadCount_ = 0;
  if (!texture_) return;
  const float W = contentSize_.width, H = contentSize_.height;
  const float w = originalSize_.width, h = originalSize_.height;
  if (W <= 0.f || H <= 0.f || w <= 0.f || h <= 0.f) return;
  // Columns and rows: positions in the node (x right, y up) and in the image (x right, y down).
  float xs[4], fxs[4], ys[4], fys[4];
  int cols = 1, rows = 1;
  if (scale9Enabled_) {
    float left = getInsetLeft(), right = getInsetRight(), top = getInsetTop(), bottom = getInsetBottom();
    // Smaller than its caps: the caps shrink together and the centre vanishes.
    float sx = left + right > W ? W / (left + right) : 1.f;
    float sy = top + bottom > H ? H / (top + bottom) : 1.f;
    // With W at 30 and side caps of 30 each, sx is 0.5 and the columns fall at 0, 15, 15 and 30.
    // The image positions below keep the full insets, so a squeezed cap still shows its whole
    // slice.
    xs[0] = 0.f, xs[1] = left * sx, xs[2] = W - right * sx, xs[3] = W;
    fxs[0] = 0.f, fxs[1] = left, fxs[2] = w - right, fxs[3] = w;
    ys[0] = 0.f, ys[1] = bottom * sy, ys[2] = H - top * sy, ys[3] = H;
    // Runs from h down to 0 while ys runs upwards, so row 0 pairs the bottom of the node with the
    // bottom of the image.
    fys[0] = h, fys[1] = h - bottom, fys[2] = top, fys[3] = 0.f;
    cols = rows = 3;
  } else {
    xs[0] = 0.f, xs[1] = W, fxs[0] = 0.f, fxs[1] = w;
    ys[0] = 0.f, ys[1] = H, fys[0] = h, fys[1] = 0.f;
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      // Empty slices take no slot, so an index in quads_ does not stand for a fixed slice. Only
      // the size in the node is tested, not the size in the image.
      if (xs[c + 1] - xs[c] <= 0.f || ys[r + 1] - ys[r] <= 0.f) continue;
      V3F_C4B_T2F_Quad& q = quads_[quadCount_++];
      q.bl.vertices = Vec3(xs[c], ys[r], 0.f);
      q.br.vertices = Vec3(xs[c + 1], ys[r], 0.f);
      q.tl.vertices = Vec3(xs[c], ys[r + 1], 0.f);
      q.tr.vertices = Vec3(xs[c + 1], ys[r + 1], 0.f);
      uvAt(fxs[c], fys[r], &q.bl.u, &q.bl.v);
      uvAt(fxs[c + 1], fys[r], &q.br.u, &q.br.v);
      uvAt(fxs[c], fys[r + 1], &q.tl.u, &q.tl.v);
      uvAt(fxs[c + 1], fys[r + 1], &q.tr.u, &q.tr.v);
    }
  }
}

void Scale9Sprite::applyColors() {
  colorsDirty_ = false;
  Color4B c(displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_);
  // The product is computed as int, so it does not overflow a byte: red 200 at opacity 128 becomes
  // 25600 / 255 = 100.
  if (opacityModifyRGB_) {
    c.r = static_cast<uint8_t>(c.r * c.a / 255);
    c.g = static_cast<uint8_t>(c.g * c.a / 255);
    c.b = static_cast<uint8_t>(c.b * c.a / 255);
  }
  for (size_t i = 0; i < quadCount_; ++i) quads_[i].tl.colors = quads_[i].bl.colors = quads_[i].tr.colors = quads_[i].br.colors = c;
}

const V3F_C4B_T2F_Quad* Scale9Sprite::getQuads() {
  if (quadsDirty_) rebuild();
  if (colorsDirty_) applyColors();
  return quads_;
}

size_t Scale9Sprite::getQuadCount() {
  if (quadsDirty_) rebuild();
  return quadCount_;
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
  if (!renderer || !texture_) return;
  if (quadsDirty_) rebuild();
  if (colorsDirty_) applyColors();
  if (quadCount_ == 0) return;
  GLProgramState* state = nullptr;
  if (state_ == State::GRAY)
    state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_GRAYSCALE);
  // Also the fallback when the grey program has no state; the sprite then shows in its normal
  // colours.
  if (!state)
    state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  if (!state) return;
  // The command and quads_ are members, so their addresses stay valid after this method returns,
  // as long as the sprite lives.
  command_.init(globalZOrder_, texture_->getName(), state, blendFunc_, quads_, quadCount_, transform);
  renderer->addCommand(&command_);
}

}  // namespace engine
