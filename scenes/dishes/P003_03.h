#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/CodRules.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/CodToppingBoard.h"
#include "scenes/dishes/SideBoardPlating.h"

class ProgressDefault;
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
  static constexpr const char* kLayoutDocument = "game/json/p003_fish_03.json";
  // The repeated pump tick, an action of the scene.
  static constexpr int kPumpTickTag = CodToppingBoard::kPumpTickTag;
  // The toppings, then the dish that goes under the cod, then the ornament beside it.
  enum class Stage { Toppings = 0, Dish, Ornament };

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


  // The name of the largest topping ("lemon" .. "pepper").
  std::string getFaceStr() const;
  void checkPokedex();
  // Whether the world point lies in the cod's box.
  bool isClickSteakIn(const engine::Vec2& worldPoint) const;
  void playFishArrowTip(float delay);
  void stopFishArrowTip();

  // ----- what the step shows -----
  float getToppingTotal() const { return toppings_->getTotal(); }
  const std::array<float, CodRules::kToppingCount>& getToppingAmounts() const { return toppings_->getAmounts(); }
  bool isToolBusy() const { return toppings_->isToolBusy(); }
  bool areToppingsDone() const { return toppings_->isDone(); }
  int getDishNumber() const { return dishNumber_; }
  Stage getStage() const { return stage_; }
  VoSprite* getCod() const { return cod_; }
  VoSprite* getSecondLook() const { return secondLook_; }
  VoLayer* getFoodLayer() const { return foodLayer_; }
  VoLayer* getSeasoningLayer() const { return seasoningLayer_; }
  VoLayer* getUnderLayer() const { return underLayer_; }
  VoLayer* getToppingBoard() const { return toppings_->getBoard(); }
  VoLayer* getDishBoard() const { return dishBoard_; }
  VoLayer* getOrnamentBoard() const { return ornamentBoard_; }
  // What lies on the plate from the board of the stage.
  const std::vector<VoBase*>& getPlacedItems() const;
  const std::vector<int>& getSeasoningGrid() { return toppings_->getSeasoning().getCells(); }
  bool isFinished() const { return finished_; }
  // The pump skeleton of a bottle, or of the dragged copy of one.
  static VoSkeletonAnimation* pumpSkeleton(engine::Node* bottle) { return CodToppingBoard::pumpSkeleton(bottle); }

 protected:
  P003_03();
  ~P003_03() override;
  friend class PBase;

  void setUpStep() override;

 private:
  void initProgress();
  void initScrollLayer();
  std::unique_ptr<SideBoardPlating> initItemBoard(VoLayer* board, const char* itemFormat, int count,
                                                  SideBoardPlatingStyle style, SideBoardPlatingHooks hooks);
  void initFish();
  void initFishArrowTip();
  bool isOrnamentPlace(engine::Touch* touch) const;
  // The dish laid on the cod goes under it as its animation, and the stage ends.
  void serveDish(VoBase* item, VoBase* copy);
  void playBoardHint(VoLayer* board, float delay);
  VoScrollLayer* listOf(VoLayer* board) const;
  void handOver();

  VoSprite* faceUp_ = nullptr;
  VoSprite* faceDown_ = nullptr;
  VoSprite* cod_ = nullptr;
  VoSprite* secondLook_ = nullptr;
  VoLayer* seasoningLayer_ = nullptr;
  VoLayer* underLayer_ = nullptr;
  VoLayer* dishBoard_ = nullptr;
  VoLayer* ornamentBoard_ = nullptr;
  int dishNumber_ = -1;
  ProgressDefault* toppingBar_ = nullptr;
  Stage stage_ = Stage::Toppings;
  std::unique_ptr<SideBoardPlating> dishes_;
  std::unique_ptr<SideBoardPlating> ornaments_;
  VoLayer* foodLayer_ = nullptr;
  TipArrowSprite* codArrow_ = nullptr;
  VoSprite* plate_ = nullptr;
  // The toppings' tools, their amounts and their total.
  std::unique_ptr<CodToppingBoard> toppings_;
  bool dishesDone_ = false;
  bool finished_ = false;
};
