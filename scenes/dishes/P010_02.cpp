#include "scenes/dishes/P010_02.h"

#include <cmath>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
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
#include "scenes/dishes/SeasoningBottles.h"
#include "scenes/dishes/StepSlides.h"
#include "scenes/dishes/TartRecord.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

using engine::Vec2;

constexpr const char* kDocument = "game/json/p010_tart_2.json";
constexpr float kSlideSeconds = 0.5f;
constexpr float kBoardSeconds = 0.5f;
constexpr float kParkedX = -800.f;
constexpr float kAwayX = 1700.f;

// The finger hints.
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr int kHintStrokes = 0;
constexpr float kHintSpeed = 500.f;
constexpr float kCarryHintDelay = 1.f;

// The arrows.
constexpr const char* kKneadArrowPicture = "game/common/arrowBend.png";
constexpr const char* kCircleArrowPicture = "game/common/arrowSmall.png";
constexpr int kKneadArrowZOrder = ZOrder::kAboveSiblings;
constexpr int kCircleArrowZOrder = ZOrder::kOverContent;
constexpr float kCircleArrowReach = 160.f;
constexpr float kCircleArrowAngles[] = {135.f, 45.f, -45.f, -135.f};
constexpr float kCircleArrowRotations[] = {45.f, 135.f, 225.f, 315.f};
constexpr KuAniTypeArrow kSwing = KuAniTypeArrowSwing;
constexpr KuAniTypeArrow kSlide = KuAniTypeArrowSlide;
constexpr float kArrowDelay = 3.f;
constexpr float kArrowPause = 3.f;
constexpr float kArrowSeconds = 1.f;
constexpr int kProgressBarZOrder = 1000;

// Kneading.
constexpr const char* kKneadSound = "P009:002";
constexpr const char* kKneadDoneSound = "P010:005";
constexpr const char* kMarkComplete = "complete";
constexpr float kSpoonFadeSeconds = 0.5f;
constexpr float kBowlAsideSeconds = 0.2f;

// Carrying and rolling.
constexpr const char* kTakeSound = "Common:take";
constexpr const char* kOnBoardSound = "P006:006";
constexpr const char* kRollSound = "P006:001";
constexpr const char* kRolledSound = "P010:006";
constexpr const char* kMarkRoll = "roll daugh";
constexpr const char* kMarkRolled = "Roll Complete";
constexpr const char* kStickPicture = "game/p006_pastry/stick/stick%02d.png";
constexpr int kStickPictures = 5;
constexpr float kHoldSeconds = 0.1f;
constexpr float kHoldScale = 1.1f;
constexpr int kCopyZOrder = ZOrder::kAboveSiblings;
constexpr float kSettleSeconds = 0.5f;
constexpr float kPressSeconds = 0.1f;
constexpr float kPressScale = 1.15f;
constexpr float kBoardMoveSeconds = 0.2f;
constexpr float kBoardAsideSeconds = 0.1f;
constexpr float kPinSettleSeconds = 0.1f;
constexpr KuAniTypeTip kBlink = 1;
constexpr float kBlinkPause = 3.f;
constexpr float kBlinkSeconds = 0.5f;

// The mould.
constexpr const char* kInMouldSound = "P010:007";
constexpr float kMouldWait = 0.3f;
constexpr float kMouldFadeSeconds = 1.f;
constexpr float kMouldPause = 1.f;
constexpr float kBoardOutSeconds = 0.2f;
constexpr float kMouldMoveDelay = 0.2f;
constexpr float kMouldMoveSeconds = 0.2f;
constexpr float kSauceBoardDelay = 0.5f;

// Sauces.
constexpr float kPourRadius = 130.f;
constexpr float kBottleHoldScale = 0.75f;
constexpr float kBottleTilt = -135.f;

// Garnish.
constexpr const char* kLaidSound = "P010:008";
constexpr int kGarnishDepthAboveOutline = 2;
constexpr float kGarnishHoldScale = 0.75f;
constexpr int kHeldGarnishZOrder = ZOrder::kAboveSiblings;
constexpr float kGarnishLaySeconds = 0.1f;
constexpr float kBarPerGarnish = 12.5f;
constexpr float kScrollThroughSeconds = 0.5f;

// The end.
constexpr const char* kEndSound = "P010:009";
constexpr int kUnmeasuredPoints = 100;
constexpr SCORE_TYPE kUnmeasuredGrade = ScoreKind::Great;
constexpr float kHandOverDelay = 4.f;
constexpr const char* kCollectName = "A Dish Name";

const PBase::Registration<P010_02> s_loader(GAME_P010_02);

}  // namespace

// A collected tart the last step never took (the player left in the last seconds) goes here.
P010_02::P010_02() { TartRecord::current() = TartRecord{}; }

P010_02::~P010_02() = default;

void P010_02::asyncLoadSceneResource() { preloadDocument(kDocument); }

const char* P010_02::getLayoutDocument() const { return kDocument; }

SeasoningBottleStyle P010_02::sauceBottles() {
  SeasoningBottleStyle style;
  SeasoningToolStyle& tool = style.tool;
  tool.holdScale = kBottleHoldScale;
  tool.holdFromSaved = false;
  tool.liftSound = "Common:saltcellar";
  tool.liftScale = 1.f;
  tool.liftFromSaved = false;
  tool.liftScaleSeconds = 0.1f;
  tool.liftMoveSeconds = 0.1f;
  tool.liftMoveTag = kMoveTag;
  tool.liftTurns = true;
  tool.liftRotation = kBottleTilt;
  tool.liftRotateSeconds = 0.1f;
  tool.judgeAfterPlacing = true;
  tool.releaseMoveSeconds = 0.2f;
  tool.releaseScaleSeconds = 0.1f;
  tool.releaseRotateSeconds = 0.1f;
  tool.releaseMoveType = 2;
  // The tart's bottles stay on in the hand, and go home only once they stand upright again.
  tool.disableWhileHeld = false;
  tool.releaseMoveAfterTurn = true;
  style.pourRadius = kPourRadius;
  style.spotFormat = "game/p010_tart/%s.png";
  style.spotNamedByBottle = true;
  style.soundBeforeCell = true;
  style.onePerCell = true;
  style.cellInScaledBox = true;
  style.firstSpotZOrder = -1;
  style.randomStartScale = true;
  style.randomEndOpacity = true;
  style.countCap = kFullBar;
  // The bar's completion shows the next button, once a bottle has been used.
  style.nextButtonPast = 0.f;
  return style;
}

// ----- set-up -----

void P010_02::setUpStep() { InitGame(); }

void P010_02::InitGame() {
  initDough();
  initMould();
  initBoards();
  initHints();
  initBottles();
}

void P010_02::initDough() {
  bowlIn_ = findNode("bowl_in");
  posBowl_ = findNode("pos_bowl");
  if ((daughLayer_ = findLayer("daughlayer"))) {
    daughLayer_->noClickMoveEffect();
    TouchBinder::bind(daughLayer_, this, &P010_02::onDaughLayerTouchAble, &P010_02::onDaughLayerWillMoveTo,
                      &P010_02::onDaughLayerTouchEnded);
    daughLayer_->setEnabled(false, true);
  }
  chipsLayer_ = findNode("chips_layer");
  spoon_ = findSprite("spoon");
  if (daughLayer_) {
    const engine::Size size = daughLayer_->getContentSize();
    if ((kneadArrow_ = TipArrowSprite::create(kKneadArrowPicture, Vec2(size.width / 2.f, size.height / 2.f), 0.f,
                                              1.f))) {
      daughLayer_->addChild(kneadArrow_, kKneadArrowZOrder);
      kneadArrow_->setVisible(false);
    }
  }
  for (int n = 1; n <= 3; ++n) daugh_[static_cast<size_t>(n - 1)] = findSprite(NumberedText::of("daugh%d", n).c_str());
  if (VoSprite* dough = daugh_[2]) {
    dough->noClickMoveEffect();
    TouchBinder::bind(dough, this, &P010_02::onDaughTouchAble, &P010_02::onDaughWillMoveTo,
                      &P010_02::onDaughTouchEnded);
  }
  if ((choppingBoard_ = findSprite("chopping_board"))) {
    choppingBoard_->setPositionX(kParkedX);
    posDough_ = findChild(choppingBoard_, "pos_dough");
  }
  if ((daughGood_ = findSprite("daugh_good"))) {
    daughGood_->setOpacity(0);
    daughGood_->noClickMoveEffect();
    TouchBinder::bind(daughGood_, this, &P010_02::onDaughGoodTouchAble, &P010_02::onDaughGoodWillMoveTo,
                      &P010_02::onDaughGoodTouchEnded);
    daughGood_->setEnabled(false, true);
  }
  if ((stick_ = findSprite("stick_"))) stick_->setVisible(false);
}

void P010_02::initMould() {
  if ((hintCircle_ = findNode("hint_circle"))) hintCircle_->setOpacity(0);
  if ((nodeTip_ = findNode("Node_tip"))) nodeTip_->setOpacity(0);
  if ((cakeGood_ = findSprite("cake_good"))) cakeGood_->setOpacity(0);
  if ((cakeMould_ = findSprite("cake_mould"))) {
    cakeMould_->setPositionX(kParkedX);
    cakeO_ = findChild(cakeMould_, "cakeO");
  }
  if ((maxEdge_ = findSprite("max_edge"))) {
    if (QeClippingNode* clipping = clipToOutline(maxEdge_)) {
      if (clipping->getStencilSprite()) {
        clipping->getStencilSprite()->setScale(maxEdge_->getScaleX(), maxEdge_->getScaleY());
      }
      sauceLayer_ = clipping->getContentLayer();
    }
  }
}

void P010_02::initBoards() {
  if ((souceLayer_ = findLayer("souceLayer"))) initBoardLayer(souceLayer_);
  if ((foodLayer_ = findLayer("foodLayer"))) initBoardLayer(foodLayer_);
  scrollLayer_ = findScrollLayer("scrollLayer");
  const std::string plate = GameSaveData::getInstance()->getEquipedPlate();
  for (int p = 1; p <= kPlates; ++p) {
    if (VoSprite* picture = findSprite(NumberedText::of("plate%d", p).c_str())) {
      picture->loadSpriteTexture(plate, false, true);
    }
    VoLayer* garnishes = findLayer(NumberedText::of("plate_garnish%02d", p).c_str());
    if (!garnishes) continue;
    garnishes->setTag(p);
    for (int n = 1;; ++n) {
      auto* garnish = dynamic_cast<VoSprite*>(garnishes->getChildByName(NumberedText::of("garnish%02d_%02d", p, n)));
      if (!garnish) break;
      garnish->noClickMoveEffect();
      TouchBinder::bind(garnish, this, &P010_02::onFixingsTouchAble, &P010_02::onFixingsWillMoveTo,
                        &P010_02::onFixingsTouchEnded);
      garnish->setOnTouchCancelled(
          [this](engine::Node* node, VoTouchEvent* event) { onFixingsTouchCancel(node, event); });
      // The list under a garnish takes the same touch, so a garnish not dragged out scrolls it.
      garnish->setTouchSwallowsTouches(false);
    }
  }
}

void P010_02::initBottles() {
  SeasoningBottleStyle style = sauceBottles();
  style.onTaken = [this](int) { m_bBottleUsed = true; };
  bottles_ = std::make_unique<SeasoningBottles>(this, std::move(style));
  // The spots land on the layer the outline cuts; the outline's pixels make the grid.
  bottles_->setTarget(sauceLayer_, maxEdge_);
  bottles_->setBar(bar_);
  bottles_->setHint(souceLayer_, cakeMould_, kHintDelay, kHintPause, kHintStrokes, kHintSpeed);
  for (int n = 1; n <= TartRules::kSauces; ++n) {
    // A bottle's sauce is the last digit of its name.
    if (VoSprite* bottle = findSprite(NumberedText::of("sauece%02d", n).c_str())) bottles_->addBottle(bottle, n - 1);
  }
}

const std::vector<int>& P010_02::getGrid() const { return bottles_->getCells(); }

TartRules::SauceCounts P010_02::getSauceCounts() const {
  TartRules::SauceCounts counts{};
  const std::vector<int>& kept = bottles_->getCounts();
  for (size_t i = 0; i < counts.size() && i < kept.size(); ++i) counts[i] = kept[i];
  return counts;
}

float P010_02::getSauceTotal() const { return bottles_->getTotal(); }

void P010_02::initHints() {
  if (engine::Node* place = findNode("progressBar_pos")) {
    if ((bar_ = ProgressDefault::create(sceneJson))) {
      bar_->setPosition(place->getPosition());
      sceneJson->addChild(bar_, kProgressBarZOrder);
      bar_->setOnProgressComplete([this] { onProgressComplete(); });
    }
  }
  if (!hintCircle_ || !hintCircle_->getParent()) return;
  for (size_t i = 0; i < circleArrows_.size(); ++i) {
    const float a = VoUtils::degreeToRadian(kCircleArrowAngles[i]);
    const Vec2 at = hintCircle_->getPosition() + Vec2(std::cos(a), std::sin(a)) * kCircleArrowReach;
    TipArrowSprite* arrow = TipArrowSprite::create(kCircleArrowPicture, at, 0.f, 1.f);
    if (!arrow) continue;
    hintCircle_->getParent()->addChild(arrow, kCircleArrowZOrder);
    arrow->setVisible(false);
    arrow->updateRotation(kCircleArrowRotations[i]);
    circleArrows_[i] = arrow;
  }
}

// ----- entrance and shared moves -----

void P010_02::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  if (daughLayer_) daughLayer_->setEnabled(true, false);
  playKneadArrow();
  if (bar_) bar_->showProgress(true);
}

Vec2 P010_02::placeOf(engine::Node* node, engine::Node* inSpaceOf) {
  if (!inSpaceOf || !inSpaceOf->getParent()) return worldPositionOf(node);
  return inSpaceOf->getParent()->convertToNodeSpace(worldPositionOf(node));
}

void P010_02::slideIn(VoBase* node, float delay, const std::function<void()>& end) {
  StepSlides::in(this, node ? node->nodeInstance() : nullptr, delay, kSlideSeconds, end);
}

void P010_02::slideOut(engine::Node* node, const Vec2& to, float delay, float seconds,
                       const std::function<void()>& end) {
  StepSlides::out(this, node, to, delay, seconds, end);
}

void P010_02::hint(engine::Node* from, engine::Node* to, float delay) {
  if (!from || !to) return;
  playFingerTip(worldPositionOf(from), worldPositionOf(to), delay, kHintPause, true, kHintStrokes, kHintSpeed);
}

void P010_02::onProgressComplete() {
  if (m_bBottleUsed) {
    showNextButton();
    m_bBottleUsed = false;
  }
  if (bar_) bar_->hideProgress();
}

void P010_02::onNextButtonClick() {
  hideNextButton();
  stepToFixings();
}

// ----- kneading -----

void P010_02::playKneadArrow() {
  if (kneadArrow_) kneadArrow_->playTipAni(kSwing, true, kArrowDelay, kArrowPause, kArrowSeconds);
}

float P010_02::getDtDegree(engine::Touch* touch) { return CookingStep::getDtDegree(daughLayer_, touch); }

bool P010_02::onDaughLayerTouchAble(engine::Node*, VoTouchEvent*) {
  if (m_startTime == 0) m_startTime = VoUtils::millisecond();
  if (kneadArrow_) kneadArrow_->stopTipAni();
  daughLayer_->setEnabled(false, true);
  return true;
}

bool P010_02::onDaughLayerWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  GameUtils::playSound(kKneadSound);
  if (m_fProgress < kFullBar) {
    const float turn = getDtDegree(event->touch);
    daughLayer_->setRotation(daughLayer_->getRotation() + turn);
    if (TartRules::kneadBy(turn, m_fKneadAngle, m_fProgress)) {
      if (bar_) bar_->setPercentage(m_fProgress);
      SetDaughShow();
    }
  } else {
    daughLayer_->setUserString(kMarkComplete);
    daughLayer_->endThisTouch(event->touch);
  }
  return false;
}

void P010_02::SetDaughShow() {
  TartRules::DoughLook look{};
  look.chips = chipsLayer_ ? chipsLayer_->getOpacity() : 0;
  look.dough1 = daugh_[0] ? daugh_[0]->getOpacity() : 0;
  look.dough2 = daugh_[1] ? daugh_[1]->getOpacity() : 0;
  look.dough3 = daugh_[2] ? daugh_[2]->getOpacity() : 0;
  look = TartRules::doughLookAt(m_fProgress, look);
  if (chipsLayer_) chipsLayer_->setOpacity(look.chips);
  if (daugh_[0]) daugh_[0]->setOpacity(look.dough1);
  if (daugh_[1]) daugh_[1]->setOpacity(look.dough2);
  if (daugh_[2]) daugh_[2]->setOpacity(look.dough3);
}

void P010_02::onDaughLayerTouchEnded(engine::Node*, VoTouchEvent*) {
  if (daughLayer_->getUserString() != kMarkComplete) {
    playKneadArrow();
    daughLayer_->setEnabled(true, false);
    return;
  }
  const SCORE_TYPE grade = TartRules::kneadGrade(VoUtils::millisecond() - m_startTime);
  m_iScoreSum += TartRules::kneadPoints(grade);
  if (daugh_[1]) daugh_[1]->setVisible(false);
  if (daugh_[0]) daugh_[0]->setVisible(false);
  VoSprite* dough = daugh_[2];
  playStepParticle(dough ? static_cast<engine::Node*>(dough) : sceneJson, Vec2::ZERO);
  Common::sound.play(kKneadDoneSound);
  if (spoon_) spoon_->runActionFadeOut(kSpoonFadeSeconds, 0.f, false, 0, false);
  showScore(grade, worldPositionOf(dough), engine::CallFunc::create([this] {
              if (bowlIn_ && posBowl_) bowlIn_->runAction(engine::MoveTo::create(kBowlAsideSeconds, placeOf(posBowl_, bowlIn_)));
              slideIn(choppingBoard_, 0.f, [this] {
                hint(daugh_[2], daughGood_, kCarryHintDelay);
                if (daugh_[2]) daugh_[2]->setEnabled(true, true);
              });
            }));
}

// ----- dough 3: carried, then rolled -----

bool P010_02::onDaughTouchAble(engine::Node*, VoTouchEvent* event) {
  VoSprite* dough = daugh_[2];
  const std::string& mark = dough->getUserString();
  if (mark == kMarkRoll || mark == kMarkRolled) {
    stopCircleArrowTip();
    dough->setEnabled(false, true);
    if (stick_ && choppingBoard_ && event && event->touch) {
      stick_->setVisible(true);
      const Vec2 q = choppingBoard_->convertToNodeSpace(event->touch->getLocation());
      m_rollAxis = q - (posDough_ ? posDough_->getPosition() : Vec2::ZERO);
      const float axisAngle = VoUtils::radianToDegree(std::atan2(m_rollAxis.y, m_rollAxis.x));
      engine::Action* settle = engine::Spawn::create(engine::MoveTo::create(kPinSettleSeconds, q),
                                                     engine::RotateTo::create(kPinSettleSeconds, 90.f - axisAngle),
                                                     nullptr);
      settle->setTag(kMoveTag);
      stick_->runAction(settle);
    }
    return true;
  }
  Common::sound.play(kTakeSound);
  stopFingerTip();
  dough->runAction(engine::ScaleTo::create(kHoldSeconds, dough->getSavedScaleX() * kHoldScale,
                                           dough->getSavedScaleY() * kHoldScale));
  // Drawn above everything while carried: a copy follows the hidden dough.
  pickUpBoardTool(dough, 0.f, kCopyZOrder);
  return true;
}

bool P010_02::onDaughWillMoveTo(engine::Node*, VoTouchEvent* event) {
  const std::string& mark = daugh_[2]->getUserString();
  if (mark == kMarkRoll || mark == kMarkRolled) {
    if (event && event->touch) rollMoved(event->touch);
    return false;
  }
  return true;
}

void P010_02::onDaughTouchEnded(engine::Node*, VoTouchEvent*) {
  const std::string& mark = daugh_[2]->getUserString();
  if (mark == kMarkRoll || mark == kMarkRolled) {
    rollEnded();
  } else {
    carryEnded();
  }
}

void P010_02::dropCopy(VoBase* node) { releaseListItem(node, nullptr, false); }

void P010_02::carryEnded() {
  VoSprite* dough = daugh_[2];
  dough->stopAllActions();
  const float radius = hintCircle_ ? hintCircle_->getContentSize().width * hintCircle_->getScaleX() / 2.f : 0.f;
  if (!choppingBoard_ || !GameUtils::isPointInsideCircle(worldPositionOf(dough), posDough_, radius)) {
    dough->restoreSavedScale(kHoldSeconds);
    dough->runAction(engine::Sequence::create(engine::MoveTo::create(kHoldSeconds, dough->getSavedPosition()),
                                              engine::CallFunc::create([this, dough] {
                                                hint(dough, daughGood_);
                                                if (dough->getUserRef()) dropCopy(dough);
                                              }),
                                              nullptr));
    return;
  }
  dropCopy(dough);
  Common::sound.play(kOnBoardSound);
  dough->setEnabled(false, true);
  GameUtils::layerChange(dough, choppingBoard_, 0.f);
  dough->setLocalZOrder((daughGood_ ? daughGood_->getLocalZOrder() : 0) - 1);
  dough->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(kSettleSeconds, posDough_->getPosition()),
                            engine::ScaleTo::create(kSettleSeconds, kHoldScale), nullptr),
      engine::ScaleTo::create(kPressSeconds, kPressScale), engine::CallFunc::create([this, dough] {
        dough->setUserString(kMarkRoll);
        if (stick_) stick_->setUserTag(1.f);
        if (bowlIn_) slideOut(bowlIn_, Vec2(kAwayX, bowlIn_->getPositionY()), 0.f, kBoardMoveSeconds, [] {});
        auto rollReady = [this, dough] {
          dough->setEnabled(true, true);
          playCircleArrowTip();
        };
        engine::Node* place = findNode("pos_chopping_board01");
        if (!place) {
          rollReady();
          return;
        }
        choppingBoard_->runAction(
            engine::Sequence::create(engine::MoveTo::create(kBoardMoveSeconds, placeOf(place, choppingBoard_)),
                                     engine::CallFunc::create(rollReady), nullptr));
      }),
      nullptr));
}

void P010_02::playCircleArrowTip() {
  for (TipArrowSprite* arrow : circleArrows_) {
    if (!arrow) continue;
    arrow->setVisible(true);
    arrow->playTipAni(kSlide, true, kArrowDelay, kArrowPause, kArrowSeconds);
  }
}

void P010_02::stopCircleArrowTip() {
  for (TipArrowSprite* arrow : circleArrows_) {
    if (!arrow) continue;
    arrow->setVisible(false);
    arrow->stopTipAni();
  }
}

bool P010_02::rollMoved(engine::Touch* touch) {
  if (!stick_ || !daughGood_ || stick_->getActionByTag(kMoveTag)) return false;
  if (nodeTip_ && nodeTip_->getNumberOfRunningActions() == 0) {
    Interaction::tip(nodeTip_, kBlink, 0.f, 0, true, kBlinkPause, kBlinkSeconds, nullptr, nullptr);
  }
  const Vec2 delta = touch->getDelta();
  const Vec2 movedTo = worldPositionOf(stick_) + delta;
  if (!daughGood_->getContentRectInWorld().containsPoint(movedTo)) return false;
  m_fRollDistance += delta.length();
  m_fStickDistance += delta.length();
  stick_->setPosition(stick_->getPosition() + TartRules::alongAxis(m_rollAxis, delta));
  if (m_fStickDistance > TartRules::kStickTravel) {
    m_fStickDistance = 0.f;
    int picture = static_cast<int>(stick_->getUserTag());
    if (picture > kStickPictures) picture = 1;
    stick_->loadSpriteTexture(NumberedText::of(kStickPicture, picture), false, true);
    stick_->setUserTag(static_cast<float>(picture + 1));
  }
  if (m_fRollDistance > TartRules::kRollTravel) {
    m_fRollDistance = 0.f;
    RollDaugh();
    if (daugh_[2]->getUserString() == kMarkRolled) {
      daugh_[2]->endThisTouch(touch);
      return true;
    }
  }
  return false;
}

void P010_02::RollDaugh() {
  VoSprite* dough = daugh_[2];
  GameUtils::playSound(kRollSound);
  const float restScale = daughGood_->getSavedScaleX();
  daughGood_->setScale(daughGood_->getScale() + TartRules::kRollGrowth);
  dough->setScale(dough->getScale() + TartRules::kRollGrowth);
  if (daughGood_->getScale() < TartRules::kRollGradedAbove) {
    const uint8_t d = TartRules::rollFade(restScale);
    daughGood_->setOpacity(static_cast<uint8_t>(daughGood_->getOpacity() + d));
    dough->setOpacity(static_cast<uint8_t>(dough->getOpacity() - d));
  } else if (daughGood_->getScale() > TartRules::kRollCompleteAbove) {
    dough->setUserString(kMarkRolled);
  }
}

void P010_02::rollEnded() {
  VoSprite* dough = daugh_[2];
  if (nodeTip_) {
    Interaction::stopTip(nodeTip_);
    nodeTip_->setOpacity(0);
  }
  if (stick_) {
    stick_->stopActionByTag(kMoveTag);
    stick_->setVisible(false);
  }
  const float g = daughGood_ ? daughGood_->getScale() : 0.f;
  if (!TartRules::isRollGraded(g, dough->getUserString() == kMarkRolled)) {
    playCircleArrowTip();
    dough->setEnabled(true, true);
    return;
  }
  const SCORE_TYPE grade = TartRules::rollGrade(g);
  m_iScoreSum += TartRules::rollPoints(grade);
  playStepParticle(daughGood_, Vec2::ZERO);
  Common::sound.play(kRolledSound);
  showScore(grade, worldPositionOf(daughGood_), engine::CallFunc::create([this, dough] {
              dough->setEnabled(false, true);
              if (engine::Node* aside = findNode("pos_chopping_board02")) {
                choppingBoard_->runAction(engine::MoveTo::create(kBoardAsideSeconds, placeOf(aside, choppingBoard_)));
              }
              slideIn(cakeMould_, 0.f, [this] {
                daughGood_->setEnabled(true, true);
                daughGood_->saveCurrentScale();
                hint(daughGood_, cakeGood_);
              });
            }));
}

// ----- the sheet into the mould -----

bool P010_02::onDaughGoodTouchAble(engine::Node*, VoTouchEvent* event) {
  Common::sound.play(kTakeSound);
  daughGood_->setEnabled(false, true);
  daughGood_->runAction(engine::ScaleTo::create(kHoldSeconds, kHoldScale));
  stopFingerTip();
  if (event && event->touch && daughGood_->getParent()) {
    engine::Action* toFinger = engine::MoveTo::create(
        kHoldSeconds, daughGood_->getParent()->convertToNodeSpace(event->touch->getLocation()));
    toFinger->setTag(kMoveTag);
    daughGood_->runAction(toFinger);
  }
  pickUpBoardTool(daughGood_, 0.f, kCopyZOrder);
  return true;
}

bool P010_02::onDaughGoodWillMoveTo(engine::Node*, VoTouchEvent*) {
  daughGood_->stopActionByTag(kMoveTag);
  return true;
}

void P010_02::onDaughGoodTouchEnded(engine::Node*, VoTouchEvent*) {
  daughGood_->stopAllActions();
  if (!cakeMould_ || !GameUtils::isPointInsideCircle(worldPositionOf(daughGood_), cakeO_, kMouldRadius)) {
    daughGood_->restoreSavedScale(kHoldSeconds);
    daughGood_->runAction(engine::Sequence::create(
        engine::MoveTo::create(kHoldSeconds, daughGood_->getSavedPosition()), engine::CallFunc::create([this] {
          hint(daughGood_, cakeMould_);
          daughGood_->setEnabled(true, true);
          if (daughGood_->getUserRef()) dropCopy(daughGood_);
        }),
        nullptr));
    return;
  }
  dropCopy(daughGood_);
  GameUtils::layerChange(daughGood_, cakeMould_, 0.f);
  daughGood_->setLocalZOrder((cakeGood_ ? cakeGood_->getLocalZOrder() : 0) + 1);
  Common::sound.play(kInMouldSound);
  daughGood_->setScale(kHoldScale);
  auto boardsOn = [this] {
    if (choppingBoard_) {
      slideOut(choppingBoard_, Vec2(kAwayX, choppingBoard_->getPositionY()), 0.f, kBoardOutSeconds, [] {});
    }
    if (engine::Node* place = findNode("pos_chopping_board01")) {
      cakeMould_->runAction(engine::Sequence::create(
          engine::DelayTime::create(kMouldMoveDelay),
          engine::MoveTo::create(kMouldMoveSeconds, placeOf(place, cakeMould_)), nullptr));
    }
    if (souceLayer_) {
      moveBoardLayerIn(souceLayer_, kSauceBoardDelay, kBoardSeconds, engine::CallFunc::create([this] { startSauces(); }));
    } else {
      delayExecute(kSauceBoardDelay + kBoardSeconds, [this] { startSauces(); });
    }
  };
  engine::Node* runner = cakeO_ ? cakeO_ : cakeMould_;
  runner->runAction(engine::Sequence::create(engine::DelayTime::create(kMouldWait), engine::CallFunc::create([this] {
                                               daughGood_->runActionFadeOut(kMouldFadeSeconds, 0.f, false, 0, false);
                                               if (cakeGood_) {
                                                 cakeGood_->runActionFadeIn(kMouldFadeSeconds, 0.f, false, 0, false);
                                               }
                                             }),
                                             engine::DelayTime::create(kMouldPause), engine::CallFunc::create(boardsOn),
                                             nullptr));
}

// ----- sauces -----

void P010_02::startSauces() {
  hint(souceLayer_, cakeMould_);
  m_fProgress = 0.f;
  if (bar_) bar_->showProgress(true);
}

// ----- garnish -----

void P010_02::stepToFixings() {
  m_bFixingBusy = true;
  m_bBottleUsed = false;
  playStepParticle(cakeMould_ ? static_cast<engine::Node*>(cakeMould_) : sceneJson, Vec2::ZERO);
  m_iScoreSum += kUnmeasuredPoints;
  showScore(kUnmeasuredGrade, worldPositionOf(cakeMould_));
  auto listReady = [this] {
    hint(foodLayer_, cakeMould_);
    m_bFixingBusy = false;
    if (scrollLayer_) scrollLayer_->setEnabled(true, true);
  };
  auto garnishIn = [this, listReady] {
    if (scrollLayer_) {
      scrollLayer_->setPositionY(scrollLayer_->getMaxPosition());
      scrollLayer_->setEnabled(false, true);
    }
    auto scrollThrough = [this, listReady] {
      if (bar_) bar_->showProgress(true);
      m_fProgress = 0.f;
      if (scrollLayer_) {
        MadeScrollToLimitPosition(scrollLayer_, engine::CallFunc::create(listReady), kScrollThroughSeconds);
      } else {
        listReady();
      }
    };
    if (foodLayer_) {
      moveBoardLayerIn(foodLayer_, 0.f, kBoardSeconds, engine::CallFunc::create(scrollThrough));
    } else {
      scrollThrough();
    }
  };
  if (souceLayer_) {
    moveBoardLayerOut(souceLayer_, 0.f, kBoardSeconds, engine::CallFunc::create(garnishIn));
  } else {
    garnishIn();
  }
}

bool P010_02::onFixingsTouchAble(engine::Node* node, VoTouchEvent*) {
  if (m_bFixingBusy) return false;
  auto* garnish = dynamic_cast<VoBase*>(node);
  node->setLocalZOrder(kHeldGarnishZOrder);
  node->runAction(engine::ScaleTo::create(kHoldSeconds, kGarnishHoldScale));
  garnish->setEnabled(false, true);
  stopFingerTip();
  m_bFixingBusy = true;
  return true;
}

bool P010_02::onFixingsWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* garnish = dynamic_cast<VoBase*>(node);
  if (garnish->getUserRef()) return true;
  if (!isListDragOut(event)) return false;
  Common::sound.play(kTakeSound);
  takeListItem(garnish, scrollLayer_, cakeMould_,
               (maxEdge_ ? maxEdge_->getLocalZOrder() : 0) + kGarnishDepthAboveOutline);
  return false;
}

void P010_02::onFixingsTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* garnish = dynamic_cast<VoBase*>(node);
  node->stopAllActions();
  if (cakeO_ && GameUtils::isPointInsideCircle(worldPositionOf(node), cakeO_, kMouldRadius)) {
    m_bFixingBusy = false;
    if (!garnish->getUserRef()) return;
    Common::sound.play(kLaidSound);
    const int plate = node->getParent() ? node->getParent()->getTag() : 0;
    VoBase* copy = keepListItemClone(garnish, nullptr, false);
    if (!copy) return;
    copy->nodeInstance()->runAction(engine::ScaleTo::create(kGarnishLaySeconds, TartRules::garnishScaleOf(plate)));
    m_placedGarnish.push_back(copy);
    makeDishType(copy);
    const auto laid = static_cast<int>(m_placedGarnish.size());
    if (bar_) bar_->setPercentage(static_cast<float>(laid) * kBarPerGarnish);
    if (laid < kGarnishesPerTart) {
      if (scrollLayer_) {
        scrollLayer_->resumeScroll();
        scrollLayer_->updateScrollPosition(0.f, 0);
      }
      return;
    }
    if (scrollLayer_) scrollLayer_->setEnabled(false, true);
    if (foodLayer_) {
      moveBoardLayerOut(foodLayer_, 0.f, kBoardSeconds, engine::CallFunc::create([this] { endThisStep(); }));
    } else {
      endThisStep();
    }
    return;
  }
  runActionDelay(kHoldSeconds, [this] { m_bFixingBusy = false; });
  garnish->restoreSavedScale(kHoldSeconds);
  node->runAction(engine::Sequence::create(engine::MoveTo::create(kHoldSeconds, garnish->getSavedPosition()),
                                           engine::CallFunc::create([this, garnish, node] {
                                             releaseListItem(garnish, nullptr, false);
                                             m_bFixingBusy = false;
                                             node->setVisible(true);
                                             garnish->setEnabled(true, true);
                                             garnish->restoreSavedZOrder();
                                             if (scrollLayer_) {
                                               scrollLayer_->resumeScroll();
                                               scrollLayer_->updateScrollPosition(0.f, 0);
                                             }
                                             hint(foodLayer_, cakeMould_);
                                           }),
                                           nullptr));
}

void P010_02::onFixingsTouchCancel(engine::Node*, VoTouchEvent*) { m_bFixingBusy = false; }

void P010_02::makeDishType(VoBase* copy) {
  if (m_bDishTypeSet || !copy) return;
  const std::string name = copy->nodeInstance()->getName();
  const int kind = TartRules::garnishKindOf(name);
  if (kind < 1) {
    engine::log("P010_02: the garnish \"%s\" names no kind; it decides nothing", name.c_str());
    return;
  }
  ++m_garnishCount[static_cast<size_t>(kind - 1)];
  if (const int type = TartRules::dishTypeOf(m_garnishCount)) {
    TartRecord::current().dishType = type;
    m_bDishTypeSet = true;
  }
}

// ----- the end -----

void P010_02::madeDishes() {
  VoLayer* layer = VoLayer::create();
  if (!layer) return;
  layer->setName(kCollectName);
  layer->setVisible(false);
  TartRecord& record = TartRecord::current();
  record.collectLayer = layer;
  auto collect = [layer](engine::Node* node) {
    auto* original = dynamic_cast<VoBase*>(node);
    if (!original) return;
    VoBase* copy = original->clone(false, true);
    if (!copy) return;
    layer->addChild(copy->nodeInstance());
    copy->setPositionFromNode(node);
  };
  collect(cakeGood_);
  collect(sauceLayer_);
  for (VoBase* garnish : m_placedGarnish) collect(garnish->nodeInstance());
  record.sauceIdx = TartRules::sauceOf(getSauceCounts());
}

void P010_02::endThisStep() {
  madeDishes();
  Common::sound.play(kEndSound);
  playStepParticle(cakeMould_ ? static_cast<engine::Node*>(cakeMould_) : sceneJson, Vec2::ZERO);
  m_iScoreSum += kUnmeasuredPoints;
  showScore(kUnmeasuredGrade, worldPositionOf(cakeMould_));
  GameSaveData::getInstance()->addScore(m_iScoreSum);
  sceneJson->setEnabled(false, true);
  handOverAfter(kHandOverDelay);
}
