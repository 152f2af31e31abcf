#pragma once

#include <cstdint>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/TouchTaskDispatch.h"

namespace engine {
class ParticleSystem;
}
class ProgressPointer;
class TipArrowSprite;
class VoSkeletonAnimation;

// The goose liver's third step: the fire goes on, oil is poured from the equipped bottle, the
// liver is laid in the wok and fries under the pointer gauge. The gauge waits at 30 % until the
// liver is flipped with a drag to the right; from 50 % the fire may be switched off, and the
// gauge's area at that moment gives the points (100 up to 75 %, then 80), or 60 when the pointer
// reaches the end first. The bottle and the liver take their touches through the scene layer's
// task dispatch; the fire switch is clicked.
class P007_03 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p007_liver_03.json";
  // The gauge: where its scoring areas and its pause lie, in percent (its running time is the
  // liver's rules').
  static constexpr float kFirstArea = 50.f;
  static constexpr float kSecondArea = 75.f;
  static constexpr float kPausePercent = 30.f;
  static constexpr float kXPointPercent = 37.5f;
  // The bottle and the liver count within this many points of the glow.
  static constexpr float kWokRadius = 220.f;
  // A flip is a drag of more than this to the right.
  static constexpr float kFlipDistance = 120.f;
  static constexpr int kBottleTask = 0;
  static constexpr int kLiverTask = 1;
  static constexpr int kUnswitchedPoints = 60;

  enum class Phase { Intro, Fire, Bottle, Pouring, Liver, Frying, Flip, Finished };
  // The liver waits to be carried to the wok, has just been let go over it, then cooks (and is
  // flipped) there.
  enum class LiverState { ReadyCook, Complete, Cooking };


  GameNumber getGameNumber() override { return GAME_P007_03; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  void InitGame();
  void ReadyBeforeGame();
  void OnSwitchFireOnOff(engine::Node* node, VoTouchEvent* event);
  bool Do_E_Touch_Bottle_TouchAble(VoTouchEvent* event);
  void Do_E_Touch_Bottle_Moving(VoTouchEvent* event);
  void Do_E_Touch_Bottle_TouchEnded(VoTouchEvent* event);
  void putOilInWok();
  bool Do_E_Touch_Liver_TouchAble(VoTouchEvent* event);
  void Do_E_Touch_Liver_Moving(VoTouchEvent* event);
  void Do_E_Touch_Liver_TouchEnded(VoTouchEvent* event);
  void InitGooseliverGooking();
  void progressPausePoint();
  void progressXPoint();
  void progressRunInScoreArea();
  void progressRunFinish();
  void onGooseliverAniComplete(int track, int loopCount);
  void SetGooseLiverAniTimeScale(const char* name, float fraction);
  void PlayArrowTip(TipArrowSprite* arrow);
  void StopArrowTip(TipArrowSprite* arrow);
  void pFinshGame();

  // ----- what the step shows (null when its document lacks it) -----
  Phase getPhase() const { return phase_; }
  int getTask() const { return dispatch_.getTask(); }
  int getPoints() const { return points_; }
  VoSprite* getSwitch() const { return switch_; }
  VoSprite* getGlow() const { return glow_; }
  VoLayer* getBottleLayer() const { return bottleLayer_; }
  VoSkeletonAnimation* getOilBottle() const { return bottle_; }
  VoSkeletonAnimation* getWokOil() const { return wokOil_; }
  VoLayer* getLiverLayer() const { return liverLayer_; }
  VoSkeletonAnimation* getLiver() const { return liver_; }
  LiverState getLiverState() const { return liverState_; }
  bool isFireOn() const { return fireOn_; }
  ProgressPointer* getGauge() const { return gauge_; }
  TipArrowSprite* getSwitchArrow() const { return switchArrow_; }
  TipArrowSprite* getWokArrow() const { return wokArrow_; }
  const engine::Vec2& getDragStart() const { return dragStart_; }
  int getFinishCount() const { return finishCount_; }

 protected:
  P007_03();
  ~P007_03() override;
  friend class PBase;

  void setUpStep() override;

 private:
  void initBottle();
  TipArrowSprite* makeArrow(engine::Node* beside);
  void shake(engine::Node* node);
  void startPour(float bottleRun, float oilStart);
  void liverArrives();
  // Where the liver lies when it covers the glow, in its parent's space.
  engine::Vec2 liverOnGlow() const;

  Phase phase_ = Phase::Intro;
  LiverState liverState_ = LiverState::ReadyCook;
  bool fireOn_ = false;
  TouchTaskDispatch dispatch_;
  VoLayer* bottleLayer_ = nullptr;
  VoSkeletonAnimation* wokOil_ = nullptr;
  VoSkeletonAnimation* liver_ = nullptr;
  VoSkeletonAnimation* bottle_ = nullptr;
  VoLayer* liverLayer_ = nullptr;
  VoSprite* switch_ = nullptr;
  VoSprite* wok_ = nullptr;
  TipArrowSprite* wokArrow_ = nullptr;
  TipArrowSprite* switchArrow_ = nullptr;
  ProgressPointer* gauge_ = nullptr;
  VoSprite* glow_ = nullptr;
  engine::RefPtr<engine::ParticleSystem> smoke_;
  engine::Node* thing_ = nullptr;
  engine::Vec2 dragStart_;
  int points_ = kUnswitchedPoints;
  int finishCount_ = 0;
};
