#pragma once

#include <cstdint>
#include <functional>

#include "scenes/dishes/SnailRules.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class CookingStep;
class TipArrowSprite;
class VoSprite;
struct VoTouchEvent;

// The snails' mixture in its bowl, stirred by a circling finger: one way until it has turned into
// the filling, then back, while the mixture fades out and the filling in. The seconds from the
// first counted move to the last are the grade. The step owns it for as long as its scene lives.
class SnailStirring {
 public:
  using Stage = SnailRules::Stage;

  // Looks up the bowl, the mixture and the filling in the stirring's "thing" and makes the turning
  // arrow from its placeholder in "UI" (logged when missing); the bowl stays off until `start`.
  // `stirred` runs once the filling has been stirred both ways.
  void setUp(CookingStep* step, engine::Node* thing, engine::Node* ui, std::function<void()> stirred);
  // The seasoning is done: the arrow swings and the bowl takes touches.
  void start();

  // ----- what a test and the step read -----
  Stage getStage() const { return stage_; }
  float getTurnedAngle() const { return angle_; }
  VoSprite* getBowl() const { return bowl_; }
  VoSprite* getMixture() const { return mixture_; }
  VoSprite* getFilling() const { return filling_; }
  // The seconds of the stirring, from the first counted move to the last.
  float getSeconds() const;

 private:
  bool onBowlTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onBowlWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onBowlTouchEnded(engine::Node* node, VoTouchEvent* event);
  void turnMixture(float turn);
  void stirOneWay(engine::Touch* touch);
  void stirred(engine::Touch* touch);
  void playRotationTip(float delay);
  void stopRotationTip();

  CookingStep* step_ = nullptr;
  std::function<void()> stirredHook_;
  VoSprite* bowl_ = nullptr;
  VoSprite* mixture_ = nullptr;
  VoSprite* filling_ = nullptr;
  TipArrowSprite* rotationArrow_ = nullptr;
  Stage stage_ = SnailRules::kStirOneWay;
  float angle_ = 0.f;
  bool firstMove_ = false;
  bool startPending_ = true;
  int64_t startTime_ = 0;
  int64_t endTime_ = 0;
};
