/*
 * Runs the salad step as a chain of stages, each begun by the callback or delay that ends the one
 * before: the leaves are laid, foods are dragged from a list into the bowl, sauces follow on the
 * same board, the salad is tossed and the dish is handed over. Both list stages end through the
 * one progress bar, and sauceStage_ tells which of them has just finished. The leaves, sauce and
 * toss helpers get the bowl's nodes during set-up and report back through lambdas. The sauce and
 * toss stages share one seconds counter, from which their grades are taken.
 */
#include "scenes/dishes/P001.h"

#include <cmath>
#include <string>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/ProgressDefault.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/SaladMoves.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

using engine::CallFunc;
using engine::Node;
using engine::Vec2;

namespace {

const PBase::Registration<P001> s_loader(GAME_P001);

constexpr int kLeavesPoints = 100;
// The pieces are looked up by name in each list item, food01 to food05; one that is missing is
// skipped.
constexpr int kPiecesPerFood = 5;
constexpr int kListTouchPriority = 128;
constexpr int kDragActionTag = SaladMoves::kDragActionTag;
constexpr float kQuickSeconds = 0.1f;
constexpr float kReturnSeconds = 0.3f;
constexpr float kBoardSeconds = 0.5f;
constexpr float kNextStageDelay = 0.5f;
constexpr float kHandOverDelay = 2.5f;
// Both factors multiply the piece's saved list scale, not its current one: a piece saved at 0.4 is
// held at 1.0 and lies in the bowl at 0.88.
constexpr float kHeldPieceScale = 2.5f;
constexpr float kDroppedPieceScale = 2.2f;

}  // namespace

// ----- set-up -----

void P001::setUpStep() {
  sauceStage_ = false;
  sidebar_ = findSprite("sidebar");
  sidebarFront_ = findSprite("sidebar_front");
  sidebarBig_ = findSprite("sidebar_big");
  sidebarFrontBig_ = findSprite("sidebar_front_big");
  for (VoSprite* side : {sidebar_, sidebarFront_, sidebarBig_, sidebarFrontBig_}) {
    if (side) side->setVisible(false);
  }
  initProgressDefault();
  initBowl();
  initScrollBoard();
  initFoodScrollLayer();
  // This has to come after initBowl, which finds the bowl, spot layer and circle and works out the
  // radius passed here. The sauces drive the same bar as the foods through the second callback.
  sauce_.setUp(this, bowl_, bowlRadius_, spotLayer_, circle_,
               {[this] { startSecondsCounter(); }, [this](float percent) { setProgressDefaultPercent(percent); }});
  leaves_.makeArrow();
}

void P001::initProgressDefault() {
  Node* place = findNode("progressBar_pos");
  progressBar_ = ProgressDefault::create(sceneJson);
  if (!progressBar_) {
    engine::log("P001: the progress bar could not be built; the list stages cannot end");
    return;
  }
  if (place) progressBar_->setPosition(place->getPosition());
  sceneJson->addChild(progressBar_, ZOrder::P001::kProgress);
  // No other call here leads to progressDefaultFinish, so both list stages depend on this callback
  // to end.
  progressBar_->setOnProgressComplete([this] { progressDefaultFinish(); });
}

void P001::initBowl() {
  initBowlNodes();
  toss_.makeArrow(this);
  if (Node* area = findNode("areaRadius")) {
    const engine::Size size = area->getContentSize();
    // The radius is the full diagonal of the area node, not half of it: an area of 300 by 400
    // gives 500. The circle's size and the drop test for foods both use it.
    bowlRadius_ = std::sqrt(size.width * size.width + size.height * size.height);
  }
  if (circle_) {
    const float width = circle_->getContentSize().width;
    // Scales the picture so that its width equals the bowl's diameter: with a radius of 500, a
    // picture 400 wide gets scale 2.5. The check on the width keeps the division from meeting
    // zero.
    if (width > 0.f) circle_->setScale(bowlRadius_ * 2.f / width);
    circle_->setVisible(false);
    circle_->setOpacity(0);
  }
  leaves_.setUp(this, bowl_, [this] { leavesLaid(); });
  if (bowlBackground_) {
    bowlBackground_->setLocalZOrder(ZOrder::P001::kBowlBackground);
    bowlBackground_->setVisible(false);
  }
  if (spotLayer_) {
    spotLayer_->setLocalZOrder(ZOrder::P001::kSpotLayer);
    // The spots fade with the bowl under the first picture, so the layer passes its fade on.
    spotLayer_->setCascadeOpacityEnabled(true);
  }
  if (bowl_) bowlCentre_ = bowl_->getPositionWorld();
  toss_.setUp(this, bowl_, spotLayer_, {[this] { startSecondsCounter(); }, [this] { tossed(); }});
}

void P001::initBowlNodes() {
  // "bolw_salad" is how the salad's document spells the bowl's two nodes.
  bowl_ = findLayer("bolw_salad");
  bowlBackground_ = findSprite("bolw_salad_bg");
  spotLayer_ = findNode("spotLayer");
  circle_ = findSprite("circle");
}

void P001::initScrollBoard() {
  board_ = findLayer("layer_sidebar");
  initBoardLayer(board_);
}

void P001::initFoodScrollLayer() {
  foodList_ = findScrollLayer("foodScroll");
  if (!foodList_) return;
  foodList_->setTouchSwallowsTouches(false);
  std::string plateImage = GameSaveData::getInstance()->getEquipedPlate();
  if (!engine::FileUtils::getInstance()->isFileExist(plateImage)) {
    // The document's own plates stay rather than ten empty ones.
    engine::log("P001: no picture \"%s\" for the equipped plate; the list keeps its plates", plateImage.c_str());
    plateImage.clear();
  }
  int number = 0;
  for (VoScrollItem* item : foodList_->getItems()) {
    // Counted before the checks below, so a plate's number follows the item's place in the list:
    // the third item gets plate03 even when the second has no content.
    ++number;
    Node* content = item ? item->getContentNode() : nullptr;
    if (!content) continue;
    if (auto* plate = dynamic_cast<VoSprite*>(findChild(foodList_, NumberedText::of("plate%02d", number).c_str()))) {
      if (!plateImage.empty()) plate->loadSpriteTexture(plateImage, false, false);
    }
    for (int i = 0; i < kPiecesPerFood; ++i) {
      auto* piece = dynamic_cast<VoSprite*>(findChild(content, NumberedText::of("food%02d", i + 1).c_str()));
      if (!piece) continue;
      piece->noClickMoveEffect();
      piece->setTouchSwallowsTouches(true);
      // food01 gets z-order 10 and food05 gets 6, so the earlier pieces lie on top of the later
      // ones.
      piece->setLocalZOrder(10 - i);
      piece->setTouchPriority(kListTouchPriority);
      // Saved before a touch can swell the piece. The touch handlers take both the enlarged sizes
      // and the way back from this value.
      piece->saveCurrentScale();
      TouchBinder::bind(piece, this, &P001::onFoodTouchAble, &P001::onFoodWillMoveTo, &P001::onFoodTouchEnded);
    }
  }
  foodList_->setVisible(false);
}

// ----- the entrance and the leaves -----

void P001::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  if (!bowlBackground_) {
    // Without the bowl's backdrop there is nothing to pop in; the plate comes in at once.
    leaves_.bringPlate();
    return;
  }
  pushPopNodeToList(bowlBackground_, 1);
  showPopNode([this] { leaves_.bringPlate(); });
}

void P001::leavesLaid() {
  // Laying the leaves is not measured: it always shows great and gives the full points, but
  // without the step sound of a measured stage.
  GameSaveData::getInstance()->addScore(kLeavesPoints);
  showScore(ScoreKind::Great, bowlWorldPosition());
  playParticle(sceneJson, "step01", Vec2::ZERO);
  leaves_.takePlateAway();
  delayExecute(kNextStageDelay, [this] {
    scrollLayerRunInAction(SCROLL_FOODS);
    showProgressDefault();
  });
}

// ----- board, bar and lists -----

void P001::showProgressDefault() {
  if (progressBar_) {
    // Emptied before it is shown, or the sauce stage would open with the bar still full from the
    // foods.
    progressBar_->setPercentage(false, 0.f, false);
    progressBar_->showProgress(true);
  }
  // Undoes the disabling that setProgressDefaultPercent does at 100 percent, so the next list can
  // be used.
  if (board_) board_->setEnabled(true, true);
}

void P001::hideProgressDefault() {
  if (progressBar_) progressBar_->hideProgress();
}

void P001::setProgressDefaultPercent(float percent) {
  // The board goes off before the bar gets its last value, so nothing more can be taken from it
  // while the stage is ending.
  if (percent >= 100.f && board_) board_->setEnabled(false, true);
  if (progressBar_) progressBar_->setPercentage(percent);
}

void P001::scrollLayerRunInAction(eScrollLayerIdx index) {
  if (foodList_) foodList_->setVisible(false);
  if (VoScrollLayer* sauces = sauce_.getList()) sauces->setVisible(false);
  const bool foods = index == SCROLL_FOODS;
  VoScrollLayer* list = foods ? foodList_ : sauce_.getList();
  if (list) {
    // The list starts from its maximum position; the scroll to its limit follows once the board
    // has arrived.
    list->setPositionY(list->getMaxPosition());
    list->setVisible(true);
  }
  for (VoSprite* side : {sidebarBig_, sidebarFrontBig_}) {
    if (side) side->setVisible(foods);
  }
  for (VoSprite* side : {sidebar_, sidebarFront_}) {
    if (side) side->setVisible(!foods);
  }
  // The base measures a board by its child named "sidebar": while the foods are on it, that is
  // the big board.
  if (sidebar_) sidebar_->setName(foods ? "sidebar_big" : "sidebar");
  // The two names are swapped together so that the boards never share one. While the foods are
  // out, a lookup of "sidebar" by name finds the big board, so use the stored pointers instead.
  if (sidebarBig_) sidebarBig_->setName(foods ? "sidebar" : "sidebar_big");
  // Three steps run in turn: the board slides in, the list scrolls to its limit, and only then is
  // the list enabled for touches.
  moveBoardLayerIn(board_, 0.f, kBoardSeconds, CallFunc::create([this, list] {
                     MadeScrollToLimitPosition(list, CallFunc::create([list] {
                                                 if (list) list->setEnabled(true, true);
                                               }),
                                               kBoardSeconds);
                   }));
}

void P001::scrollLayerRunOutAction() { moveBoardLayerOut(board_, 0.f, kBoardSeconds, nullptr); }

bool P001::isItemDragOut(VoTouchEvent* event) const { return isListDragOut(event); }

void P001::progressDefaultFinish() {
  hideProgressDefault();
  scrollLayerRunOutAction();
  if (!sauceStage_) {
    // Set at once rather than after the delay, so the next time the bar fills counts as the end of
    // the sauces.
    sauceStage_ = true;
    gradeStage(SaladRules::foodsGrade(usedFoods_), bowlWorldPosition());
    seconds_ = 0.f;
    delayExecute(kNextStageDelay, [this] {
      showProgressDefault();
      scrollLayerRunInAction(SCROLL_SAUCES);
    });
    return;
  }
  // The counter is stopped and graded before it is zeroed; the toss is then timed from 0 and not
  // from the sauce stage's total.
  stopSecondsCounter();
  gradeStage(SaladRules::timeGrade(seconds_), bowlWorldPosition());
  seconds_ = 0.f;
  initSaladByFoodsAndSauece();
}

// ----- foods -----

bool P001::onFoodTouchAble(Node* node, VoTouchEvent*) {
  auto* piece = VoBase::convertToVoBase(node);
  // One food at a time: itemInHand_ stays set from the moment a piece leaves the list until it is
  // dropped in the bowl or has finished its way back.
  if (itemInHand_ || !piece) return false;
  SaladMoves::swell(piece);
  draggedOut_ = false;
  return true;
}

bool P001::onFoodWillMoveTo(Node* node, VoTouchEvent* event) {
  // After the pull-out the steps below must not run again, or the saved position would be
  // overwritten with one from the middle of the drag.
  if (draggedOut_) return true;
  auto* piece = VoBase::convertToVoBase(node);
  if (!piece || !bowl_ || !isItemDragOut(event)) return false;
  piece->saveCurrentPosition();
  if (!takeListItem(piece, foodList_, bowl_, ZOrder::P001::kFoodClone)) return false;
  // The flags are set only after the piece was really taken; if that fails, the next move can try
  // again.
  draggedOut_ = true;
  itemInHand_ = true;
  Common::sound.play("Common:take");
  SaladMoves::runTagged(node, SaladMoves::moveAndScale(kQuickSeconds, SaladMoves::touchIn(node->getParent(), event),
                                                       piece->getSavedScaleX() * kHeldPieceScale,
                                                       piece->getSavedScaleY() * kHeldPieceScale));
  SaladMoves::repeatFade(circle_, 255, true, 0.f, kDragActionTag);
  return true;
}

void P001::onFoodTouchEnded(Node* node, VoTouchEvent* event) {
  auto* piece = VoBase::convertToVoBase(node);
  if (!piece) return;
  // The piece never left the list, so only the swelling from the touch is undone; there is no
  // position to restore and no clone to settle.
  if (!draggedOut_) {
    SaladMoves::runTagged(node,
                          engine::ScaleTo::create(kQuickSeconds, piece->getSavedScaleX(), piece->getSavedScaleY()));
    return;
  }
  draggedOut_ = false;
  // A touch that ends without an event counts as a miss, and the piece goes back to its list.
  if (event && GameUtils::isTouchInsideNode(event->touch, bowl_, bowlRadius_, engine::Size::ZERO)) {
    Common::sound.play("Common:004");
    itemInHand_ = false;
    ++foodDrops_;
    // The food is known by the tag of the piece's parent, or -1 without one. It is recorded before
    // the bar moves, so the foods' grade includes the last drop. Several pieces of one food give
    // several entries.
    addFoodIdxToUsedVec(node->getParent() ? node->getParent()->getTag() : -1);
    // The division is in whole numbers but still ends on exactly 100: if kFoodDrops were 3, the
    // bar would go 33, 66, 100.
    setProgressDefaultPercent(static_cast<float>(foodDrops_ * 100 / SaladRules::kFoodDrops));
    SaladMoves::repeatFade(circle_, 0, false, 0.f, kDragActionTag);
    auto* clone = dynamic_cast<VoBase*>(piece->getUserRef());
    if (clone) {
      // The clone stays behind in the bowl, so it stops following the piece before the piece is
      // put back at its list place below.
      clone->followNode(nullptr);
      Node* cloneNode = clone->nodeInstance();
      const auto& children = cloneNode->getChildren();
      if (children.size() > 1) {
        // One spread for the whole piece, so its bits scatter a little apart in the bowl.
        const float spread = 1.f + 0.5f * static_cast<float>(engine::Random::randUnit());
        for (size_t i = 0; i < children.size(); ++i) {
          // The bits are found by name, counted from 01, and the number of children only limits
          // the search. With a spread of 1.2, a bit at (20, 10) moves to (24, 12).
          if (Node* bit = cloneNode->getChildByName(NumberedText::of("%02d", static_cast<int>(i) + 1))) {
            bit->setPosition(bit->getPosition() * spread);
          }
        }
      }
      cloneNode->runAction(engine::ScaleTo::create(kQuickSeconds, piece->getSavedScaleX() * kDroppedPieceScale,
                                                   piece->getSavedScaleY() * kDroppedPieceScale));
    }
    // Each piece goes into the bowl once: it stays hidden in its list.
    node->stopActionByTag(kDragActionTag);
    node->setPosition(piece->getSavedPosition());
    node->setScale(piece->getSavedScaleX(), piece->getSavedScaleY());
    // The last argument turns false on the drop that fills the bar, when no further food is
    // wanted.
    keepListItemClone(piece, foodList_, foodDrops_ < SaladRules::kFoodDrops);
    return;
  }
  SaladMoves::repeatFade(circle_, 0, false, kReturnSeconds, kDragActionTag);
  // The hand is freed and the item released only when the piece is home. This action has to run to
  // its end, because until then onFoodTouchAble refuses every food.
  SaladMoves::runTagged(
      node, engine::Sequence::create(SaladMoves::moveAndScale(kReturnSeconds, piece->getSavedPosition(),
                                                              piece->getSavedScaleX(), piece->getSavedScaleY()),
                                     CallFunc::create([this, piece] {
                                       itemInHand_ = false;
                                       releaseListItem(piece, foodList_, true);
                                     }),
                                     nullptr));
}

void P001::addFoodIdxToUsedVec(int food) { usedFoods_.push_back(food); }

// ----- recipe, pictures and tossing -----

int P001::getSaladIdx(int sauce) const { return SaladRules::saladVariant(sauce, usedFoods_); }

void P001::initSaladByFoodsAndSauece() {
  // The sauce is settled first because the variant depends on it as well as on the foods dropped.
  const int sauce = sauce_.getMostUsed();
  const int variant = getSaladIdx(sauce);
  recordVariant(FOOD_SALAD, variant);
  toss_.dress(variant, sauce);
}

// The bowl is finished: from here the dish can only go on to its result.
void P001::tossed() {
  if (sceneJson) sceneJson->setEnabled(false, true);
  if (backButton) backButton->setEnabled(false, true);
  stopSecondsCounter();
  gradeStage(SaladRules::timeGrade(seconds_), bowlWorldPosition());
  // The dish moves on by itself after the pause, through the same handler as the next button.
  delayExecute(kHandOverDelay, [this] { onNextButtonClick(); });
}

void P001::onNextButtonClick() {
  CookingStep::onNextButtonClick();
  hideBackButton();
  if (bowl_) bowl_->setVisible(true);
  if (circle_) circle_->removeFromParent();
  // Cleared because removal may free the node; a repeated call then skips it.
  circle_ = nullptr;
  endDish(bowlParent(), FOOD_SALAD, 0);
}

// ----- the seconds counter -----

void P001::update(float dt) {
  CookingStep::update(dt);
  // The time grows only while updates are scheduled. Stopping keeps the total, so a caller can
  // stop, grade and then reset it.
  seconds_ += dt;
}

void P001::startSecondsCounter() {
  // The helpers may report a start more than once; the flag keeps the update from being scheduled
  // again and leaves the running time alone.
  if (updateScheduled_) return;
  updateScheduled_ = true;
  scheduleUpdate();
}

void P001::stopSecondsCounter() {
  if (!updateScheduled_) return;
  updateScheduled_ = false;
  unscheduleUpdate();
}

// ----- helpers -----

Vec2 P001::bowlWorldPosition() const { return bowl_ ? bowl_->getPositionWorld() : bowlCentre_; }

Node* P001::bowlParent() const { return bowl_ ? bowl_->getParent() : nullptr; }
