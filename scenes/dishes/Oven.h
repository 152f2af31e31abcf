#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "shell/PBase.h"

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class TipArrowSprite;
class VoSkeletonAnimation;
class VoSprite;
struct VoTouchEvent;

// How one dish's oven counts the bake down and ends it. The snails' and the soup's ovens count
// from the time baked; the tart's keeps a countdown of its own and grades later, at its anchor.
struct OvenStyle {
  // The clock from the time baked: it shows the whole seconds left plus one at every tick, and each
  // of 3, 2 and 1 ticks once (by the tick flags). Or a countdown from `countdownFrom`: it drops by
  // one once a whole second has gathered (what is over is dropped), only then shows, and ticks
  // below 4 unless the tick still sounds.
  bool countdown = false;
  int countdownFrom = 5;
  // After the ding: this pause, then the door opens. With gradeWithDoor the grade and the finish
  // follow at once; else the finish (which grades itself) waits for the door's opening and then
  // `finishAfterOpen` more.
  float openAfterBake = 1.f;
  bool gradeWithDoor = true;
  float finishAfterOpen = 1.f;
  // The grade shows at the tray's world position with the step particle there; or, at an anchor,
  // at the anchor's position in its parent's space, without the particle (the finish plays it).
  bool gradeAtAnchor = false;
  // Where the tray waits to rise in: its own height below the oven, in front of the door; or, with
  // a y of its own, at that y with the layout's z-order.
  bool trayWaitsAtY = false;
  float trayWaitY = 0.f;

  static OvenStyle snailOven();
  static OvenStyle soupOven();
  static OvenStyle tartOven();
};

// The oven a baking step puts its food in: the door opens, the tray rises in, the door closes; the
// player turns the dial until the switch lights up and presses it; the oven glows and counts the
// bake down with ticks and a puff of smoke while the raw food gives way to the baked one; then the
// step's finish runs. Its nodes are the children of the document's layer "thing". The step owns
// it, tells it the tray, the food pictures, its tick flags and its finish, and keeps it for as long
// as its scene lives.
class Oven {
 public:
  // The switch is usable while the dial stands above this.
  static constexpr float kSwitchAbove = 195.f;
  // The dial's perfect band, both ends included.
  static constexpr float kPerfectFrom = 210.f;
  static constexpr float kPerfectTo = 240.f;
  // The baking tick's interval.
  static constexpr float kTickSeconds = 0.02f;
  // The hint arrow of the dial carries this tag in the dial's parent.
  static constexpr int kTurnTipTag = 400;

  // Which countdown values have ticked, by the value shown (1 to 3 are used). One set per oven
  // scene class, cleared when such a scene is made: a value that ticked once never ticks again.
  using TickFlags = std::array<bool, 6>;

  struct Settings {
    int bakeSeconds = 5;
    // The tray's name in "thing": it waits below the oven and rises in.
    std::string tray;
    // The pictures that fade out and in while the food bakes.
    std::vector<engine::Node*> rawFood;
    std::vector<engine::Node*> doneFood;
    TickFlags* tickFlags = nullptr;
    // Run once, on the tick that ends the bake (the clock shows 0 and the ding has played).
    std::function<void()> baked;
    // How the clock runs and the bake ends; with a finish, the oven runs the style's ending and
    // then the finish (the step's hand-over of its dish).
    OvenStyle style;
    std::function<void()> ovenFinish;
    // Where the grade shows for a style that grades at an anchor.
    engine::Node* scoreAnchor = nullptr;
    // Where the smoke rises; null: "smoke_pos" of "thing".
    engine::Node* smokePlace = nullptr;
  };

  // ----- the rules, without a scene -----
  // The dial after a turn: its rotation clamped to 0..360 first, then the turn added, so one move
  // may leave it outside until the next.
  static float turnedDial(float rotation, float turn);
  static bool isSwitchUsable(float rotation) { return rotation > kSwitchAbove; }
  // The grade of the dial at the press: perfect inside the band, great anywhere else.
  static SCORE_TYPE gradeOf(float rotation);
  // The number the clock shows while baking: the whole seconds left plus one.
  static int countdownOf(float elapsed, int bakeSeconds);
  // How far the glow and the baked look have come: 0 to 255.
  static uint8_t shareOf(float elapsed, int bakeSeconds);
  // One tick of a countdown: the tick's time gathers, and once a whole second has gathered the
  // counter (while above 0) drops by one and the gathered time starts again from 0. Whether it
  // dropped.
  static bool dropCountdown(int& counter, float& gathered, float dt);

  // Looks up its nodes (logged when missing) and binds the dial and the switch: the closed, empty
  // oven with the tray below it. False when the document has no "thing".
  bool setUp(CookingStep* step, Settings settings);

  // The entrance: door open, tray in, door closed, the dial's hint, the dial on.
  void startGame();
  // The door's animations with their sounds; each returns the animation's length (0 without a
  // door or that animation).
  float openCover();
  float closeCover();
  float openDuration() const;

  // ----- what a test and the step read -----
  VoSprite* getDial() const { return dial_; }
  engine::Node* getTray() const { return tray_; }
  bool isBaking() const { return baking_; }
  bool isBaked() const { return baked_; }
  float getElapsed() const { return elapsed_; }
  // The dial's rotation when the switch was pressed (it cannot turn after that).
  float getPressRotation() const { return pressRotation_; }

  // One tick of the bake by the time the scheduler reports.
  void onBaking(float dt);
  // Grades the dial at the press: shows the grade where the style says and adds its points.
  void setScore();
  // The countdown of a countdown oven.
  int getCountdown() const { return countdown_; }

 private:
  bool onTurnTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onTurnWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onTurnTouchEnded(engine::Node* node, VoTouchEvent* event);
  bool onSwitchTouchAble(engine::Node* node, VoTouchEvent* event);

  void showTurnTip();
  void hideTurnTip();
  void showSwitchTip();
  void hideSwitchTip();
  void setSwitchTrue();
  void setSwitchFalse();
  void showClock(int value);
  void setGlow(uint8_t opacity);
  void endBake();
  void runFinish();
  void playSmoke();

  CookingStep* step_ = nullptr;
  Settings settings_;
  engine::Node* thing_ = nullptr;
  engine::Node* lightBack_ = nullptr;
  engine::Node* lightFront_ = nullptr;
  VoSprite* dial_ = nullptr;
  engine::Node* dialTip_ = nullptr;
  VoSkeletonAnimation* door_ = nullptr;
  engine::Node* tray_ = nullptr;
  engine::Vec2 trayPlace_;
  engine::Node* switchDisabled_ = nullptr;
  VoSprite* switchOff_ = nullptr;
  engine::Node* switchOn_ = nullptr;
  TipArrowSprite* switchArrow_ = nullptr;
  float elapsed_ = 0.f;
  int countdown_ = 0;
  float gathered_ = 0.f;
  float pressRotation_ = 0.f;
  bool smokeShown_ = false;
  bool clockNamed_ = false;
  bool baking_ = false;
  bool baked_ = false;
};
