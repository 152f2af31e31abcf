#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/BlenderJug.h"
#include "scenes/dishes/CookingStep.h"

class ProgressVertical;
class TipArrowSprite;
class VoSkeletonAnimation;

namespace engine {
class CallFunc;
class ParticleSystemQuad;
}  // namespace engine

// The drink's third step: the player drags one of five fruits from the side board onto the
// blender jug (BlenderJug). It falls in as five pieces that tumble in the jug's little physics
// world, five ice cubes follow and the lid goes on. Then the player holds the button to blend: the speed builds
// up while held and falls away after a release, choosing the shaking level, its animations and
// its looping sounds; the bar fills only while held, the juice rises and pulp swirls. A full bar
// grades the time from the first press and the serving step follows. The fruit is what the
// serving step pours.
class P005_03 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p005_drink_03.json";
  static constexpr int kFruitCount = BlenderJug::kFruitCount;
  // The bar grows by this many percentage points every frame the button is held.
  static constexpr float kFillRate = 0.2f;
  // The speed tick and the juice tick.
  static constexpr float kRateInterval = 0.5f;
  static constexpr float kJuiceInterval = 0.01f;

  GameNumber getGameNumber() override { return GAME_P005_03; }
  ~P005_03() override;
  void onEnterTransitionDidFinish() override;
  // The physics step, the jug's inside following its node, the juice ticks due and the end test.
  void update(float dt) override;

  // ----- the fruit -----
  void moveInSidebarSmall();
  void moveOutSidebarSmall(engine::CallFunc* then);
  bool onGarnishTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onGarnishWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onGarnishTouchEnded(engine::Node* node, VoTouchEvent* event);
  void initJucerData(VoLayer* fruit);
  void moveInProcess();
  void capIn(float delay, engine::CallFunc* then);

  // ----- blending -----
  bool onButtonTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onButtonWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onButtonTouchEnded(engine::Node* node, VoTouchEvent* event);
  void openSchedule();
  void updateRate(float dt);
  // One juice tick; the time passed is not used: each tick moves the strip by the same amount.
  void updateFruit(float dt);
  void playShackAnimation(int level);
  void playShackSound(int level);
  void stopShackSound();
  void isCompleteGame();
  float getScore(float seconds);
  void completeGame();
  void playButtonArrowTip(float delay);
  void stopButtonArrowTip();

  // ----- what the step shows (null when its document lacks it) -----
  VoLayer* getSideBoard() const { return sideBoard_; }
  VoLayer* getJuicerLayer() const { return juicerLayer_; }
  const BlenderJug& getJug() const { return jug_; }
  VoSprite* getButton() const { return button_; }
  VoSkeletonAnimation* getLid() const { return lid_; }
  VoSkeletonAnimation* getBlender() const { return blender_; }
  engine::Node* getShakeNode() const { return shake_; }
  ProgressVertical* getProgressBar() const { return bar_; }
  TipArrowSprite* getArrow() const { return arrow_; }
  int getFruitKind() const { return fruitKind_; }
  float getBlendSpeed() const { return speed_; }
  int getCurrentLevel() const { return currentLevel_; }
  bool isHolding() const { return holding_; }
  bool isComplete() const { return complete_; }
  bool isBlendScheduled() const { return !schedulesPending_; }
  int64_t getFirstPressTime() const { return firstPressTime_; }

 protected:
  P005_03() = default;
  friend class PBase;

  void setUpStep() override;

 private:
  void initScenceDate();
  void initFruitBoard();
  void initButton();
  void initBlender();
  void playFruitHint();
  void readyToBlend();
  // The lid, the jug and the blender loop the animation together.
  void playOnAll(const char* animation);
  void setLamp(bool on);

  VoLayer* sideBoard_ = nullptr;
  VoLayer* juicerLayer_ = nullptr;
  BlenderJug jug_;
  ProgressVertical* bar_ = nullptr;
  VoSprite* button_ = nullptr;
  TipArrowSprite* arrow_ = nullptr;
  float speed_ = 0.f;
  float tickCount_ = 0.f;
  bool schedulesPending_ = true;
  bool holding_ = false;
  engine::Node* shake_ = nullptr;
  VoSkeletonAnimation* lid_ = nullptr;
  int currentLevel_ = -1;
  VoSkeletonAnimation* blender_ = nullptr;
  int fruitKind_ = -1;
  engine::ParticleSystemQuad* lidParticle_ = nullptr;
  bool complete_ = false;
  bool firstPressPending_ = true;
  int64_t firstPressTime_ = 0;
  bool blenderSoundOn_ = true;
  engine::Node* dropZone_ = nullptr;
  // The time not yet given to juice ticks: the scheduler fires a timer at most once a frame, so
  // the step counts its 0.01 s ticks itself.
  double juiceClock_ = 0.0;
};
