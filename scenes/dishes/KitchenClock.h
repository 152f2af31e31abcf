#pragma once

#include <functional>

#include "engine/base/RefPtr.h"

class VoSkeletonAnimation;

// The kitchen clock: a skeleton that runs ("aniRun", looping, with its ticking) for one round and
// then rings ("aniFinish", with its bell). The tick stops as the ring starts. A scene brings the
// clock in its own way and starts it; it hears when the ring starts and when it is over.
class KitchenClock {
 public:
  static constexpr const char* kRunAnimation = "aniRun";
  static constexpr const char* kRingAnimation = "aniFinish";
  static constexpr const char* kTickSound = "P007:004";
  static constexpr const char* kRingSound = "P007:005";

  // A clock on the skeleton (none: a clock that never runs); it listens to the skeleton's ends.
  explicit KitchenClock(VoSkeletonAnimation* clock);
  ~KitchenClock();
  KitchenClock(const KitchenClock&) = delete;
  KitchenClock& operator=(const KitchenClock&) = delete;

  // Starts a round: the ticking and the run. `ringing` runs when the ring starts, `rang` when it is
  // over. Without a skeleton both run at once, so the scene goes on.
  void start(std::function<void()> ringing, std::function<void()> rang);
  // The stored lengths of one run and of the ring (0 when the skeleton lacks them).
  float runSeconds() const;
  float ringSeconds() const;
  bool isRunning() const { return running_; }
  VoSkeletonAnimation* getSkeleton() const { return clock_.get(); }

  // The skeleton finished an animation on the track: the end of the run starts the ring, the end
  // of the ring ends the round. Anything else is not the clock's.
  void onSomeAniComplete(int track);

 private:
  void ring();
  void finish();

  engine::RefPtr<VoSkeletonAnimation> clock_;
  std::function<void()> ringing_;
  std::function<void()> rang_;
  bool running_ = false;
  bool ringingNow_ = false;
};
