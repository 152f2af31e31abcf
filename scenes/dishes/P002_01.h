#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"
#include "scenes/dishes/SeasoningTool.h"
#include "scenes/dishes/SteakHammer.h"

namespace engine {
class Touch;
}
class ProgressDefault;
class QeClippingNode;
class VoSkeletonAnimation;

// The steak's first step: the player picks one of three steaks (a tap, or a drop on the chopping
// board), pounds it with the hammer over its grid until the pounding is full, seasons it with two
// shakers and two brushes until the seasoning is full, and taps next. The kind chosen and the
// layer of seasoning marks go on to the frying step; the step's points reach the score in one
// addition at the very end.
class P002_01 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p002_steak01.json";
  static constexpr int kSteakCount = 3;
  static constexpr int kGridColumns = 8;
  static constexpr int kGridRows = 6;
  // Where the step's grades show.
  static constexpr float kGradeX = 683.f;
  static constexpr float kGradeY = 440.f;

  GameNumber getGameNumber() override { return GAME_P002_01; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  // What the player does now: choose a steak, pound it, season it; once seasoned the next button
  // hands it over.
  enum class Stage { Choosing = 0, Pounding, Seasoning, Seasoned };

  // Stage changes, by the stage just entered.
  void nextStep();
  void progressHideCallBack();
  // A tool's gain: at 100 or more the seasoning is done and the next button comes.
  void completeGame(engine::Node* node, engine::Touch* touch);

  Stage getStage() const { return stage_; }
  int getSteakKind() const { return steakKind_; }
  float getStepTotal() const { return stepTotal_; }
  bool isHammerReady() const { return hammer_.isReady(); }
  SeasoningStage& getSeasoning() { return seasoning_; }
  VoLayer* getSeasoningLayer() const { return seasoningLayer_; }

  // Made by the registration's create function only.
  P002_01() = default;

 protected:
  void setUpStep() override;

 private:
  void setUpSteaks();
  void setUpSeasoningTools();
  void moveInSidebar(VoLayer* board, float delay, const std::function<void()>& done);
  void moveOutSidebar(VoLayer* board, float delay, const std::function<void()>& done);
  void hintFromBoard(VoLayer* board, float pause);

  // ----- the choice -----
  bool onSteakTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onSteakWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onSteakTouchEnded(engine::Node* node, VoTouchEvent* event);
  void showSteakToBoard(VoSprite* steak);
  void showSteakAni(int kind);
  void showOtherSteakInBoard(int kind);
  void setSteakBox(int kind);
  void setClippingNode(int kind);

  // ----- the pounding -----
  bool onScenceTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onScenceWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onScenceTouchEnded(engine::Node* node, VoTouchEvent* event);
  // Shows the grade of the pounding's time and gives its points.
  int getPatScore(float seconds);
  void playHintFingerTipAni(float delay);
  void stopHintFingerTipAni();

  VoSprite* choppingBoard_ = nullptr;
  VoLayer* steakBoard_ = nullptr;
  VoLayer* seasoningBoard_ = nullptr;
  std::vector<VoSprite*> steaks_;
  std::array<bool, kSteakCount> overBoard_{};
  std::array<VoSkeletonAnimation*, kSteakCount> steakSkeletons_{};
  std::array<VoSprite*, kSteakCount> steakBoxes_{};
  VoSkeletonAnimation* finger_ = nullptr;
  ProgressDefault* bar_ = nullptr;

  // The chosen steak, its box and the layers below and above it.
  VoSkeletonAnimation* steak_ = nullptr;
  VoSprite* steakBox_ = nullptr;
  VoLayer* underLayer_ = nullptr;
  QeClippingNode* clipping_ = nullptr;
  VoLayer* seasoningLayer_ = nullptr;

  int steakKind_ = -1;
  Stage stage_ = Stage::Choosing;
  float stepTotal_ = 0.f;
  int zOrder_ = 500;
  bool handingOver_ = false;

  // The grid and progress of the pounding, and then of the seasoning with its tools.
  SeasoningStage seasoning_;
  SteakHammer hammer_;
  std::vector<std::unique_ptr<SeasoningTool>> tools_;
};
