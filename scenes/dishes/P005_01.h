#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"

class VoSkeletonAnimation;

// The drink's first step: the player drags a water box over a tray and tips its spout over the
// tray's six compartments, each of which fills on its own. Once all six are full the step is
// graded by the time from the first pour, the box slides away and the freezer step follows.
class P005_01 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p005_drink_01.json";
  static constexpr int kCompartmentCount = 6;
  // The fill animations run at a quarter of their speed; a compartment counts as full after the
  // animation's own length all the same.
  static constexpr float kFillTimeScale = 0.25f;
  // How often the step looks whether every compartment is full.
  static constexpr float kCheckInterval = 0.5f;

  GameNumber getGameNumber() override { return GAME_P005_01; }
  void onEnterTransitionDidFinish() override;

  void moveInWaterBox(float delay);
  // The first compartment, in list order, under the world point that is not poured into yet;
  // -1 when none.
  int getTouchWaterAreaIndex(const engine::Vec2& worldPoint);
  bool isPourAllWater() const;
  void updataCheck(float dt);
  // The grade of the seconds from the first pour: its label and particle, and its points.
  float getScore(float seconds);
  void completeGame();

  bool onWaterBoxTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onWaterBoxWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onWaterBoxTouchEnded(engine::Node* node, VoTouchEvent* event);

  // ----- what the step shows (null when its document lacks it) -----
  VoLayer* getWaterBox() const { return waterBox_; }
  VoSkeletonAnimation* getBoxSkeleton() const { return boxSkeleton_; }
  VoSkeletonAnimation* getTraySkeleton() const { return traySkeleton_; }
  VoLayer* getTrayLayer() const { return trayLayer_; }
  VoLayer* getJudgeArea() const { return judgeArea_; }
  const std::vector<engine::Node*>& getCompartments() const { return compartments_; }
  bool isCompleted() const { return completed_; }
  // The box shows its pouring pose.
  bool isPouring() const { return posePoured_; }
  bool isPourBegun(int index) const;
  bool isFilled(int index) const;
  int64_t getStartTime() const { return startTime_; }

 protected:
  P005_01() = default;
  friend class PBase;

  void setUpStep() override;

 private:
  void initScenceDate();
  // The spout over the judge area: the pouring pose, and a compartment under it begins to fill.
  void pourAt(const engine::Vec2& spout);
  void leavePouringPose();
  void playBoxHint(const engine::Vec2& from, float delay);
  void showShadow(bool shown);

  VoLayer* waterBox_ = nullptr;
  VoSkeletonAnimation* traySkeleton_ = nullptr;
  VoSkeletonAnimation* boxSkeleton_ = nullptr;
  VoLayer* judgeArea_ = nullptr;
  std::vector<engine::Node*> compartments_;
  bool completed_ = false;
  VoLayer* trayLayer_ = nullptr;
  bool firstPourPending_ = true;
  int64_t startTime_ = 0;
  // Per compartment: pouring into it has begun (it is no target any more), its fill is done.
  std::vector<bool> pourBegun_;
  std::vector<bool> filled_;
  bool posePoured_ = false;
  // The finger holding the box, ended by the step when it is done meanwhile.
  engine::Touch* heldTouch_ = nullptr;
};
