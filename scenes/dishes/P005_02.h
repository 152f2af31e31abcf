#pragma once

#include <memory>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"

class KitchenClock;
class VoSkeletonAnimation;

namespace engine {
class CallFunc;
}

// The drink's second step: the freezer opens, the ice box slides in and the player drags it into
// its place in the freezer; the door shuts, the kitchen clock runs one round and rings, the box
// comes out frozen as the door opens again, and the step always scores great.
class P005_02 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p005_drink_02.json";
  static constexpr const char* kFrozenImage = "game/p005_drink/box/icebox_side02.png";

  // What the step is waiting for.
  enum class Phase { Opening, Waiting, Freezing, Done };

  GameNumber getGameNumber() override { return GAME_P005_02; }
  void onEnterTransitionDidFinish() override;

  void openFreezer(float delay, engine::CallFunc* then);
  void closeFreezer(float delay, engine::CallFunc* then);
  void moveInIceBox(float delay, engine::CallFunc* then);
  void moveIceBoxToPos(const engine::Vec2& target, engine::CallFunc* then);
  // The clock's round; both arguments are not used: the round always ends the step.
  void moveInClock(float delay, engine::CallFunc* then);
  void completeGame();

  bool onIceBoxTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onIceBoxWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onIceBoxTouchEnded(engine::Node* node, VoTouchEvent* event);

  // ----- what the step shows (null when its document lacks it) -----
  Phase getPhase() const { return phase_; }
  VoSkeletonAnimation* getFreezer() const { return freezer_; }
  VoSkeletonAnimation* getClockSkeleton() const { return clockNode_; }
  KitchenClock* getClock() const { return clock_.get(); }
  VoLayer* getIceBox() const { return iceBox_; }
  VoSprite* getSlotMarker() const { return marker_; }

 protected:
  P005_02();
  ~P005_02() override;
  friend class PBase;

  void setUpStep() override;

 private:
  void initScenceDate();
  void runDoor(float delay, const char* sound, const char* animation, engine::CallFunc* then);
  void pulseIceBox();
  void showShadow(bool shown);

  Phase phase_ = Phase::Opening;
  VoSkeletonAnimation* freezer_ = nullptr;
  VoSkeletonAnimation* clockNode_ = nullptr;
  std::unique_ptr<KitchenClock> clock_;
  VoLayer* iceBox_ = nullptr;
  VoSprite* marker_ = nullptr;
  bool completed_ = false;
};
