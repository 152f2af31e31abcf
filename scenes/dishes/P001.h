#pragma once

#include <array>
#include <vector>

#include "engine/base/Types.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SaladLeaves.h"
#include "scenes/dishes/SaladRules.h"
#include "scenes/dishes/SaladSauce.h"
#include "scenes/dishes/SaladToss.h"

class ProgressDefault;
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
// result scene follows. The step conducts its parts, the leaves, the sauces and the tossing, and
// keeps the board with its two lists, the foods and the clock.
class P001 : public CookingStep {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p001_salad.json";

  GameNumber getGameNumber() override { return GAME_P001; }
  void onEnterTransitionDidFinish() override;
  void onNextButtonClick() override;
  void update(float dt) override;

  P001() = default;

 protected:
  void setUpStep() override;

 private:
  // ----- set-up -----
  void initProgressDefault();
  void initBowl();
  void initScrollBoard();
  void initFoodScrollLayer();
  void initBowlNodes();

  // ----- the stages' ends -----
  void leavesLaid();
  void tossed();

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

  // ----- recipe -----
  int getSaladIdx(int sauce) const;
  void initSaladByFoodsAndSauece();

  void startSecondsCounter();
  void stopSecondsCounter();
  engine::Vec2 bowlWorldPosition() const;
  engine::Node* bowlParent() const;

  // ----- document nodes -----
  VoLayer* bowl_ = nullptr;
  VoSprite* bowlBackground_ = nullptr;
  engine::Node* spotLayer_ = nullptr;
  VoSprite* circle_ = nullptr;
  VoLayer* board_ = nullptr;
  VoSprite* sidebar_ = nullptr;
  VoSprite* sidebarFront_ = nullptr;
  VoSprite* sidebarBig_ = nullptr;
  VoSprite* sidebarFrontBig_ = nullptr;
  VoScrollLayer* foodList_ = nullptr;

  // ----- created nodes and parts -----
  ProgressDefault* progressBar_ = nullptr;
  SaladLeaves leaves_;
  SaladSauce sauce_;
  SaladToss toss_;

  // ----- foods and sauces -----
  float bowlRadius_ = 0.f;
  int foodDrops_ = 0;
  std::vector<int> usedFoods_;
  bool sauceStage_ = false;
  bool itemInHand_ = false;
  bool draggedOut_ = false;

  // ----- timing -----
  float seconds_ = 0.f;
  bool updateScheduled_ = false;
  engine::Vec2 bowlCentre_;
};
