#pragma once

#include <cmath>
#include <string>

#include "engine/base/Types.h"
#include "engine/nodes/Node.h"
#include "scenes/dishes/CookingStep.h"
#include "support/GameHarness.h"

// What the tart's tests share: a finger turning the dough, a finger holding a sauce bottle and a
// finger taking a garnish off its plate.
namespace tart_fingers {

using engine::Vec2;
using test_support::GameHarness;

// A finger on a turning node, `radius` points out from its middle, moving `step` degrees a frame.
class TurnFinger {
 public:
  TurnFinger(GameHarness& game, engine::Node* turned, float radius = 80.f) : game_(game), turned_(turned), radius_(radius) {}
  void grab() {
    game_.touchBegin(0, at(angle_));
    game_.step();
  }
  // Clockwise when positive, as a node's rotation counts; `moves` moves of `step` degrees.
  void turn(float step, int moves) {
    for (int i = 0; i < moves; ++i) {
      angle_ -= step;
      game_.touchMove(0, at(angle_));
      game_.step();
    }
  }
  // Moves until `done` holds, at most `moves`; whether it held.
  template <typename Done>
  bool turnUntil(float step, int moves, Done done) {
    for (int i = 0; i < moves && !done(); ++i) turn(step, 1);
    return done();
  }
  void letGo() {
    game_.touchEnd(0, at(angle_));
    game_.step();
  }
  float angle() const { return angle_; }

 private:
  Vec2 at(float degrees) const {
    const float r = degrees * 3.14159265f / 180.f;
    return CookingStep::worldPositionOf(turned_) + Vec2(radius_ * std::cos(r), radius_ * std::sin(r));
  }
  GameHarness& game_;
  engine::Node* turned_;
  float radius_;
  float angle_ = 0.f;
};

// A finger on a sauce bottle ("sauece01" to "sauece04"): the bottle stands at the finger, so a
// move puts its spout ("spot_pos") where the finger goes plus the spout's reach.
class BottleFinger {
 public:
  explicit BottleFinger(GameHarness& game) : game_(game) {}
  engine::Node* bottle() const { return game_.findNode("sauece0" + std::to_string(held_)); }
  engine::Node* spout() const { return game_.findNode("spot_pos", bottle()); }
  // Down on the bottle and a first move, which lifts it; its tilt is let run out.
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
  void release(float thenWait = 0.5f) {
    game_.touchEnd(0, finger_);
    game_.stepSeconds(thenWait);
  }

 private:
  GameHarness& game_;
  int held_ = 1;
  Vec2 finger_;
};

// A garnish taken off its plate with a leftward drag (which takes it out of the list) and carried
// in six moves to the point, then let go; the copy's flight or landing is let run out.
inline void layGarnish(GameHarness& game, engine::Node* garnish, const Vec2& to) {
  const Vec2 from = CookingStep::worldPositionOf(garnish);
  game.touchBegin(0, from);
  game.step();
  Vec2 finger = from + Vec2(-30.f, 0.f);
  game.touchMove(0, finger);
  game.step();
  for (int i = 1; i <= 6; ++i) {
    finger = from + Vec2(-30.f, 0.f) + (to - from + Vec2(30.f, 0.f)) * (static_cast<float>(i) / 6.f);
    game.touchMove(0, finger);
    game.step();
  }
  game.touchEnd(0, finger);
  game.stepSeconds(0.3f);
}

}  // namespace tart_fingers
