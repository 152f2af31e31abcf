#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Animation;
class SpriteFrame;

// Plays a frame animation on a sprite: each frame shows for its delay units, the whole for
// the animation's loops. On a target that is not a sprite it does nothing.
class Animate : public ActionInterval {
 public:
  // Null without an animation.
  static Animate* create(Animation* animation);
  ~Animate() override;
  bool initWithAnimation(Animation* animation);

  Animation* getAnimation() const { return animation_; }

  Animate* clone() const override;
  // The frames in the opposite order.
  Animate* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  RefPtr<Animation> animation_;
  std::vector<float> splitTimes_;   // start of each frame as a fraction of one loop
  RefPtr<SpriteFrame> originalFrame_;  // while running with restore
  int nextFrame_ = 0;
  int lastFrameShown_ = -1;
  unsigned int executedLoops_ = 0;
};

}  // namespace engine
