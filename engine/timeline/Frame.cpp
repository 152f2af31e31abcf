/*
 * Puts keyframe values on a bound node. onEnter() writes the keyframe's own value and, for the
 * kinds that interpolate, stores the difference to the next keyframe; apply() then shapes the
 * linear progress with the easing and hands it to onApply(), which writes start plus difference
 * times progress. So onEnter() must run before apply(), with the node already set. Visibility,
 * z-order and texture change only on entry, while event and inner-action keyframes act through an
 * ActionTimeline, and only when the shown frame is exactly their own. The texture hook is shared
 * by all texture keyframes and guarded by a mutex.
 */
#include "engine/timeline/Frame.h"

#include <cmath>
#include <mutex>

#include "engine/actions/TweenFunction.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/timeline/ActionTimeline.h"
#include "engine/timeline/Timeline.h"

namespace engine {

namespace {

// Clamps, then truncates: 191.25 gives 191, 266 gives 255. The negated test also sends NaN to 0,
// and both tests are needed because casting a float outside the byte range is undefined.
uint8_t toByte(float v) {
  if (!(v > 0.f)) return 0;
  if (v >= 255.f) return 255;
  return static_cast<uint8_t>(v);
}

template <typename T>
T* createFrame() {
  // The new frame is handed to the autorelease pool, so a caller that wants to keep it must retain
  // it.
  T* frame = new T();
  frame->autorelease();
  return frame;
}

// Shows a cached sprite frame of that name, else the whole image file, else nothing.
void defaultTextureHook(Node* node, const std::string& name) {
  auto* sprite = dynamic_cast<Sprite*>(node);
  if (!sprite) return;
  // The blend function is saved here and put back at the end, so changing the picture does not
  // change how the sprite blends.
  BlendFunc blend = sprite->getBlendFunc();
  if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
    sprite->setSpriteFrame(frame);
  } else if (Texture2D* texture = name.empty() ? nullptr : TextureCache::getInstance()->addImage(name)) {
    sprite->setTexture(texture);
    // The rectangle is reset to the full image, since the sprite may still have the part of an
    // earlier sprite frame selected.
    sprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
  } else {
    sprite->setTexture(static_cast<Texture2D*>(nullptr));
    sprite->setTextureRect(Rect::ZERO);
  }
  sprite->setBlendFunc(blend);
}

// A static inside a function is built on first use, so the mutex is ready even when a hook is set
// during static initialisation.
std::mutex& hookMutex() {
  static std::mutex m;
  return m;
}

// Callers must hold hookMutex() while they use the returned reference.
TextureFrame::TextureHook& hookSlot() {
  static TextureFrame::TextureHook hook = defaultTextureHook;
  return hook;
}

}  // namespace

// ---------------------------------------------------------------- base

float Frame::tweenPercent(float percent) const {
  // Only an elastic curve with an explicit first parameter of 0 takes the linear path; with no
  // parameters at all the tween function is called with a null pointer and a count of 0.
  const int type = tweenType_;
  const bool elastic = type == tweenfunc::Elastic_EaseIn || type == tweenfunc::Elastic_EaseOut;
  if (elastic && !easingParams_.empty() && easingParams_[0] == 0.f) {
    // A zero period would divide by zero: the segment runs linear instead.
    if (!zeroPeriodLogged_)
      logPrint(LogPriority::WARN, "timeline", "elastic keyframe %u has a zero period; eased linearly", frameIndex_);
    // The flag limits the warning to one per keyframe object, as this runs for every progress
    // value applied. It is mutable because the method is const.
    zeroPeriodLogged_ = true;
    return percent;
  }
  float eased = tweenfunc::tweenTo(percent, type, easingParams_.empty() ? nullptr : easingParams_.data(),
                                   easingParams_.size());
  // A curve that yields NaN or infinity falls back to linear progress, so such a value never
  // reaches the node through apply().
  return std::isfinite(eased) ? eased : percent;
}

void Frame::apply(float percent) {
  if (!tween_) return;
  // Progress 0 and 1 skip the easing, so a segment starts and ends exactly on its keyframe values
  // whatever the curve returns there. In between, a curve may go outside 0..1, which is why colour
  // and opacity are clamped.
  float eased = percent > 0.f && percent < 1.f ? tweenPercent(percent) : percent;
  onApply(eased);
}

// Node, timeline and the warning flag are left out: the copy starts unbound and can log its own
// warning.
void Frame::cloneProperty(const Frame* source) {
  frameIndex_ = source->frameIndex_;
  tween_ = source->tween_;
  tweenType_ = source->tweenType_;
  easingParams_ = source->easingParams_;
}

// ---------------------------------------------------------------- visibility

VisibleFrame* VisibleFrame::create() { return createFrame<VisibleFrame>(); }

// With no onApply() of its own, the value holds until another keyframe is entered.
void VisibleFrame::onEnter(Frame*, int) {
  if (node_) node_->setVisible(visible_);
}

Frame* VisibleFrame::clone() {
  VisibleFrame* frame = create();
  frame->cloneProperty(this);
  frame->visible_ = visible_;
  return frame;
}

// ---------------------------------------------------------------- position

PositionFrame* PositionFrame::create() { return createFrame<PositionFrame>(); }

void PositionFrame::onEnter(Frame* next, int) {
  if (!node_) return;
  node_->setPosition(position_);
  // Reset first, so that with tweening off, or a next keyframe of another type, no difference is
  // left over from an earlier entry. At the ends `next` is this keyframe and the difference comes
  // out as zero.
  between_ = Vec2::ZERO;
  if (tween_)
    if (auto* to = dynamic_cast<PositionFrame*>(next)) between_ = to->position_ - position_;
}

// From (10, 0) to (30, 0) the difference is (20, 0), so progress 0.25 gives (15, 0). A zero
// difference writes nothing to the node.
void PositionFrame::onApply(float eased) {
  if (node_ && (between_.x != 0.f || between_.y != 0.f)) node_->setPosition(position_ + between_ * eased);
}

// The difference is not copied: it depends on the next keyframe, so the copy has to be entered
// before apply() can move anything.
Frame* PositionFrame::clone() {
  PositionFrame* frame = create();
  frame->cloneProperty(this);
  frame->position_ = position_;
  return frame;
}

// ---------------------------------------------------------------- scale

ScaleFrame* ScaleFrame::create() { return createFrame<ScaleFrame>(); }

void ScaleFrame::onEnter(Frame* next, int) {
  if (!node_) return;
  node_->setScaleX(scaleX_);
  node_->setScaleY(scaleY_);
  // Cleared for the same reason as in PositionFrame: a stale difference would keep scaling a
  // segment that should hold.
  betweenX_ = betweenY_ = 0.f;
  if (tween_) {
    if (auto* to = dynamic_cast<ScaleFrame*>(next)) {
      betweenX_ = to->scaleX_ - scaleX_;
      betweenY_ = to->scaleY_ - scaleY_;
    }
  }
}

// Both axes are written if either one differs. From 1 to 2, progress 0.5 gives 1.5.
void ScaleFrame::onApply(float eased) {
  if (!node_ || (betweenX_ == 0.f && betweenY_ == 0.f)) return;
  node_->setScaleX(scaleX_ + betweenX_ * eased);
  node_->setScaleY(scaleY_ + betweenY_ * eased);
}

Frame* ScaleFrame::clone() {
  ScaleFrame* frame = create();
  frame->cloneProperty(this);
  frame->scaleX_ = scaleX_;
  frame->scaleY_ = scaleY_;
  return frame;
}

// ---------------------------------------------------------------- rotation skew

RotationSkewFrame* RotationSkewFrame::create() { return createFrame<RotationSkewFrame>(); }

void RotationSkewFrame::onEnter(Frame* next, int) {
  if (!node_) return;
  node_->setRotationSkewX(skewX_);
  node_->setRotationSkewY(skewY_);
  betweenX_ = betweenY_ = 0.f;
  if (tween_) {
    if (auto* to = dynamic_cast<RotationSkewFrame*>(next)) {
      // The plain difference is used, not the shortest turn: from 350 to 10 degrees it is -340, so
      // the node turns back through 180 at the halfway point.
      betweenX_ = to->skewX_ - skewX_;
      betweenY_ = to->skewY_ - skewY_;
    }
  }
}

void RotationSkewFrame::onApply(float eased) {
  if (!node_ || (betweenX_ == 0.f && betweenY_ == 0.f)) return;
  node_->setRotationSkewX(skewX_ + betweenX_ * eased);
  node_->setRotationSkewY(skewY_ + betweenY_ * eased);
}

Frame* RotationSkewFrame::clone() {
  RotationSkewFrame* frame = create();
  frame->cloneProperty(this);
  frame->skewX_ = skewX_;
  frame->skewY_ = skewY_;
  return frame;
}

// ---------------------------------------------------------------- colour

ColorFrame* ColorFrame::create() { return createFrame<ColorFrame>(); }

void ColorFrame::onEnter(Frame* next, int) {
  if (!node_) return;
  node_->setColor(color_);
  betweenR_ = betweenG_ = betweenB_ = 0.f;
  if (tween_) {
    if (auto* to = dynamic_cast<ColorFrame*>(next)) {
      // The differences are signed floats, so a falling channel works too: red from 200 to 100
      // gives -100, and progress 0.5 gives 150.
      betweenR_ = static_cast<float>(to->color_.r) - color_.r;
      betweenG_ = static_cast<float>(to->color_.g) - color_.g;
      betweenB_ = static_cast<float>(to->color_.b) - color_.b;
    }
  }
}

void ColorFrame::onApply(float eased) {
  if (!node_ || (betweenR_ == 0.f && betweenG_ == 0.f && betweenB_ == 0.f)) return;
  // An easing that overshoots can leave the byte range: from 200 to 255 at progress 1.2 the sum is
  // 266, which toByte() holds at 255 instead of letting it wrap.
  node_->setColor(Color3B(toByte(color_.r + betweenR_ * eased), toByte(color_.g + betweenG_ * eased),
                          toByte(color_.b + betweenB_ * eased)));
}

Frame* ColorFrame::clone() {
  ColorFrame* frame = create();
  frame->cloneProperty(this);
  frame->color_ = color_;
  return frame;
}

// ---------------------------------------------------------------- opacity

AlphaFrame* AlphaFrame::create() { return createFrame<AlphaFrame>(); }

void AlphaFrame::onEnter(Frame* next, int) {
  if (!node_) return;
  node_->setOpacity(alpha_);
  between_ = 0.f;
  if (tween_)
    if (auto* to = dynamic_cast<AlphaFrame*>(next)) between_ = static_cast<float>(to->alpha_) - alpha_;
}

void AlphaFrame::onApply(float eased) {
  // From 255 to 0 at progress 0.25 the sum is 191.25, stored as 191.
  if (node_ && between_ != 0.f) node_->setOpacity(toByte(alpha_ + between_ * eased));
}

Frame* AlphaFrame::clone() {
  AlphaFrame* frame = create();
  frame->cloneProperty(this);
  frame->alpha_ = alpha_;
  return frame;
}

// ---------------------------------------------------------------- anchor point

AnchorPointFrame* AnchorPointFrame::create() { return createFrame<AnchorPointFrame>(); }

void AnchorPointFrame::onEnter(Frame* next, int) {
  if (!node_) return;
  node_->setAnchorPoint(anchor_);
  // As with position, a last or untweened keyframe ends up with a zero difference, and onApply()
  // then leaves the anchor alone.
  between_ = Vec2::ZERO;
  if (tween_)
    if (auto* to = dynamic_cast<AnchorPointFrame*>(next)) between_ = to->anchor_ - anchor_;
}

void AnchorPointFrame::onApply(float eased) {
  if (node_ && (between_.x != 0.f || between_.y != 0.f)) node_->setAnchorPoint(anchor_ + between_ * eased);
}

Frame* AnchorPointFrame::clone() {
  AnchorPointFrame* frame = create();
  frame->cloneProperty(this);
  frame->anchor_ = anchor_;
  return frame;
}

// ---------------------------------------------------------------- z-order

ZOrderFrame* ZOrderFrame::create() { return createFrame<ZOrderFrame>(); }

// Order is a whole number that switches on entry; the segment to the next keyframe is not
// interpolated.
void ZOrderFrame::onEnter(Frame*, int) {
  if (node_) node_->setLocalZOrder(zOrder_);
}

Frame* ZOrderFrame::clone() {
  ZOrderFrame* frame = create();
  frame->cloneProperty(this);
  frame->zOrder_ = zOrder_;
  return frame;
}

// ---------------------------------------------------------------- texture

void TextureFrame::setTextureHook(TextureHook hook) {
  std::lock_guard<std::mutex> lock(hookMutex());
  // An empty hook restores the default, so the slot always holds something callable.
  hookSlot() = hook ? std::move(hook) : TextureHook(defaultTextureHook);
}

TextureFrame::TextureHook TextureFrame::getTextureHook() {
  std::lock_guard<std::mutex> lock(hookMutex());
  return hookSlot();
}

TextureFrame* TextureFrame::create() { return createFrame<TextureFrame>(); }

void TextureFrame::onEnter(Frame*, int) {
  if (!node_) return;
  // The hook is copied under the lock but runs after it is released, so a hook may itself call
  // setTextureHook() without deadlock.
  TextureHook hook = getTextureHook();
  if (hook) hook(node_, textureName_);
}

Frame* TextureFrame::clone() {
  TextureFrame* frame = create();
  frame->cloneProperty(this);
  frame->textureName_ = textureName_;
  return frame;
}

// ---------------------------------------------------------------- frame event

EventFrame* EventFrame::create() { return createFrame<EventFrame>(); }

void EventFrame::onEnter(Frame*, int currentFrameIndex) {
  // A negative index would turn into a large unsigned number in the comparison, so it is rejected
  // separately.
  if (static_cast<unsigned int>(currentFrameIndex) != frameIndex_ || currentFrameIndex < 0) return;
  ActionTimeline* action = timeline_ ? timeline_->getActionTimeline() : nullptr;
  if (!action) return;
  // Once per arrival: a slow speed shows the same frame on several steps.
  if (firedPass_ == action->getPassCount()) return;
  // Marked before the event goes out, so a callback that shows this frame again within the same
  // pass does not fire it twice. A new play or loop restart raises the pass count and lets it fire
  // again.
  firedPass_ = action->getPassCount();
  action->emitFrameEvent(this);
}

Frame* EventFrame::clone() {
  EventFrame* frame = create();
  frame->cloneProperty(this);
  frame->event_ = event_;
  return frame;
}

// ---------------------------------------------------------------- inner action

InnerActionFrame* InnerActionFrame::create() { return createFrame<InnerActionFrame>(); }

void InnerActionFrame::onEnter(Frame*, int currentFrameIndex) {
  if (!node_ || currentFrameIndex < 0 || static_cast<unsigned int>(currentFrameIndex) != frameIndex_) return;
  // The nested timeline is the action running on the node whose tag equals the node's own tag; if
  // there is none, or it is another kind of action, nothing happens.
  auto* inner = dynamic_cast<ActionTimeline*>(node_->getActionByTag(node_->getTag()));
  if (!inner) return;
  if (innerActionType_ == InnerActionType::SingleFrame) {
    inner->gotoFrameAndPause(singleFrameIndex_);
    return;
  }
  int start = startFrameIndex_, end = endFrameIndex_;
  if (enterWithName_) {
    if (animationName_ == ActionTimeline::kAllAnimationName) {
      start = 0;
      end = inner->getDuration();
    } else if (inner->isAnimationInfoExists(animationName_)) {
      AnimationInfo info = inner->getAnimationInfo(animationName_);
      start = info.startIndex;
      end = info.endIndex;
    }
  }
  // The nested range may not outlast what is left of the outer timeline.
  ActionTimeline* outer = timeline_ ? timeline_->getActionTimeline() : nullptr;
  if (outer) {
    // With an outer duration of 60, this keyframe at 50 and a nested range of 0..30, 10 frames
    // remain and the range becomes 0..10. A looping nested range is shortened in the same way.
    int remaining = outer->getDuration() - static_cast<int>(frameIndex_);
    if (remaining < end - start) end = start + remaining;
  }
  inner->gotoFrameAndPlay(start, end, innerActionType_ == InnerActionType::LoopAction);
}

// Copies the common keyframe settings as well, so a subclass's clone() needs only this one call
// for everything held here.
void InnerActionFrame::cloneInnerProperty(const InnerActionFrame* source) {
  cloneProperty(source);
  innerActionType_ = source->innerActionType_;
  singleFrameIndex_ = source->singleFrameIndex_;
  enterWithName_ = source->enterWithName_;
  animationName_ = source->animationName_;
  startFrameIndex_ = source->startFrameIndex_;
  endFrameIndex_ = source->endFrameIndex_;
}

Frame* InnerActionFrame::clone() {
  InnerActionFrame* frame = create();
  frame->cloneInnerProperty(this);
  return frame;
}

}  // namespace engine
