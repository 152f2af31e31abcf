/*
 * Builds animations out of sprite frames and keeps totalDelayUnits_ equal to the sum of the stored
 * frames' units, from which getDuration is derived. frames_ holds plain pointers, so each one
 * added is retained by hand and released in the destructor.
 */
#include "engine/nodes/Animation.h"

#include "engine/nodes/SpriteFrame.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits, const ValueMap& userInfo) {
  return createAutoreleased<AnimationFrame>(frame, delayUnits, userInfo);
}

AnimationFrame::~AnimationFrame() = default;

bool AnimationFrame::init(SpriteFrame* frame, float delayUnits, const ValueMap& userInfo) {
  if (!frame) return false;
  frame_ = frame;
  delayUnits_ = delayUnits;
  userInfo_ = userInfo;
  return true;
}

AnimationFrame* AnimationFrame::clone() const { return create(frame_->clone(), delayUnits_, userInfo_); }

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             unsigned int loops) {
  // The new object starts with one reference, which autorelease gives up later, so a caller that
  // keeps the animation must retain it.
  auto* a = new Animation();
  a->initWithSpriteFrames(frames, delay, loops);
  a->autorelease();
  return a;
}

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
  auto* a = new Animation();
  a->initWithAnimationFrames(frames, delayPerUnit, loops);
  a->autorelease();
  return a;
}

Animation::~Animation() {
  for (AnimationFrame* f : frames_) f->release();
}

bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
  delayPerUnit_ = delay;
  loops_ = loops;
  for (SpriteFrame* frame : frames) addSpriteFrame(frame);
  return true;
}

bool Animation::initWithAnimationFrames(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                                        unsigned int loops) {
  delayPerUnit_ = delayPerUnit;
  loops_ = loops;
  for (AnimationFrame* f : frames) {
    // Null entries are skipped and add no delay units.
    if (!f) continue;
    f->retain();
    frames_.push_back(f);
    totalDelayUnits_ += f->getDelayUnits();
  }
  return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
  AnimationFrame* f = AnimationFrame::create(frame, 1.f);
  // A null sprite frame fails AnimationFrame::init, so nothing is added; three valid frames at 0.1
  // seconds give a duration of 0.3.
  if (!f) return;
  f->retain();
  frames_.push_back(f);
  totalDelayUnits_ += 1.f;
}

Animation* Animation::clone() const {
  auto* a = new Animation();
  // The copy has its own list but shares the AnimationFrame objects, which get one more reference
  // each; frames added to one list later do not appear in the other.
  a->initWithAnimationFrames(frames_, delayPerUnit_, loops_);
  a->restoreOriginalFrame_ = restoreOriginalFrame_;
  a->autorelease();
  return a;
}

}  // namespace engine
