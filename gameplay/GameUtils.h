#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "gameplay/GameEffects.h"
#include "gameplay/GameHitTests.h"
#include "gameplay/GameIntLists.h"
#include "gameplay/GamePixelTests.h"
#include "gameplay/GameRandom.h"

namespace engine {
class CallFunc;
class FiniteTimeAction;
class Node;
}  // namespace engine

class VoSprite;

// The scenes' static helpers, called as GameUtils::x: moving a node to another parent without a
// visible jump, the slides of side panels and the zooms, here; the hit tests, the pixel tests,
// the effects (particles, hints, labels, sounds), the random picks and the stored lists of ints
// are classes of their own that this one gathers. Null nodes do nothing and give false, the zero
// rectangle or null.
class GameUtils : public GameHitTests,
                  public GamePixelTests,
                  public GameEffects,
                  public GameRandom,
                  public GameIntLists {
 public:
  GameUtils() = delete;

  // ----- placement -----
  // Moves the node to the new parent keeping its place on screen, its running actions, z-order
  // and name; any delay but exactly 0 does it that much later (a negative one: next frame), from
  // where the node stands then.
  static void layerChange(engine::Node* node, engine::Node* newParent, float delay);
  // Rotates the point about the centre counter-clockwise by the angle in degrees.
  static void GetRotatePos(const engine::Vec2& point, const engine::Vec2& centre, float degrees,
                           engine::Vec2& out);

  // ----- side panels -----
  // Slides the node to the target after the delay (overshooting, then settling), with the
  // "Common:itemIn" sound 0.3 s into the slide; then the end action.
  static void moveInSlaverLayer(engine::Node* node, const engine::Vec2& target, float delay,
                                float duration, engine::CallFunc* end);
  // The same leaving: a pull back, then away.
  static void moveOutSlaverLayer(engine::Node* node, const engine::Vec2& target, float delay,
                                 float duration, engine::CallFunc* end);
  // Slides the node out to `out`, runs `between`, waits 0.5 s and slides it back to `in`, with the
  // slide sound each way; then the end action.
  static void changeBoardKind(engine::Node* node, const engine::Vec2& in, const engine::Vec2& out,
                              engine::CallFunc* between, engine::CallFunc* end);
  // Every sprite of the list goes back to its saved place; the one at the index stands 50 to the
  // right of its own.
  static void moveOutSelectItem(int index, const std::vector<VoSprite*>& sprites);
  // Per curve of a bezier property list: a place at its first point and one bezier move of the
  // duration to each further point (closed: back to the first at the end). The caller owns one
  // reference of each action; the node is not used.
  static std::vector<std::vector<engine::FiniteTimeAction*>> readBezierAction(engine::Node* node, const char* file,
                                                                             float duration, bool closed);
  // Scales the framework node by the factors of its saved scale in 0.5 s about the target's place
  // (the node stays put on screen), then the end action. The anchor it had is kept for the zoom
  // out in the node's user data, owned by its user reference, so that it dies with the node.
  static void nodeZoomIn(engine::Node* node, engine::Node* target, engine::CallFunc* end,
                         const engine::Vec2& factors, bool eased);
  // Back to the saved scale in 0.5 s, then the kept anchor ((0.5, 0.5) without one) and the saved
  // position, then the end action; ignored while an earlier zoom out is running.
  static void nodeZoomOut(engine::Node* node, engine::CallFunc* end, bool eased);
  static constexpr int kZoomOutTag = 16324;
};
