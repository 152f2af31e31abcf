#pragma once

#include <cmath>
#include <string>

#include "engine/base/Types.h"
#include "engine/nodes/Node.h"
#include "scenes/dishes/CookingStep.h"
#include "support/GameHarness.h"

// What the snails' tests share: a finger holding a seasoning bottle, a finger stirring the bowl and
// the spoon's moves.
namespace snail_fingers {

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
    const Vec2 start = CookingStep::worldPositionOf(bottle());
    game_.touchBegin(0, start);
    game_.step();
    finger_ = start + Vec2(4.f, 4.f);
    game_.touchMove(0, finger_);
    game_.stepSeconds(0.3f);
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

// A finger on the bowl, 100 points out from its middle, turning in 10-degree moves (a frame each).
class StirFinger {
 public:
  StirFinger(GameHarness& game, engine::Node* bowl) : game_(game), bowl_(bowl) {}
  void grab() {
    game_.touchBegin(0, at(angle_));
    game_.step();
  }
  // Clockwise when positive, as a node's rotation counts.
  void turn(float degrees) {
    const int moves = static_cast<int>(std::lround(std::fabs(degrees) / 10.f));
    for (int i = 0; i < moves; ++i) {
      angle_ -= degrees > 0.f ? 10.f : -10.f;
      game_.touchMove(0, at(angle_));
      game_.step();
    }
  }
  void letGo() {
    game_.touchEnd(0, at(angle_));
    game_.step();
  }

 private:
  Vec2 at(float degrees) const {
    const float r = degrees * 3.14159265f / 180.f;
    return CookingStep::worldPositionOf(bowl_) + Vec2(100.f * std::cos(r), 100.f * std::sin(r));
  }
  GameHarness& game_;
  engine::Node* bowl_;
  float angle_ = 0.f;
};

}  // namespace snail_fingers
