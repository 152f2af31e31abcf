#pragma once

#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"
#include "scenes/dishes/TouchTaskDispatch.h"

class KitchenClock;
class ProgressDefault;
class SeasoningBrush;
class SeasoningShaker;
class VoSkeletonAnimation;

// The goose liver's second step: a panel of vegetable chips is dragged from its plate into the
// pot; pepper, salt, wine and soy season the pot until the bar is full and Next is tapped; the lid
// goes on while the kitchen clock runs, the liver cooks and the lid comes off again. The step
// always scores great. The chip panel and the lid take their touches through the scene layer's
// task dispatch; the seasoning tools take their own.
class P007_02 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p007_liver_02.json";
  static constexpr const char* kCookedLiver = "game/p007_liver/gooseliver/gooseliver_ok.png";
  // The panel and the seasoning count within this many points of the bowl's centre.
  static constexpr float kBowlRadius = 200.f;
  // Short moves that must not be doubled or cut (the panel's pick-up move).
  static constexpr int kShortMoveTag = 2501;
  static constexpr int kChipTask = 0;
  static constexpr int kLidTask = 1;

  enum class Phase { Intro, Vegetables, Pouring, BoardsChanging, Seasoning, Lid, Cooking, Finished };


  GameNumber getGameNumber() override { return GAME_P007_02; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  void initBeforeGame();
  void handFoodRunInAction();
  bool Do_E_Task_Chip_TouchAble(VoTouchEvent* event);
  void Do_E_Task_Chip_Moving(VoTouchEvent* event);
  void Do_E_Task_Chip_TouchEnded(VoTouchEvent* event);
  bool Do_E_Task_PotCover_TouchAble(VoTouchEvent* event);
  void Do_E_Task_PotCover_Moving(VoTouchEvent* event);
  void Do_E_Task_PotCover_TouchEnded(VoTouchEvent* event);
  // The pot contents' put-down has ended (the clock's ends go to the clock).
  void onSomeAniComplete(int track, int loopCount, VoSkeletonAnimation* skeleton);
  void nextStepToCoverPot();
  void PFinish();

  // ----- what the step shows (null when its document lacks it) -----
  Phase getPhase() const { return phase_; }
  int getTask() const { return dispatch_.getTask(); }
  VoLayer* getSeasoningBoard() const { return seasoningBoard_; }
  VoSprite* getChipBoard() const { return chipBoard_; }
  VoLayer* getChipPanel() const { return chipPanel_; }
  VoSprite* getPlate() const { return plate_; }
  VoSprite* getLid() const { return lid_; }
  VoSprite* getLiver() const { return liver_; }
  VoSkeletonAnimation* getPotContents() const { return potContents_; }
  VoSkeletonAnimation* getClockSkeleton() const { return clockNode_; }
  engine::Node* getBowlCenter() const { return bowlCenter_; }
  ProgressDefault* getBar() const { return bar_; }
  SeasoningStage& getSeasoning() { return seasoning_; }
  const std::vector<std::unique_ptr<SeasoningShaker>>& getShakers() const { return shakers_; }
  const std::vector<std::unique_ptr<SeasoningBrush>>& getBrushes() const { return brushes_; }

 protected:
  P007_02();
  ~P007_02() override;
  friend class PBase;

  void setUpStep() override;

 private:
  void initSeasoningBoard();
  void fillChips();
  void playHintToLiver(engine::Node* from, float delay);
  void startCooking();

  Phase phase_ = Phase::Intro;
  TouchTaskDispatch dispatch_;
  SeasoningStage seasoning_;
  std::vector<std::unique_ptr<SeasoningShaker>> shakers_;
  std::vector<std::unique_ptr<SeasoningBrush>> brushes_;
  VoLayer* seasoningBoard_ = nullptr;
  VoSprite* chipBoard_ = nullptr;
  VoSprite* lid_ = nullptr;
  VoSprite* liver_ = nullptr;
  VoSkeletonAnimation* potContents_ = nullptr;
  VoSkeletonAnimation* clockNode_ = nullptr;
  std::unique_ptr<KitchenClock> clock_;
  VoSprite* bowl_ = nullptr;
  VoSprite* plate_ = nullptr;
  VoLayer* chipPanel_ = nullptr;
  ProgressDefault* bar_ = nullptr;
  engine::Node* bowlCenter_ = nullptr;
  engine::Node* potRect_ = nullptr;
};
