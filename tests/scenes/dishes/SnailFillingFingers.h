#pragma once

#include <cmath>
#include <string>

#include "PastryFingers.h"
#include "SeasoningFingers.h"
#include "engine/base/Types.h"
#include "engine/nodes/Node.h"
#include "scenes/dishes/CookingStep.h"
#include "support/GameHarness.h"
#include "support/HeldFinger.h"

// What the tests of the snails' filling share: a finger holding a seasoning bottle, a finger
// stirring the bowl (the oven dial's finger, farther out) and the spoon's moves.
namespace filling_fingers {

using engine::Vec2;
using test_support::GameHarness;

// A finger on a seasoning bottle ("seasoning01_bottle" to "seasoning04_bottle").
class BottleFinger : public seasoning_fingers::BottleFinger {
 public:
  explicit BottleFinger(GameHarness& game) : seasoning_fingers::BottleFinger(game, "seasoning", "_bottle") {}
};

// A finger on the bowl, 100 points out from its middle, stirring in 10-degree moves (a frame each).
inline pastry_fingers::DialFinger stirFinger(GameHarness& game, engine::Node* bowl) {
  return pastry_fingers::DialFinger(game, bowl, 100.f, 10.f);
}

// A finger on the spoon ("spoonLayer"), moving so that the spoon's bowl ("touch_pos") comes where
// it is sent.
class SpoonFinger {
 public:
  explicit SpoonFinger(GameHarness& game) : game_(game), finger_(game) {}
  engine::Node* spoon() const { return game_.findNode("spoonLayer"); }
  engine::Node* bowl() const { return game_.findNode("touch_pos", spoon()); }
  // Down on the spoon; its move to the finger is let run out.
  void take() {
    finger_.down(GameHarness::worldPoint(spoon()));
    game_.stepSeconds(0.2f);
    finger_.moveBy(Vec2(2.f, 2.f));
  }
  // A move that brings the spoon's bowl over the world point, and a move there again: a move is
  // judged where the spoon stood before it.
  void bringTo(const Vec2& point) {
    finger_.moveTo(point - (CookingStep::worldPositionOf(bowl()) - finger_.at()));
    finger_.moveBy(Vec2(0.5f, 0.f));
  }
  void release() { finger_.up(); }

 private:
  GameHarness& game_;
  test_support::HeldFinger finger_;
};

}  // namespace filling_fingers
