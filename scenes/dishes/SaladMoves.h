#pragma once

#include "engine/base/Types.h"

namespace engine {
class Action;
class FiniteTimeAction;
class Node;
}  // namespace engine

class VoBase;
struct VoTouchEvent;

// The salad's moves of a dragged thing and its hints: every animation a dragged thing runs carries
// one tag, so the next one replaces it; the slot and circle hints blink forever or fade out and
// hide.
class SaladMoves {
 public:
  SaladMoves() = delete;

  // The tag every animation of a dragged thing carries.
  static constexpr int kDragActionTag = 1;

  // The point of the touch in the node's space; the origin without either.
  static engine::Vec2 touchIn(engine::Node* node, const VoTouchEvent* event);
  static engine::FiniteTimeAction* moveAndScale(float seconds, const engine::Vec2& to, float scaleX, float scaleY);
  // Runs the action under the drag tag, in place of the one before.
  static void runTagged(engine::Node* node, engine::Action* action);
  // The item grows a little above its saved scale.
  static void swell(VoBase* item);
  // A blink forever up to the opacity, or a fade out over the duration after which the node hides.
  static void repeatFade(engine::Node* node, int opacity, bool on, float duration, int tag = kDragActionTag);
};
