#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/CodToppingRules.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"

class ProgressDefault;
class SeasoningShaker;
class TipArrowSprite;
class VoSkeletonAnimation;

namespace engine {
class Touch;
}

// The cod's last step: the fried cod comes back with its two cooked looks; four pump bottles and
// a pepper shaker top it until the topping bar is full, and the largest topping shows as its face.
// Then one dish goes under it and one ornament beside it on the plate, and the food layer becomes
// the finished dish.
class P003_03 : public CookingStep {
 public:
  static constexpr const char* kDocument = "game/json/p003_fish_03.json";
  // The repeated pump tick, an action of the scene.
  static constexpr int kPumpTickTag = 233;
  // Marks an ornament among the board items (dishes carry 1 to 5).
  static constexpr int kOrnamentUserTag = 233;
  // The pick-up swelling of a tool.
  static constexpr int kToolScaleTag = 1;

  static void asyncLoadSceneResource();
  GameNumber getGameNumber() override { return GAME_P003_03; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;

  // ----- stages -----
  void step01Begin();
  void step01Finish();
  void step02Begin();
  void step02Finish();
  void step03Begin();
  void step03Finish();
  void boardRunInAction(VoLayer* board);
  void boardRunOutAction(VoLayer* board);

  // ----- pump bottles -----
  bool onWareTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onWareWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onWareTouchEnded(engine::Node* node, VoTouchEvent* event);
  void doPump(const engine::Vec2& point, engine::Touch* touch, VoLayer* bottle);
  void addPumpBubble(const engine::Vec2& point, const std::string& image);

  // ----- pepper shaker -----
  bool onBottleTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onBottleWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onBottleTouchEnded(engine::Node* node, VoTouchEvent* event);

  // ----- dishes and ornaments -----
  bool onDishesTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onDishesWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onDishesTouchEnded(engine::Node* node, VoTouchEvent* event);
  bool onCloneDishesTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onCloneDishesWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onCloneDishesTouchEnded(engine::Node* node, VoTouchEvent* event);
  void pushFoodToVec(VoBase* item, VoBase* copy);
  void replaceFoodToVec(VoBase* item, VoBase* copy);
  void deleteFoodFromVec(VoBase* copy);
  void showFoodFromBoard(VoBase* copy);
  void nextButtonShowOrHide();
  void playFingerTipByStepIndex();

  // The name of the largest topping ("lemon" .. "pepper").
  std::string getFaceStr() const;
  void checkPokedex();
  // Whether the world point lies in the cod's box.
  bool isClickSteakIn(const engine::Vec2& worldPoint) const;
  void playFishArrowTip(float delay);
  void stopFishArrowTip();

  // ----- what the step shows -----
  float getToppingTotal() const { return seasoning_.getProgress(); }
  const std::array<float, CodToppingRules::kToppingCount>& getToppingAmounts() const { return amounts_; }
  bool isToolBusy() const { return toolBusy_; }
  bool areToppingsDone() const { return toppingsDone_; }
  int getDishNumber() const { return dishNumber_; }
  int getStage() const { return stage_; }
  VoSprite* getCod() const { return cod_; }
  VoSprite* getSecondLook() const { return secondLook_; }
  VoLayer* getFoodLayer() const { return foodLayer_; }
  VoLayer* getSeasoningLayer() const { return seasoningLayer_; }
  VoLayer* getUnderLayer() const { return underLayer_; }
  VoLayer* getToppingBoard() const { return toppingBoard_; }
  VoLayer* getDishBoard() const { return dishBoard_; }
  VoLayer* getOrnamentBoard() const { return ornamentBoard_; }
  const std::vector<VoBase*>& getPlacedItems() const { return placed_; }
  const std::vector<int>& getSeasoningGrid() { return seasoning_.getCells(); }
  bool isFinished() const { return finished_; }
  // The pump skeleton of a bottle, or of the dragged copy of one.
  static VoSkeletonAnimation* pumpSkeleton(engine::Node* bottle);

 protected:
  P003_03();
  ~P003_03() override;
  friend class PBase;

  const char* getLayoutDocument() const override { return kDocument; }
  void setUpStep() override;

 private:
  void initProgress();
  void initScrollLayer();
  void initToppingBoard();
  void initItemBoard(VoLayer* board, const char* itemFormat, int count, float userTag,
                     std::vector<VoBase*>& items);
  void initFish();
  void initFishArrowTip();
  void initSeasoning();
  void pumpTick(VoLayer* bottle);
  void stopUsing(VoSkeletonAnimation* skeleton);
  // The tool that filled the bar: its copy flies off past the right edge and stays there.
  void sendCopyOff(VoBase* tool);
  bool isOrnament(const VoBase* item) const;
  bool isOnValidPlace(const VoBase* item, engine::Touch* touch) const;
  bool isOrnamentPlace(engine::Touch* touch) const;
  void playBoardHint(VoLayer* board, float delay);
  VoScrollLayer* listOf(VoLayer* board) const;
  void handOver();

  VoSprite* faceUp_ = nullptr;
  VoSprite* faceDown_ = nullptr;
  VoSprite* cod_ = nullptr;
  VoSprite* secondLook_ = nullptr;
  VoLayer* seasoningLayer_ = nullptr;
  VoLayer* underLayer_ = nullptr;
  VoLayer* toppingBoard_ = nullptr;
  VoLayer* dishBoard_ = nullptr;
  VoLayer* ornamentBoard_ = nullptr;
  bool toolBusy_ = false;
  bool shakerOut_ = false;
  bool pumpUsing_ = false;
  bool toppingsDone_ = false;
  std::array<float, CodToppingRules::kToppingCount> amounts_{};
  int currentTopping_ = 0;
  int dishNumber_ = -1;
  ProgressDefault* toppingBar_ = nullptr;
  int stage_ = 0;
  std::vector<VoBase*> placed_;
  std::vector<VoBase*> boardItems_;
  std::vector<VoBase*> ornaments_;
  bool pumpDragged_ = false;
  VoLayer* foodLayer_ = nullptr;
  TipArrowSprite* codArrow_ = nullptr;
  VoSprite* plate_ = nullptr;
  // The shaker's strokes, grid and marks; the pumps add to its progress too, so that it is the
  // one topping total.
  SeasoningStage seasoning_;
  std::unique_ptr<SeasoningShaker> shaker_;
  bool dishesDone_ = false;
  bool finished_ = false;
};
