#pragma once

#include "engine/base/Types.h"

class P053;
class SceneLookup;
class VoSprite;
class VoTouchEvent;

namespace engine {
class Node;
}

// The recipe book's two arrows: the right one turns to the next page, the left one to the
// previous page, each shown only where there is a page to turn to. Both nudge outward when the
// book opens and every ten seconds the player leaves them alone. A finger that slides off an
// arrow turns nothing.
class RecipeBookArrows {
 public:
  explicit RecipeBookArrows(P053& scene);

  // Both arrows hidden, keeping their scale (and the right one its place), from the layout.
  void initArrows(const SceneLookup& find);
  // The arrows the settled page has fade in, the other fades out; the tip timer starts again.
  void showArrowButton();
  void showArrowTip(VoSprite* arrow);
  void nudgeBoth();
  // The scene's per-frame update while the tip timer runs.
  void tick(float dt);

  bool onArrowTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onArrowWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onArrowTouchEnded(engine::Node* node, VoTouchEvent* event);

  VoSprite* right() const { return rightArrow_; }
  VoSprite* left() const { return leftArrow_; }

 private:
  void fadeArrowIn(VoSprite* arrow);
  void fadeArrowOut(VoSprite* arrow);

  P053& scene_;
  VoSprite* rightArrow_ = nullptr;
  VoSprite* leftArrow_ = nullptr;
  // The finger left the arrow since the touch began: its release turns nothing.
  bool arrowMoved_ = false;
  float tipTimer_ = 0.f;
  engine::Vec2 arrowTouchStart_;
};
