#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/WokFrying.h"

class TipArrowSprite;
class VoSkeletonAnimation;
class WokWorld;

// The chicken's first step: the player turns the stove on, pours oil from the equipped bottle
// into the wok, drops the chicken pieces from the plate into the wok (where they slide about in
// its physics world) and fries them with the equipped spatula until every piece has been turned
// four times. The time from the first turn to the last is graded; then the second step follows.
class P004_01 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p004_chicken_01.json";
  // Actions on a piece's overlays that a turn waits for.
  static constexpr int kOverlayTag = 2501;

  // What the step is waiting for: the wok's own stages, then the step's end.
  enum class Phase { Intro, Fire, Bottle, Pieces, Frying, Done };

  GameNumber getGameNumber() override { return GAME_P004_01; }
  void onEnterTransitionDidFinish() override;
  // Steps the wok world.
  void update(float dt) override;

  // ----- pieces -----
  bool onChickenWingTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onChickenWingMoveTo(engine::Node* node, VoTouchEvent* event);
  void onChickenWingTouchEnded(engine::Node* node, VoTouchEvent* event);
  void putFoodInPhysicsWorld(VoSprite* piece);
  // Turns every piece under the blade that may turn now; whether at least one did.
  bool isNodeCollisionFood();
  // ----- the end -----
  void setGameScore();
  void compelteGame();

  // ----- what the step shows (null when its document lacks it) -----
  Phase getPhase() const;
  const WokFrying& getWok() const { return wok_; }
  VoSprite* getGlow() const { return wok_.getGlow(); }
  VoSprite* getSwitch() const { return wok_.getButtonOff(); }
  VoLayer* getBottleLayer() const { return wok_.getBottleLayer(); }
  VoSkeletonAnimation* getBottle() const { return wok_.getBottle(); }
  VoSkeletonAnimation* getWokOil() const { return wok_.getWokOil(); }
  VoLayer* getLegLayer() const { return legLayer_; }
  VoSprite* getPlate() const { return plate_; }
  VoSprite* getSpatula() const { return wok_.getSpatula(); }
  VoBase* getBladePoint() const { return wok_.getBladePoint(); }
  const std::vector<VoSprite*>& getWaitingPieces() const { return waitingPieces_; }
  const std::vector<VoSprite*>& getWokPieces() const { return wokPieces_; }
  WokWorld* getWokWorld() const { return wok_.getWokWorld(); }
  float getStrokeLength() const { return strokeLength_; }
  int getDoneCount() const { return doneCount_; }
  int64_t getFirstTurnTime() const { return firstTurnTime_; }
  int64_t getLastTurnTime() const { return lastTurnTime_; }
  TipArrowSprite* getSwitchArrow() const { return wok_.getButtonArrow(); }
  TipArrowSprite* getWokArrow() const { return wok_.getWokArrow(); }

 protected:
  P004_01();
  ~P004_01() override;
  friend class PBase;

  void setUpStep() override;

 private:
  void initScenceDate();
  void initPieces();
  // The plate of pieces comes up once the oil has spread.
  void bringUpPieces(float oilStart);
  void playPieceHint(float delay, float pause);
  bool isNearGlow(const engine::Vec2& worldPoint, float radius) const;
  // One move of the held spatula: collects its travel and turns what the blade reaches; true
  // once every piece in the wok is done.
  bool strokeMoved(engine::Touch* touch);
  // The look of a piece's overlay as it turns.
  void showTurn(VoSprite* overlay, int level, bool swapsPicture);
  void handOver();

  WokFrying wok_;
  VoLayer* legLayer_ = nullptr;
  std::vector<VoSprite*> waitingPieces_;
  std::vector<VoSprite*> wokPieces_;
  VoSprite* plate_ = nullptr;
  float strokeLength_ = 0.f;
  int doneCount_ = 0;
  int64_t firstTurnTime_ = 0;
  int64_t lastTurnTime_ = 0;
  bool handingOver_ = false;
};
