#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"

class TipArrowSprite;
class VoSkeletonAnimation;
class WokWorld;

// The chicken's first step: the player turns the stove on, pours oil from the equipped bottle
// into the wok, drops the chicken pieces from the plate into the wok (where they slide about in
// its physics world) and fries them with the equipped spatula until every piece has been turned
// four times. The time from the first turn to the last is graded; then the second step follows.
class P004_01 : public CookingStep {
 public:
  static constexpr const char* kDocument = "game/json/p004_chicken_01.json";
  // The wok's ground and the spatula's blade.
  static constexpr const char* kWokShapeFile = "game/box2d/pot_oil.plist";
  static constexpr const char* kWokShape = "pot_oil";
  static constexpr const char* kBladeShapeFile = "game/box2d/p008_truner.plist";
  static constexpr const char* kBladeShape = "truner_collision00";
  // Distances from the glow, in world points.
  static constexpr float kPourRadius = 200.f;
  static constexpr float kDropRadius = 180.f;
  static constexpr float kStrokeRadius = 200.f;
  // Actions on a piece's overlays that a turn waits for.
  static constexpr int kOverlayTag = 2501;

  // What the step is waiting for.
  enum class Phase { Intro, Fire, Bottle, Pieces, Frying, Done };

  static void asyncLoadSceneResource();
  GameNumber getGameNumber() override { return GAME_P004_01; }
  void onEnterTransitionDidFinish() override;
  // Steps the wok world.
  void update(float dt) override;

  void playIntroAnimation();
  // ----- fire -----
  void onSwitchClick(engine::Node* node, VoTouchEvent* event);
  // ----- oil -----
  void moveInOilBottle();
  bool onOilBottleTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onOilBottleWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onOilBottleTouchEnded(engine::Node* node, VoTouchEvent* event);
  void putOilInWok();
  // ----- pieces -----
  bool onChickenWingTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onChickenWingMoveTo(engine::Node* node, VoTouchEvent* event);
  void onChickenWingTouchEnded(engine::Node* node, VoTouchEvent* event);
  void putFoodInPhysicsWorld(VoSprite* piece);
  // ----- spatula -----
  void moveInTruner();
  bool onTrunerTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onTrunerWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onTrunerTouchEnded(engine::Node* node, VoTouchEvent* event);
  // Turns every piece under the blade that may turn now; whether at least one did.
  bool isNodeCollisionFood();
  // ----- the end -----
  void setGameScore();
  void compelteGame();
  // ----- hints -----
  void playButtonArrowTip(float delay);
  void stopButtonArrowTip();
  void playWokArrowTip(float delay);
  void stopWokArrowTip();

  // ----- what the step shows (null when its document lacks it) -----
  Phase getPhase() const { return phase_; }
  VoSprite* getGlow() const { return glow_; }
  VoSprite* getSwitch() const { return switch_; }
  VoLayer* getBottleLayer() const { return bottleLayer_; }
  VoSkeletonAnimation* getBottle() const { return bottle_; }
  VoSkeletonAnimation* getWokOil() const { return wokOil_; }
  VoLayer* getLegLayer() const { return legLayer_; }
  VoSprite* getPlate() const { return plate_; }
  VoSprite* getSpatula() const { return spatula_; }
  VoBase* getBladePoint() const { return bladePoint_; }
  const std::vector<VoSprite*>& getWaitingPieces() const { return waitingPieces_; }
  const std::vector<VoSprite*>& getWokPieces() const { return wokPieces_; }
  WokWorld* getWokWorld() const { return world_.get(); }
  float getStrokeLength() const { return strokeLength_; }
  int getDoneCount() const { return doneCount_; }
  int64_t getFirstTurnTime() const { return firstTurnTime_; }
  int64_t getLastTurnTime() const { return lastTurnTime_; }
  TipArrowSprite* getSwitchArrow() const { return switchArrow_; }
  TipArrowSprite* getWokArrow() const { return wokArrow_; }

 protected:
  P004_01();
  ~P004_01() override;
  friend class PBase;

  const char* getLayoutDocument() const override { return kDocument; }
  void setUpStep() override;

 private:
  void initScenceDate();
  void initBottle();
  void initPieces();
  void initArrows();
  // The plate of pieces comes up once the oil has spread.
  void bringUpPieces(float oilStart);
  void playPieceHint(float delay, float pause);
  void shakeBottle();
  bool isNearGlow(const engine::Vec2& worldPoint, float radius) const;
  void handOver();

  Phase phase_ = Phase::Intro;
  engine::Node* thing_ = nullptr;
  VoSprite* wok_ = nullptr;
  VoSkeletonAnimation* wokOil_ = nullptr;
  VoSprite* glow_ = nullptr;
  VoLayer* bottleLayer_ = nullptr;
  VoSkeletonAnimation* bottle_ = nullptr;
  engine::Node* bottleTarget_ = nullptr;
  TipArrowSprite* switchArrow_ = nullptr;
  TipArrowSprite* wokArrow_ = nullptr;
  VoLayer* legLayer_ = nullptr;
  std::vector<VoSprite*> waitingPieces_;
  std::vector<VoSprite*> wokPieces_;
  VoSprite* spatula_ = nullptr;
  VoSprite* plate_ = nullptr;
  std::unique_ptr<WokWorld> world_;
  VoBase* bladePoint_ = nullptr;
  float strokeLength_ = 0.f;
  int doneCount_ = 0;
  int64_t firstTurnTime_ = 0;
  int64_t lastTurnTime_ = 0;
  VoSprite* switch_ = nullptr;
  bool handingOver_ = false;
};
