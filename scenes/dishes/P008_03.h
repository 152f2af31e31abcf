#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningBottles.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine
class ProgressDefault;
class TipArrowSprite;
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;

// The snails' third step: the mixture of the first two steps lies in a bowl, strewn with the two
// garnishes. The player seasons it from four bottles (the one used most counts), stirs it one way
// until it turns into the filling and then back, and spoons the filling into four shells. The
// seasoning and the filling's picture go on to the oven.
class P008_03 : public CookingStep {
 public:
  static constexpr int kBottles = 4;
  static constexpr int kShells = 4;
  static constexpr int kGarnishPieces = 20;
  // Each way of stirring counts this many degrees.
  static constexpr float kStirDegrees = 1440.f;
  // The spoon takes filling this near the finished filling, and fills a shell this near it.
  static constexpr float kSpoonReachesFilling = 130.f;
  static constexpr float kSpoonReachesShell = 60.f;

  // The stirring and what comes after it.
  enum Stage { kStirOneWay = 0, kStirBack = 1, kStirred = 2, kShellsFilled = 3 };

  static void asyncLoadSceneResource();

  // ----- the rules, without a scene -----
  // The counted angle after a turn in the stage: it grows only in the stage's direction (clockwise
  // first, then back) and never passes 0 the other way.
  static float countedAngle(Stage stage, float angle, float turn);

  GameNumber getGameNumber() override { return GAME_P008_03; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  // ----- what a test reads -----
  SeasoningBottles& getBottles() { return *bottles_; }
  ProgressDefault* getBar() const { return bar_; }
  Stage getStage() const { return stage_; }
  float getTurnedAngle() const { return angle_; }
  int getImageIndex() const { return imageIndex_; }
  VoSprite* getBowl() const { return bowl_; }
  VoLayer* getSpoon() const { return spoon_; }
  VoSprite* getShell(int i) const { return shells_[static_cast<size_t>(i)]; }
  bool isSpoonBusy() const { return spoonBusy_; }
  bool isSpoonLoaded() const { return spoonLoaded_; }
  bool isShellFilled(int i) const { return shellFilled_[static_cast<size_t>(i)]; }

  // Made by the registration's create function only.
  P008_03();

 protected:
  const char* getLayoutDocument() const override;
  void setUpStep() override;

 private:
  void initScenceDate();
  void moveInBottle();
  void moveOutBottle();
  void loadImageTexture();
  void playRotationTip(float delay);
  void stopRotationTip();

  bool onBowlTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onBowlWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onBowlTouchEnded(engine::Node* node, VoTouchEvent* event);
  void stirred(engine::Touch* touch);
  void gameComplete();
  void moveRightBottle(float delay);
  void moveInPlateSnail();
  void moveInSpoon();

  bool onSpoonTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onSpoonWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onSpoonTouchEnded(engine::Node* node, VoTouchEvent* event);
  void setSpoonSkin();
  void setSpoonSkinNull();
  void pourInto(int shell, engine::Touch* touch);
  void moveSpoonToSavePosition();
  void playSpoonWobble();
  void playBowlArrowTip();
  void playAllSnailTipArrow();
  void stopShellArrows();
  // The first empty shell, in order, within reach of the world point; -1 for none.
  int getSpoonTouchSnailIndex(const engine::Vec2& point) const;
  bool isCompleteSpoonToSnail() const;

  VoLayer* step3_ = nullptr;
  VoLayer* step4_ = nullptr;
  engine::Node* thing3_ = nullptr;
  engine::Node* thing4_ = nullptr;
  VoLayer* board_ = nullptr;
  ProgressDefault* bar_ = nullptr;
  std::unique_ptr<SeasoningBottles> bottles_;

  VoSprite* bowl_ = nullptr;
  VoSprite* mixture_ = nullptr;
  VoSprite* filling_ = nullptr;
  TipArrowSprite* rotationArrow_ = nullptr;
  Stage stage_ = kStirOneWay;
  float angle_ = 0.f;
  bool firstMove_ = false;
  bool startPending_ = true;
  int64_t startTime_ = 0;
  int64_t endTime_ = 0;

  int imageIndex_ = -1;
  VoSprite* plate_ = nullptr;
  std::array<VoSprite*, kShells> shells_{};
  std::array<VoSprite*, kShells> shellBacks_{};
  std::array<VoSprite*, kShells> shellCovers_{};
  std::array<TipArrowSprite*, kShells> shellArrows_{};
  VoLayer* spoon_ = nullptr;
  engine::Node* spoonPoint_ = nullptr;
  VoSkeletonAnimation* spoonSkeleton_ = nullptr;
  TipArrowSprite* bowlArrow_ = nullptr;
  bool spoonBusy_ = false;
  // The spoon carries filling from the bowl; a shell has had its filling.
  bool spoonLoaded_ = false;
  std::array<bool, kShells> shellFilled_{};
  bool allFilled_ = false;
};
