/*
 * Runs a cooking step as three stages in a row: toppings, a dish, an ornament. setUpStep builds
 * the boards and the cod while both item boards stay disabled, and the end of the enter transition
 * starts the first stage. Each stage ends by sending its board out; the first two then start the
 * next stage after a delay. The topping board's callback ends the first stage, a laid dish or the
 * next button the second, and the next button the third. stage_ tells the button what to end, and
 * two flags keep the later endings from running twice. At the end a copy of the food layer is
 * stored as the finished food.
 */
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
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/ProgressDefault.h"
#include "gameplay/QeClippingNode.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/SideBoardPlating.h"
#include "shell/Common.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P003_03> s_loader(GAME_P003_03);

constexpr int kGridColumns = 8;
constexpr int kGridRows = 6;
constexpr float kBoardSlideSeconds = 0.5f;
// Longer than the 0.5 s slide, so the next board starts to come in about 0.1 s after the old one
// has left.
constexpr float kNextStageDelay = 0.6f;
constexpr float kMoveSeconds = 0.2f;
// The hint finger from a board to the cod.
constexpr float kBoardHintDelay = 0.5f;
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr int kHintCount = 0;
constexpr float kHintSpeed = 500.f;
// Faces.
constexpr float kFadeSeconds = 1.f;
// Dishes and ornaments.
constexpr int kDishCount = 5;
constexpr int kOrnamentCount = 6;
constexpr float kDishLiftScale = 1.3f;
constexpr float kOrnamentLiftScale = 1.1f;
constexpr float kPlateRadius = 190.f;
constexpr float kPlacedShrink = 0.9f;
constexpr float kDishFadeSeconds = 0.5f;
constexpr const char* kDishAnimation = "aniSke";
// The end.
constexpr float kUnderLayerDelay = 3.f;
constexpr float kEndParticleDelay = 1.f;
constexpr float kEndToResultDelay = 3.f;
// The cod's arrow.
constexpr float kArrowOffset = 30.f;
constexpr float kArrowRestRotation = -45.f;
constexpr float kArrowPause = 3.f;

}  // namespace

P003_03::P003_03() = default;
P003_03::~P003_03() = default;

// ----- set-up -----

void P003_03::setUpStep() {
  toppings_ = std::make_unique<CodToppingBoard>(*this, [this] { step01Finish(); });
  foodLayer_ = findLayer("foodLayer");
  plate_ = findSprite("plate");
  initProgress();
  initScrollLayer();
  initFish();
  initFishArrowTip();
  toppings_->initSeasoning(cod_, seasoningLayer_, underLayer_, toppingBar_);
}

void P003_03::initProgress() {
  toppingBar_ = ProgressDefault::create(sceneJson);
  if (!toppingBar_) {
    engine::log("P003_03: no topping bar; the toppings end without one");
    return;
  }
  if (engine::Node* place = findNode("progressBar_pos")) toppingBar_->setPosition(place->getPosition());
  sceneJson->addChild(toppingBar_, kProgressBarZOrder);
  // cod_ is still null at this point; the callback reads it when the bar fills, after initFish has
  // set it.
  toppingBar_->setOnProgressComplete([this] {
    gradeUnmeasuredStage(worldPositionOf(cod_));
    toppingBar_->hideProgress();
  });
}

VoScrollLayer* P003_03::listOf(VoLayer* board) const {
  return board ? SceneLookup("P003_03", nullptr).childAs<VoScrollLayer>(board, "ScrollView") : nullptr;
}

// A board the layout lacks stays null along with its plating; the run-in and run-out methods
// ignore a null board.
void P003_03::initScrollLayer() {
  toppings_->initBoard(findLayer("layer_sidebar01"));
  if ((dishBoard_ = findLayer("layer_sidebar02"))) {
    SideBoardPlatingStyle style;
    style.liftScale = kDishLiftScale;
    SideBoardPlatingHooks hooks;
    // A dish must be dropped on the cod itself, while an ornament must land on the plate but
    // beside the cod.
    hooks.isPlace = [this](engine::Touch* touch) { return isClickSteakIn(touch->getLocation()); };
    hooks.taken = [this](VoBase*) { playFishArrowTip(0.f); };
    // Laying a dish ends its stage through serveDish. The ornament board sets no such hook, so its
    // stage lasts until the next button.
    hooks.use = [this](VoBase* item, VoBase* copy) { serveDish(item, copy); };
    dishes_ = initItemBoard(dishBoard_, "dishes%02d", kDishCount, style, std::move(hooks));
  }
  if ((ornamentBoard_ = findLayer("layer_sidebar03"))) {
    SideBoardPlatingStyle style;
    style.liftScale = kOrnamentLiftScale;
    SideBoardPlatingHooks hooks;
    hooks.isPlace = [this](engine::Touch* touch) { return isOrnamentPlace(touch); };
    ornaments_ = initItemBoard(ornamentBoard_, "orna%02d", kOrnamentCount, style, std::move(hooks));
  }
}

// Shared set-up of the dish and ornament boards: the caller gives the lift scale and the hooks
// that differ, and the rest of the style and hooks is filled in here. Items are numbered from 1 in
// the layout. A missing one is still added as null, so that the later items keep their indexes.
std::unique_ptr<SideBoardPlating> P003_03::initItemBoard(VoLayer* board, const char* itemFormat, int count,
                                                          SideBoardPlatingStyle style, SideBoardPlatingHooks hooks) {
  initBoardLayer(board);
  VoScrollLayer* list = listOf(board);
  if (list) {
    list->setFirstPageLoaded(true);
  } else {
    findChild(board, "ScrollView");
  }
  style.liftSeconds = kMoveSeconds;
  style.liftChased = false;
  style.copyZOrder = ZOrder::SideBoardPlating::kCopy;
  style.laidScale = kPlacedShrink;
  style.laidScaleOfOwn = true;
  style.laidSeconds = kMoveSeconds;
  style.sparklesOnce = false;
  style.copyTakeSeconds = kMoveSeconds;
  style.copyScaleOfOwn = true;
  style.copyLaidSound = false;
  hooks.hint = [this, board] { playBoardHint(board, kHintDelay); };
  hooks.dropped = [this](VoBase*) { stopFishArrowTip(); };
  auto plating = std::make_unique<SideBoardPlating>(*this, list, foodLayer_, style, std::move(hooks));
  const std::string plateImage = GameSaveData::getInstance()->getEquipedPlate();
  for (int n = 1; n <= count; ++n) {
    auto* plate = dynamic_cast<VoSprite*>(list ? findChild(list, NumberedText::of("plate%02d", n).c_str()) : nullptr);
    if (plate) plate->loadSpriteTexture(plateImage, false, true);
    VoBase* item = VoBase::convertToVoBase(plate ? findChild(plate, NumberedText::of(itemFormat, n).c_str()) : nullptr);
    if (item) {
      item->setTouchSwallowsTouches(false);
      // The tag counts from 0: item "dishes03" gets tag 2, and serveDish adds 1 again to find
      // "ani_dishes03".
      item->nodeInstance()->setTag(n - 1);
      item->noClickMoveEffect();
      item->saveCurrentScale();
    }
    // Keeps every item at the index of its tag.
    plating->addItem(item);
  }
  // The board takes no touches until boardRunInAction has brought it in.
  board->setEnabled(false, true);
  return plating;
}

void P003_03::initFish() {
  faceUp_ = findSprite("face_up");
  faceDown_ = findSprite("face_down");
  for (VoSprite* face : {faceUp_, faceDown_}) {
    if (face) face->setVisible(false);
  }
  cod_ = findSprite("pos_cod");
  // Without a cod the second look, the marks layer and the under layer stay null, and the later
  // code checks for that.
  if (!cod_ || !cod_->getParent()) return;
  engine::Node* parent = cod_->getParent();
  // The other parts are stacked around this order. With the cod at 5, the under layer lies at 4,
  // the second look at 5 and the clipped marks at 6.
  const int zOrder = cod_->getLocalZOrder();
  GameManager* carried = GameManager::getInstance();
  const std::vector<std::string> names = carried->getReplaceNodeNames();
  const std::vector<float> opacities = carried->getReplaceNodeOpacitys();
  // Brings a carried opacity into the byte range: 300 becomes 255, -5 becomes 0 and 127.8 becomes
  // 127. NaN needs its own case because clamp passes it through, and converting it to an integer
  // is undefined.
  auto opacityOf = [](float value) {
    return static_cast<uint8_t>(std::isnan(value) ? 0.f : std::clamp(value, 0.f, 255.f));
  };
  // Both lists must hold two entries, as indexes 0 and 1 are read from each. Otherwise the cod
  // keeps the picture of the layout and there is no second look.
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
  GameUtils::initBubble(cod_, kGridColumns, kGridRows, toppings_->getSeasoning().getCells(), true);
  if (looksCarried) cod_->setOpacity(opacityOf(opacities[0]));
  // Made after the carried look was loaded, so that the file name asked for is that of the picture
  // the cod now shows.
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
  cod_->getParent()->addChild(codArrow_, cod_->getLocalZOrder() + ZOrder::P003_03::kArrowAboveCod);
  codArrow_->setVisible(false);
  codArrow_->updateRotation(kArrowRestRotation);
}

void P003_03::playFishArrowTip(float delay) {
  if (!codArrow_) return;
  // Stopping first lets a repeated call start the arrow afresh with the new delay.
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

// Brings a board in with touches off and turns them on when the movement is over. An item board
// slides for 0.5 s and then scrolls its list for 0.5 s, so it can be used after about 1 s; the
// topping board has no list here and is ready after the slide. The finger hint is asked for at
// that moment, with a further 0.5 s of delay.
void P003_03::boardRunInAction(VoLayer* board) {
  if (!board) return;
  board->setEnabled(false, true);
  VoScrollLayer* list = board == toppings_->getBoard() ? nullptr : listOf(board);
  // Sets the list to its far position before the slide, so that the scroll afterwards has a way to
  // run.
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

// Touches go off before the slide starts, so nothing can be picked from a leaving board. Nothing
// is called at the end; callers time the next stage themselves.
void P003_03::boardRunOutAction(VoLayer* board) {
  if (!board) return;
  board->setEnabled(false, true);
  moveBoardLayerOut(board, 0.f, kBoardSlideSeconds, nullptr);
}

void P003_03::step01Begin() {
  boardRunInAction(toppings_->getBoard());
  if (toppingBar_) toppingBar_->showProgress(true);
}

std::string P003_03::getFaceStr() const {
  return CodRules::kToppingNames[static_cast<size_t>(CodRules::largestTopping(toppings_->getAmounts()))];
}

// Swaps the loose marks for a face: the two topping layers fade out over the same second in which
// the face pictures fade in. stage_ stays at Toppings until step02Begin, so a press of the next
// button in between hides the button and does nothing else.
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
    // The topping's name fills the pattern: "lemon" gives "game/p003_cod/face/face_lemonUp.png"
    // for the upper face.
    f.sprite->loadSpriteTexture(NumberedText::of(f.format, face.c_str()), false, true);
    f.sprite->setVisible(true);
    // Starts fully transparent, or the face would show at once instead of fading in.
    f.sprite->setOpacity(0);
    f.sprite->runAction(engine::FadeIn::create(kFadeSeconds));
  }
  boardRunOutAction(toppings_->getBoard());
  delayExecute(kNextStageDelay, [this] { step02Begin(); });
}

void P003_03::step02Begin() {
  stage_ = Stage::Dish;
  boardRunInAction(dishBoard_);
}

void P003_03::step02Finish() {
  // stage_ stays at Dish for the 0.6 s until step03Begin, so a second press can arrive here.
  // Without the flag it would schedule the ornament stage twice.
  if (dishesDone_) return;
  dishesDone_ = true;
  boardRunOutAction(dishBoard_);
  delayExecute(kNextStageDelay, [this] { step03Begin(); });
}

// The dish board is settled before the stage changes; from then on getPlacedItems answers for the
// ornaments.
void P003_03::step03Begin() {
  if (dishes_) dishes_->settle();
  stage_ = Stage::Ornament;
  boardRunInAction(ornamentBoard_);
}

// Also called by serveDish, so a laid dish and a press of the button end the dish stage the same
// way.
void P003_03::onNextButtonClick() {
  hideNextButton();
  if (stage_ == Stage::Dish) {
    step02Finish();
  } else if (stage_ == Stage::Ornament) {
    step03Finish();
  }
}

// ----- the cod -----

bool P003_03::isClickSteakIn(const engine::Vec2& worldPoint) const { return isWorldPointOn(cod_, worldPoint); }

// ----- dishes and ornaments -----

bool P003_03::isOrnamentPlace(engine::Touch* touch) const {
  // The circle around the plate also covers the cod's place, so the cod's box is taken out of it.
  // A null touch is refused before it is read.
  return touch && GameUtils::isTouchInsideCircle(touch, plate_, kPlateRadius) && !isClickSteakIn(touch->getLocation());
}

// Replaces the dropped copy by the dish's skeleton animation: the copy fades out while the
// animation plays in the food layer. If the skeleton or the food layer is missing, the animation
// is skipped but the number is kept and the stage still ends.
void P003_03::serveDish(VoBase* item, VoBase* copy) {
  Common::sound.play("P003:002");
  copy->runActionFadeOut(kDishFadeSeconds);
  keepListItemClone(item, dishes_->getList(), false);
  dishNumber_ = copy->nodeInstance()->getTag() + 1;
  const std::string name = NumberedText::of("ani_dishes%02d", dishNumber_);
  if (VoSkeletonAnimation* animation = findSkeleton(name.c_str()); animation && foodLayer_) {
    GameUtils::layerChange(animation, foodLayer_, 0.f);
    // handOver finds the animation in the food layer by this name, so the two must stay the same.
    animation->setName(kDishAnimation);
    animation->setVisible(true);
    animation->setLocalZOrder(ZOrder::P003_03::kDishAnimation);
    animation->playAnimation("aniPut", false, 0);
  }
  onNextButtonClick();
}

const std::vector<VoBase*>& P003_03::getPlacedItems() const {
  // Static because a reference is returned: it must outlive the call when the stage has no
  // plating.
  static const std::vector<VoBase*> kNone;
  const SideBoardPlating* plating = stage_ == Stage::Ornament ? ornaments_.get() : dishes_.get();
  return plating ? plating->getPlaced() : kNone;
}

// ----- the end -----

void P003_03::checkPokedex() {
  // dishNumber_ is still -1 here if the dish stage was ended with the button and no dish was laid.
  recordVariant(FOOD_COD, CodRules::codVariant(dishNumber_, CodRules::largestTopping(toppings_->getAmounts())));
}

void P003_03::step03Finish() {
  // Keeps a second press from adding the 100 points, recording the variant and starting the
  // hand-over again.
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
      // Cleared because getUnderLayer still hands the pointer out after the layer has been
      // removed.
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

// Stores a clone of the food layer as the finished cod. Without a food layer or a clone nothing is
// stored and a line is logged.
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
