#include "scenes/restaurant/FigureCompletion.h"

#include <utility>

#include "document/VoSkeletonAnimation.h"

void FigureCompletion::listen(VoSkeletonAnimation* figure, std::function<void(int)> listener) {
  ++generation_;
  listener_ = std::move(listener);
  if (!figure) return;
  if (!listener_) {
    figure->setCompleteListener(nullptr);
    return;
  }
  figure->setCompleteListener([this](int track, int) {
    // A copy: the listener may replace itself.
    if (std::function<void(int)> listener = listener_) listener(track);
  });
}

bool FigureCompletion::playAndGoOn(VoSkeletonAnimation* figure, const char* name, int track) {
  // A null figure also returns true, though no completion will follow.
  if (!figure || figure->playAnimation(name, false, track)) return true;
  const unsigned generation = generation_;
  figure->runActionDelay(0.f, [this, generation, track] {
    if (generation != generation_) return;
    if (std::function<void(int)> listener = listener_) listener(track);
  });
  return false;
}
