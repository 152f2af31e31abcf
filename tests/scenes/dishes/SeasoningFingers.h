#pragma once

#include <string>

#include "framework/VoSprite.h"
#include "scenes/dishes/CookingStep.h"
#include "support/GameHarness.h"

// What the seasoning steps' tests share: a game that draws (the food's grid is read from its
// picture's pixels) and a finger that strokes with a tool in hand.
namespace seasoning_fingers {

inline test_support::GameHarness::Options drawnGame() {
  test_support::GameHarness::Options options;
  options.graphics = true;
  // A small frame draws quickly; the fingers still take design points.
  options.frameSize = engine::Size(341.f, 192.f);
  return options;
}

// Down on a board tool at the point and a first move, which lifts it; the lift is let run out.
// Where the finger is now.
inline engine::Vec2 liftTool(test_support::GameHarness& game, const engine::Vec2& start) {
  game.touchBegin(0, start);
  game.step();
  const engine::Vec2 finger = start + engine::Vec2(4.f, 4.f);
  game.touchMove(0, finger);
  game.stepSeconds(0.3f);
  return finger;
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

}  // namespace seasoning_fingers
