#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/ChickenDishRules.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"
#include "scenes/dishes/TouchTaskDispatch.h"

class KitchenClock;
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
  static constexpr const char* kSpicesSkeleton = "game/skeleton/p004_chicken/spices";
  static constexpr const char* kBladeShapeFile = "game/box2d/p008_truner.plist";
  static constexpr const char* kBladeShape = "truner_collision00";
  // Distances from the glow, in world points.
  static constexpr float kWokRadius = 200.f;
  static constexpr float kDropRadius = 190.f;
  static constexpr float kStirRadius = 190.f;
  static constexpr float kWingRadius = 150.f;
  static constexpr float kSeasoningRadius = 160.f;
  static constexpr float kGarnishRadius = 190.f;
  // Short moves that must not be doubled or cut (a side food's pick-up move).
  static constexpr int kShortMoveTag = 2501;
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

  // ----- side foods -----
  bool onFoodChipsTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onFoodChipsMoveTo(engine::Node* node, VoTouchEvent* event);
  void onFoodChipsTouchEnded(engine::Node* node, VoTouchEvent* event);
  void putFoodsChipsInPhysicsWorld(VoBase* layer);
  void madeChickenDishType();
  // ----- stirring (task 0) -----
  void moveInTruner();
  bool Do_E_Task_Truner_TouchAble(VoTouchEvent* event);
  void Do_E_Task_Truner_Moving(VoTouchEvent* event);
  void Do_E_Task_Truner_TouchEnded(VoTouchEvent* event);
  // ----- wings -----
  bool onChickenWingTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onChickenWingMoveTo(engine::Node* node, VoTouchEvent* event);
  void onChickenWingTouchEnded(engine::Node* node, VoTouchEvent* event);
  // ----- seasoning -----
  void moveInSeasoningBoard();
  void CoverThePot();
  // ----- lid (task 1), clock, garnish (task 2) -----
  bool Do_E_Task_PotCover_TouchAble(VoTouchEvent* event);
  void Do_E_Task_PotCover_Moving(VoTouchEvent* event);
  void Do_E_Task_PotCover_TouchEnded(VoTouchEvent* event);
  void startClock();
  bool Do_E_Task_Chip_TouchAble(VoTouchEvent* event);
  void Do_E_Task_Chip_Moving(VoTouchEvent* event);
  void Do_E_Task_Chip_TouchEnded(VoTouchEvent* event);
  // The spices' put-down has ended (the clock's ends go to the clock).
  void onSomeAniComplete(int track, int loopCount, VoSkeletonAnimation* skeleton);
  void pFinshGame();

  // ----- what the step shows (null when its document lacks it) -----
  Phase getPhase() const { return phase_; }
  int getTask() const { return dispatch_.getTask(); }
  VoSprite* getGlow() const { return glow_; }
  VoSprite* getSpatula() const { return spatula_; }
  VoBase* getBladePoint() const { return bladePoint_; }
  VoSprite* getLid() const { return lid_; }
  engine::Node* getPotRect() const { return potRect_; }
  VoSprite* getGarnish() const { return garnish_; }
  VoSprite* getGarnishBoard() const { return garnishBoard_; }
  VoLayer* getLegLayer() const { return legLayer_; }
  VoSprite* getPlate() const { return plate_; }
  VoSprite* getFinishedFood() const { return endFood_; }
  VoSkeletonAnimation* getSpices() const { return spices_; }
  VoSkeletonAnimation* getClockSkeleton() const { return clockNode_; }
  KitchenClock* getClock() const { return clock_.get(); }
  engine::Node* getAttachNode() const { return attachNode_; }
  const std::array<VoLayer*, 3>& getFoodBoards() const { return foodBoards_; }
  const std::vector<VoBase*>& getFoodItems() const { return foodItems_; }
  int getBoardNumber() const { return boardNumber_; }
  const std::vector<VoSprite*>& getWings() const { return wings_; }
  const std::vector<VoSprite*>& getWokPieces() const { return wokPieces_; }
  const ChickenDishRules::Chosen& getChosenFoods() const { return chosen_; }
  int getDishType() const { return dishType_; }
  int getStepPoints() const { return stepPoints_; }
  int getStrokeCount() const { return strokeCount_; }
  float getStrokeLength() const { return strokeLength_; }
  bool isStirringDone() const { return stirringDone_; }
  bool isWingGateOpen() const { return wingGate_; }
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
  void initClock();
  // The glow, the dish, the drop hint, the oil, the spatula, the lid and the garnish board.
  void initWokNodes();
  void initWings();
  void initSpices();
  void initSeasoningBoard();
  void initFoodBoards();
  void moveInFoodBoard();
  void playHintToGlow(engine::Node* from, float delay, float pause);
  bool isNearGlow(const engine::Vec2& worldPoint, float radius) const;
  void wingPutInWok(VoSprite* wing);
  void allWingsIn();

  Phase phase_ = Phase::SideFoods;
  TouchTaskDispatch dispatch_;
  SeasoningStage seasoning_;
  std::vector<std::unique_ptr<SeasoningShaker>> shakers_;
  std::vector<std::unique_ptr<PumpWare>> wares_;
  VoLayer* seasoningBoard_ = nullptr;
  ProgressDefault* bar_ = nullptr;
  engine::Node* seasoningNode_ = nullptr;
  engine::Node* seasoningDownNode_ = nullptr;
  VoSprite* glow_ = nullptr;

  std::unique_ptr<WokWorld> world_;
  VoSkeletonAnimation* clockNode_ = nullptr;
  std::unique_ptr<KitchenClock> clock_;
  VoSkeletonAnimation* spices_ = nullptr;
  VoSkeletonAnimation* wokOil_ = nullptr;
  VoSprite* garnishBoard_ = nullptr;
  VoSprite* garnish_ = nullptr;
  VoSprite* lid_ = nullptr;
  engine::Node* potRect_ = nullptr;
  VoSprite* spatula_ = nullptr;
  VoBase* bladePoint_ = nullptr;
  VoLayer* legLayer_ = nullptr;
  VoSprite* plate_ = nullptr;
  VoSprite* endFood_ = nullptr;
  VoSprite* dropHint_ = nullptr;
  engine::Node* attachNode_ = nullptr;
  std::vector<VoSprite*> wings_;
  std::vector<VoSprite*> wokPieces_;
  std::array<VoLayer*, 3> foodBoards_{};
  std::vector<VoBase*> foodItems_;
  engine::Node* thing_ = nullptr;
  engine::Vec2 restPoint_;
  int boardNumber_ = 0;
  bool firstStroke_ = true;
  int64_t firstStrokeTime_ = 0;
  int64_t lastStrokeTime_ = 0;
  float strokeLength_ = 0.f;
  int strokeCount_ = 0;
  bool stirringDone_ = false;
  ChickenDishRules::Chosen chosen_{};
  int dishType_ = 0;
  int stepPoints_ = 0;
  bool wingGate_ = true;
  bool finished_ = false;
};
