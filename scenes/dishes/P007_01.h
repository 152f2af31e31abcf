#pragma once

#include <cstdint>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/OnionChips.h"

class VoSkeletonAnimation;

// The goose liver's first step: the carrot, the lemon and the onion are cut in turn on the board
// with the equipped knife. The carrot and the lemon take a tap of the knife per slice; the onion's
// head and lines are cut by drawing the knife down their guides, then it is tapped into slices,
// each throwing onion chips into a small world where they drift until they reach its edge. The
// time from the first touch of the knife to the last slice is graded.
class P007_01 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p007_liver_01.json";
  static constexpr const char* kChipShapeFile = OnionChips::kShapeFile;
  static constexpr const char* kChipShape = OnionChips::kShape;
  static constexpr const char* kChipImage = OnionChips::kImage;
  static constexpr const char* kHeadOffImage = "game/p007_liver/food/onion01_1.png";
  static constexpr int kChipsPerSlice = OnionChips::kPerSlice;
  // The knife on a drag guide travels at most this fast when the player lets go early.
  static constexpr float kAutoCutSpeed = 600.f;

  // The onion's states: lying whole, standing for its lines, lying for its slices, sliced.
  enum OnionState { kOnionWhole = 1, kOnionStanding = 2, kOnionSlicing = 3, kOnionDone = 4 };
  // How the knife cuts a vegetable: a tap per slice, or drawn down a guide.
  enum class CutMode { Tap, Drag };

  GameNumber getGameNumber() override { return GAME_P007_01; }
  void onEnterTransitionDidFinish() override;
  // Steps the chip world while the onion is being sliced.
  void update(float dt) override;


  void playIntroAnimation();
  void ReadyToSomeFood(VoLayer* food);
  void knifeComeToBeginPos(const engine::Vec2& point);
  bool onknifeTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onKnifeWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onKnifeTouchEnded(engine::Node* node, VoTouchEvent* event);
  void KnifeCutAction(engine::Node* mark);
  void AddCutedFoodStep(engine::Node* mark);
  void KnifeToNextPos();
  VoLayer* GetNextTaskNode();
  void KnifeAutoCut();
  void DoCutOnionHead();
  void initBox2dWorld() { chips_.open(); }
  void playHintFingerTipAni(const engine::Vec2& point, float delay);
  void stopHintFingerTipAni();
  void PFinish();

  // ----- what the step shows (null when its document lacks it) -----
  VoSprite* getKnife() const { return knife_; }
  VoLayer* getCarrot() const { return carrot_; }
  VoLayer* getLemon() const { return lemon_; }
  VoLayer* getOnion() const { return onion_; }
  VoLayer* getCurrentFood() const { return currentFood_; }
  VoLayer* getHeadMark() const { return headMark_; }
  engine::Node* getChipLayer() const { return chips_.getLayer(); }
  SimpleBox2d* getWorld() const { return chips_.getWorld(); }
  int getOnionState() const { return onion_ ? onionState_ : 0; }
  // The carrot and the lemon are always tapped; the onion is drawn until its lines are cut.
  CutMode getCutMode(const VoLayer* food) const { return food == onion_ ? onionCutMode_ : CutMode::Tap; }
  unsigned int getCutCounter() const { return cutCounter_; }
  int64_t getStartTime() const { return startTime_; }
  bool isDragUnfinished() const { return dragUnfinished_; }
  bool isFinished() const { return finished_; }

 protected:
  P007_01();
  ~P007_01() override;
  friend class PBase;

  void setUpStep() override;

 private:
  void initGameFirstThings();
  bool isClickCut() const;
  void setOnionState(OnionState state) { onionState_ = state; }
  // The onion's drag guide of the cut counter; null when it has none.
  engine::Node* currentGuide() const;
  // The knife's two ways of cutting call for their hints.
  void playDragHint();
  void playTapHintAtKnife();

  VoSkeletonAnimation* finger_ = nullptr;
  VoSprite* board_ = nullptr;
  VoSprite* knife_ = nullptr;
  VoSprite* light_ = nullptr;
  engine::Vec2 foodPosition_;
  VoLayer* headMark_ = nullptr;
  VoLayer* carrot_ = nullptr;
  VoLayer* lemon_ = nullptr;
  VoLayer* onion_ = nullptr;
  VoLayer* currentFood_ = nullptr;
  engine::Node* knifeMarks_[2] = {nullptr, nullptr};
  engine::Node* nextMark_ = nullptr;
  OnionChips chips_;
  OnionState onionState_ = kOnionWhole;
  CutMode onionCutMode_ = CutMode::Drag;
  int64_t startTime_ = 0;
  bool started_ = false;
  bool dragUnfinished_ = true;
  unsigned int cutCounter_ = 1;
  bool finished_ = false;
};
