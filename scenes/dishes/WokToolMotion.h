#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

// How a wok's tools, the oil bottle and the spatula, come and follow the finger. Sliding tools come
// in after a pause with the slide's own sound and are brought to the finger by a short move, their
// grab sounds always played; snapping ones come at once on an eased move and stand where the finger
// is, their grab sounds played only while silent.
class WokToolMotion {
 public:
  // The tool comes to `home`, with its own sound first (none when empty), then `arrived`.
  static void bringIn(bool snaps, engine::Node* tool, const engine::Vec2& home, const std::string& sound,
                      std::function<void()> arrived);
  // The grab: the sound, and the tool to the finger (a snapping one at once).
  static void playGrabSound(bool snaps, const std::string& key);
  static void grab(bool snaps, engine::Node* tool, engine::Touch* touch);
  // The tool stands at the touch, in its parent's space; a sliding one's move to the finger stops.
  static void putAtFinger(engine::Node* tool, engine::Touch* touch);
  static void follow(engine::Node* tool, engine::Touch* touch);
};
