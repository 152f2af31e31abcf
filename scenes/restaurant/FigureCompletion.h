#pragma once

#include <functional>

class VoSkeletonAnimation;

// The one completion listener of a character's figure, so each operation that waits for its
// animations replaces what the previous one waited for. An animation the figure lacks reports its
// completion on the next frame, so a chain of animations goes on without the missing one; that
// report reaches only the listener that was waiting for it.
class FigureCompletion {
 public:
  // Replaces the figure's listener (null clears it); it hears the track number.
  void listen(VoSkeletonAnimation* figure, std::function<void(int track)> listener);
  // Plays the animation once on the figure; false, its completion coming on the next frame, when
  // the figure lacks it.
  bool playAndGoOn(VoSkeletonAnimation* figure, const char* name, int track);

 private:
  std::function<void(int)> listener_;
  // Counts listener changes.
  unsigned generation_ = 0;
};
