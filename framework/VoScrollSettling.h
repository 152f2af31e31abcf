#pragma once

#include <cstdint>

namespace engine {
class FiniteTimeAction;
}
class VoScrollLayer;

// How a paging list comes to rest after a release: a quick, long release flings on (overshooting
// an end it would pass, then coming back to it), a list left beyond an end bounces back, and a
// paging list turns to the next or previous page past the turning distance, else back to its
// own. A view over one list, made for one release.
class VoScrollSettling {
 public:
  explicit VoScrollSettling(VoScrollLayer& list) : list_(list) {}

  // The settling of VoScrollLayer::updateScrollPosition once the list may move at all and does
  // not page.
  void settle(float distance, int64_t milliseconds);
  // VoScrollLayer::turnPageAfterDrag.
  void turnPage(float distance);

 private:
  // The one or two moves that bring the list to rest, and where it rests.
  struct Moves {
    engine::FiniteTimeAction* first = nullptr;
    engine::FiniteTimeAction* second = nullptr;
    float rest = 0.f;
  };

  // A fling from the position by the release's distance, held within the bounds.
  Moves fling(float position, float distance, int64_t milliseconds, float minimum, float maximum);
  // Back inside the bounds from beyond them; no move (and the scroll reported stopped) within.
  Moves bounceBack(float position, float minimum, float maximum);
  engine::FiniteTimeAction* easeOut(float duration, float position);
  // The way out past an end: none with the drags clamped, only a short wait.
  engine::FiniteTimeAction* overshoot(float position);

  VoScrollLayer& list_;
};
