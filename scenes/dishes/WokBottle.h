#pragma once

#include <functional>

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class TipArrowSprite;
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;
struct VoTouchEvent;
struct WokFryingTable;

// The oil bottle over a wok: parked above the screen until the burner is lit, then it comes and
// shakes now and then; held, it shows the wok's hint arrow, and let go near the glow (or brought
// there, which ends the touch) it is over the wok; let go anywhere else it flies home.
class WokBottle {
 public:
  // What the bottle tells the wok: a finger took it (before the wok's arrow shows), and it was let
  // go over the wok.
  struct Hooks {
    std::function<void()> grabbed;
    std::function<void()> overWok;
  };

  // Looks up "bottleLayer" (with the equipped bottle in place of its placeholder) and
  // "oilbottle_pos"; the bottle stands one above `depthNode`. The table outlives the bottle.
  void setUp(CookingStep* step, const WokFryingTable& table, VoSprite* glow, engine::Node* depthNode, Hooks hooks);
  // The wok's hint arrow at the oil, hidden.
  void makeArrow(VoSkeletonAnimation* wokOil, int zOrder);

  void moveInOilBottle();
  bool onOilBottleTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onOilBottleWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onOilBottleTouchEnded(engine::Node* node, VoTouchEvent* event);

  void playWokArrowTip(float delay);
  void stopWokArrowTip();

  VoLayer* getBottleLayer() const { return layer_; }
  VoSkeletonAnimation* getBottle() const { return bottle_; }
  engine::Node* getPourPoint() const { return pourPoint_; }
  TipArrowSprite* getWokArrow() const { return wokArrow_; }

 private:
  void shakeBottle();
  bool snaps() const;

  CookingStep* step_ = nullptr;
  const WokFryingTable* table_ = nullptr;
  VoSprite* glow_ = nullptr;
  Hooks hooks_;
  VoLayer* layer_ = nullptr;
  VoSkeletonAnimation* bottle_ = nullptr;
  engine::Node* pourPoint_ = nullptr;
  TipArrowSprite* wokArrow_ = nullptr;
};
