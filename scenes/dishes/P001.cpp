#include "scenes/dishes/P001.h"

#include <algorithm>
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
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

using engine::CallFunc;
using engine::Node;
using engine::Vec2;

namespace {

const PBase::Registration<P001> s_loader(GAME_P001);

constexpr int kLeafCount = 6;
constexpr int kLeafKinds = 3;
constexpr int kLeavesPoints = 100;
// The leaf plate waits this far above its place until the bowl is in.
constexpr float kPlateLift = 275.f;
constexpr int kPlateZOrder = ZOrder::kAboveSiblings;
constexpr int kTopLeafZOrder = 106;
constexpr int kBowlBackgroundZOrder = 100;
constexpr int kSpotLayerZOrder = 958;
constexpr int kFoodCloneZOrder = 957;
constexpr int kSauceCloneZOrder = 959;
constexpr int kTurnArrowZOrder = 960;
constexpr int kProgressZOrder = 200;
constexpr int kPiecesPerFood = 5;
constexpr int kListTouchPriority = 128;
// Every animation a dragged thing runs carries this tag, so the next one replaces it.
constexpr int kDragActionTag = 1;
constexpr float kQuickSeconds = 0.1f;
constexpr float kReturnSeconds = 0.3f;
constexpr float kBoardSeconds = 0.5f;
constexpr float kNextStageDelay = 0.5f;
constexpr float kHandOverDelay = 2.5f;
constexpr float kLeafTipDelay = 3.f;
constexpr float kTipPause = 3.f;
constexpr float kTipDuration = 1.f;
constexpr float kTurnTipAgainDelay = 2.f;
// One picture of the dressed salad fades in over this much bowl turn.
constexpr float kTurnPerPicture = 1080.f;
constexpr int kPictureCount = 3;
constexpr float kHeldPieceScale = 2.5f;
constexpr float kDroppedPieceScale = 2.2f;
constexpr float kHeldBottleScale = 1.5f;
constexpr float kHeldBottleRotation = -90.f;
constexpr float kSpotStartScale = 0.65f;
constexpr float kSpotGrowSeconds = 0.2f;
constexpr float kSwellScale = 1.1f;

// The point of the touch in the node's space; the origin without either.
Vec2 touchIn(Node* node, const VoTouchEvent* event) {
  if (!node || !event || !event->touch) return Vec2::ZERO;
  return node->convertToNodeSpace(event->touch->getLocation());
}

engine::FiniteTimeAction* moveAndScale(float seconds, const Vec2& to, float scaleX, float scaleY) {
  return engine::Spawn::create(engine::MoveTo::create(seconds, to), engine::ScaleTo::create(seconds, scaleX, scaleY),
                               nullptr);
}

void runTagged(Node* node, engine::Action* action) {
  node->stopActionByTag(kDragActionTag);
  action->setTag(kDragActionTag);
  node->runAction(action);
}

void swell(VoBase* item) {
  runTagged(item->nodeInstance(), engine::ScaleTo::create(kQuickSeconds, item->getSavedScaleX() * kSwellScale,
                                                          item->getSavedScaleY() * kSwellScale));
}

}  // namespace

void P001::asyncLoadSceneResource() { preloadDocument(kLayoutDocument); }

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
  initVecSpotUseCount();
  initProgressDefault();
  initBowl();
  initScrollBoard();
  initFoodScrollLayer();
  initSpotScrollLayer();
  initSpotRect();
  initButtonArrowTip();
}

void P001::initVecSpotUseCount() { sauceUses_.fill(0); }

void P001::initProgressDefault() {
  Node* place = findNode("progressBar_pos");
  progressBar_ = ProgressDefault::create(sceneJson);
  if (!progressBar_) {
    engine::log("P001: the progress bar could not be built; the list stages cannot end");
    return;
  }
  if (place) progressBar_->setPosition(place->getPosition());
  sceneJson->addChild(progressBar_, kProgressZOrder);
  progressBar_->setOnProgressComplete([this] { progressDefaultFinish(); });
}

void P001::initBowl() {
  tossDone_ = false;
  // "bolw_salad" is how the salad's document spells the bowl's two nodes.
  bowl_ = findLayer("bolw_salad");
  bowlBackground_ = findSprite("bolw_salad_bg");
  spotLayer_ = findNode("spotLayer");
  circle_ = findSprite("circle");
  leafPlate_ = findLayer("layer_ware");

  if (VoSprite* placeholder = findSprite("Rotationarrow")) {
    placeholder->setVisible(false);
    turnArrow_ = TipArrowSprite::create(placeholder->getSpriteFileName(), placeholder->getPosition(), 0.f, 1.f);
    if (turnArrow_) {
      sceneJson->addChild(turnArrow_, kTurnArrowZOrder);
      turnArrow_->setVisible(false);
    }
  }
  if (Node* area = findNode("areaRadius")) {
    const engine::Size size = area->getContentSize();
    bowlRadius_ = std::sqrt(size.width * size.width + size.height * size.height);
  }
  if (circle_) {
    const float width = circle_->getContentSize().width;
    if (width > 0.f) circle_->setScale(bowlRadius_ * 2.f / width);
    circle_->setVisible(false);
    circle_->setOpacity(0);
  }
  std::shuffle(leafOrder_.begin(), leafOrder_.end(), engine::Random::generator());
  leafKind_ = VoUtils::randomInt(kLeafKinds);
  const std::string leafImage = NumberedText::of("game/p001_salad/lettuce_leaf%02d.png", leafKind_ + 1);
  if (bowlBackground_) {
    bowlBackground_->setLocalZOrder(kBowlBackgroundZOrder);
    bowlBackground_->setVisible(false);
  }
  if (spotLayer_) {
    spotLayer_->setLocalZOrder(kSpotLayerZOrder);
    // The spots fade with the bowl under the first picture, so the layer passes its fade on.
    spotLayer_->setCascadeOpacityEnabled(true);
  }
  if (bowl_) {
    bowl_->noClickMoveEffect();
    TouchBinder::bind(bowl_, this, &P001::onBowlLayerTouchAble, &P001::onBowlLayerWillMoveTo,
                      &P001::onBowlLayerTouchEnded);
    bowlCentre_ = bowl_->getPositionWorld();
    for (int i = 0; i < kLeafCount; ++i) {
      auto* slot = dynamic_cast<VoSprite*>(findChild(bowl_, NumberedText::of("pos%02d", leafOrder_[i] + 1).c_str()));
      if (!slot) continue;
      slot->loadSpriteTexture(leafImage, false, false);
      slot->setVisible(false);
      slot->setOpacity(0);
    }
  }
  previousPoint_ = Vec2::ZERO;
  if (leafPlate_) {
    leafPlate_->saveCurrentPosition();
    leafPlate_->setPosition(leafPlate_->getSavedPosition() + Vec2(0.f, kPlateLift));
    leafPlate_->setLocalZOrder(kPlateZOrder);
    ware_ = dynamic_cast<VoSprite*>(findChild(leafPlate_, "ware"));
    for (int i = 0; i < kLeafCount; ++i) {
      auto* leaf =
          dynamic_cast<VoSprite*>(findChild(leafPlate_, NumberedText::of("leaf%02d", leafOrder_[i] + 1).c_str()));
      if (!leaf) continue;
      leaf->saveCurrentScale();
      leaf->loadSpriteTexture(leafImage, false, false);
      leaf->setVisible(true);
      leaf->setLocalZOrder(kTopLeafZOrder - i);
    }
  }
  if (ware_) {
    ware_->noClickMoveEffect();
    TouchBinder::bind(ware_, this, &P001::onLeafTouchAble, &P001::onLeafWillMoveTo, &P001::onLeafTouchEnded);
  }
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
      piece->setLocalZOrder(10 - i);
      piece->setTouchPriority(kListTouchPriority);
      piece->saveCurrentScale();
      TouchBinder::bind(piece, this, &P001::onFoodTouchAble, &P001::onFoodWillMoveTo, &P001::onFoodTouchEnded);
    }
  }
  foodList_->setVisible(false);
}

void P001::initSpotScrollLayer() {
  sauceList_ = findScrollLayer("saueceScroll");
  if (!sauceList_) return;
  sauceList_->setTouchSwallowsTouches(false);
  for (VoScrollItem* item : sauceList_->getItems()) {
    VoBase* bottle = item ? item->getContentBase() : nullptr;
    if (!bottle) continue;
    bottle->saveCurrentPosition();
    bottle->saveCurrentScale();
    bottle->saveCurrentRotation();
    bottle->noClickMoveEffect();
    bottle->setTouchSwallowsTouches(true);
    bottle->setTouchPriority(kListTouchPriority);
    TouchBinder::bind(bottle, this, &P001::onSpotTouchAble, &P001::onSpotWillMoveTo, &P001::onSpotTouchEnded);
  }
  sauceList_->setVisible(false);
}

void P001::initSpotRect() {
  for (auto& column : cells_) column.fill(false);
  preMarkedCells_ = 0;
  markedCells_ = 0;
  if (!bowl_) return;
  const engine::Size size = bowl_->getContentSize();
  for (int c = 0; c < SaladRules::kGridColumns; ++c) {
    for (int r = 0; r < SaladRules::kGridRows; ++r) {
      if (SaladRules::isCellPreMarked(c, r, size.width, size.height, bowlRadius_)) {
        cells_[c][r] = true;
        ++preMarkedCells_;
        ++markedCells_;
      }
    }
  }
}

void P001::initButtonArrowTip() {
  if (!leafPlate_ || !leafPlate_->getParent()) return;
  leafArrow_ = TipArrowSprite::create("game/common/arrowSmall.png", leafPlate_->getSavedPosition() + Vec2(30.f, 30.f),
                                      -45.f, 1.f);
  if (!leafArrow_) return;
  leafPlate_->getParent()->addChild(leafArrow_, leafPlate_->getLocalZOrder() + 1);
  leafArrow_->setVisible(false);
}

// ----- the entrance and the leaves -----

void P001::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  if (!bowlBackground_) {
    // Without the bowl's backdrop there is nothing to pop in; the plate comes in at once.
    bowlSmallRunInAction();
    return;
  }
  pushPopNodeToList(bowlBackground_, 1);
  showPopNode([this] { bowlSmallRunInAction(); });
}

void P001::bowlSmallRunInAction() {
  if (!leafPlate_) return;
  Common::sound.play("Common:itemIn");
  leafPlate_->setEnabled(false, true);
  leafPlate_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(kBoardSeconds, leafPlate_->getSavedPosition())),
      CallFunc::create([this] {
        leafPlate_->setEnabled(true, true);
        playLeafArrowTip(kLeafTipDelay);
      }),
      nullptr));
}

void P001::bowlSmallRunOutAction() {
  if (!leafPlate_) return;
  leafPlate_->runAction(engine::EaseBackIn::create(
      engine::MoveTo::create(kBoardSeconds, leafPlate_->getSavedPosition() + Vec2(0.f, kPlateLift))));
}

void P001::playLeafArrowTip(float delay) {
  if (!leafArrow_) return;
  leafArrow_->setVisible(true);
  leafArrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kTipPause, kTipDuration);
}

void P001::stopLeafArrowTip() {
  if (leafArrow_) leafArrow_->stopTipAni();
}

bool P001::onLeafTouchAble(Node*, VoTouchEvent* event) {
  if (leafInHand_ || !ware_ || !bowl_ || leavesLaid_ >= kLeafCount) return false;
  const int number = leafOrder_[static_cast<size_t>(leavesLaid_)] + 1;
  auto* leaf = dynamic_cast<VoSprite*>(findChild(leafPlate_, NumberedText::of("leaf%02d", number).c_str()));
  Node* slot = findChild(bowl_, NumberedText::of("pos%02d", number).c_str());
  if (!leaf || !slot) return false;
  Common::sound.play("Common:take");
  stopLeafArrowTip();
  leafInHand_ = leaf;
  slotInHand_ = slot;
  leaf->saveCurrentPosition();
  runTagged(leaf, moveAndScale(kQuickSeconds, touchIn(leafPlate_, event), 1.f, 1.f));
  repeatFade(slot, 180, true, 0.f, kDragActionTag);
  return true;
}

bool P001::onLeafWillMoveTo(Node*, VoTouchEvent* event) {
  if (leafInHand_) leafInHand_->setPosition(touchIn(leafPlate_, event));
  return false;
}

void P001::onLeafTouchEnded(Node*, VoTouchEvent* event) {
  auto* leaf = dynamic_cast<VoSprite*>(leafInHand_);
  Node* slot = slotInHand_;
  if (!leaf || !slot) return;
  if (event && GameUtils::isTouchInsideNode(event->touch, slot)) {
    Common::sound.play("Common:put_item");
    Common::sound.play("P001:003");
    repeatFade(slot, 0, false, 0.f, kDragActionTag);
    const Vec2 target = leaf->getParent()->convertToNodeSpace(slot->getParent()->convertToWorldSpace(slot->getPosition()));
    runTagged(leaf, engine::Sequence::create(moveAndScale(0.2f, target, 1.f, 1.f), CallFunc::create([this, leaf, slot] {
                                               leaf->setVisible(false);
                                               leaf->setPosition(leaf->getSavedPosition());
                                               slot->setVisible(true);
                                               slot->setOpacity(255);
                                               leafPlaced();
                                             }),
                                             nullptr));
    return;
  }
  repeatFade(slot, 0, false, kReturnSeconds, kDragActionTag);
  runTagged(leaf, engine::Sequence::create(moveAndScale(kReturnSeconds, leaf->getSavedPosition(), leaf->getSavedScaleX(),
                                                        leaf->getSavedScaleY()),
                                           CallFunc::create([this] {
                                             leafInHand_ = nullptr;
                                             slotInHand_ = nullptr;
                                             playLeafArrowTip(kLeafTipDelay);
                                           }),
                                           nullptr));
}

void P001::leafPlaced() {
  leafInHand_ = nullptr;
  slotInHand_ = nullptr;
  ++leavesLaid_;
  if (leavesLaid_ < kLeafCount) {
    playLeafArrowTip(kLeafTipDelay);
    return;
  }
  // Laying the leaves is not measured: it always shows great and gives the full points, but
  // without the step sound of a measured stage.
  GameSaveData::getInstance()->addScore(kLeavesPoints);
  showScore(ScoreKind::Great, bowlWorldPosition());
  playParticle(sceneJson, "step01", Vec2::ZERO);
  bowlSmallRunOutAction();
  delayExecute(kNextStageDelay, [this] {
    scrollLayerRunInAction(SCROLL_FOODS);
    showProgressDefault();
  });
}

// ----- board, bar and lists -----

void P001::showProgressDefault() {
  if (progressBar_) {
    progressBar_->setPercentage(false, 0.f, false);
    progressBar_->showProgress(true);
  }
  if (board_) board_->setEnabled(true, true);
}

void P001::hideProgressDefault() {
  if (progressBar_) progressBar_->hideProgress();
}

void P001::setProgressDefaultPercent(float percent) {
  if (percent >= 100.f && board_) board_->setEnabled(false, true);
  if (progressBar_) progressBar_->setPercentage(percent);
}

void P001::scrollLayerRunInAction(eScrollLayerIdx index) {
  if (foodList_) foodList_->setVisible(false);
  if (sauceList_) sauceList_->setVisible(false);
  const bool foods = index == SCROLL_FOODS;
  VoScrollLayer* list = foods ? foodList_ : sauceList_;
  if (list) {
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
  if (sidebarBig_) sidebarBig_->setName(foods ? "sidebar" : "sidebar_big");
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
    sauceStage_ = true;
    gradeStage(SaladRules::foodsGrade(usedFoods_), bowlWorldPosition());
    seconds_ = 0.f;
    delayExecute(kNextStageDelay, [this] {
      showProgressDefault();
      scrollLayerRunInAction(SCROLL_SAUCES);
    });
    return;
  }
  stopSecondsCounter();
  gradeStage(SaladRules::timeGrade(seconds_), bowlWorldPosition());
  seconds_ = 0.f;
  initSaladByFoodsAndSauece();
  bowlReady_ = true;
}

// ----- foods -----

bool P001::onFoodTouchAble(Node* node, VoTouchEvent*) {
  auto* piece = VoBase::convertToVoBase(node);
  if (itemInHand_ || !piece) return false;
  swell(piece);
  draggedOut_ = false;
  return true;
}

bool P001::onFoodWillMoveTo(Node* node, VoTouchEvent* event) {
  if (draggedOut_) return true;
  auto* piece = VoBase::convertToVoBase(node);
  if (!piece || !bowl_ || !isItemDragOut(event)) return false;
  piece->saveCurrentPosition();
  if (!takeListItem(piece, foodList_, bowl_, kFoodCloneZOrder)) return false;
  draggedOut_ = true;
  itemInHand_ = true;
  Common::sound.play("Common:take");
  runTagged(node, moveAndScale(kQuickSeconds, touchIn(node->getParent(), event), piece->getSavedScaleX() * kHeldPieceScale,
                               piece->getSavedScaleY() * kHeldPieceScale));
  repeatFade(circle_, 255, true, 0.f, kDragActionTag);
  return true;
}

void P001::onFoodTouchEnded(Node* node, VoTouchEvent* event) {
  auto* piece = VoBase::convertToVoBase(node);
  if (!piece) return;
  if (!draggedOut_) {
    runTagged(node, engine::ScaleTo::create(kQuickSeconds, piece->getSavedScaleX(), piece->getSavedScaleY()));
    return;
  }
  draggedOut_ = false;
  if (event && GameUtils::isTouchInsideNode(event->touch, bowl_, bowlRadius_, engine::Size::ZERO)) {
    Common::sound.play("Common:004");
    itemInHand_ = false;
    ++foodDrops_;
    addFoodIdxToUsedVec(node->getParent() ? node->getParent()->getTag() : -1);
    setProgressDefaultPercent(static_cast<float>(foodDrops_ * 100 / SaladRules::kFoodDrops));
    repeatFade(circle_, 0, false, 0.f, kDragActionTag);
    auto* clone = dynamic_cast<VoBase*>(piece->getUserRef());
    if (clone) {
      clone->followNode(nullptr);
      Node* cloneNode = clone->nodeInstance();
      const auto& children = cloneNode->getChildren();
      if (children.size() > 1) {
        // One spread for the whole piece, so its bits scatter a little apart in the bowl.
        const float spread = 1.f + 0.5f * static_cast<float>(engine::Random::randUnit());
        for (size_t i = 0; i < children.size(); ++i) {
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
    keepListItemClone(piece, foodList_, foodDrops_ < SaladRules::kFoodDrops);
    return;
  }
  repeatFade(circle_, 0, false, kReturnSeconds, kDragActionTag);
  runTagged(node, engine::Sequence::create(moveAndScale(kReturnSeconds, piece->getSavedPosition(), piece->getSavedScaleX(),
                                                        piece->getSavedScaleY()),
                                           CallFunc::create([this, piece] {
                                             itemInHand_ = false;
                                             releaseListItem(piece, foodList_, true);
                                           }),
                                           nullptr));
}

void P001::addFoodIdxToUsedVec(int food) { usedFoods_.push_back(food); }

// ----- sauce -----

bool P001::onSpotTouchAble(Node* node, VoTouchEvent*) {
  auto* bottle = VoBase::convertToVoBase(node);
  if (!bottle || bottle->getUserRef()) return false;
  draggedOut_ = false;
  swell(bottle);
  return true;
}

bool P001::onSpotWillMoveTo(Node* node, VoTouchEvent* event) {
  auto* bottle = VoBase::convertToVoBase(node);
  if (!bottle || !bowl_) return false;
  if (!draggedOut_) {
    if (!isItemDragOut(event)) return false;
    bottle->saveCurrentPosition();
    VoBase* clone = takeListItem(bottle, sauceList_, bowl_, kSauceCloneZOrder);
    if (!clone) return false;
    draggedOut_ = true;
    Common::sound.play("Common:grab_item");
    if (Node* shadow = findChild(clone->nodeInstance(), "sShadow")) shadow->setVisible(false);
    runTagged(node, engine::Spawn::create(engine::MoveTo::create(kQuickSeconds, touchIn(node->getParent(), event)),
                                          engine::RotateTo::create(kQuickSeconds, kHeldBottleRotation),
                                          engine::ScaleTo::create(kQuickSeconds, bottle->getSavedScaleX() * kHeldBottleScale,
                                                                  bottle->getSavedScaleY() * kHeldBottleScale),
                                          nullptr));
    repeatFade(circle_, 255, true, 0.f, kDragActionTag);
    return true;
  }
  if (sauceComplete_ || !pourAt(dynamic_cast<Node*>(bottle->getUserRef()), node->getTag())) return true;
  float percent = SaladRules::coveragePercent(markedCells_, preMarkedCells_);
  if (percent >= 100.f) {
    sauceComplete_ = true;
    if (event && event->touch) bottle->endThisTouch(event->touch);
    percent = 100.f;
  }
  setProgressDefaultPercent(percent);
  return true;
}

bool P001::pourAt(Node* clone, int sauce) {
  Node* mouth = findChild(clone, "sPos");
  if (!mouth || !mouth->getParent()) return false;
  const Vec2 point = bowl_->convertToNodeSpace(mouth->getParent()->convertToWorldSpace(mouth->getPosition()));
  const engine::Size size = bowl_->getContentSize();
  int column = 0, row = 0;
  if (!SaladRules::cellAt(point, size.width, size.height, column, row) || cells_[column][row]) return false;
  startSecondsCounter();
  GameUtils::playSound("Common:spot");
  cells_[column][row] = true;
  addCountToVecSpotCount(sauce);
  repeatFade(circle_, 0, false, kReturnSeconds, kDragActionTag);
  ++markedCells_;
  if (!spotLayer_) return true;
  VoSprite* spot = VoSprite::create(NumberedText::of("game/p001_salad/spot/spot%02d.png", sauce + 1), false);
  if (!spot) return true;
  spot->setPosition(spotLayer_->convertToNodeSpace(bowl_->convertToWorldSpace(point)));
  spot->setRotation(static_cast<float>(VoUtils::randomInt(360)));
  spotLayer_->addChild(spot);
  spot->setScale(kSpotStartScale);
  spot->runAction(engine::EaseSineIn::create(engine::ScaleTo::create(kSpotGrowSeconds, 1.f)));
  return true;
}

void P001::onSpotTouchEnded(Node* node, VoTouchEvent*) {
  auto* bottle = VoBase::convertToVoBase(node);
  if (!bottle) return;
  draggedOut_ = false;
  repeatFade(circle_, 0, false, kReturnSeconds, kDragActionTag);
  runTagged(node, engine::Sequence::create(
                      engine::Spawn::create(engine::MoveTo::create(kReturnSeconds, bottle->getSavedPosition()),
                                            engine::RotateTo::create(kReturnSeconds, bottle->getSavedRotation()),
                                            engine::ScaleTo::create(kReturnSeconds, bottle->getSavedScaleX(),
                                                                    bottle->getSavedScaleY()),
                                            nullptr),
                      CallFunc::create([this, bottle] {
                        const bool hadClone = bottle->getUserRef() != nullptr;
                        releaseListItem(bottle, sauceList_, hadClone && !sauceComplete_);
                      }),
                      nullptr));
}

void P001::addCountToVecSpotCount(int sauce) {
  // A sauce the document numbers outside the five still pours, but counts for no recipe.
  if (sauce < 0 || sauce >= SaladRules::kSauceCount) return;
  ++sauceUses_[static_cast<size_t>(sauce)];
}

int P001::getMaxCountIdx() const { return SaladRules::mostUsedSauce(sauceUses_); }

// ----- recipe, pictures and tossing -----

int P001::getSaladIdx(int sauce) const { return SaladRules::saladVariant(sauce, usedFoods_); }

void P001::initSaladByFoodsAndSauece() {
  pictureIndex_ = 0;
  accumulatedTurn_ = 0.f;
  const int sauce = getMaxCountIdx();
  const int variant = getSaladIdx(sauce);
  recordVariant(FOOD_SALAD, variant);
  for (int k = 1; k <= kPictureCount; ++k) {
    VoSprite* picture =
        VoSprite::create(NumberedText::of("game/p001_salad/salad/salad%02d_%02d.png", variant, k), false);
    if (!picture) continue;
    picture->setVisible(true);
    picture->setOpacity(0);
    copyUserPropertiesAndAddedToParent(bowl_, picture);
    pictures_[static_cast<size_t>(k - 1)] = picture;
    if (VoSprite* dressing =
            VoSprite::create(NumberedText::of("game/p001_salad/salad/sauece%02d_%02d.png", sauce + 1, k), false)) {
      dressing->setAnchorPoint(Vec2(0.5f, 0.5f));
      const engine::Size size = picture->getContentSize();
      dressing->setPosition(size.width / 2.f, size.height / 2.f);
      picture->addChild(dressing);
    }
  }
  playTurnTip(0.f);
}

void P001::copyUserPropertiesAndAddedToParent(Node* from, Node* to) {
  if (!from || !to || !from->getParent()) {
    engine::log("P001: a salad picture has no bowl to lie in");
    return;
  }
  to->setPosition(from->getPosition());
  to->setRotation(from->getRotation());
  from->getParent()->addChild(to, from->getLocalZOrder());
}

void P001::playTurnTip(float delay) {
  if (!turnArrow_) return;
  turnArrow_->setVisible(true);
  turnArrow_->playTipAni(KuAniTypeArrowSwing, true, delay, kTipPause, kTipDuration);
}

bool P001::onBowlLayerTouchAble(Node*, VoTouchEvent* event) {
  if (event && event->touch) previousPoint_ = event->touch->getLocation();
  if (!bowlReady_) return false;
  startSecondsCounter();
  if (turnArrow_) turnArrow_->stopTipAni();
  return true;
}

bool P001::onBowlLayerWillMoveTo(Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  const Vec2 touch = event->touch->getLocation();
  setOpacityAndRotation(SaladRules::tossTurn(bowlCentre_, previousPoint_, touch));
  if (tossDone_ && bowl_) bowl_->endThisTouch(event->touch);
  previousPoint_ = touch;
  return false;
}

void P001::setOpacityAndRotation(float turn) {
  GameUtils::playSound("P001:002");
  if (pictureIndex_ >= kPictureCount) {
    if (turnArrow_) turnArrow_->stopTipAni();
    tossDone_ = true;
    return;
  }
  VoSprite* current = pictures_[static_cast<size_t>(pictureIndex_)];
  Node* previous = pictureIndex_ == 0 ? static_cast<Node*>(bowl_) : pictures_[static_cast<size_t>(pictureIndex_ - 1)];
  float accumulated = accumulatedTurn_ + std::fabs(turn);
  float alpha = accumulated / kTurnPerPicture * 255.f;
  if (alpha >= 255.f) {
    ++pictureIndex_;
    accumulated = 0.f;
    alpha = 255.f;
  }
  accumulatedTurn_ = accumulated;
  const auto opacity = static_cast<uint8_t>(alpha);
  if (previous) {
    previous->setRotation(previous->getRotation() + turn);
    previous->setOpacity(static_cast<uint8_t>(255 - opacity));
  }
  if (current) {
    current->setRotation(current->getRotation() + turn);
    current->setOpacity(opacity);
  }
  if (bowl_) bowl_->setOpacity(255);
  if (previous == bowl_) {
    if (spotLayer_) spotLayer_->setOpacity(static_cast<uint8_t>(255 - opacity));
  } else if (bowl_) {
    bowl_->setRotation(bowl_->getRotation() + turn);
  }
}

void P001::onBowlLayerTouchEnded(Node*, VoTouchEvent*) {
  Common::sound.stop("P001:002");
  if (bowlReady_ && pictureIndex_ < kPictureCount) playTurnTip(kTurnTipAgainDelay);
  if (!tossDone_ || dishHandedOver_) return;
  dishHandedOver_ = true;
  if (sceneJson) sceneJson->setEnabled(false, true);
  // The bowl is finished: from here the dish can only go on to its result.
  if (backButton) backButton->setEnabled(false, true);
  stopSecondsCounter();
  gradeStage(SaladRules::timeGrade(seconds_), bowlWorldPosition());
  delayExecute(kHandOverDelay, [this] { onNextButtonClick(); });
}

void P001::onNextButtonClick() {
  CookingStep::onNextButtonClick();
  hideBackButton();
  if (bowl_) bowl_->setVisible(true);
  if (circle_) circle_->removeFromParent();
  circle_ = nullptr;
  endDish(bowlParent(), FOOD_SALAD, 0);
}

// ----- the seconds counter -----

void P001::update(float dt) {
  CookingStep::update(dt);
  seconds_ += dt;
}

void P001::startSecondsCounter() {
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

void P001::repeatFade(Node* node, int opacity, bool on, float duration, int tag) {
  if (!node) return;
  node->stopActionByTag(tag);
  node->setVisible(true);
  engine::Action* action = nullptr;
  if (on) {
    action = engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(1.5f, static_cast<uint8_t>(opacity)), engine::DelayTime::create(0.3f),
        engine::FadeOut::create(1.5f), nullptr));
  } else {
    action = engine::Sequence::create(engine::FadeOut::create(duration), engine::Hide::create(), nullptr);
  }
  action->setTag(tag);
  node->runAction(action);
}

Vec2 P001::bowlWorldPosition() const { return bowl_ ? bowl_->getPositionWorld() : bowlCentre_; }

Node* P001::bowlParent() const { return bowl_ ? bowl_->getParent() : nullptr; }
