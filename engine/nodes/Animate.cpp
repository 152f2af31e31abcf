/*
 * Maps the action's progress from 0 to 1 onto the frames of an animation. initWithAnimation works
 * out when in a loop each frame starts, startWithTarget resets the playback counters, and update
 * shows the frames whose start has been reached, resuming at nextFrame_ so that a frame already
 * shown in this loop is not set again.
 */
#include "engine/nodes/Animate.h"

#include <cmath>

#include "engine/nodes/Animation.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/platform/Log.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
  return createAutoreleasedWith<Animate>([&](Animate* a) { return a->initWithAnimation(animation); });
}

Animate::~Animate() = default;

bool Animate::initWithAnimation(Animation* animation) {
  if (!animation) {
    logPrint(LogPriority::WARN, "engine", "Animate: no animation");
    return false;
  }
  const float loopDuration = animation->getDuration();
  initWithDuration(loopDuration * static_cast<float>(animation->getLoops()));
  animation_ = animation;
  splitTimes_.clear();
  const float units = animation->getTotalDelayUnits();
  float accumulated = 0.f;
  for (AnimationFrame* f : animation->getFrames()) {
    // With delay units 1, 2 and 1 the starts are 0, 0.25 and 0.75. A total of zero units makes
    // each start 0, which avoids a division by zero.
    splitTimes_.push_back(units > 0.f ? accumulated / units : 0.f);
    accumulated += f->getDelayUnits();
  }
  return true;
}

Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
  std::vector<AnimationFrame*> frames(animation_->getFrames().rbegin(), animation_->getFrames().rend());
  Animation* reversed = Animation::create(frames, animation_->getDelayPerUnit(), animation_->getLoops());
  // Animation::create takes no restore flag, so it is carried over by hand.
  reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
  return create(reversed);
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  nextFrame_ = 0;
  lastFrameShown_ = -1;
  executedLoops_ = 0;
  originalFrame_ = nullptr;
  if (auto* sprite = dynamic_cast<Sprite*>(target); sprite && animation_->getRestoreOriginalFrame()) {
    originalFrame_ = sprite->getSpriteFrame();
  }
}

void Animate::stop() {
  if (auto* sprite = dynamic_cast<Sprite*>(target_); sprite && originalFrame_ && animation_->getRestoreOriginalFrame())
    sprite->setSpriteFrame(originalFrame_);
  ActionInterval::stop();
}

void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  const auto& frames = animation_->getFrames();
  if (!sprite || frames.empty()) return;
  const unsigned int loops = animation_->getLoops() ? animation_->getLoops() : 1;
  // With 3 loops, t = 0.5 becomes 1.5: loop 1 begins, the frames restart and t wraps to 0.5. At t
  // = 1 the wrap is skipped, as it would give 0 and the last frames would not show.
  if (t < 1.f) {
    t *= static_cast<float>(loops);
    const auto loopNumber = static_cast<unsigned int>(t);
    if (loopNumber > executedLoops_) {
      nextFrame_ = 0;
      ++executedLoops_;
    }
    t = std::fmod(t, 1.f);
  }
  const int count = static_cast<int>(frames.size());
  for (int i = nextFrame_; i < count; ++i) {
    if (splitTimes_[static_cast<size_t>(i)] > t) break;
    sprite->setSpriteFrame(frames[static_cast<size_t>(i)]->getSpriteFrame());
    lastFrameShown_ = i;
    nextFrame_ = i + 1;
  }
}

}  // namespace engine
