#pragma once

#include <functional>

#include "engine/nodes/Node.h"

class CookingStep;
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;
struct VoTouchEvent;

// The pastry's butter: a slab on the sidebar the player drags onto the rolled dough; let go over
// the dough it settles on the dough's butter bone, anywhere else it flies home and pulses again.
// The step owns it for as long as its scene lives.
class PastryButter {
 public:
  // Before the sidebar is in; the slab waits for a finger; the slab is on the dough.
  enum class Phase { Waiting, Offered, Placed };

  // Looks up the slab on `sidebar`, its target and its hint; `placed` runs once the slab has
  // settled on `dough`.
  void setUp(CookingStep* step, VoLayer* sidebar, VoSkeletonAnimation* dough, std::function<void()> placed);
  // The butter's stage begins: the slab may be taken.
  void offer();
  // The sidebar is in: the slab pulses after a while.
  void pulse();
  // The dough folds over the slab.
  void hideSlab();

  Phase getPhase() const { return phase_; }

 private:
  bool onButterTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onButterWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onButterTouchEnded(engine::Node* node, VoTouchEvent* event);
  void pulseButter(float delay);

  CookingStep* step_ = nullptr;
  VoSkeletonAnimation* aniDough_ = nullptr;
  std::function<void()> placed_;
  Phase phase_ = Phase::Waiting;
  VoSprite* butter_ = nullptr;
  engine::Node* butterTip_ = nullptr;
  engine::Node* butterTarget_ = nullptr;
  // The butter that went onto the dough.
  engine::Node* butterCopy_ = nullptr;
  bool butterOnTarget_ = false;
};
