#pragma once

#include <array>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SaladRules.h"

class ProgressDefault;
class TipArrowSprite;
class VoLayer;
class VoScrollLayer;
class VoSprite;

// The two lists the side board carries, one per list stage.
enum eScrollLayerIdx {
  SCROLL_FOODS = 0,
  SCROLL_SAUCES = 1,
};

// The salad, the whole dish in one scene: six lettuce leaves laid into the bowl, ten pieces of
// food dragged out of a list into it, sauce poured over it until the bowl is covered, and the
// bowl turned by a circling finger until the dressed salad has faded in. The recipe found from
// the sauce and the foods goes into the recipe book, the bowl becomes the held food and the dish
// result scene follows.
class P001 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p001_salad.json";

  static void asyncLoadSceneResource();

  GameNumber getGameNumber() override { return GAME_P001; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;
  void update(float dt) override;

  P001() = default;

 protected:
  const char* getLayoutDocument() const override { return kLayoutDocument; }
  void setUpStep() override;

 private:
  // ----- set-up -----
  void initVecSpotUseCount();
  void initProgressDefault();
  void initBowl();
  void initScrollBoard();
  void initFoodScrollLayer();
  void initSpotScrollLayer();
  void initSpotRect();
  void initButtonArrowTip();

  // ----- leaves -----
  void bowlSmallRunInAction();
  void bowlSmallRunOutAction();
  void playLeafArrowTip(float delay);
  void stopLeafArrowTip();
  bool onLeafTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onLeafWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onLeafTouchEnded(engine::Node* node, VoTouchEvent* event);
  void leafPlaced();

  // ----- board, bar and lists -----
  void showProgressDefault();
  void hideProgressDefault();
  void setProgressDefaultPercent(float percent);
  void progressDefaultFinish();
  void scrollLayerRunInAction(eScrollLayerIdx index);
  void scrollLayerRunOutAction();
  bool isItemDragOut(VoTouchEvent* event) const;

  // ----- foods -----
  bool onFoodTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onFoodWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onFoodTouchEnded(engine::Node* node, VoTouchEvent* event);
  void addFoodIdxToUsedVec(int food);

  // ----- sauce -----
  bool onSpotTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onSpotWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onSpotTouchEnded(engine::Node* node, VoTouchEvent* event);
  void addCountToVecSpotCount(int sauce);
  int getMaxCountIdx() const;
  // Marks the grid cell under the pouring point; true when it was new.
  bool pourAt(engine::Node* bottle, int sauce);

  // ----- recipe and tossing -----
  int getSaladIdx(int sauce) const;
  void initSaladByFoodsAndSauece();
  void copyUserPropertiesAndAddedToParent(engine::Node* from, engine::Node* to);
  void setOpacityAndRotation(float turn);
  bool onBowlLayerTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onBowlLayerWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onBowlLayerTouchEnded(engine::Node* node, VoTouchEvent* event);
  void playTurnTip(float delay);

  // The slot and circle hints: a blink forever, or a fade out after which the node hides.
  static void repeatFade(engine::Node* node, int opacity, bool on, float duration, int tag);
  void startSecondsCounter();
  void stopSecondsCounter();
  engine::Vec2 bowlWorldPosition() const;
  engine::Node* bowlParent() const;

  // ----- document nodes -----
  VoLayer* bowl_ = nullptr;
  VoSprite* bowlBackground_ = nullptr;
  engine::Node* spotLayer_ = nullptr;
  VoSprite* circle_ = nullptr;
  VoLayer* leafPlate_ = nullptr;
  VoSprite* ware_ = nullptr;
  VoLayer* board_ = nullptr;
  VoSprite* sidebar_ = nullptr;
  VoSprite* sidebarFront_ = nullptr;
  VoSprite* sidebarBig_ = nullptr;
  VoSprite* sidebarFrontBig_ = nullptr;
  VoScrollLayer* foodList_ = nullptr;
  VoScrollLayer* sauceList_ = nullptr;

  // ----- created nodes -----
  ProgressDefault* progressBar_ = nullptr;
  TipArrowSprite* leafArrow_ = nullptr;
  TipArrowSprite* turnArrow_ = nullptr;
  std::array<VoSprite*, 3> pictures_{};

  // ----- leaves -----
  std::array<int, 6> leafOrder_{0, 1, 2, 3, 4, 5};
  int leafKind_ = 0;
  engine::Node* leafInHand_ = nullptr;
  // How many leaves lie in the bowl; the next one taken is the leaf of that place in leafOrder_.
  int leavesLaid_ = 0;
  engine::Node* slotInHand_ = nullptr;

  // ----- foods and sauces -----
  float bowlRadius_ = 0.f;
  std::array<std::array<bool, SaladRules::kGridRows>, SaladRules::kGridColumns> cells_{};
  int preMarkedCells_ = 0;
  int markedCells_ = 0;
  int foodDrops_ = 0;
  std::vector<int> usedFoods_;
  std::array<int, SaladRules::kSauceCount> sauceUses_{};
  bool sauceStage_ = false;
  bool itemInHand_ = false;
  bool draggedOut_ = false;
  bool sauceComplete_ = false;

  // ----- timing and tossing -----
  float seconds_ = 0.f;
  bool updateScheduled_ = false;
  bool bowlReady_ = false;
  bool tossDone_ = false;
  float accumulatedTurn_ = 0.f;
  int pictureIndex_ = 0;
  engine::Vec2 bowlCentre_;
  engine::Vec2 previousPoint_{-999.f, -999.f};
  bool dishHandedOver_ = false;
};
