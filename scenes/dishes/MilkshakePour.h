#pragma once

#include <functional>

#include "engine/base/Types.h"

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class TipArrowSprite;
class VoLayer;
class VoSkeletonAnimation;
struct VoTouchEvent;

// The pour and the milkshake machine of the drink's serving: the layout pans to the jug, which
// comes in and pulses; dragged over its trigger it pours the drink of the chosen kind into the
// chosen cup and leaves; the layout pans back and the chosen cup's machine drops in, and one swipe
// up or down on the scene runs it and tops the cup before the machine fades away.
class MilkshakePour {
 public:
  // The jug scales to this inside the chosen cup as it pours.
  static constexpr float kJugInCupScale = 0.5384f;
  // A swipe on the machine counts once the finger is this far above or below its start.
  static constexpr float kSwipeDistance = 75.f;

  // What the pour tells the step: the machine is coming, and it has gone.
  struct Hooks {
    std::function<void()> machineComing;
    std::function<void()> machineGone;
  };

  // Looks up the jug "juicer_cup" (idle in the drink's kind), its trigger, place and shadow and the
  // machines "ani_milkmachine_%02d" (hidden), each missing one logged; the scene layer takes the
  // swipe.
  void setUp(CookingStep* step, Hooks hooks);
  // The bowl arrow at the cup position, hidden.
  void makeArrow(VoLayer* cupPosition);
  // The chosen cup's machine waits above the screen; the pour goes into that cup.
  void prepareMachine(VoLayer* chosenCup);

  void moveInJuicerCup();
  bool onJuicerCupTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onJuicerCupWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onJuicerCupTouchEnded(engine::Node* node, VoTouchEvent* event);
  void playBowlArrowTip(float delay);
  void stopBowlArrowTip();
  void playCupDumpAnimation(VoLayer* jug);
  void changeScreen();
  void moveInMilkMachine();
  void moveOutMilkMachine();
  bool onScenceTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onScenceWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onScenceTouchEnded(engine::Node* node, VoTouchEvent* event);
  void moveSuccess();

  // ----- what a test reads (null when the document lacks it) -----
  VoLayer* getJug() const { return jug_; }
  VoSkeletonAnimation* getMilkMachine() const { return milkMachine_; }
  bool isSwipeAllowed() const { return swipeAllowed_; }
  bool isSwipeDone() const { return swipeDone_; }
  TipArrowSprite* getArrow() const { return arrow_; }

 private:
  void playJugPulse();
  void playMachineHint(float delay);
  // The jug in the cup pours, fills the cup and then leaves for the screen's edge.
  void pourInCup(VoLayer* jug);

  CookingStep* step_ = nullptr;
  Hooks hooks_;
  VoLayer* chosenCup_ = nullptr;
  VoLayer* jug_ = nullptr;
  VoSkeletonAnimation* milkMachine_ = nullptr;
  bool swipeAllowed_ = false;
  engine::Vec2 swipeStartPoint_;
  bool swipeDone_ = false;
  TipArrowSprite* arrow_ = nullptr;
};
