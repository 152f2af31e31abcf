#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/CodRules.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"
#include "scenes/dishes/SeasoningTool.h"

class ProgressDefault;

// The cod's first step: the fish drops onto the chopping board and the player makes three cuts
// along the marked lines, two straight down with the standing knife and a slanted one with the
// flat knife; each cut piece slides away. The time from the first touch of the knife to the end of
// the third piece's slide grades the cutting. Then the salt shaker and the wine, oil and soy
// brushes season the fish until the bar is full; the next button grades the seasoning and hands
// the layer of seasoning marks to the frying, under this step's game number.
class P003_01 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p003_fish_01.json";
  static constexpr int kCuts = 3;

  GameNumber getGameNumber() override { return GAME_P003_01; }
  bool init() override;
  void onEnterTransitionDidFinish() override;
  // The cutting time, every frame from the first touch of the knife to the grading of the cuts.
  void update(float dt) override;
  void onNextButtonClick() override;

  // ----- knife -----
  bool onknifeTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onKnifeWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onKnifeTouchEnded(engine::Node* node, VoTouchEvent* event);
  // Puts the knife at the start of the next cut (or home after the last).
  void knifeMove();
  void showKnifeTip();
  void removeCuttedFish();

  void boardRunInAction();
  void boardRunOutAction();
  void PFinish();

  // The cod's tools as they feel in the hand.
  static SeasoningToolStyle codShaker();
  static SeasoningToolStyle codBrush();

  // ----- what the step shows (null when its document lacks it) -----
  VoSprite* getKnife() const { return knife_; }
  VoLayer* getFishLayer() const { return fishLayer_; }
  VoSprite* getFishBack() const { return fishBack_; }
  VoLayer* getToolBoard() const { return toolBoard_; }
  VoLayer* getSeasoningLayer() const { return seasoningLayer_; }
  ProgressDefault* getBar() const { return bar_; }
  SeasoningStage& getSeasoning() { return seasoning_; }
  const std::string& getFlatKnifeImage() const { return flatKnifeImage_; }
  const std::string& getStandingKnifeImage() const { return standingKnifeImage_; }
  int getCutCount() const { return cutCount_; }
  bool isTimerRunning() const { return timerRunning_; }
  float getCuttingTime() const { return cuttingTime_; }
  bool isFinished() const { return finished_; }

 protected:
  P003_01() = default;
  friend class PBase;

  void setUpStep() override;

 private:
  void initClipBoard();
  void initScrollBoard();
  void initFish();
  void initUpLayer();
  void initKnife();
  void initProgressDefault();
  void playIntroAnimation();
  void fishRunInAction();
  // The cut line of the cut number (1 to 3) in the knife's parent's space; false when the
  // document lacks it.
  bool cutLine(int number, CodRules::Line& line) const;
  engine::Vec2 inKnifeParent(const engine::Vec2& worldPoint) const;
  void gradeCutting();

  VoSprite* choppingBoard_ = nullptr;
  VoLayer* toolBoard_ = nullptr;
  VoLayer* fishLayer_ = nullptr;
  VoSprite* fishBack_ = nullptr;
  VoSprite* knife_ = nullptr;
  VoLayer* seasoningLayer_ = nullptr;
  ProgressDefault* bar_ = nullptr;
  std::string flatKnifeImage_;
  std::string standingKnifeImage_;
  int cutCount_ = 0;
  engine::Vec2 lastKnifePoint_;
  bool timerRunning_ = false;
  float cuttingTime_ = 0.f;
  bool finished_ = false;
  // The grid, the marks' layer, the progress and the last stroke, shared by the four tools.
  SeasoningStage seasoning_;
  std::vector<std::unique_ptr<SeasoningTool>> tools_;
};
