#pragma once

#include "engine/base/Types.h"
#include "scenes/dishes/CodFire.h"
#include "scenes/dishes/CookingStep.h"

class ProgressPointer;
class QeClippingNode;
class VoSkeletonAnimation;

// The cod's second step: the fish from the cutting board lies in a wok. The player drops a slice
// of ginger on it, puts the wok's front piece in place and turns the fire on; while it burns the
// fish goes from raw to cooked to a darker look and the doneness pointer runs. Turning the fire
// off (possible once the pointer reached its first area) grades the frying; the pointer's end
// turns it off by itself. The two cooked looks go on to the next step as picture names with
// their opacities, the first cooked look first.
class P003_02 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p003_fish_02.json";
  static constexpr const char* kCookedImage = "game/p003_cod/fish/cod_back_cook.png";
  static constexpr const char* kSecondLookImage = "game/p003_cod/fish/cod_back_cook2.png";

  GameNumber getGameNumber() override { return GAME_P003_02; }
  void onEnterTransitionDidFinish() override;
  // The frying look, every frame while the fire burns.
  void update(float dt) override;
  void onNextButtonClick() override;

  // ----- ginger -----
  bool onAddedFoodTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onAddedFoodWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onAddedFoodTouchEnded(engine::Node* node, VoTouchEvent* event);
  // ----- wok front -----
  bool onWokFrontTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onWokFrontWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onWokFrontTouchEnded(engine::Node* node, VoTouchEvent* event);
  // ----- fire switch: it acts as the finger comes down and never takes the touch -----
  bool onFireButtonTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onFireButtonWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onFireButtonTouchEnded(engine::Node* node, VoTouchEvent* event);

  void handFoodRunInAction();
  void handFoodRunOutAction();
  void playDecoFoodAnimation();
  void stopDecoFoodAnimation();
  // The pointer entered its first area: from now on the fire can be turned off.
  void progressRunInScoreArea();
  // The pointer reached its end: the fire goes off by itself.
  void progressRunFinish();
  void closeFire();
  void PFinish();

  // ----- what the step shows (null when its document lacks it) -----
  VoSprite* getGinger() const { return ginger_; }
  VoSkeletonAnimation* getGingerSkeleton() const { return gingerSkeleton_; }
  VoSprite* getRawFish() const { return rawFish_; }
  VoSprite* getCookedFish() const { return cookedFish_; }
  VoSprite* getSecondLookFish() const { return secondLookFish_; }
  VoSprite* getWater() const { return water_; }
  VoSprite* getWokFront() const { return wokFront_; }
  ProgressPointer* getPointer() const { return pointer_; }
  VoBase* getCarriedSeasoning() const { return carriedSeasoning_; }
  bool isWokReady() const { return wokReady_; }
  float getFryingTime() const { return fryingTime_; }
  // The ginger before the frying has moved it, through its first animation, then its second.
  enum class GingerStage { Still = 0, FirstAnimation, SecondAnimation };
  GingerStage getGingerStage() const { return gingerStage_; }
  bool isFireOff() const { return fireClosed_; }
  bool isFinished() const { return finished_; }
  const CodFire& getFire() const { return fire_; }

 protected:
  P003_02() = default;
  friend class PBase;

  void setUpStep() override;

 private:
  void initHand();
  void initFish();
  void initWokFront();
  void initProgressPointer();
  void turnFireOn();
  void turnFireOff();
  // Where the hint finger shows a piece the way onto the fish.
  void playHintToFish(engine::Node* from, float delay);
  // The ginger's way back to the board after a drop that missed the fish.
  void flyGingerBack();
  // Shows the grade of where the pointer stopped and goes on to the end.
  void gradeFrying();
  // The ginger's frying animation of the name played once over exactly the first look's time,
  // whatever its own length.
  void playGingerAnimation(const char* name);

  VoSprite* sideBoard_ = nullptr;
  VoSkeletonAnimation* gingerSkeleton_ = nullptr;
  VoSprite* water_ = nullptr;
  VoSprite* rawFish_ = nullptr;
  VoSprite* cookedFish_ = nullptr;
  VoSprite* secondLookFish_ = nullptr;
  QeClippingNode* fishClipping_ = nullptr;
  VoBase* carriedSeasoning_ = nullptr;
  bool wokReady_ = false;
  VoSprite* wokFront_ = nullptr;
  ProgressPointer* pointer_ = nullptr;
  float fryingTime_ = 0.f;
  GingerStage gingerStage_ = GingerStage::Still;
  CodFire fire_;

  VoSprite* ginger_ = nullptr;
  engine::Vec2 sideBoardRest_;
  engine::Node* fishLayer_ = nullptr;
  engine::Node* wokBack_ = nullptr;
  bool gingerPlaced_ = false;
  bool fireClosed_ = false;
  bool finished_ = false;
};
