#pragma once

#include "engine/base/RefPtr.h"

class VoSkeletonAnimation;

namespace engine {
class Node;
}

// The part of a seated guest drawn over the table: a skeleton of its own beside the guest, far
// above it, that follows the figure and plays the seated animations with it, all on track 0.
class SeatOverlay {
 public:
  SeatOverlay();
  // Out of line: the skeleton's type is complete only there.
  ~SeatOverlay();
  SeatOverlay(const SeatOverlay&) = delete;
  SeatOverlay& operator=(const SeatOverlay&) = delete;

  // Builds the overlay from the file in the parent, following the figure (when there is one) and
  // idling; false when the skeleton cannot be built.
  bool build(const char* file, engine::Node* parent, int zOrder, VoSkeletonAnimation* figure);
  // Null until it is built.
  VoSkeletonAnimation* skeleton() const { return skeleton_.get(); }
  void stop();
  // Plays the animation once over what plays; replay stops everything first.
  void play(const char* name);
  void replay(const char* name);
  // The overlay stays where it stands while the figure moves on.
  void leaveFigure();
  void setScaleX(float scale);
  void fadeOutAndRemove(float seconds);

 private:
  engine::RefPtr<VoSkeletonAnimation> skeleton_;
};
