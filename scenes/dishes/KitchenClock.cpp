/*
 * Plays one round of a clock skeleton as a small state machine: start plays the run, the end of
 * the run on track 0 starts the ring, and the end of the ring finishes the round. running_ and
 * ringingNow_ hold the stage, and the start and the end of the ring each call one of the two
 * callbacks given to start.
 */
#include "scenes/dishes/KitchenClock.h"

#include <cstring>
#include <utility>

#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "shell/Common.h"

namespace {

float lengthOf(VoSkeletonAnimation* skeleton, const char* name) {
  const engine::skel::Animation* animation = skeleton ? skeleton->getAnimation(name) : nullptr;
  return animation ? animation->getDuration() : 0.f;
}

}  // namespace

KitchenClock::KitchenClock(VoSkeletonAnimation* clock) : clock_(clock) {
  if (!clock_) return;
  clock_->setCompleteListener([this](int track, int) { onSomeAniComplete(track); });
}

KitchenClock::~KitchenClock() {
  // The listener holds this object's address, and the skeleton may outlive the object.
  if (clock_) clock_->setCompleteListener({});
}

float KitchenClock::runSeconds() const { return lengthOf(clock_.get(), kRunAnimation); }

float KitchenClock::ringSeconds() const { return lengthOf(clock_.get(), kRingAnimation); }

void KitchenClock::start(std::function<void()> ringing, std::function<void()> rang) {
  ringing_ = std::move(ringing);
  rang_ = std::move(rang);
  running_ = true;
  ringingNow_ = false;
  if (!clock_ || !clock_->getAnimation(kRunAnimation) || !clock_->getAnimation(kRingAnimation)) {
    engine::log("KitchenClock: no clock with \"%s\" and \"%s\"; the wait is over at once", kRunAnimation,
                kRingAnimation);
    // On this path both callbacks run before start returns.
    ring();
    finish();
    return;
  }
  Common::sound.play(kTickSound);
  clock_->playAnimation(kRunAnimation, true, 0);
}

void KitchenClock::onSomeAniComplete(int track) {
  if (!running_ || !clock_ || track != 0) return;
  const char* name = clock_->getAnimationName(0);
  if (!name) return;
  // The run loops, so its end can be reported more than once; the flag lets only the first one
  // ring.
  if (!ringingNow_ && std::strcmp(name, kRunAnimation) == 0) {
    ring();
    clock_->playAnimation(kRingAnimation, false, 0);
  } else if (ringingNow_ && std::strcmp(name, kRingAnimation) == 0) {
    finish();
  }
}

void KitchenClock::ring() {
  ringingNow_ = true;
  Common::sound.stop(kTickSound);
  Common::sound.play(kRingSound);
  if (ringing_) ringing_();
}

void KitchenClock::finish() {
  // Cleared before the callback, so a start made inside it is not undone afterwards.
  running_ = false;
  // The callback may start the clock again or end the scene: it is taken out first.
  std::function<void()> rang = std::move(rang_);
  rang_ = nullptr;
  if (rang) rang();
}
