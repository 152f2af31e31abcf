#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/ChickenDishRules.h"
#include "scenes/dishes/ChickenPlating.h"
#include "scenes/dishes/ChickenSideFoods.h"
#include "scenes/dishes/ChickenWings.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"
#include "scenes/dishes/TouchTaskDispatch.h"

class ProgressDefault;
class PumpWare;
class SeasoningShaker;
class VoSkeletonAnimation;
class WokWorld;

// The chicken's second and last step: three side foods, one from each of three boards, go into
// the wok (their choice makes the recipe); the spatula stirs them twelve strokes (graded by time);
// the wings go in; shakers and pump wares season the wok to a full bar; the lid goes on while the
// kitchen clock runs and the wok turns into the dish; the garnish goes on and the finished dish is
// handed to the dish result. The large tools (spatula, lid, garnish) take their touches through
// the scene layer's task dispatch.
class P004_02 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p004_chicken_02.json";
  static constexpr const char* kBladeShapeFile = "game/box2d/p008_truner.plist";
  static constexpr const char* kBladeShape = "truner_collision00";
  // Distances from the glow, in world points.
  static constexpr float kWokRadius = 200.f;
  static constexpr float kStirRadius = 190.f;
  static constexpr float kSeasoningRadius = 160.f;
  // The tasks of the dispatch.
  static constexpr int kSpatulaTask = 0;
  static constexpr int kLidTask = 1;
  static constexpr int kGarnishTask = 2;
  // The finished dish's points on top of the stirring's.
  static constexpr int kDishPoints = 200;

  // The stages the step runs through, in order.
  enum class Phase { SideFoods, Stirring, Wings, Seasoning, Lid, Clock, Garnish, Done };

  GameNumber getGameNumber() override { return GAME_P004_02; }
  void onEnterTransitionDidFinish() override;
  // Steps the wok world.
  void update(float dt) override;
  void onNextButtonClick() override;

  void InitBeforGame();
  void playSmoke02();
  void stopSmoke02();

  // ----- stirring (task 0) -----
  void moveInTruner();
  bool Do_E_Task_Truner_TouchAble(VoTouchEvent* event);
  void Do_E_Task_Truner_Moving(VoTouchEvent* event);
  void Do_E_Task_Truner_TouchEnded(VoTouchEvent* event);
  // ----- wings -----
  bool onChickenWingTouchAble(engine::Node* node, VoTouchEvent* event) {
    return wingsPart_.onChickenWingTouchAble(node, event);
  }
  // ----- seasoning -----
  void moveInSeasoningBoard();
  void CoverThePot();
  void pFinshGame();

  // ----- what the step shows (null when its document lacks it) -----
  Phase getPhase() const;
  int getTask() const { return dispatch_.getTask(); }
  VoSprite* getGlow() const { return glow_; }
  VoSprite* getSpatula() const { return spatula_; }
  VoBase* getBladePoint() const { return bladePoint_; }
  VoSprite* getLid() const { return plating_.getLid(); }
  engine::Node* getPotRect() const { return plating_.getPotRect(); }
  VoSprite* getGarnish() const { return plating_.getGarnish(); }
  VoSprite* getGarnishBoard() const { return plating_.getGarnishBoard(); }
  VoLayer* getLegLayer() const { return wingsPart_.getLegLayer(); }
  VoSprite* getPlate() const { return wingsPart_.getPlate(); }
  VoSprite* getFinishedFood() const { return plating_.getFinishedFood(); }
  VoSkeletonAnimation* getSpices() const { return plating_.getSpices(); }
  VoSkeletonAnimation* getClockSkeleton() const { return plating_.getClockSkeleton(); }
  KitchenClock* getClock() const { return plating_.getClock(); }
  engine::Node* getAttachNode() const { return attachNode_; }
  const std::array<VoLayer*, 3>& getFoodBoards() const { return sideFoods_.getFoodBoards(); }
  const std::vector<VoBase*>& getFoodItems() const { return sideFoods_.getFoodItems(); }
  int getBoardNumber() const { return sideFoods_.getBoardNumber(); }
  const std::vector<VoSprite*>& getWings() const { return wingsPart_.getWings(); }
  const std::vector<VoSprite*>& getWokPieces() const { return sideFoods_.getWokPieces(); }
  const ChickenDishRules::Chosen& getChosenFoods() const { return sideFoods_.getChosenFoods(); }
  int getDishType() const { return sideFoods_.getDishType(); }
  int getStepPoints() const { return stepPoints_; }
  int getStrokeCount() const { return strokeCount_; }
  float getStrokeLength() const { return strokeLength_; }
  bool isStirringDone() const { return stirringDone_; }
  bool isWingGateOpen() const { return wingsPart_.isWingGateOpen(); }
  WokWorld* getWokWorld() const { return world_.get(); }
  VoLayer* getSeasoningBoard() const { return seasoningBoard_; }
  SeasoningStage& getSeasoning() { return seasoning_; }
  ProgressDefault* getBar() const { return bar_; }
  const std::vector<std::unique_ptr<PumpWare>>& getPumpWares() const { return wares_; }

 protected:
  P004_02();
  ~P004_02() override;
  friend class PBase;

  void setUpStep() override;

 private:
  void initTasks();
  void initPlating();
  // The glow, the drop hint, the oil and the spatula.
  void initWokNodes();
  void initSeasoningBoard();
  // The wok's contents fade over `seconds` under the lid while the stewing smoke rises.
  void fadeContents(float seconds);
  void playHintToGlow(engine::Node* from, float delay, float pause);
  bool isNearGlow(const engine::Vec2& worldPoint, float radius) const;

  Phase phase_ = Phase::SideFoods;
  TouchTaskDispatch dispatch_;
  ChickenSideFoods sideFoods_;
  ChickenPlating plating_;
  ChickenWings wingsPart_;
  SeasoningStage seasoning_;
  std::vector<std::unique_ptr<SeasoningShaker>> shakers_;
  std::vector<std::unique_ptr<PumpWare>> wares_;
  VoLayer* seasoningBoard_ = nullptr;
  ProgressDefault* bar_ = nullptr;
  engine::Node* seasoningNode_ = nullptr;
  engine::Node* seasoningDownNode_ = nullptr;
  VoSprite* glow_ = nullptr;

  std::unique_ptr<WokWorld> world_;
  VoSkeletonAnimation* wokOil_ = nullptr;
  VoSprite* spatula_ = nullptr;
  VoBase* bladePoint_ = nullptr;
  engine::Node* attachNode_ = nullptr;
  engine::Node* thing_ = nullptr;
  bool firstStroke_ = true;
  int64_t firstStrokeTime_ = 0;
  int64_t lastStrokeTime_ = 0;
  float strokeLength_ = 0.f;
  int strokeCount_ = 0;
  bool stirringDone_ = false;
  int stepPoints_ = 0;
  bool finished_ = false;
};
