#include "scenes/dishes/P003_03.h"

#include <algorithm>
#include <cmath>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/ProgressDefault.h"
#include "gameplay/QeClippingNode.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/SeasoningShaker.h"
#include "shell/Common.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"

namespace {

const PBase::Registration<P003_03> s_loader(GAME_P003_03);

using CodToppingRules::kPepper;
using CodToppingRules::kToppingCount;

constexpr int kGridColumns = 8;
constexpr int kGridRows = 6;
constexpr float kFullPercent = 100.f;
constexpr float kBoardSlideSeconds = 0.5f;
constexpr float kNextStageDelay = 0.6f;
constexpr float kQuick = 0.1f;
constexpr float kMoveSeconds = 0.2f;
// The hint finger from a board to the cod.
constexpr float kBoardHintDelay = 0.5f;
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr int kHintCount = 0;
constexpr float kHintSpeed = 500.f;
// Tools.
constexpr float kToolLiftScale = 1.5f;
constexpr float kPumpTickSeconds = 0.2f;
constexpr int kPumpCopyZOrder = 99;
constexpr float kDragOutPumpRatio = 30.f;
constexpr float kOffScreenMargin = 300.f;
constexpr const char* kPumpSound = "P002:010";
// Faces.
constexpr float kFadeSeconds = 1.f;
// Dishes and ornaments.
constexpr int kDishCount = 5;
constexpr int kOrnamentCount = 6;
constexpr float kDishLiftScale = 1.3f;
constexpr float kOrnamentLiftScale = 1.1f;
constexpr int kCopyZOrder = 300;
constexpr int kDishAnimationZOrder = 299;
constexpr float kPlateRadius = 190.f;
constexpr uint8_t kAwayOpacity = 178;
constexpr uint8_t kPlacedAwayOpacity = 127;
constexpr float kPlacedShrink = 0.9f;
constexpr float kDishFadeSeconds = 0.5f;
constexpr const char* kDishAnimation = "aniSke";
// The end.
constexpr float kUnderLayerDelay = 3.f;
constexpr float kEndParticleDelay = 1.f;
constexpr float kEndToResultDelay = 3.f;
// The cod's arrow.
constexpr float kArrowOffset = 30.f;
constexpr int kArrowZOrder = 100;
constexpr float kArrowRestRotation = -45.f;
constexpr float kArrowPause = 3.f;

SeasoningToolStyle codShaker() {
  SeasoningToolStyle style;
  style.holdScale = 1.1f;
  style.holdTag = P003_03::kToolScaleTag;
  // Its sound plays at the drag out, before the lift.
  style.liftSound.clear();
  style.liftScale = kToolLiftScale;
  style.liftScaleSeconds = kMoveSeconds;
  style.liftMoveSeconds = kMoveSeconds;
  style.liftTurns = true;
  style.liftRotation = -120.f;
  style.liftRotateSeconds = kMoveSeconds;
  style.frameworkMoves = true;
  style.stopHintOnEveryMove = false;
  style.minDistance = 10.f;
  style.gain = CodToppingRules::kShakeStep;
  style.soundBeforePlaceGates = true;
  style.releaseMoveSeconds = kMoveSeconds;
  style.releaseScaleSeconds = kMoveSeconds;
  style.releaseRotateSeconds = kMoveSeconds;
  return style;
}

}  // namespace

P003_03::P003_03() = default;
P003_03::~P003_03() = default;

void P003_03::asyncLoadSceneResource() { preloadDocument(kDocument); }

// ----- set-up -----

void P003_03::setUpStep() {
  foodLayer_ = findLayer("foodLayer");
  plate_ = findSprite("plate");
  initProgress();
  initScrollLayer();
  initFish();
  initFishArrowTip();
  initSeasoning();
}

void P003_03::initProgress() {
  seasoning_.setProgress(0.f);
  toppingBar_ = ProgressDefault::create(sceneJson);
  if (!toppingBar_) {
    engine::log("P003_03: no topping bar; the toppings end without one");
    return;
  }
  if (engine::Node* place = findNode("progressBar_pos")) toppingBar_->setPosition(place->getPosition());
  sceneJson->addChild(toppingBar_, kProgressBarZOrder);
  toppingBar_->setOnProgressComplete([this] {
    gradeUnmeasuredStage(worldPositionOf(cod_));
    toppingBar_->hideProgress();
  });
}

VoScrollLayer* P003_03::listOf(VoLayer* board) const {
  return board ? SceneLookup("P003_03", nullptr).childAs<VoScrollLayer>(board, "ScrollView") : nullptr;
}

void P003_03::initScrollLayer() {
  initToppingBoard();
  if ((dishBoard_ = findLayer("layer_sidebar02"))) {
    initItemBoard(dishBoard_, "dishes%02d", kDishCount, -1.f, boardItems_);
  }
  if ((ornamentBoard_ = findLayer("layer_sidebar03"))) {
    initItemBoard(ornamentBoard_, "orna%02d", kOrnamentCount, static_cast<float>(kOrnamentUserTag), ornaments_);
  }
}

void P003_03::initToppingBoard() {
  toppingBoard_ = findLayer("layer_sidebar01");
  if (!toppingBoard_) return;
  initBoardLayer(toppingBoard_);
  VoScrollLayer* list = listOf(toppingBoard_);
  if (!list) {
    findChild(toppingBoard_, "ScrollView");
    toppingBoard_->setEnabled(false, true);
    return;
  }
  // The tools stand still on their board.
  list->pauseScroll();
  list->setFirstPageLoaded(true);
  for (int k = 0; k < kToppingCount; ++k) {
    auto* tool = dynamic_cast<VoLayer*>(findChild(list, CodToppingRules::kToppingNodes[static_cast<size_t>(k)]));
    if (!tool) continue;
    tool->saveCurrentScale();
    tool->setTag(k);
    tool->noClickMoveEffect();
    // The list gave its items touch rows of its own width and let touches through to the rows
    // around; a tool is taken on its own box, and only that tool.
    tool->setCustomizeTouchRect(engine::Rect(engine::Vec2::ZERO, tool->getContentSize()), true);
    tool->setTouchSwallowsTouches(true);
    if (k == kPepper) {
      shaker_ = SeasoningShaker::create(seasoning_, tool, GameSaveData::getInstance()->getEquipedPeperBottle(),
                                        codShaker());
      if (!shaker_) continue;
      // The shaker's own steps run inside the step's: one tool at a time, out only to the left.
      TouchBinder::bind(tool, this, &P003_03::onBottleTouchAble, &P003_03::onBottleWillMoveTo,
                        &P003_03::onBottleTouchEnded);
    } else {
      findChild(tool, "collision_pos");  // the ticks need it; a missing one is named once here
      if (!pumpSkeleton(tool)) findChild(tool, CookingStep::derivedName(tool->getName(), "ani_").c_str());
      TouchBinder::bind(tool, this, &P003_03::onWareTouchAble, &P003_03::onWareWillMoveTo, &P003_03::onWareTouchEnded);
    }
  }
  toolBusy_ = false;
  toppingsDone_ = false;
  seasoning_.setProgress(0.f);
  toppingBoard_->setEnabled(false, true);
}

void P003_03::initItemBoard(VoLayer* board, const char* itemFormat, int count, float userTag,
                            std::vector<VoBase*>& items) {
  initBoardLayer(board);
  VoScrollLayer* list = listOf(board);
  if (list) {
    list->setFirstPageLoaded(true);
  } else {
    findChild(board, "ScrollView");
  }
  const std::string plateImage = GameSaveData::getInstance()->getEquipedPlate();
  for (int n = 1; n <= count; ++n) {
    auto* plate = dynamic_cast<VoSprite*>(list ? findChild(list, NumberedText::of("plate%02d", n).c_str()) : nullptr);
    if (plate) plate->loadSpriteTexture(plateImage, false, true);
    VoBase* item = VoBase::convertToVoBase(plate ? findChild(plate, NumberedText::of(itemFormat, n).c_str()) : nullptr);
    // Keeps every item at the index of its tag.
    items.push_back(item);
    if (!item) continue;
    engine::Node* node = item->nodeInstance();
    item->setUserTag(userTag < 0.f ? static_cast<float>(n) : userTag);
    item->setTouchSwallowsTouches(false);
    node->setTag(n - 1);
    item->noClickMoveEffect();
    item->saveCurrentScale();
    TouchBinder::bind(item, this, &P003_03::onDishesTouchAble, &P003_03::onDishesWillMoveTo,
                      &P003_03::onDishesTouchEnded);
  }
  board->setEnabled(false, true);
}

void P003_03::initFish() {
  faceUp_ = findSprite("face_up");
  faceDown_ = findSprite("face_down");
  for (VoSprite* face : {faceUp_, faceDown_}) {
    if (face) face->setVisible(false);
  }
  cod_ = findSprite("pos_cod");
  if (!cod_ || !cod_->getParent()) return;
  engine::Node* parent = cod_->getParent();
  const int zOrder = cod_->getLocalZOrder();
  GameManager* carried = GameManager::getInstance();
  const std::vector<std::string> names = carried->getReplaceNodeNames();
  const std::vector<float> opacities = carried->getReplaceNodeOpacitys();
  auto opacityOf = [](float value) {
    return static_cast<uint8_t>(std::isnan(value) ? 0.f : std::clamp(value, 0.f, 255.f));
  };
  const bool looksCarried = names.size() >= 2 && opacities.size() >= 2;
  if (looksCarried) {
    cod_->loadSpriteTexture(names[0], false, true);
    if ((secondLook_ = VoSprite::create(names[1].c_str(), true))) {
      secondLook_->setOpacity(opacityOf(opacities[1]));
      secondLook_->setPosition(cod_->getPosition());
      secondLook_->setScale(cod_->getScaleX(), cod_->getScaleY());
      parent->addChild(secondLook_, zOrder);
    } else {
      engine::log("P003_03: the cod's second look \"%s\" cannot be loaded; it is left out", names[1].c_str());
    }
  }
  // Reading the grid draws the cod fully opaque; its carried opacity is given after that, so that
  // the cooked look is not lost.
  GameUtils::initBubble(cod_, kGridColumns, kGridRows, seasoning_.getCells(), true);
  if (looksCarried) cod_->setOpacity(opacityOf(opacities[0]));
  if (QeClippingNode* clipping = QeClippingNode::create(cod_->getSpriteFileName(), false)) {
    clipping->setPosition(cod_->getPosition());
    clipping->setScale(cod_->getScaleX(), cod_->getScaleY());
    parent->addChild(clipping, zOrder + 1);
    seasoningLayer_ = clipping->getContentLayer();
  } else {
    engine::log("P003_03: no clipping node for the cod; its toppings leave no marks on it");
  }
  underLayer_ = VoLayer::create();
  underLayer_->setPosition(cod_->getPosition());
  parent->addChild(underLayer_, zOrder - 1);
}

void P003_03::initFishArrowTip() {
  if (!cod_ || !cod_->getParent()) return;
  codArrow_ = TipArrowSprite::create("game/common/arrowSmall.png",
                                     cod_->getSavedPosition() + engine::Vec2(kArrowOffset, kArrowOffset), 0.f, 1.f);
  if (!codArrow_) return;
  cod_->getParent()->addChild(codArrow_, cod_->getLocalZOrder() + kArrowZOrder);
  codArrow_->setVisible(false);
  codArrow_->updateRotation(kArrowRestRotation);
}

void P003_03::initSeasoning() {
  SeasoningStage::Settings settings;
  settings.columns = kGridColumns;
  settings.rows = kGridRows;
  settings.marksCells = true;
  settings.onGain = [this](engine::Node*, engine::Touch*) { amounts_[kPepper] += CodToppingRules::kShakeStep; };
  settings.hintFrom = toppingBoard_;
  settings.hintTo = cod_;
  settings.hintDelay = kHintDelay;
  settings.hintPause = kHintPause;
  settings.hintCount = kHintCount;
  settings.hintSpeed = kHintSpeed;
  seasoning_.setStep(this);
  seasoning_.setSettings(std::move(settings));
  seasoning_.setTarget(cod_);
  seasoning_.setMarkLayer(seasoningLayer_);
  seasoning_.setBar(toppingBar_);
}

void P003_03::playFishArrowTip(float delay) {
  if (!codArrow_) return;
  codArrow_->stopTipAni();
  codArrow_->setVisible(true);
  codArrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kArrowPause, 1.f);
}

void P003_03::stopFishArrowTip() {
  if (codArrow_) codArrow_->stopTipAni();
}

// ----- entrance, boards and stages -----

void P003_03::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  step01Begin();
}

void P003_03::playBoardHint(VoLayer* board, float delay) {
  if (!board || !cod_) return;
  playFingerTip(board->getPositionWorld(), worldPositionOf(cod_), delay, kHintPause, true, kHintCount, kHintSpeed);
}

void P003_03::boardRunInAction(VoLayer* board) {
  if (!board) return;
  board->setEnabled(false, true);
  VoScrollLayer* list = board == toppingBoard_ ? nullptr : listOf(board);
  if (list) list->setPositionY(list->getMaxPosition());
  moveBoardLayerIn(board, 0.f, kBoardSlideSeconds, engine::CallFunc::create([this, board, list] {
                     if (!list) {
                       board->setEnabled(true, true);
                       playBoardHint(board, kBoardHintDelay);
                       return;
                     }
                     MadeScrollToLimitPosition(list, engine::CallFunc::create([this, board, list] {
                                                 board->setEnabled(true, true);
                                                 list->setEnabled(true, true);
                                                 playBoardHint(board, kBoardHintDelay);
                                               }),
                                               kBoardSlideSeconds);
                   }));
}

void P003_03::boardRunOutAction(VoLayer* board) {
  if (!board) return;
  board->setEnabled(false, true);
  moveBoardLayerOut(board, 0.f, kBoardSlideSeconds, nullptr);
}

void P003_03::step01Begin() {
  boardRunInAction(toppingBoard_);
  if (toppingBar_) toppingBar_->showProgress(true);
}

std::string P003_03::getFaceStr() const {
  return CodToppingRules::kToppingNames[static_cast<size_t>(CodToppingRules::largestTopping(amounts_))];
}

void P003_03::step01Finish() {
  for (VoLayer* layer : {underLayer_, seasoningLayer_}) {
    if (layer) layer->runActionFadeOut(kFadeSeconds);
  }
  const std::string face = getFaceStr();
  struct Face {
    VoSprite* sprite;
    const char* format;
  };
  for (const Face& f : {Face{faceUp_, "game/p003_cod/face/face_%sUp.png"},
                        Face{faceDown_, "game/p003_cod/face/face_%sDown.png"}}) {
    if (!f.sprite) continue;
    f.sprite->loadSpriteTexture(NumberedText::of(f.format, face.c_str()), false, true);
    f.sprite->setVisible(true);
    f.sprite->setOpacity(0);
    f.sprite->runAction(engine::FadeIn::create(kFadeSeconds));
  }
  boardRunOutAction(toppingBoard_);
  delayExecute(kNextStageDelay, [this] { step02Begin(); });
}

void P003_03::step02Begin() {
  stage_ = 1;
  boardRunInAction(dishBoard_);
}

void P003_03::step02Finish() {
  if (dishesDone_) return;
  dishesDone_ = true;
  boardRunOutAction(dishBoard_);
  delayExecute(kNextStageDelay, [this] { step03Begin(); });
}

void P003_03::step03Begin() {
  boardItems_ = ornaments_;
  for (VoBase* item : placed_) item->setEnabled(false, true);
  placed_.clear();
  stage_ = 2;
  boardRunInAction(ornamentBoard_);
}

void P003_03::onNextButtonClick() {
  hideNextButton();
  if (stage_ == 1) {
    step02Finish();
  } else if (stage_ == 2) {
    step03Finish();
  }
}

// ----- pump bottles -----

VoSkeletonAnimation* P003_03::pumpSkeleton(engine::Node* bottle) {
  if (!bottle) return nullptr;
  return SceneLookup("P003_03", nullptr)
      .childAs<VoSkeletonAnimation>(bottle, derivedName(bottle->getName(), "ani_").c_str());
}

bool P003_03::isClickSteakIn(const engine::Vec2& worldPoint) const { return isWorldPointOn(cod_, worldPoint); }

bool P003_03::onWareTouchAble(engine::Node* node, VoTouchEvent*) {
  auto* bottle = dynamic_cast<VoLayer*>(node);
  if (!bottle || toolBusy_) return false;
  pumpDragged_ = false;
  toolBusy_ = true;
  currentTopping_ = bottle->getTag();
  holdBoardTool(bottle, kHoldScale, true, kToolScaleTag);
  stopFingerTip();
  auto* tick = engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(kPumpTickSeconds), engine::CallFunc::create([this, bottle] { pumpTick(bottle); }),
      nullptr));
  tick->setTag(kPumpTickTag);
  runAction(tick);
  return true;
}

bool P003_03::onWareWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* bottle = dynamic_cast<VoLayer*>(node);
  if (!bottle || !event || !event->touch || !bottle->getParent()) return false;
  bottle->setUserData(event->touch);
  if (pumpDragged_) {
    bottle->setPosition(bottle->getParent()->convertToNodeSpace(event->touch->getLocation()));
    return false;
  }
  if (!event->isDragOut(kDragOutPumpRatio, kDragOutCross, kDragOutDistance)) return false;
  Common::sound.play("Common:take");
  pumpDragged_ = true;
  if (engine::Node* shadow = bottle->getChildByName("shadow")) shadow->setVisible(false);
  pickUpBoardTool(bottle, 0.f, kPumpCopyZOrder);
  bottle->stopAllActions();
  auto* copy = dynamic_cast<VoBase*>(bottle->getUserRef());
  if (VoSkeletonAnimation* pump = copy ? pumpSkeleton(copy->nodeInstance()) : nullptr) {
    pump->playAnimation("aniIdle", true, 0);
  }
  auto* lift = engine::ScaleTo::create(kQuick, bottle->getSavedScaleX() * kToolLiftScale,
                                       bottle->getSavedScaleY() * kToolLiftScale);
  lift->setTag(kToolScaleTag);
  bottle->runAction(lift);
  return false;
}

void P003_03::stopUsing(VoSkeletonAnimation* skeleton) {
  if (!skeleton || !skeleton->getUserData()) return;
  skeleton->setUserData(nullptr);
  skeleton->stopAllAnimation();
  skeleton->playAnimation("aniUseback", false, 0);
}

void P003_03::pumpTick(VoLayer* bottle) {
  engine::Node* nozzle = bottle->getChildByName("collision_pos");
  if (!nozzle) return;
  const engine::Vec2 point = worldPositionOf(nozzle);
  auto* copy = dynamic_cast<VoBase*>(bottle->getUserRef());
  VoSkeletonAnimation* pump = copy ? pumpSkeleton(copy->nodeInstance()) : nullptr;
  if (!isClickSteakIn(point)) {
    Common::sound.stop(kPumpSound);
    stopUsing(pump);
    return;
  }
  if (pump && !pump->getUserData()) {
    pumpUsing_ = true;
    pump->setUserData(pump);
    pump->stopAllAnimation();
    if (pump->playAnimation("aniUse", false, 1)) {
      pump->setCompleteListener([this, pump](int track, int) {
        if (track != 1) return;
        pumpUsing_ = false;
        pump->playAnimation("aniUseidle", true, 0);
      });
    } else {
      // Without the press there is nothing to wait for.
      pumpUsing_ = false;
    }
  }
  if (!pumpUsing_) doPump(point, static_cast<engine::Touch*>(bottle->getUserData()), bottle);
}

void P003_03::doPump(const engine::Vec2& point, engine::Touch* touch, VoLayer* bottle) {
  addPumpBubble(point, std::string(SeasoningTool::kMarkFolder) + derivedName(bottle->getName(), "f_") + ".png");
  if (toppingBar_) toppingBar_->setPercentage(getToppingTotal());
  if (getToppingTotal() >= kFullPercent && !toppingsDone_) {
    toppingsDone_ = true;
    if (touch) bottle->endThisTouch(touch);
    step01Finish();
    sendCopyOff(bottle);
  }
}

void P003_03::addPumpBubble(const engine::Vec2& point, const std::string& image) {
  GameUtils::playSound(kPumpSound);
  pourPumpDrops(point, image, seasoningLayer_, underLayer_);
  seasoning_.setProgress(getToppingTotal() + CodToppingRules::kPumpStep);
  if (currentTopping_ >= 0 && currentTopping_ < kToppingCount) {
    amounts_[static_cast<size_t>(currentTopping_)] += CodToppingRules::kPumpStep;
  }
}

void P003_03::sendCopyOff(VoBase* tool) {
  auto* copy = dynamic_cast<VoBase*>(tool ? tool->getUserRef() : nullptr);
  if (!copy) return;
  copy->followNode(nullptr);
  const float x = Common::getVisibleOrigin().x + Common::getVisibleSize().width + kOffScreenMargin;
  copy->nodeInstance()->runAction(
      engine::MoveTo::create(kMoveSeconds, engine::Vec2(x, tool->nodeInstance()->getPositionY())));
}

void P003_03::onWareTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* bottle = dynamic_cast<VoLayer*>(node);
  if (!bottle) return;
  bottle->stopAllActions();
  bottle->setUserData(nullptr);
  toolBusy_ = false;
  auto* copy = dynamic_cast<VoBase*>(bottle->getUserRef());
  stopUsing(copy ? pumpSkeleton(copy->nodeInstance()) : nullptr);
  if (!toppingsDone_) {
    FlyBack home;
    home.moveType = 1;
    home.moveSeconds = kMoveSeconds;
    home.scaleSeconds = kMoveSeconds;
    home.arrived = [this, bottle] {
      if (engine::Node* shadow = bottle->getChildByName("shadow")) shadow->setVisible(true);
      seasoning_.hintAgain();
    };
    flyBoardToolBack(bottle, home);
  }
  stopActionByTag(kPumpTickTag);
}

// ----- pepper shaker -----

bool P003_03::onBottleTouchAble(engine::Node* node, VoTouchEvent* event) {
  if (toolBusy_ || !shaker_ || !node) return false;
  toolBusy_ = true;
  currentTopping_ = node->getTag();
  shakerOut_ = false;
  return shaker_->onTouchAble(node, event);
}

bool P003_03::onBottleWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (!shaker_ || !node || !event) return false;
  if (!shakerOut_) {
    if (!event->isDragOutLeft(kDragOutRatio, kDragOutCross, kDragOutDistance)) return false;
    Common::sound.play("Common:saltcellar");
    shakerOut_ = true;
    if (auto* list = dynamic_cast<VoScrollLayer*>(node->getParent())) list->pauseScroll();
  }
  const bool moves = shaker_->onWillMoveTo(node, event);
  if (getToppingTotal() >= kFullPercent && !toppingsDone_) {
    toppingsDone_ = true;
    VoBase* shaker = VoBase::convertToVoBase(node);
    if (event->touch) shaker->endThisTouch(event->touch);
    step01Finish();
    sendCopyOff(shaker);
  }
  return moves;
}

void P003_03::onBottleTouchEnded(engine::Node* node, VoTouchEvent* event) {
  toolBusy_ = false;
  if (shaker_) shaker_->onTouchEnded(node, event);
}

// ----- dishes and ornaments -----

bool P003_03::isOrnament(const VoBase* item) const {
  return item && item->getUserTag() == static_cast<float>(kOrnamentUserTag);
}

bool P003_03::isOrnamentPlace(engine::Touch* touch) const {
  return touch && GameUtils::isTouchInsideCircle(touch, plate_, kPlateRadius) && !isClickSteakIn(touch->getLocation());
}

bool P003_03::isOnValidPlace(const VoBase* item, engine::Touch* touch) const {
  if (!touch) return false;
  return isOrnament(item) ? isOrnamentPlace(touch) : isClickSteakIn(touch->getLocation());
}

bool P003_03::onDishesTouchAble(engine::Node* node, VoTouchEvent* event) {
  VoBase* item = VoBase::convertToVoBase(node);
  auto* list = dynamic_cast<VoScrollLayer*>(node && node->getParent() ? node->getParent()->getParent() : nullptr);
  if (!item || !list || list->isScrollPaused() || !event || !list->containsTouchLocation(event->touch)) return false;
  stopFingerTip();
  node->stopAllActions();
  node->runAction(engine::ScaleTo::create(kQuick, item->getSavedScaleX() * kHoldScale, item->getSavedScaleY() * kHoldScale));
  node->setUserData(nullptr);
  item->setEnabled(false, true);
  return true;
}

bool P003_03::onDishesWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  VoBase* item = VoBase::convertToVoBase(node);
  auto* list = dynamic_cast<VoScrollLayer*>(node && node->getParent() ? node->getParent()->getParent() : nullptr);
  if (!item || !list || !event || !event->touch) return false;
  if (!list->isScrollPaused() && isListDragOut(event)) {
    if (!foodLayer_) return false;
    Common::sound.play("Common:take");
    list->pauseScroll();
    node->stopAllActions();
    const float scale = isOrnament(item) ? kOrnamentLiftScale : kDishLiftScale;
    node->runAction(engine::ScaleTo::create(kMoveSeconds, scale));
    node->runAction(engine::MoveTo::create(kMoveSeconds, node->getParent()->convertToNodeSpace(event->touch->getLocation())));
    takeListItem(item, list, foodLayer_, kCopyZOrder);
    if (!isOrnament(item)) playFishArrowTip(0.f);
    return false;
  }
  if (!list->isScrollPaused()) return false;
  node->setPosition(node->getParent()->convertToNodeSpace(event->touch->getLocation()));
  const bool valid = isOnValidPlace(item, event->touch);
  if (auto* copy = dynamic_cast<engine::Node*>(item->getUserRef())) copy->setOpacity(valid ? 255 : kAwayOpacity);
  node->setUserData(valid ? node : nullptr);
  return true;
}

void P003_03::onDishesTouchEnded(engine::Node* node, VoTouchEvent*) {
  VoBase* item = VoBase::convertToVoBase(node);
  auto* list = dynamic_cast<VoScrollLayer*>(node && node->getParent() ? node->getParent()->getParent() : nullptr);
  if (!item) return;
  node->stopAllActions();
  stopFishArrowTip();
  auto* copy = dynamic_cast<VoBase*>(item->getUserRef());
  if (node->getUserData() && copy) {
    engine::Node* copyNode = copy->nodeInstance();
    copyNode->setOpacity(255);
    copy->followNode(nullptr);
    copyNode->stopAllActions();
    copyNode->setTag(node->getTag());
    copy->setEnabled(true, true);
    if (!isOrnament(item)) {
      Common::sound.play("P003:002");
      copy->runActionFadeOut(kDishFadeSeconds);
      keepListItemClone(item, list, false);
      dishNumber_ = copyNode->getTag() + 1;
      const std::string name = NumberedText::of("ani_dishes%02d", static_cast<int>(item->getUserTag()));
      if (VoSkeletonAnimation* animation = findSkeleton(name.c_str()); animation && foodLayer_) {
        GameUtils::layerChange(animation, foodLayer_, 0.f);
        animation->setName(kDishAnimation);
        animation->setVisible(true);
        animation->setLocalZOrder(kDishAnimationZOrder);
        animation->playAnimation("aniPut", false, 0);
      }
      onNextButtonClick();
      return;
    }
    Common::sound.play("Common:001");
    if (placed_.empty()) {
      pushFoodToVec(item, copy);
    } else {
      replaceFoodToVec(item, copy);
    }
    copyNode->runAction(engine::ScaleTo::create(kMoveSeconds, copyNode->getScaleX() * kPlacedShrink,
                                                copyNode->getScaleY() * kPlacedShrink));
    playParticle(copyNode, "correct03", engine::Vec2::ZERO);
    if (list) {
      list->resumeScroll();
      list->updateScrollPosition(0.f, 0);
    }
    nextButtonShowOrHide();
    return;
  }
  node->runAction(engine::ScaleTo::create(kMoveSeconds, item->getSavedScaleX(), item->getSavedScaleY()));
  Interaction::move(node, 2, item->getSavedPosition(), 0.f, kMoveSeconds, engine::Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this, item, list] {
                      releaseListItem(item, list, true);
                      if (list) list->updateScrollPosition(0.f, 0);
                      item->setEnabled(true, true);
                      playFingerTipByStepIndex();
                    }));
}

void P003_03::pushFoodToVec(VoBase* item, VoBase* copy) {
  keepCopyOnPlate(item, copy, placed_);
  TouchBinder::bind(copy, this, &P003_03::onCloneDishesTouchAble, &P003_03::onCloneDishesWillMoveTo,
                    &P003_03::onCloneDishesTouchEnded);
}

void P003_03::replaceFoodToVec(VoBase* item, VoBase* copy) {
  if (!placed_.empty()) {
    VoBase* first = placed_.front();
    showFoodFromBoard(first);
    deleteFoodFromVec(first);
  }
  pushFoodToVec(item, copy);
}

void P003_03::showFoodFromBoard(VoBase* copy) { showBoardItemOf(copy, boardItems_); }

void P003_03::deleteFoodFromVec(VoBase* copy) { removeFromPlate(copy, placed_); }

void P003_03::nextButtonShowOrHide() { showNextButtonWhile(!placed_.empty()); }

void P003_03::playFingerTipByStepIndex() {
  if (!placed_.empty()) return;
  playBoardHint(stage_ == 1 ? dishBoard_ : ornamentBoard_, kHintDelay);
}

bool P003_03::onCloneDishesTouchAble(engine::Node* node, VoTouchEvent* event) {
  VoBase* copy = VoBase::convertToVoBase(node);
  if (!copy || !node->getParent() || !event || !event->touch) return false;
  node->setLocalZOrder(kCopyZOrder);
  copy->saveCurrentScale();
  node->runAction(engine::MoveTo::create(kMoveSeconds, node->getParent()->convertToNodeSpace(event->touch->getLocation())));
  node->runAction(engine::ScaleTo::create(kMoveSeconds, copy->getSavedScaleX() * kHoldScale, copy->getSavedScaleY() * kHoldScale));
  copy->setEnabled(false, true);
  Common::sound.play("Common:take");
  stopFingerTip();
  return true;
}

bool P003_03::onCloneDishesWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  node->setOpacity(isOrnamentPlace(event ? event->touch : nullptr) ? 255 : kPlacedAwayOpacity);
  return true;
}

void P003_03::onCloneDishesTouchEnded(engine::Node* node, VoTouchEvent* event) {
  VoBase* copy = VoBase::convertToVoBase(node);
  if (!copy) return;
  node->stopAllActions();
  if (isOrnamentPlace(event ? event->touch : nullptr)) {
    node->setOpacity(255);
    copy->setEnabled(true, true);
    node->setLocalZOrder(kCopyZOrder);
    copy->saveCurrentPosition();
    copy->saveCurrentZOrder();
    node->runAction(engine::ScaleTo::create(kMoveSeconds, copy->getSavedScaleX(), copy->getSavedScaleY()));
    return;
  }
  showFoodFromBoard(copy);
  // The copy leaves the tree here; nothing of it is touched after.
  deleteFoodFromVec(copy);
  nextButtonShowOrHide();
  playFingerTipByStepIndex();
}

// ----- the end -----

void P003_03::checkPokedex() {
  recordVariant(FOOD_COD, CodToppingRules::codVariant(dishNumber_, CodToppingRules::largestTopping(amounts_)));
}

void P003_03::step03Finish() {
  if (finished_) return;
  finished_ = true;
  hideBackButton();
  showScore(ScoreKind::Great, worldPositionOf(cod_), nullptr);
  GameSaveData::getInstance()->addScore(100);
  sceneJson->setEnabled(false, true);
  boardRunOutAction(ornamentBoard_);
  playStepParticle(sceneJson, engine::Vec2::ZERO);
  checkPokedex();
  // On the scene, not the shared timer: a scene left meanwhile is never called back.
  delayExecute(kUnderLayerDelay, [this] {
    if (underLayer_) {
      underLayer_->removeFromParent();
      underLayer_ = nullptr;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kEndParticleDelay),
                                       engine::CallFunc::create([this] {
                                         playEndParticle(sceneJson, engine::Vec2::ZERO);
                                         handOverAfter(kEndToResultDelay, [this] { handOver(); });
                                       }),
                                       nullptr));
  });
}

void P003_03::handOver() {
  VoBase* copy = foodLayer_ ? foodLayer_->clone(false, true) : nullptr;
  if (copy) {
    // The dish animation goes into the copy now, before the switch is asked: whatever the switch
    // does with this scene's actions, the stored dish holds it.
    if (engine::Node* animation = foodLayer_->getChildByName(kDishAnimation)) {
      GameUtils::layerChange(animation, copy->nodeInstance(), 0.f);
    }
    GameSaveData::getInstance()->setFood(Food::create(copy->nodeInstance(), FOOD_COD));
  } else {
    engine::log("P003_03: no food layer to hand on as the finished cod");
  }
}
