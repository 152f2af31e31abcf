#pragma once

#include <array>
#include <functional>

#include "engine/base/Types.h"

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class TipArrowSprite;
class VoLayer;
class VoSprite;
struct VoTouchEvent;

// The dressed salad tossed by a circling finger: once the sauce is done, three pictures of the
// recipe found lie over the bowl, and every turn of the bowl fades the next one in until the last
// has, when the tossing is done. The step owns it for as long as its scene lives.
class SaladToss {
 public:
  static constexpr int kPictureCount = 3;

  struct Hooks {
    // A touch of the ready bowl: the clock runs.
    std::function<void()> touched;
    // The last picture has faded in and the finger is lifted.
    std::function<void()> tossed;
  };

  // Makes the turning arrow from its placeholder (logged when missing).
  void makeArrow(CookingStep* step);
  // Binds the bowl, which turns about its world place; the spots fade with the bowl under the
  // first picture.
  void setUp(CookingStep* step, VoLayer* bowl, engine::Node* spotLayer, Hooks hooks);
  // The sauce is done: the recipe's pictures, each with the sauce's dressing, wait over the bowl
  // and the bowl takes turns.
  void dress(int variant, int sauce);

  bool isDone() const { return tossDone_; }

 private:
  void copyUserPropertiesAndAddedToParent(engine::Node* from, engine::Node* to);
  void setOpacityAndRotation(float turn);
  bool onBowlLayerTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onBowlLayerWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onBowlLayerTouchEnded(engine::Node* node, VoTouchEvent* event);
  void playTurnTip(float delay);

  CookingStep* step_ = nullptr;
  Hooks hooks_;
  VoLayer* bowl_ = nullptr;
  engine::Node* spotLayer_ = nullptr;
  TipArrowSprite* turnArrow_ = nullptr;
  std::array<VoSprite*, kPictureCount> pictures_{};
  bool bowlReady_ = false;
  bool tossDone_ = false;
  bool dishHandedOver_ = false;
  float accumulatedTurn_ = 0.f;
  int pictureIndex_ = 0;
  engine::Vec2 bowlCentre_;
  engine::Vec2 previousPoint_;
};
