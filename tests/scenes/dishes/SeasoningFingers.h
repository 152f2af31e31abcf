#pragma once

#include <string>

#include "framework/VoSprite.h"
#include "scenes/dishes/CookingStep.h"
#include "support/GameHarness.h"
#include "support/HeldFinger.h"

// What the seasoning steps' tests share: a game that draws (the food's grid is read from its
// picture's pixels), a finger that strokes with a tool in hand and a finger holding a bottle.
namespace seasoning_fingers {

inline test_support::GameHarness::Options drawnGame() {
  test_support::GameHarness::Options options;
  options.graphics = true;
  // A small frame draws quickly; the fingers still take design points.
  options.frameSize = engine::Size(341.f, 192.f);
  return options;
}

// The tool stands at the finger; this moves the finger so that the tool's working point comes over
// the point, and once more there, which strokes it (a stroke is judged where the tool stood before
// each move). Where the finger is now.
inline engine::Vec2 strokeAt(test_support::GameHarness& game, engine::Node* tool, engine::Node* workingPoint,
                             const engine::Vec2& point, float thenWait) {
  const engine::Vec2 reach = CookingStep::worldPositionOf(workingPoint) - CookingStep::worldPositionOf(tool);
  const engine::Vec2 finger = point - reach;
  game.touchMove(0, finger);
  game.step();
  game.touchMove(0, finger);
  if (thenWait > 0.f) game.stepSeconds(thenWait);
  return finger;
}

// The middle of a cell of the 8 x 6 grid over the food's outline, in world points.
inline engine::Vec2 cellPoint(engine::Node* outline, int cell) {
  const engine::Size size = outline->getContentSize();
  return outline->convertToWorldSpace(engine::Vec2((static_cast<float>(cell % 8) + 0.5f) * size.width / 8.f,
                                                   (static_cast<float>(cell / 8) + 0.5f) * size.height / 6.f));
}

// How many marks of the picture the layer holds.
inline int marksOf(engine::Node* layer, const std::string& image) {
  int n = 0;
  for (engine::Node* child : layer->getChildren()) {
    auto* sprite = dynamic_cast<VoSprite*>(child);
    if (sprite && image == sprite->getSpriteFileName()) ++n;
  }
  return n;
}

// A finger on one of a board's numbered bottles (the prefix, "0" and the number, the suffix: 1 to 4).
// The bottle stands at the finger, so a move puts its spout ("spot_pos") where the finger goes plus
// the spout's reach.
class BottleFinger {
 public:
  BottleFinger(test_support::GameHarness& game, const char* prefix, const char* suffix = "")
      : game_(game), finger_(game), prefix_(prefix), suffix_(suffix) {}
  engine::Node* bottle() const { return game_.findNode(prefix_ + "0" + std::to_string(held_) + suffix_); }
  engine::Node* spout() const { return game_.findNode("spot_pos", bottle()); }
  // Down on the bottle and a first move, which lifts it; its tilt and scale are let run out.
  void take(int n) {
    held_ = n;
    finger_.lift(CookingStep::worldPositionOf(bottle()));
  }
  // One move that brings the spout over the world point.
  void pourAt(const engine::Vec2& point) {
    finger_.moveTo(point - (CookingStep::worldPositionOf(spout()) - CookingStep::worldPositionOf(bottle())));
  }
  // `moves` moves around the point, two points apart, a frame each.
  void pourAround(const engine::Vec2& point, int moves) {
    for (int i = 0; i < moves; ++i) pourAt(point + engine::Vec2(i % 2 == 0 ? -1.f : 1.f, 0.f));
  }
  void release(float thenWait = 0.5f) {
    finger_.up(0);
    game_.stepSeconds(thenWait);
  }

 private:
  test_support::GameHarness& game_;
  test_support::HeldFinger finger_;
  std::string prefix_;
  std::string suffix_;
  int held_ = 1;
};

}  // namespace seasoning_fingers
