/*
 * Paints pen strokes into a picture held by a render texture. Touches pass through the touch
 * handlers to doTouchBegan, doTouchMoved and doTouchEnded, which start and finish a pen line and
 * lay its segments in short draw passes. beginDraw chooses the texture for a pass and keeps the
 * choice in drawTarget_, so endDraw must follow it before another pass opens. Strokes that need a
 * texture of their own are shown there first, and endContinuousLine decides whether they reach the
 * picture. Undo and cloning work on the picture alone.
 */
#include "framework/VoCanvas.h"

#include "engine/base/SaturatingNumbers.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "framework/VoPen.h"
#include "framework/VoPenDouble.h"
#include "framework/VoStrokeGeometry.h"
#include "platform/VoUtils.h"

using engine::RenderTexture;
using engine::Vec2;

bool VoCanvas::s_useRenderQueueMode = true;

namespace {

constexpr const char* kTag = "VoUtils";

// A smoothed stroke takes a new point only this far from the last one.
constexpr float kSmoothingMinMove = 5.f;
}  // namespace

VoCanvas* VoCanvas::create(float width, float height) {
  VoCanvas* canvas = engine::createAutoreleased<VoCanvas>();
  // The picture is made here through setCanvasSize, not in init. A size of 0 by 0 equals the
  // fields' starting values, so it makes no picture and the drawing methods then do nothing.
  if (canvas) canvas->setCanvasSize(engine::pixelCount(width), engine::pixelCount(height));
  return canvas;
}

VoCanvas::VoCanvas() {
  recordedPoints_ = new std::vector<Vec2*>();
  keyPoints_ = new std::vector<Vec2*>();
  setTouchSwallowsTouches(true);
}

VoCanvas::~VoCanvas() {
  // The stack's own destructor calls disable again and then finds no list left to free.
  undo_.disable();
  VoUtils::releaseCcpArray(recordedPoints_);
  VoUtils::releaseCcpArray(keyPoints_);
}

bool VoCanvas::init() {
  if (!VoLayer::init()) return false;
  VoUtils::randomize();
  return true;
}

// ----- size and textures -----

void VoCanvas::setCanvasSize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  touchRect_ = engine::Rect(0.f, 0.f, float(width), float(height));
  setContentSize(engine::Size(float(width), float(height)));
  // Runs last because _createRender and the centring read the new width_ and height_.
  recreateRender(true);
}

engine::Size VoCanvas::getCanvasSize() const { return engine::Size(float(width_), float(height_)); }

RenderTexture* VoCanvas::_createRender() {
  RenderTexture* render = RenderTexture::create(width_, height_);
  if (!render) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "%s: %s %d %d", "VoCanvas", "cannot make a texture of",
                     width_, height_);
    return nullptr;
  }
  render->getTexture()->setAntiAliasTexParameters();
  clearRender(render, 0.f, 0.f, 0.f, 0.f);
  render->setIgnoreAnchorPointForPosition(false);
  render->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  // Integer halves: a canvas 101 wide puts the centre at 50, so the texture's left edge lies at
  // -0.5.
  render->setPosition(Vec2(float(width_ / 2), float(height_ / 2)));
  return render;
}

void VoCanvas::createTempRender() {
  if (strokeRender_) return;
  strokeRender_ = _createRender();
  if (!strokeRender_) return;
  // Hidden until beginContinuousLine needs it; visibility also tells endContinuousLine that the
  // stroke used this texture.
  strokeRender_->setVisible(false);
  addChild(strokeRender_, 10);
}

void VoCanvas::recreateTempRender() {
  if (strokeRender_) removeChild(strokeRender_, true);
  // Cleared because createTempRender keeps whatever texture it finds.
  strokeRender_ = nullptr;
  createTempRender();
}

void VoCanvas::createPenRender() {
  // Each texture is checked by itself, so one that could not be made is tried again at the next
  // call.
  if (!penRender1_) {
    penRender1_ = _createRender();
    if (penRender1_) {
      penRender1_->setVisible(false);
      addChild(penRender1_, 98);
    }
  }
  if (!penRender2_) {
    penRender2_ = _createRender();
    if (penRender2_) {
      penRender2_->setVisible(false);
      addChild(penRender2_, 99);
    }
  }
}

void VoCanvas::recreatePenRender() {
  if (penRender1_) removeChild(penRender1_, true);
  if (penRender2_) removeChild(penRender2_, true);
  penRender1_ = penRender2_ = nullptr;
  createPenRender();
}

// Replaces the picture with one of the current size and paints the old content back unscaled
// around the new centre. Going from 100 to 200 wide, the old picture covers 50 to 150 and the rest
// stays transparent; going smaller cuts its edges.
void VoCanvas::recreateRender(bool flipY) {
  if (picture_) {
    // Held: the old picture, and with it the texture's last other holder, goes first.
    const engine::RefPtr<engine::Texture2D> old = picture_->getTexture();
    removeChild(picture_, true);
    picture_ = _createRender();
    if (picture_) {
      addChild(picture_, 0);
      if (engine::Sprite* copy = engine::Sprite::createWithTexture(old)) {
        // The texture's rows run from the bottom of the picture.
        if (flipY) copy->setScaleY(-1.f);
        copy->setPosition(Vec2(float(width_ / 2), float(height_ / 2)));
        beginOn(picture_);
        visitInCanvasSpace(copy);
        endOn(picture_);
        // Drawn now, while the local reference still holds the old texture that the queued
        // commands read.
        renderNow();
      }
    }
  } else {
    picture_ = _createRender();
    if (picture_) addChild(picture_, 0);
  }
  // Always made anew, so anything on the old stroke texture is lost with a resize.
  recreateTempRender();
  // Textures of the old size would paint a stroke of the wrong size.
  if (penRender1_ || penRender2_) recreatePenRender();
}

// ----- queue-render mode and passes -----

void VoCanvas::renderNow() { engine::Renderer::getInstance()->render(); }

void VoCanvas::beginOn(RenderTexture* render) {
  render->setQueueRenderMode(s_useRenderQueueMode);
  render->begin();
}

// Queue mode goes back on after each pass, so the class setting applies only between beginOn and
// endOn.
void VoCanvas::endOn(RenderTexture* render) {
  render->end();
  render->setQueueRenderMode(true);
}

void VoCanvas::clearRender(RenderTexture* render, float r, float g, float b, float a) {
  // Lets callers pass a texture that could not be made or is not needed yet.
  if (!render) return;
  // Drawn at once, the clear must not overtake what the renderer still holds for the texture.
  if (!s_useRenderQueueMode) renderNow();
  render->setQueueRenderMode(s_useRenderQueueMode);
  render->clear(r, g, b, a);
  render->setQueueRenderMode(true);
}

void VoCanvas::visitInCanvasSpace(engine::Node* node) {
  // Points of the canvas's space are pixels of its textures.
  node->visit(engine::Renderer::getInstance(), engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
}

void VoCanvas::visitTexturePixelForPixel(RenderTexture* render) {
  // The textures stand at whole-point halves of the size, half a point off for an odd size;
  // one texture painted into another must not move (and blur) by that half point.
  const Vec2 corner = render->getPosition() - render->getAnchorPointInPoints();
  // For a width of 101 the corner is 50 - 50.5 = -0.5; moving by 0.5 puts the texture's edge
  // exactly on 0.
  render->visit(engine::Renderer::getInstance(), engine::Mat4::createTranslation(-corner.x, -corner.y, 0.f),
                engine::FLAGS_TRANSFORM_DIRTY);
}

void VoCanvas::resetPenBatch() {
  if (!pen_) return;
  pen_->resetBatchIndex();
  if (pen_->isDoublePen()) {
    // The cast rests on isDoublePen alone, so a pen that answers true there must be a VoPenDouble.
    if (VoPen* second = static_cast<VoPenDouble*>(pen_)->getSecondPen()) second->resetBatchIndex();
  }
}

// ----- life cycle -----

void VoCanvas::onEnter() {
  VoLayer::onEnter();
  addTouchEventListener(true, false);
}

void VoCanvas::onExit() {
  removeTouchEventListener();
  VoLayer::onExit();
}

// ----- pen and drawing -----

void VoCanvas::setPen(VoPen* pen) {
  // Without this return, setting the same pen again would remove it first, which could drop its
  // last reference before it is added back.
  if (pen == pen_) return;
  if (pen_) removeChild(pen_, true);
  pen_ = pen;
  if (pen_) addChild(pen_, 100);
}

// Picks the target of the pass. A double pen needs both pen textures and the stroke texture,
// preview or smoothing needs the stroke texture, and both need the pen to be inside a continuous
// line. If a condition fails, the pass paints straight into the picture.
void VoCanvas::beginDraw() {
  if (!pen_ || !picture_) return;
  const bool line = pen_->isDrawContinuousLine();
  if (pen_->isDoublePen() && line && penRender1_ && penRender2_ && strokeRender_) {
    // Each pen begins on its own texture itself.
    penRender1_->setVisible(true);
    penRender2_->setVisible(true);
    drawTarget_ = DrawTarget::PEN_TEXTURES;
  } else if ((previewOnly_ || smoothing_) && line && strokeRender_) {
    beginOn(strokeRender_);
    drawTarget_ = DrawTarget::STROKE;
  } else {
    beginOn(picture_);
    drawTarget_ = DrawTarget::PICTURE;
  }
}

void VoCanvas::endDraw() {
  // A call with no pass open finds NONE and does nothing.
  if (!pen_ || drawTarget_ == DrawTarget::NONE) return;
  switch (drawTarget_) {
    case DrawTarget::PEN_TEXTURES:
      // The stroke is put together again from both whole pen strokes, the second over the first.
      clearRender(strokeRender_, 0.f, 0.f, 0.f, 0.f);
      beginOn(strokeRender_);
      visitTexturePixelForPixel(penRender1_);
      visitTexturePixelForPixel(penRender2_);
      endOn(strokeRender_);
      // The stroke texture now shows the same marks, so leaving the pen textures visible would
      // show them twice.
      penRender1_->setVisible(false);
      penRender2_->setVisible(false);
      break;
    case DrawTarget::STROKE:
      endOn(strokeRender_);
      break;
    case DrawTarget::PICTURE:
      endOn(picture_);
      break;
    case DrawTarget::NONE:
      break;
  }
  drawTarget_ = DrawTarget::NONE;
  // In queue mode the pass has only been queued so far. It is rendered first, and only then do the
  // pen's batch indices start over.
  if (s_useRenderQueueMode) {
    renderNow();
    resetPenBatch();
  }
}

void VoCanvas::beginDrawWithClear(float r, float g, float b, float a) {
  // The clear goes to the picture, even when the pass opened next paints on the stroke texture.
  clear(r, g, b, a);
  beginDraw();
}

void VoCanvas::drawLine(const Vec2& from, const Vec2& to) {
  if (pen_ && picture_) pen_->drawLine(from, to);
}

void VoCanvas::drawPoint(const Vec2& point) {
  // A point is a line whose two ends coincide.
  if (pen_ && picture_) pen_->drawLine(point, point);
}

void VoCanvas::drawBezier(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p3) {
  // Without a picture (no size yet) the stamps would land on the screen.
  if (pen_ && picture_) pen_->drawBezier(p0, c1, c2, p3);
}

void VoCanvas::drawSmoothLine(std::vector<Vec2*>* points, float tension) {
  if (pen_ && picture_) pen_->drawSmoothLine(points, tension);
}

void VoCanvas::drawSprite(engine::Sprite* sprite, const Vec2& position) {
  if (!sprite || !picture_) return;
  // The sprite keeps this position after the call.
  sprite->setPosition(position);
  beginOn(picture_);
  visitInCanvasSpace(sprite);
  endOn(picture_);
  renderNow();
}

void VoCanvas::beginRenderVisit() {
  // Calls begin directly, so the texture's standing queue mode applies, which clearRender and
  // endOn leave on whatever the class setting is.
  if (picture_) picture_->begin();
}

void VoCanvas::endRenderVisit(bool) {
  if (picture_) picture_->end();
}

void VoCanvas::clear(float r, float g, float b, float a) { clearRender(picture_, r, g, b, a); }

void VoCanvas::setRandomCanvasColorArray(const std::vector<engine::Color3B>& colors) {
  randomCanvasColors_ = colors;
  randomCanvasColorCount_ = static_cast<int>(colors.size());
}

void VoCanvas::clearWithRandomColor() {
  if (randomCanvasColorCount_ > 0) {
    const engine::Color3B& c = randomCanvasColors_[static_cast<size_t>(VoUtils::randomInt(randomCanvasColorCount_))];
    // Colour bytes become components from 0 to 1: 51 gives 0.2 and 255 gives 1.
    clear(c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f);
    return;
  }
  // Three separate statements fix the order of the random draws; as call arguments they could be
  // evaluated in any order.
  const float r = static_cast<float>(engine::Random::randUnit());
  const float g = static_cast<float>(engine::Random::randUnit());
  const float b = static_cast<float>(engine::Random::randUnit());
  clear(r, g, b, 1.f);
}

engine::Sprite* VoCanvas::getCanvasSprite() const { return picture_ ? picture_->getSprite() : nullptr; }

// Asks for the image flipped, unlike the undo stack, whose images keep the texture's own row
// order.
engine::Image* VoCanvas::getCanvasImageNew() { return picture_ ? picture_->newImage(true) : nullptr; }

bool VoCanvas::readCanvasImage(engine::Image* image) {
  return picture_ && image && picture_->readIntoImage(image, true);
}

// ----- touch drawing -----

void VoCanvas::setTouchDrawEnabled(bool enabled, bool previewOnly, bool smoothing, bool pointsOnly) {
  touchDrawEnabled_ = enabled;
  previewOnly_ = previewOnly;
  smoothing_ = smoothing;
  pointsOnly_ = pointsOnly;
}

void VoCanvas::setTouchDrawOffset(const Vec2& offset, bool inNodeSpace) {
  touchDrawOffset_ = offset;
  offsetInNodeSpace_ = inNodeSpace;
}

Vec2 VoCanvas::touchPoint(engine::Touch* touch) const {
  // The order of offset and conversion matters once the canvas is scaled. At scale 2, an offset of
  // 10 moves the point 10 canvas points when added after the conversion, but only 5 when added
  // before it.
  Vec2 p = offsetInNodeSpace_ ? convertToNodeSpace(touch->getLocation()) + touchDrawOffset_
                              : convertToNodeSpace(touch->getLocation() + touchDrawOffset_);
  // Flipping comes after the offset, so a positive y offset moves the point down. With a height of
  // 200, y = 30 becomes 170.
  if (flipY_) p.y = float(height_) - p.y;
  return p;
}

bool VoCanvas::touchBegan(engine::Touch* touch, engine::Event* event) {
  // A second finger is refused while a stroke runs, because lastPoint_ and the recorded points
  // serve one stroke at a time.
  if (!touch || !touchDrawEnabled_ || !isEnabled() || drawing_) return false;
  // The start is tested after offset and flip, so it is the place of the mark that must lie in the
  // rectangle, not the finger.
  if (!drawOutside_ && !touchRect_.containsPoint(touchPoint(touch))) return false;
  VoLayer::touchBegan(touch, event);
  // The touch-able callback may have taken the canvas off the screen.
  if (!isRunning()) return false;
  doTouchBegan(touch);
  return true;
}

void VoCanvas::touchMoved(engine::Touch* touch, engine::Event* event) {
  if (!touchDrawEnabled_) return;
  VoLayer::touchMoved(touch, event);
  doTouchMoved(touch);
}

void VoCanvas::touchEnded(engine::Touch* touch, engine::Event* event) {
  if (!touchDrawEnabled_) return;
  VoLayer::touchEnded(touch, event);
  doTouchEnded(touch);
}

void VoCanvas::doTouchBegan(engine::Touch* touch) {
  if (!pen_ || !picture_ || !touch) return;
  drawing_ = true;
  const Vec2 p = touchPoint(touch);
  // The point was worked out before this callback, so an offset changed inside it takes effect
  // from the first move on.
  if (onTouchDrawBegan_) onTouchDrawBegan_(this, touch);
  // Taken before the first mark, so undo brings back the picture as it was without this stroke.
  if (undo_.isOn()) pushUndo();
  lastPoint_ = p;
  if (smoothing_) {
    VoUtils::clearCcpArray(recordedPoints_);
    VoUtils::clearCcpArray(keyPoints_);
    recordedPoints_->push_back(new Vec2(p));
    // endContinuousLine puts this colour back before it draws the stroke again as a smooth curve.
    pen_->backupPenColor();
  }
  // Must come before beginDraw, which looks at the pen's continuous-line state and at the textures
  // prepared here.
  beginContinuousLine(true);
  beginDraw();
  drawPoint(p);
  endDraw();
  if (onTouchDrawBeganAfter_) onTouchDrawBeganAfter_(this, touch);
}

void VoCanvas::doTouchMoved(engine::Touch* touch) {
  // With pointsOnly_ set, a touch leaves just the mark made in doTouchBegan.
  if (!pen_ || !touch || pointsOnly_) return;
  const Vec2 p = touchPoint(touch);
  if (smoothing_) {
    // A skipped move leaves lastPoint_ alone, so small moves add up until they count. From (0, 0),
    // a move to (3, 3) is about 4.2 away and is skipped, while (3, 4) is exactly 5 away and is
    // taken.
    if (p.distance(lastPoint_) < kSmoothingMinMove) return;
    recordedPoints_->push_back(new Vec2(p));
  }
  beginDraw();
  drawLine(lastPoint_, p);
  endDraw();
  lastPoint_ = p;
  if (onTouchDrawing_) onTouchDrawing_(this, touch);
}

void VoCanvas::doTouchEnded(engine::Touch* touch) {
  if (!pen_) return;
  endContinuousLine(true);
  if (onTouchDrawEnd_) onTouchDrawEnd_(this, touch);
  // Cleared after the callback, so isTouchDrawing still answers true inside it.
  drawing_ = false;
}

// Prepares the textures of a stroke before the pen starts its line: the ones in use are wiped,
// since they may still hold the last stroke, and a double pen is given its two targets.
void VoCanvas::beginContinuousLine(bool fromTouch) {
  if (!pen_ || !picture_) return;
  if (pen_->isDoublePen()) {
    createPenRender();
    clearRender(penRender1_, 0.f, 0.f, 0.f, 0.f);
    clearRender(penRender2_, 0.f, 0.f, 0.f, 0.f);
    static_cast<VoPenDouble*>(pen_)->setPenRender(penRender1_, penRender2_);
  }
  // A touch stroke of a single pen without preview or smoothing needs no texture of its own and
  // goes straight into the picture.
  if (!fromTouch || pen_->isDoublePen() || previewOnly_ || smoothing_) {
    createTempRender();
    clearRender(strokeRender_, 0.f, 0.f, 0.f, 0.f);
    if (strokeRender_) strokeRender_->setVisible(true);
  }
  pen_->beginDrawContinuousLine();
}

void VoCanvas::finishPenLine() {
  // An auto-rotating pen may lay its one last stamp here, so it gets a draw pass.
  if (pen_->isPenAutoRotate()) {
    // Opened before the pen ends its line, because beginDraw chooses the target by the
    // continuous-line state and the last stamp must land where the rest of the stroke went.
    beginDraw();
    pen_->endDrawContinuousLine();
    endDraw();
  } else {
    pen_->endDrawContinuousLine();
  }
}

// Needs both the picture and the stroke texture to exist; endContinuousLine checks them before the
// call.
void VoCanvas::mergeStrokeIntoPicture() {
  beginOn(picture_);
  visitTexturePixelForPixel(strokeRender_);
  endOn(picture_);
  renderNow();
  // Hidden once merged, or translucent marks would be shown twice, one over the other.
  strokeRender_->setVisible(false);
}

// Settles what becomes of the stroke. With its texture visible, a smoothed touch stroke is redrawn
// and merged, a previewed one is dropped, and the others are merged as they are. Preview wins when
// smoothing is on too.
void VoCanvas::endContinuousLine(bool fromTouch) {
  if (!pen_ || !picture_) return;
  bool keepStroke = false;
  bool lineFinished = false;
  if (strokeRender_ && strokeRender_->isVisible() && picture_) {
    if (fromTouch && smoothing_ && !previewOnly_) {
      pen_->restorePenColor();
      computeBezierCurveKeyPoint(recordedPoints_, keyPoints_);
      // The recorded stroke is thrown away and drawn again as one smooth curve.
      finishPenLine();
      // The line starts again so that beginDraw sends the smooth curve to the stroke's textures
      // and not to the picture.
      pen_->beginDrawContinuousLine();
      if (pen_->isDoublePen()) {
        clearRender(penRender1_, 0.f, 0.f, 0.f, 0.f);
        clearRender(penRender2_, 0.f, 0.f, 0.f, 0.f);
      }
      clearRender(strokeRender_, 0.f, 0.f, 0.f, 0.f);
      beginDraw();
      pen_->drawSmoothLine(keyPoints_, 0.f);
      endDraw();
      keepStroke = true;
    } else if (fromTouch && previewOnly_) {
      // Hiding is enough to drop the stroke; the texture is wiped when the next stroke that uses
      // it begins.
      strokeRender_->setVisible(false);
    } else {
      keepStroke = true;
    }
    if (keepStroke) {
      // The pen finishes first: the last stamp of an auto-rotating pen belongs to the stroke.
      finishPenLine();
      lineFinished = true;
      mergeStrokeIntoPicture();
    }
  }
  // Reached by strokes painted straight into the picture and by dropped previews; lineFinished
  // keeps the pen from ending the same line twice.
  if (!lineFinished) finishPenLine();
  // The pen lets go of the textures between strokes, since a resize replaces them.
  if (pen_->isDoublePen()) static_cast<VoPenDouble*>(pen_)->setPenRender(nullptr, nullptr);
}

void VoCanvas::computeBezierCurveKeyPoint(std::vector<Vec2*>* points, std::vector<Vec2*>* keyPoints) {
  VoStrokeGeometry::computeKeyPoints(points, keyPoints);
}

// ----- undo -----

void VoCanvas::setEnableUndo(bool enable, long depth, std::vector<engine::Image*>* list) {
  if (enable) undo_.enable(depth, list);
  else undo_.disable();
}

void VoCanvas::pushUndo() {
  if (!undo_.isOn() || !picture_) return;
  // Goes through the virtual doEventUndoChanged, so a subclass's override hears of pushes as well.
  undo_.push(picture_, [this](CanvasUndoType type) { doEventUndoChanged(type); });
}

bool VoCanvas::undo() {
  if (!undo_.isUndoAble() || !picture_) return false;
  engine::logPrint(engine::LogPriority::DEBUG, kTag, "%s: %s %d", "undo", "undo:", undo_.size());
  // Borrowed from the stack and valid only until dropNewest releases it, so the pixels are used
  // first.
  engine::Image* image = undo_.newest();
  if (image->getWidth() == width_ && image->getHeight() == height_) {
    engine::Texture2D* texture = picture_->getTexture();
    // At equal size the pixels go back into the existing texture without a flip, as the image was
    // kept in the texture's row order.
    texture->updateWithImage(image);
    texture->setAntiAliasTexParameters();
    picture_->rebindTexture();
  } else {
    paintImageCentred(image);
  }
  undo_.dropNewest();
  // Sent after the drop, so a listener that asks for the undo size gets the new count.
  doEventUndoChanged(CanvasUndoPopped);
  return true;
}

void VoCanvas::paintImageCentred(engine::Image* image) {
  // An image kept before a resize: the picture keeps the canvas's size and shows the image
  // centred, as a resize would have.
  auto texture = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
  if (texture->initWithImage(image)) {
    if (engine::Sprite* copy = engine::Sprite::createWithTexture(texture)) {
      copy->setScaleY(-1.f);
      copy->setPosition(Vec2(float(width_ / 2), float(height_ / 2)));
      // Cleared only once the texture and the sprite exist; if either fails, the picture keeps
      // what it shows.
      clearRender(picture_, 0.f, 0.f, 0.f, 0.f);
      beginOn(picture_);
      visitInCanvasSpace(copy);
      endOn(picture_);
      renderNow();
    }
  }
}

void VoCanvas::clearUndo(bool notify) {
  if (!undo_.isOn()) return;
  undo_.clear();
  // Sent even if the list was already empty, but not when undo is off.
  if (notify) doEventUndoChanged(CanvasUndoCleared);
}

void VoCanvas::releaseUndoTextures() {
  clearUndo(false);
  undo_.disable();
}

void VoCanvas::doEventUndoChanged(CanvasUndoType type) {
  if (onUndoChanged_) onUndoChanged_(this, type);
}

// ----- copies -----

void VoCanvas::cloneTo(VoCanvas* target) {
  // Copying onto itself would clear the very texture it reads from.
  if (!target || target == this) return;
  if (picture_ && target->picture_) {
    if (engine::Sprite* copy = engine::Sprite::createWithTexture(picture_->getTexture())) {
      copy->setScaleY(-1.f);
      // Centred without scaling, so with different sizes a larger picture loses its edges and a
      // smaller one gets a transparent border.
      copy->setPosition(Vec2(float(target->width_ / 2), float(target->height_ / 2)));
      target->clearRender(target->picture_, 0.f, 0.f, 0.f, 0.f);
      target->beginOn(target->picture_);
      visitInCanvasSpace(copy);
      target->endOn(target->picture_);
      renderNow();
    }
  }
  // The target's former pen is removed even when this canvas has none to copy.
  target->setPen(pen_ ? pen_->clone() : nullptr);
}

VoBase* VoCanvas::clone(bool copyEvents, bool cloneOthers) {
  VoCanvas* copy = VoCanvas::create(float(width_), float(height_));
  if (!copy) return nullptr;
  copy->setIgnoreAnchorPointForPosition(isIgnoreAnchorPointForPosition());
  copyProperties(this, copy, copyEvents);
  cloneTo(copy);
  copy->setTouchDrawEnabled(touchDrawEnabled_, previewOnly_, smoothing_, pointsOnly_);
  copy->setTouchDrawOffset(touchDrawOffset_, true);
  copy->flipY_ = flipY_;
  copy->drawOutside_ = drawOutside_;
  // The copy gets the same depth but an empty history.
  if (undo_.isOn()) copy->setEnableUndo(true, static_cast<long>(undo_.depth()));
  // Creating the copy set its rectangle to the whole canvas, so a custom one is carried over
  // afterwards.
  copy->touchRect_ = touchRect_;
  if (copyEvents) {
    copy->onTouchDrawBegan_ = onTouchDrawBegan_;
    copy->onTouchDrawBeganAfter_ = onTouchDrawBeganAfter_;
    copy->onTouchDrawEnd_ = onTouchDrawEnd_;
    copy->onTouchDrawing_ = onTouchDrawing_;
    copy->onUndoChanged_ = onUndoChanged_;
  }
  cloneSubNodes(this, copy, copyEvents, cloneOthers);
  return copy;
}
