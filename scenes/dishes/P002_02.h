#pragma once

#include <cstdint>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SteakRules.h"

class ProgressPointer;
class TipArrowSprite;
class VoSkeletonAnimation;

namespace engine {
class Touch;
}

// The steak's second step: the player switches the stove on, rubs the steak in the pan with the
// turner, and every qualifying rub lets the doneness pointer run on while the steak browns and
// its gravy swells. Switching the stove off grades where the pointer stands; a pointer that
// reaches its end finishes the step by itself. The browning goes on to the next step as the two
// overlays' opacities.
class P002_02 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p002_steak02.json";
  // Tag under which the step before leaves its seasoning layer.
  static constexpr int kCarriedSeasoningTag = SteakRules::kSeasoningLayerTag;

  GameNumber getGameNumber() override { return GAME_P002_02; }
  void onEnterTransitionDidFinish() override;

  // ----- stove -----
  bool onButtonTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onButtonWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onButtonTouchEnded(engine::Node* node, VoTouchEvent* event);

  // ----- turner -----
  bool onTrunerTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onTrunerWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onTrunerTouchEnded(engine::Node* node, VoTouchEvent* event);
  void moveInTruner();

  // One rub of the turner's blade at a world point.
  void playSmokeParticles06(const engine::Vec2& point);
  // Whether the world point lies on the steak.
  bool isClickSteakIn(const engine::Vec2& point) const;
  // Follows the pointer: browning, gravy, smoke and the areas' once-only reactions.
  void updateFix(float dt);
  // Shows the grade of where the pointer stands and gives its points.
  int getScore();
  // Ends the step once: everything stops, the browning is stored and the next step follows.
  void completeGame();

  void playButtonArrowTip(float delay);
  void stopButtonArrowTip();
  void playSteakArrowTip(float delay);
  void stopSteakArrowTip();

  // ----- what the step shows (null when its document lacks it) -----
  VoSprite* getTurner() const { return turner_; }
  ProgressPointer* getPointer() const { return pointer_; }
  engine::Node* getSteak() const { return steak_; }
  VoBase* getCarriedSeasoning() const { return seasoningClone_; }
  bool isCompleted() const { return completed_; }

 protected:
  P002_02() = default;
  friend class PBase;

  void setUpStep() override;

 private:
  void initScenceDate();
  void initSteakData();
  void switchStoveOn();
  engine::Touch* heldTouch() const;
  // The world point of the turner's blade.
  engine::Vec2 contactPoint() const;
  void refreshOffSteakMark();
  void reachFirstArea();
  void reachSecondArea();
  void startGravy();

  VoSprite* turner_ = nullptr;
  engine::Node* contact_ = nullptr;
  VoSprite* onButton_ = nullptr;
  VoSprite* offButton_ = nullptr;
  TipArrowSprite* buttonArrow_ = nullptr;
  TipArrowSprite* steakArrow_ = nullptr;
  VoSkeletonAnimation* oil_ = nullptr;
  VoSprite* wok_ = nullptr;
  engine::Node* steak_ = nullptr;
  engine::Node* gravy_ = nullptr;
  engine::Node* firstOverlay_ = nullptr;
  engine::Node* secondOverlay_ = nullptr;
  engine::Node* glow_ = nullptr;
  VoLayer* steakLayer_ = nullptr;
  ProgressPointer* pointer_ = nullptr;
  VoBase* seasoningClone_ = nullptr;

  bool firstRub_ = false;
  int64_t lastAdvanceTime_ = 0;
  engine::Vec2 lastAdvancePoint_{-999.f, -999.f};
  bool firstAreaReached_ = false;
  bool secondAreaReached_ = false;
  // Plain flags rather than a node holding itself as its user object, which would keep the node
  // alive after the scene.
  bool turnerOffSteak_ = false;
  bool gravyStarted_ = false;
  bool completed_ = false;
};
