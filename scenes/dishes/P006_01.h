#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/PastryButter.h"
#include "scenes/dishes/PastryPounding.h"

namespace engine {
class Touch;
}
class ProgressDefault;
class TipArrowSprite;
class VoSkeletonAnimation;

// The pastry's first step: the player rolls a dough flat with a roller that slides left and
// right, drags a slab of butter onto it, folds it three times with swipes, rolls it again with a
// roller that slides up and down, and pounds it with a hammer until the bar is full. The two
// rollings together and the pounding are graded by their time (PastryRules).
class P006_01 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p006_pastry_01.json";
  // Blows come at least this far apart.
  static constexpr float kHammerRestSeconds = PastryPounding::kHammerRestSeconds;
  static constexpr int kFoldCount = 3;

  GameNumber getGameNumber() override { return GAME_P006_01; }
  void onEnterTransitionDidFinish() override;

  // What the player does now: roll the dough, bring the butter, fold, roll it again, hammer it;
  // then it is done and handed over.
  enum class Stage { Entrance = 0, Rolling, Butter, Folding, SecondRolling, Hammering, Done };

  // Stage changes, by the stage just left.
  void nextStep();

  Stage getStage() const { return stage_; }
  int getFoldIndex() const { return foldIndex_; }
  bool isFoldReady() const { return foldReady_; }
  bool isHammerReady() const { return pounding_.isHammerReady(); }
  float getHammerTotal() const { return pounding_.getHammerTotal(); }
  const std::vector<int>& getCells() const { return pounding_.getCells(); }
  // From the pounding on, its own timer runs from the first blow.
  bool isTimerIdle() const { return stage_ >= Stage::Hammering ? pounding_.isTimerIdle() : timerIdle_; }
  int64_t getTimerStart() const { return stage_ >= Stage::Hammering ? pounding_.getTimerStart() : timerStart_; }

  // Made by the registration's create function only.
  P006_01() = default;

 protected:
  void setUpStep() override;

 private:
  void initScenceDate();
  void bindRoller(VoSprite* roller);
  void initRollersAndButter();
  void initArrows();
  // The stages, each begun by nextStep from the one before.
  void startRolling();
  void bringButter();
  void startFolding();
  void startSecondRolling();
  void startHammering();
  // The hammered dough fades in; then the step is done.
  void showHammeredDough();
  void moveInObject(VoBase* node, float delay, const std::function<void()>& end);
  void moveOutObject(VoBase* node, float delay, const std::function<void()>& end);

  // ----- rolling -----
  bool onStickTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onStickWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onStickTouchEnded(engine::Node* node, VoTouchEvent* event);
  // The move of the roller to `to` over the dough; true when it ended the rolling.
  bool scaleDough(VoSprite* roller, VoSprite* dough, const engine::Vec2& to, engine::Touch* touch);
  void showStickLoopByIndex(VoSprite* roller);
  // The roller slides over the dough's box only: along x for the first, along y for the second.
  void renewRollerRect(VoSprite* roller, VoSprite* dough, bool alongX);
  void playStickTip(int which, float delay);
  void stopStickTip();
  void playRollTip(int index, float delay);

  // ----- the layout: folds and the hammer -----
  bool onScenceTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onScenceWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onScenceTouchEnded(engine::Node* node, VoTouchEvent* event);
  // ----- grades -----
  float secondsSinceTimerStart() const;
  int getStickScore();

  // Nodes of the layout.
  VoSprite* choppingBoard_ = nullptr;
  VoSkeletonAnimation* aniDough_ = nullptr;
  VoSprite* dough_ = nullptr;
  VoSprite* stick_ = nullptr;
  VoLayer* sidebarLayer_ = nullptr;
  VoSprite* dough02_ = nullptr;
  VoSprite* stick02_ = nullptr;
  VoSprite* dough03_ = nullptr;
  ProgressDefault* bar_ = nullptr;

  PastryButter butter_;
  PastryPounding pounding_;
  Stage stage_ = Stage::Entrance;
  engine::Vec2 stickLastPos_;
  int foldIndex_ = 1;
  bool swipeAccepted_ = false;
  engine::Vec2 swipeStart_;
  bool foldReady_ = true;
  float doughScaleGap_ = 0.f;
  std::array<TipArrowSprite*, 4> arrows_{};
  bool rollDone_ = false;
  bool timerIdle_ = true;
  int64_t timerStart_ = 0;
};
