#pragma once

#include <cmath>
#include <string>

#include "PastryFingers.h"
#include "SeasoningFingers.h"
#include "engine/base/Types.h"
#include "engine/nodes/Node.h"
#include "scenes/dishes/CookingStep.h"
#include "support/GameHarness.h"

// What the tests of the snails' filling share: a finger holding a seasoning bottle, a finger
// stirring the bowl (the oven dial's finger, farther out) and the spoon's moves.
namespace filling_fingers {

using engine::Vec2;
using test_support::GameHarness;

// A finger on a seasoning bottle ("seasoning01_bottle" to "seasoning04_bottle"). The bottle stands
// at the finger, so a move puts its spout ("spot_pos") where the finger goes plus the spout's reach.
class BottleFinger {
 public:
  explicit BottleFinger(GameHarness& game) : game_(game) {}
  engine::Node* bottle() const { return game_.findNode("seasoning0" + std::to_string(held_) + "_bottle"); }
  engine::Node* spout() const { return game_.findNode("spot_pos", bottle()); }
  // Down on the bottle and a first move, which lifts it; its tilt and scale are let run out.
  void take(int n) {
    held_ = n;
    finger_ = seasoning_fingers::liftTool(game_, CookingStep::worldPositionOf(bottle()));
  }
  // One move that brings the spout over the world point.
  void pourAt(const Vec2& point) {
    finger_ = point - (CookingStep::worldPositionOf(spout()) - CookingStep::worldPositionOf(bottle()));
    game_.touchMove(0, finger_);
    game_.step();
  }
  // `moves` moves around the point, two points apart, a frame each.
  void pourAround(const Vec2& point, int moves) {
    for (int i = 0; i < moves; ++i) pourAt(point + Vec2(i % 2 == 0 ? -1.f : 1.f, 0.f));
  }
  void release(float thenWait = 0.5f) {
    game_.touchEnd(0, finger_);
    game_.stepSeconds(thenWait);
  }

 private:
  GameHarness& game_;
  int held_ = 1;
  Vec2 finger_;
};

// A finger on the bowl, 100 points out from its middle, stirring in 10-degree moves (a frame each).
inline pastry_fingers::DialFinger stirFinger(GameHarness& game, engine::Node* bowl) {
  return pastry_fingers::DialFinger(game, bowl, 100.f, 10.f);
}

// A finger on the spoon ("spoonLayer"), moving so that the spoon's bowl ("touch_pos") comes where
// it is sent.
class SpoonFinger {
 public:
  explicit SpoonFinger(GameHarness& game) : game_(game) {}
  engine::Node* spoon() const { return game_.findNode("spoonLayer"); }
  engine::Node* bowl() const { return game_.findNode("touch_pos", spoon()); }
  // Down on the spoon; its move to the finger is let run out.
  void take() {
    finger_ = GameHarness::worldPoint(spoon());
    game_.touchBegin(0, finger_);
    game_.step();
    game_.stepSeconds(0.2f);
    finger_ += Vec2(2.f, 2.f);
    game_.touchMove(0, finger_);
    game_.step();
  }
  // A move that brings the spoon's bowl over the world point, and a move there again: a move is
  // judged where the spoon stood before it.
  void bringTo(const Vec2& point) {
    finger_ = point - (CookingStep::worldPositionOf(bowl()) - finger_);
    game_.touchMove(0, finger_);
    game_.step();
    game_.touchMove(0, finger_ + Vec2(0.5f, 0.f));
    game_.step();
  }
  void release() {
    game_.touchEnd(0, finger_);
    game_.step();
  }

 private:
  GameHarness& game_;
  Vec2 finger_;
};

}  // namespace filling_fingers
