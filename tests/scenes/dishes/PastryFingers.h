#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "SeasoningFingers.h"
#include "engine/base/Types.h"
#include "engine/nodes/Label.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/CookingStep.h"
#include "support/GameHarness.h"
#include "support/HeldFinger.h"

// What the pastry's tests share: the fingers that roll, swipe, turn the oven's dial and stamp with
// a fork, and the places they aim at.
namespace pastry_fingers {

using engine::Vec2;
using test_support::GameHarness;

// Down on the roller, back and forth by `by` (a move of that length each, a frame each) while
// `rolling` holds, at most 200 moves; then up. Whether the rolling ended.
inline bool roll(GameHarness& game, const std::string& roller, const Vec2& by, const std::function<bool()>& rolling) {
  const Vec2 start = game.worldPoint(roller);
  test_support::HeldFinger finger(game);
  finger.down(start);
  for (int i = 0; i < 200 && rolling(); ++i) finger.moveTo(i % 2 == 0 ? start + by : start);
  finger.upAt(start);
  return !rolling();
}

// A swipe on the layout from a point away from everything, in two moves.
inline void swipe(GameHarness& game, const Vec2& by) {
  const Vec2 start(700.f, 150.f);
  test_support::HeldFinger finger(game);
  finger.down(start);
  finger.moveTo(start + by * 0.5f);
  finger.moveTo(start + by);
  finger.up(2);
}

// The three folds, each once the one before has played.
inline void foldAll(GameHarness& game) {
  swipe(game, {120.f, 0.f});
  game.stepSeconds(0.5f);
  swipe(game, {-120.f, 0.f});
  game.stepSeconds(0.5f);
  swipe(game, {0.f, -120.f});
}

// The middle of a cell of the hammer's 5 x 3 grid over the dough, in world points.
inline Vec2 doughCell(engine::Node* dough, int cell) {
  const engine::Size size = dough->getContentSize();
  return dough->convertToWorldSpace(Vec2((static_cast<float>(cell % 5) + 0.5f) * size.width / 5.f,
                                         (static_cast<float>(cell / 5) + 0.5f) * size.height / 3.f));
}

// A board item dragged in six moves and let go; then the flight home or onto the pastry.
inline void dragItem(GameHarness& game, const std::string& name, const Vec2& to) {
  test_support::HeldFinger finger(game);
  finger.down(game.worldPoint(name));
  finger.carryTo(to, 6);
  finger.upAt(to, 0);
  game.stepSeconds(0.7f);
}

// A finger on the oven's dial, 40 points out from its middle, turning it in 5-degree moves (or as
// far out and in moves as given: a bowl is stirred 100 points out in 10-degree moves, the tart's
// dough kneaded 80 points out).
class DialFinger {
 public:
  DialFinger(GameHarness& game, engine::Node* dial, float radius = 40.f, float stepDegrees = 5.f)
      : finger_(game), dial_(dial), radius_(radius), step_(stepDegrees) {}
  void grab() {
    angle_ = 0.f;
    finger_.down(at(angle_));
  }
  // Clockwise when positive, as the dial's rotation counts.
  void turn(float degrees) { turn(degrees > 0.f ? step_ : -step_, static_cast<int>(std::lround(std::fabs(degrees) / step_))); }
  // `moves` moves of `stepDegrees` each, a frame each.
  void turn(float stepDegrees, int moves) {
    for (int i = 0; i < moves; ++i) {
      angle_ -= stepDegrees;
      finger_.moveTo(at(angle_));
    }
  }
  // Moves of `stepDegrees` until `done` holds, at most `moves`; whether it held.
  template <typename Done>
  bool turnUntil(float stepDegrees, int moves, Done done) {
    for (int i = 0; i < moves && !done(); ++i) turn(stepDegrees, 1);
    return done();
  }
  void letGo() { finger_.upAt(at(angle_)); }
  float angle() const { return angle_; }

 private:
  Vec2 at(float degrees) const {
    const float r = degrees * 3.14159265f / 180.f;
    return CookingStep::worldPositionOf(dial_) + Vec2(radius_ * std::cos(r), radius_ * std::sin(r));
  }
  test_support::HeldFinger finger_;
  engine::Node* dial_;
  float radius_;
  float step_;
  float angle_ = 0.f;
};

// The dial turned past the switch's mark and let go, then the switch pressed; whether it could be.
inline bool turnDialAndPress(GameHarness& game, engine::Node* dial, float degrees) {
  DialFinger finger(game, dial);
  finger.grab();
  finger.turn(degrees);
  finger.letGo();
  return game.tapNode("switch_off");
}

// What the ovens' tests read: whether the named node is shown, the oven's clock, and how often a
// sound was asked for.
inline bool isShown(const GameHarness& game, const char* name) {
  engine::Node* node = game.findNode(name);
  return node && node->isVisible();
}
inline std::string ovenClock(const GameHarness& game) {
  auto* label = dynamic_cast<engine::Label*>(game.findNode("time"));
  return label ? label->getString() : "";
}
inline int timesAsked(const GameHarness& game, const std::string& key) {
  int n = 0;
  for (const auto& asked : game.soundsAsked()) n += asked.key == key;
  return n;
}

// A finger holding a fork of the assembly's board ("fork01" to "fork04").
class ForkFinger {
 public:
  explicit ForkFinger(GameHarness& game) : game_(game), finger_(game) {}
  engine::Node* fork() const { return game_.findNode("fork0" + std::to_string(held_)); }
  engine::Node* workingPoint() const { return game_.findNode("collision_pos", fork()); }
  // Down on the fork and a first move, which lifts it; its swell is let run out.
  void take(int n) {
    held_ = n;
    finger_.lift(GameHarness::worldPoint(fork()));
  }
  // The finger where the working point stands on the world point.
  Vec2 fingerFor(const Vec2& point) const {
    return point - (CookingStep::worldPositionOf(workingPoint()) - CookingStep::worldPositionOf(fork()));
  }
  // The working point over the point, and once more there, which stamps it.
  void strokeAt(const Vec2& point, float thenWait = 0.05f) {
    finger_.moveTo(fingerFor(point));
    finger_.moveBy(Vec2(), 0);
    if (thenWait > 0.f) game_.stepSeconds(thenWait);
  }
  // Strokes up and down across the point, ten points apart, a frame each, until `done` holds
  // (at most 150 strokes).
  void stampUntil(const Vec2& point, const std::function<bool()>& done) {
    const Vec2 reach = fingerFor(point) - point;
    for (int i = 0; i < 150 && !done(); ++i) {
      finger_.moveTo(point + Vec2(0.f, i % 2 == 0 ? -5.f : 5.f) + reach);
    }
  }
  void release(float thenWait = 0.5f) {
    finger_.up(0);
    game_.stepSeconds(thenWait);
  }

 private:
  GameHarness& game_;
  test_support::HeldFinger finger_;
  int held_ = 1;
};

}  // namespace pastry_fingers
