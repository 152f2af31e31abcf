#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

namespace engine {

class SpriteFrame;

// One frame of a frame animation: a sprite frame shown for a number of delay units.
class AnimationFrame : public Ref {
 public:
  static AnimationFrame* create(SpriteFrame* frame, float delayUnits, const ValueMap& userInfo = ValueMap());
  ~AnimationFrame() override;
  bool init(SpriteFrame* frame, float delayUnits, const ValueMap& userInfo);

  SpriteFrame* getSpriteFrame() const { return frame_; }
  float getDelayUnits() const { return delayUnits_; }
  AnimationFrame* clone() const;

 private:
  RefPtr<SpriteFrame> frame_;
  float delayUnits_ = 1.f;
  ValueMap userInfo_;
};

// A list of frames with the seconds one delay unit lasts, played by the Animate action.
class Animation : public Ref {
 public:
  static Animation* create();
  // Each frame lasts one unit of `delay` seconds; plays `loops` times.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay = 0.f,
                                           unsigned int loops = 1);
  static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops = 1);
  ~Animation() override;
  bool init() { return true; }
  bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay, unsigned int loops);
  bool initWithAnimationFrames(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops);

  // Appends a frame of one delay unit.
  void addSpriteFrame(SpriteFrame* frame);
  const std::vector<AnimationFrame*>& getFrames() const { return frames_; }
  float getTotalDelayUnits() const { return totalDelayUnits_; }
  float getDelayPerUnit() const { return delayPerUnit_; }
  // Seconds of one loop.
  float getDuration() const { return totalDelayUnits_ * delayPerUnit_; }
  unsigned int getLoops() const { return loops_; }
  // Whether the sprite gets its original frame back when the animation stops.
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  Animation* clone() const;

 private:
  std::vector<AnimationFrame*> frames_;  // retained
  float totalDelayUnits_ = 0.f;
  float delayPerUnit_ = 0.f;
  unsigned int loops_ = 1;
  bool restoreOriginalFrame_ = false;
};

}  // namespace engine
