#include "scenes/dishes/P009_02.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/RefPtr.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/ProgressDefault.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/SeasoningShaker.h"
#include "scenes/dishes/SeasoningTool.h"
#include "scenes/dishes/WokWorld.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P009_02> s_loader(GAME_P009_02);

constexpr float kHandOverDelay = 3.f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
// Boards and tools that come later wait this far outside the playable area.
constexpr float kParked = 400.f;
// The onion board comes this long after it is asked for, on top of its own delay.
constexpr float kOnionBoardExtraDelay = 1.f;
constexpr float kOnionHoldScale = 1.1f;
constexpr float kOnionLiftScale = 1.2f;
constexpr float kPieceScatter = 20.f;
constexpr float kTurnerFadeSeconds = 0.2f;
// Hints: the finger from a board to the glow.
constexpr float kHintDelay = 1.f;
constexpr float kHintAgainDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr float kHintSpeed = 500.f;
constexpr int kLinearMove = 2;
constexpr int kEasedMove = 1;
// Grades.
constexpr float kMixPerfectBelow = 3.f;
constexpr float kMixGreatBelow = 5.f;
// The pots.
constexpr float kPotHoldScale = 1.1f;
constexpr float kPotParkedScale = 0.9f;
constexpr int kHeldPotZOrder = ZOrder::kOverPopups;
constexpr float kPotBackSeconds = 0.2f;
constexpr float kUseBackTimeScale = 5.f;
constexpr float kPotFadeSeconds = 0.2f;
constexpr float kFaceFadeInSeconds = 0.6666667f;
constexpr float kFaceSettleSeconds = 1.3333334f;
constexpr float kFaceSettleScale = 0.95f;
const engine::Vec2 kFaceSettlePlace(1.1f, 49.f);
constexpr const char* kPourSound = "P009:001";
constexpr const char* kGrabSound = "Common:grab_glass";
constexpr const char* kPourParticle = "particles/correct01.plist";
// The spoon and its finger.
constexpr float kSpoonFadeSeconds = 0.5f;
constexpr float kSoupFingerFirstDelay = 3.f;
constexpr float kSoupFingerAgainDelay = 5.f;
constexpr float kSoupFingerPause = 5.f;
constexpr float kSoupFingerFadeSeconds = 0.5f;
constexpr float kSoupFingerCircleSeconds = 6.f;
constexpr float kSoupFingerTurn = 720.f;
constexpr const char* kStirSound = "P009:002";
constexpr const char* kDropSound = "P008:sfx_05";
constexpr int kToFingerTag = SeasoningToolStyle::kToFingerTag;

void playAfresh(const char* key) {
  if (Common::sound.isPlaying(key)) return;
  Common::sound.stop(key);
  Common::sound.play(key);
}

float lengthOf(VoSkeletonAnimation* skeleton, const char* name) {
  const engine::skel::Animation* animation = skeleton ? skeleton->getAnimation(name) : nullptr;
  return animation ? animation->getDuration() : 0.f;
}

}  // namespace

P009_02::P009_02() = default;
P009_02::~P009_02() = default;

void P009_02::asyncLoadSceneResource() { preloadDocument(kDocument); }

// ----- rules -----

SCORE_TYPE P009_02::fryGradeOf(float seconds) { return WokFrying::gradeOf(seconds); }

SCORE_TYPE P009_02::mixGradeOf(float seconds) {
  if (seconds < kMixPerfectBelow) return ScoreKind::Perfect;
  if (seconds < kMixGreatBelow) return ScoreKind::Great;
  return ScoreKind::Good;
}

int P009_02::stirShareOf(float degrees) {
  return static_cast<int>(std::min(255.f, std::max(0.f, degrees) * 255.f / kStirDegrees));
}

float P009_02::pourRadiusFor(float faceWidth) { return std::max(faceWidth / 2.f, kPourRadius); }

// ----- set-up -----

void P009_02::setUpStep() { initScenceDate(); }

void P009_02::initScenceDate() {
  bar_ = createFullHidingBar();

  // The burner, the oil bottle, the ring wok and the turner; the wok layer waits hidden.
  WokFrying::Hooks hooks;
  hooks.poured = [this](float) { nextStep(); };
  hooks.fried = [this] { nextStep(); };
  wok_.setUp(this, WokFryingTable::soupOnion(), std::move(hooks));
  wokLayer_ = dynamic_cast<VoLayer*>(wok_.getIntroNode());
  glow_ = wok_.getGlow();
  wokOil_ = wok_.getWokOil();

  onionBoard_ = findLayer("layer_onion");
  if (onionBoard_) {
    onionBoard_->setPositionY(visibleRect.getMinY() - kParked);
    onion_ = dynamic_cast<VoLayer*>(findChild(onionBoard_, "layer_onion_s"));
  }
  if (onion_) {
    onion_->noClickMoveEffect();
    TouchBinder::bind(onion_, this, &P009_02::onOnionSTouchAble, &P009_02::onOnionSWillMoveTo,
                      &P009_02::onOnionSTouchEnded);
  }

  initSeasoning();
  initPots();
  initSpoon();

  arrowBend_ = findNode("arrowBend");
  if (arrowBend_) arrowBend_->setVisible(false);
  if (wokLayer_) {
    onionPieces_ = findChild(wokLayer_, "Onion_layer");
    fingerLayer_ = findChild(wokLayer_, "fingerlayer");
  }
  if (fingerLayer_ && fingerLayer_->getParent() && wok_.getWok()) {
    fingerLayer_->setPosition(fingerLayer_->getParent()->convertToNodeSpace(worldPositionOf(wok_.getWok())));
    soupFinger_ = findChild(fingerLayer_, "aniFinger");
    if (soupFinger_) {
      soupFinger_->setVisible(true);
      soupFinger_->setOpacity(0);
    }
    fingerLayer_->setVisible(true);
  }
  wok_.makeArrows();
}

void P009_02::initSeasoning() {
  seasoningBoard_ = findLayer("layer_sidebar01");
  SeasoningStage::Settings settings;
  settings.zoneCentre = glow_;
  settings.zoneRadius = kWokRadius;
  settings.hintFrom = seasoningBoard_;
  settings.hintTo = glow_;
  settings.hintDelay = kHintAgainDelay;
  settings.hintPause = kHintPause;
  settings.hintCount = 0;
  settings.hintSpeed = kHintSpeed;
  settings.onGain = [this](engine::Node*, engine::Touch*) { onSeasoningGain(); };
  seasoning_.setStep(this);
  seasoning_.setSettings(std::move(settings));
  seasoning_.setBar(bar_);
  if (!seasoningBoard_) return;
  initBoardLayer(seasoningBoard_);
  seasoningBoard_->setEnabled(false, true);
  SeasoningToolStyle style = SeasoningToolStyle::steakShaker();
  style.gain = kShakeGain;
  GameSaveData* save = GameSaveData::getInstance();
  const std::pair<const char*, std::string> shakers[] = {{"layer_pepper", save->getEquipedPeperBottle()},
                                                         {"layer_salt", save->getEquipedSaltBottle()}};
  for (const auto& [name, image] : shakers) {
    auto* layer = dynamic_cast<VoLayer*>(findChild(seasoningBoard_, name));
    if (!layer) continue;
    if (auto shaker = SeasoningShaker::create(seasoning_, layer, image, style)) shakers_.push_back(std::move(shaker));
  }
}

void P009_02::initPots() {
  potBoard_ = findLayer("layer_sidebar02");
  if (!potBoard_) return;
  initBoardLayer(potBoard_);
  potBoard_->setEnabled(false, true);
  for (int k = 0; k < kPots; ++k) {
    auto* pot = dynamic_cast<VoLayer*>(findChild(potBoard_, NumberedText::of("layer_ware%02d", k + 1).c_str()));
    pots_[static_cast<size_t>(k)] = pot;
    if (!pot) continue;
    pot->setTag(k);
    pot->noClickMoveEffect();
    TouchBinder::bind(pot, this, &P009_02::onWareTouchAble, &P009_02::onWareWillMoveTo, &P009_02::onWareTouchEnded);
    if (VoSkeletonAnimation* skeleton = potSkeleton(pot)) findChild(skeleton, "touch");
  }
}

void P009_02::initSpoon() {
  if (!wokLayer_) return;
  spoon_ = dynamic_cast<VoSprite*>(findChild(wokLayer_, "woodendsopn"));
  if (spoon_) {
    spoon_->setVisible(false);
    spoon_->noClickMoveEffect();
    TouchBinder::bind(spoon_, this, &P009_02::onSpoonTouchAble, &P009_02::onSpoonWillMoveTo,
                      &P009_02::onSpoonTouchEnded);
  }
  soupFace_ = dynamic_cast<VoSprite*>(findChild(wokLayer_, "plateface"));
  potFace_ = dynamic_cast<VoSprite*>(findChild(wokLayer_, "plateface2"));
  for (VoSprite* face : {soupFace_, potFace_}) {
    if (!face) continue;
    face->setVisible(true);
    face->setOpacity(0);
  }
}

// ----- the stages -----

void P009_02::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  nextStep();
  updating_ = true;
  scheduleUpdate();
}

void P009_02::update(float dt) {
  if (updating_) wok_.update(dt);
}

void P009_02::onNextButtonClick() {
  CookingStep::onNextButtonClick();
  // The button belongs to the seasoning alone: a press at any other time moves nothing on.
  if (stage_ == Stage::Seasoning) nextStep();
}

void P009_02::nextStep() {
  switch (stage_) {
    case Stage::Entrance:
      stage_ = Stage::Oil;
      playIntroAnimation();
      break;
    case Stage::Oil:
      stage_ = Stage::Onion;
      moveInSOnion(kSlideSeconds);
      break;
    case Stage::Onion:
      stage_ = Stage::Frying;
      timingArmed_ = true;
      wok_.setFoodStage();
      wok_.moveInTruner();
      break;
    case Stage::Frying:
      stage_ = Stage::Seasoning;
      setFryScore();
      if (VoSprite* turner = wok_.getSpatula()) {
        turner->setEnabled(false, true);
        turner->runAction(engine::FadeOut::create(kTurnerFadeSeconds));
      }
      if (!seasoningBoard_) {
        engine::log("P009_02: no seasoning board \"layer_sidebar01\"; the pots come at once");
        nextStep();
        break;
      }
      moveBoardLayerIn(seasoningBoard_, 0.f, kSlideSeconds, engine::CallFunc::create([this] { startSeasoning(); }));
      break;
    case Stage::Seasoning:
      stage_ = Stage::Pot;
      updating_ = false;
      unscheduleUpdate();
      // Shakes from now on count for nothing and ask for no button.
      seasoning_.close();
      seasoning_.stopHint();
      if (seasoningBoard_) {
        seasoningBoard_->setEnabled(false, true);
        moveBoardLayerOut(seasoningBoard_, 0.f, kSlideSeconds, engine::CallFunc::create([this] {
                            moveInSidebar(potBoard_, kSlideSeconds, nullptr);
                          }));
      } else {
        moveInSidebar(potBoard_, kSlideSeconds, nullptr);
      }
      break;
    case Stage::Pot:
      stage_ = Stage::Stirring;
      timingArmed_ = true;
      showSpoon();
      break;
    case Stage::Stirring:
      stage_ = Stage::Done;
      setMixScore();
      nextStep();
      break;
    case Stage::Done:
      if (isHandingOver()) break;
      sceneJson->setEnabled(false, true);
      handOverAfter(kHandOverDelay);
      break;
  }
}

void P009_02::gradeAtWokOil(SCORE_TYPE grade) {
  showScore(grade, worldPositionOf(wokOil_), nullptr);
  GameSaveData::getInstance()->addScore(pointsForGrade(grade));
  playStepParticle(potFace_ ? static_cast<engine::Node*>(potFace_) : sceneJson, engine::Vec2::ZERO);
}

void P009_02::setFryScore() {
  gradeAtWokOil(fryGradeOf(WokFrying::secondsBetween(wok_.getStartTime(), wok_.getEndTime())));
}

void P009_02::setMixScore() { gradeAtWokOil(mixGradeOf(WokFrying::secondsBetween(startTime_, endTime_))); }

engine::Vec2 P009_02::inLayout(const engine::Vec2& worldPoint) const { return sceneJson->convertToNodeSpace(worldPoint); }

// ----- the wok and the onion -----

void P009_02::playIntroAnimation() { wok_.playIntroAnimation(); }

void P009_02::moveInSOnion(float delay) {
  if (!onionBoard_) {
    engine::log("P009_02: no onion board \"layer_onion\"; the onion never comes");
    return;
  }
  GameUtils::moveInSlaverLayer(onionBoard_, onionBoard_->getSavedPosition(), delay + kOnionBoardExtraDelay,
                               kSlideSeconds, engine::CallFunc::create([this] {
                                 playOnionHint(kHintDelay);
                                 onionBoard_->setEnabled(true, true);
                               }));
}

void P009_02::playOnionHint(float delay) {
  if (!onionBoard_ || !glow_) return;
  playFingerTip(onionBoard_->getPositionWorld(), glow_->getPositionWorld(), delay, kHintPause, true, 0, kHintSpeed);
}

void P009_02::moveOutSOnion(engine::CallFunc* end) {
  if (!onionBoard_) return;
  onionBoard_->setEnabled(false, true);
  onionBoard_->stopAllActions();
  GameUtils::moveOutSlaverLayer(onionBoard_,
                                engine::Vec2(onionBoard_->getPositionX(), visibleRect.getMinY() - kParked), 0.f,
                                kSlideSeconds, end);
}

bool P009_02::onOnionSTouchAble(engine::Node*, VoTouchEvent*) {
  stopFingerTip();
  onion_->setEnabled(false, true);
  onionOverWok_ = false;
  onion_->runAction(engine::ScaleTo::create(kQuick, onion_->getSavedScaleX() * kOnionHoldScale,
                                            onion_->getSavedScaleY() * kOnionHoldScale));
  return true;
}

bool P009_02::onOnionSWillMoveTo(engine::Node*, VoTouchEvent* event) {
  engine::Node* parent = onion_->getParent();
  if (!event || !event->touch || !parent) return false;
  const engine::Vec2 inParent = parent->convertToNodeSpace(event->touch->getLocation());
  if (!onion_->getUserRef()) {
    Common::sound.play("Common:take");
    onion_->stopAllActions();
    onion_->runAction(engine::ScaleTo::create(kQuick, onion_->getSavedScaleX() * kOnionLiftScale,
                                              onion_->getSavedScaleY() * kOnionLiftScale));
    engine::Action* move = engine::MoveTo::create(kQuick, inParent);
    move->setTag(kToFingerTag);
    onion_->runAction(move);
    pickUpBoardTool(onion_, 0.f);
    return false;
  }
  onion_->stopActionByTag(kToFingerTag);
  onion_->setPosition(inParent);
  // The finger decides, not the onion's picture.
  onionOverWok_ = GameUtils::isTouchInsideCircle(event->touch, glow_, wok_.getTable().foodDropRadius);
  return false;
}

void P009_02::onOnionSTouchEnded(engine::Node*, VoTouchEvent*) {
  onion_->stopAllActions();
  auto* clone = dynamic_cast<VoBase*>(onion_->getUserRef());
  if (onionOverWok_ && clone && stage_ == Stage::Onion) {
    keepListItemClone(onion_, nullptr, false);
    clone->nodeInstance()->stopAllActions();
    clone->nodeInstance()->setVisible(false);
    Common::sound.play(kDropSound);
    putFoodInPhysicsWorld();
    nextStep();
    moveOutSOnion(nullptr);
    return;
  }
  FlyBack home;
  home.moveSeconds = kQuick;
  home.moveType = kLinearMove;
  home.scaleSeconds = kQuick;
  home.arrived = [this] { playOnionHint(kHintAgainDelay); };
  flyBoardToolBack(onion_, home);
}

void P009_02::putFoodInPhysicsWorld() {
  if (!onionPieces_ || !glow_) {
    engine::log("P009_02: no \"Onion_layer\" or \"glow\"; the onion goes into the wok without pieces");
    return;
  }
  const int oilZ = wokOil_ ? wokOil_->getLocalZOrder() : 0;
  const std::string shapes = kOnionShapeFile;
  const engine::Vec2 centre = onionPieces_->convertToNodeSpace(worldPositionOf(glow_));
  for (int n = 0; n < kOnionPieces; ++n) {
    VoSprite* piece = VoSprite::create(kOnionPieceImage, true);
    if (!piece) {
      engine::log("P009_02: no onion piece picture \"%s\"; the wok gets no pieces", kOnionPieceImage);
      return;
    }
    const float a = static_cast<float>(VoUtils::randomInt(WokWorld::kLandingDraw));
    const float b = static_cast<float>(VoUtils::randomInt(WokWorld::kLandingDraw));
    piece->setPosition(centre + engine::Vec2(kPieceScatter * std::sin(a), kPieceScatter * std::cos(b)));
    onionPieces_->addChild(piece, oilZ + 1);
    wok_.addPiece(piece, kOnionCookedImage, shapes, kOnionShape);
  }
  Common::sound.play(kDropSound);
  wok_.playSmokeAtGlow();
}

// ----- the seasoning -----

void P009_02::startSeasoning() {
  seasoning_.setProgress(0.f);
  if (bar_) bar_->showProgress(true);
  seasoningBoard_->setEnabled(true, true);
  if (glow_) {
    playFingerTip(seasoningBoard_->getPositionWorld(), glow_->getPositionWorld(), kHintAgainDelay, kHintPause, true, 0,
                  kHintSpeed);
  }
}

void P009_02::onSeasoningGain() {
  if (stage_ == Stage::Seasoning && seasoning_.getProgress() >= kFullSeasoning) showNextButton();
}

// ----- the pots -----

void P009_02::moveInSidebar(VoLayer* board, float delay, engine::CallFunc* end) {
  if (!board) {
    engine::log("P009_02: no pot board \"layer_sidebar02\"; no soup can be poured");
    return;
  }
  board->setEnabled(false, true);
  engine::RefPtr<engine::CallFunc> then(end);
  moveBoardLayerIn(board, delay, kSlideSeconds, engine::CallFunc::create([board, then] {
                     board->setEnabled(true, true);
                     if (then) then->execute();
                   }));
}

void P009_02::moveOutSidebar(VoLayer* board, float delay, engine::CallFunc* end) {
  if (!board) return;
  board->setEnabled(false, true);
  moveBoardLayerOut(board, delay, kSlideSeconds, end);
}

int P009_02::potIndexOf(engine::Node* node) const {
  for (int k = 0; k < kPots; ++k) {
    if (pots_[static_cast<size_t>(k)] == node) return k;
  }
  return -1;
}

VoSkeletonAnimation* P009_02::potSkeleton(VoLayer* pot) const {
  return pot ? SceneLookup("P009_02", nullptr).childAs<VoSkeletonAnimation>(pot, "ani_ware") : nullptr;
}

VoSprite* P009_02::carrierOf(VoBase* node) const { return dynamic_cast<VoSprite*>(node->getUserRef()); }

void P009_02::dropCarrier(VoBase* node) {
  if (VoSprite* carrier = carrierOf(node)) carrier->removeFromParent();
  node->followNode(nullptr);
  node->setUserRef(nullptr);
}

void P009_02::makeCarrier(VoLayer* pot, engine::Touch* touch) {
  VoSprite* carrier = VoSprite::create();
  if (!carrier) return;
  carrier->setPosition(inLayout(pot->getPositionWorld()));
  carrier->setScale(pot->getSavedScaleX(), pot->getSavedScaleY());
  carrier->saveCurrentScale();
  sceneJson->addChild(carrier);
  pot->setUserRef(carrier);
  pot->followNode(carrier, engine::Vec2::ZERO, true, true);
  carrier->stopAllActions();
  carrier->runAction(engine::ScaleTo::create(kQuick, 1.f));
  if (touch) {
    engine::Action* move = engine::MoveTo::create(kQuick, inLayout(touch->getLocation()));
    move->setTag(kToFingerTag);
    carrier->runAction(move);
  }
}

bool P009_02::isAnotherPotOverWok(int index) const {
  for (int k = 0; k < kPots; ++k) {
    if (k != index && potOverWok_[static_cast<size_t>(k)]) return true;
  }
  return false;
}

void P009_02::stopPourSound() { Common::sound.stop(kPourSound); }

void P009_02::leaveWok(int index, bool soundToo) {
  // Only this pot's own start is called off; a pot still pouring over the wok keeps its sound and
  // its settling soup.
  stopActionByTag(kPendingPourTag + index);
  if (isAnotherPotOverWok(index)) return;
  if (soundToo) stopPourSound();
  if (soupFace_) soupFace_->pause();
}

bool P009_02::onWareTouchAble(engine::Node* node, VoTouchEvent* event) {
  const int index = potIndexOf(node);
  if (index < 0) return false;
  VoLayer* pot = pots_[static_cast<size_t>(index)];
  pot->setEnabled(false, true);
  stopFingerTip();
  pot->setLocalZOrder(kHeldPotZOrder);
  potOverWok_[static_cast<size_t>(index)] = false;
  dropCarrier(pot);
  pot->stopAllActions();
  if (potStarted_) {
    Common::sound.play(kGrabSound);
    makeCarrier(pot, event ? event->touch : nullptr);
  } else {
    pot->runAction(engine::ScaleTo::create(kQuick, pot->getSavedScaleX() * kPotHoldScale,
                                           pot->getSavedScaleY() * kPotHoldScale));
  }
  return true;
}

bool P009_02::onWareWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  const int index = potIndexOf(node);
  if (index < 0 || !event || !event->touch) return false;
  VoLayer* pot = pots_[static_cast<size_t>(index)];
  if (!carrierOf(pot)) {
    Common::sound.play(kGrabSound);
    if (engine::Node* shadow = pot->getChildByName("shadow")) shadow->setVisible(false);
    makeCarrier(pot, event->touch);
    return false;
  }
  VoSkeletonAnimation* skeleton = potSkeleton(pot);
  engine::Node* point = skeleton ? skeleton->getChildByName("touch") : nullptr;
  if (point && soupFace_) {
    const engine::Vec2 test = skeleton->convertToWorldSpace(point->getPosition());
    const float radius = pourRadiusFor(soupFace_->getBoundingBox().size.width);
    const bool over = GameUtils::isPointInsideCircle(test, soupFace_, radius);
    bool& marked = potOverWok_[static_cast<size_t>(index)];
    if (over && !marked) {
      marked = true;
      skeleton->setTag(index);
      skeleton->setTimeScale(1.f);
      skeleton->playAnimation("aniUse", false);
      skeleton->addAnimation("aniUseidle", true, 0, 0.f);
      engine::Action* start = runActionDelay(lengthOf(skeleton, "aniUse"), [this, skeleton] {
        if (!Common::sound.isPlaying(kPourSound)) {
          stopPourSound();
          Common::sound.play(kPourSound, 0.f, 0.f, true, nullptr, 1.f);
        }
        playPlateFaceAnimation(skeleton);
      });
      if (start) start->setTag(kPendingPourTag + index);
    } else if (!over) {
      leaveWok(index, true);
      if (marked) {
        marked = false;
        skeleton->setTimeScale(kUseBackTimeScale);
        skeleton->playAnimation("aniUseback", false);
      }
    }
  }
  if (potDone_) pot->endThisTouch(event->touch);
  if (VoSprite* carrier = carrierOf(pot)) {
    carrier->stopActionByTag(kToFingerTag);
    carrier->setPosition(inLayout(event->touch->getLocation()));
  }
  return false;
}

void P009_02::onWareTouchEnded(engine::Node* node, VoTouchEvent*) {
  const int index = potIndexOf(node);
  if (index < 0) return;
  VoLayer* pot = pots_[static_cast<size_t>(index)];
  if (!isAnotherPotOverWok(index)) stopPourSound();
  if (potDone_ || potOverWok_[static_cast<size_t>(index)]) return;
  leaveWok(index, false);
  dropCarrier(pot);
  pot->stopAllActions();
  if (potStarted_) {
    pot->runAction(engine::ScaleTo::create(kQuick, kPotParkedScale));
    pot->setLocalZOrder(kHeldPotZOrder);
    pot->setEnabled(true, true);
    return;
  }
  pot->runAction(engine::ScaleTo::create(kQuick, pot->getSavedScaleX(), pot->getSavedScaleY()));
  Interaction::move(pot, kEasedMove, pot->getSavedPosition(), 0.f, kPotBackSeconds, engine::Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([pot] {
                      pot->setEnabled(true, true);
                      pot->setUserRef(nullptr);
                      pot->restoreSavedZOrder();
                      if (engine::Node* shadow = pot->getChildByName("shadow")) shadow->setVisible(true);
                    }));
}

void P009_02::playPlateFaceAnimation(VoSkeletonAnimation* skeleton) {
  pouringSkeleton_ = skeleton;
  if (potStarted_) {
    if (soupFace_) soupFace_->resume();
    return;
  }
  potStarted_ = true;
  moveOutSidebar(potBoard_, 0.f, nullptr);
  const int index = skeleton ? skeleton->getTag() : 0;
  GameSaveData::getInstance()->setP009FoodKind1(index);
  if (!soupFace_) {
    engine::log("P009_02: no soup face \"plateface\"; the pour ends at once");
    endPour();
    return;
  }
  soupFace_->loadSpriteTexture(NumberedText::of("game/p009_soup/face/plateface%02d.png", index + 1), false, true);
  if (potFace_) {
    potFace_->loadSpriteTexture(NumberedText::of("game/p009_soup/face/wareface%02d.png", index + 1), false, true);
  }
  engine::Action* settle = engine::Sequence::create(
      engine::FadeIn::create(kFaceFadeInSeconds),
      engine::Spawn::create(engine::ScaleTo::create(kFaceSettleSeconds, kFaceSettleScale),
                            engine::MoveTo::create(kFaceSettleSeconds, kFaceSettlePlace), nullptr),
      engine::CallFunc::create([this] { endPour(); }), nullptr);
  settle->setTag(kSettleTag);
  soupFace_->runAction(settle);
}

void P009_02::endPour() {
  if (potDone_) return;
  if (potFace_) GameUtils::playParticle(potFace_, kPourParticle, engine::Vec2::ZERO, ZOrder::kOverPopups, true);
  potDone_ = true;
  stopPourSound();
  if (pouringSkeleton_) pouringSkeleton_->runActionFadeOut(kPotFadeSeconds, 0.f, false, 0, false);
  nextStep();
}

// ----- the spoon -----

void P009_02::showSpoon() {
  if (!spoon_) {
    engine::log("P009_02: no spoon \"woodendsopn\"; the soup cannot be stirred");
    return;
  }
  spoon_->setOpacity(0);
  spoon_->setVisible(true);
  spoon_->setEnabled(false, true);
  spoon_->runAction(engine::Sequence::create(engine::FadeIn::create(kSpoonFadeSeconds), engine::CallFunc::create([this] {
                                               spoon_->setEnabled(true, true);
                                               playSoupFingerTip(kSoupFingerFirstDelay, true, kSoupFingerPause);
                                             }),
                                             nullptr));
}

void P009_02::playSoupFingerTip(float delay, bool repeat, float pause) {
  if (!fingerLayer_ || !soupFinger_) return;
  stopSoupFingerTip();
  fingerLayer_->setVisible(true);
  soupFinger_->setVisible(true);
  fingerLayer_->setRotation(0.f);
  soupFinger_->setRotation(0.f);
  engine::Node* layer = fingerLayer_;
  engine::Node* finger = soupFinger_;
  auto once = [this, layer, finger] {
    return engine::Sequence::create(
        engine::CallFunc::create([this, layer, finger] {
          if (spoon_) finger->setPosition(layer->convertToNodeSpace(spoon_->getPositionWorld()));
          layer->runAction(engine::Sequence::create(engine::DelayTime::create(kSoupFingerFadeSeconds),
                                                    engine::RotateBy::create(kSoupFingerCircleSeconds, kSoupFingerTurn),
                                                    nullptr));
        }),
        engine::FadeIn::create(kSoupFingerFadeSeconds),
        engine::RotateBy::create(kSoupFingerCircleSeconds, -kSoupFingerTurn),
        engine::FadeOut::create(kSoupFingerFadeSeconds), nullptr);
  };
  auto start = [finger, once, repeat, pause] {
    engine::Action* hint = repeat ? static_cast<engine::Action*>(engine::RepeatForever::create(
                                        engine::Sequence::create(once(), engine::DelayTime::create(pause), nullptr)))
                                  : static_cast<engine::Action*>(once());
    hint->setTag(kSoupFingerTag);
    finger->runAction(hint);
  };
  if (delay > 0.f) {
    finger->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(start), nullptr));
  } else {
    start();
  }
}

void P009_02::stopSoupFingerTip() {
  if (!soupFinger_) return;
  soupFinger_->stopActionByTag(kSoupFingerTag);
  soupFinger_->stopAllActions();
  soupFinger_->setVisible(false);
  soupFinger_->setOpacity(0);
  if (fingerLayer_) fingerLayer_->stopAllActions();
}

bool P009_02::onSpoonTouchAble(engine::Node*, VoTouchEvent*) {
  stopSoupFingerTip();
  dropCarrier(spoon_);
  if (spoonAnchor_) spoonAnchor_->removeFromParent();
  spoonAnchor_ = nullptr;
  if (VoSprite* carrier = VoSprite::create()) {
    carrier->setPosition(inLayout(spoon_->getPositionWorld()));
    carrier->setScale(spoon_->getScaleX(), spoon_->getScaleY());
    sceneJson->addChild(carrier);
    spoon_->setUserRef(carrier);
    spoon_->followNode(carrier, engine::Vec2::ZERO, true, true);
  }
  if (soupFace_) {
    if (VoSprite* anchor = VoSprite::create()) {
      anchor->setPosition(soupFace_->convertToNodeSpace(spoon_->getPositionWorld()));
      soupFace_->addChild(anchor);
      spoonAnchor_ = anchor;
    }
  }
  return true;
}

bool P009_02::onSpoonWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch || stage_ != Stage::Stirring) return false;
  const float d = getDtDegree(soupFace_, event->touch);
  if (timingArmed_) {
    timingArmed_ = false;
    startTime_ = VoUtils::millisecond();
  }
  playAfresh(kStirSound);
  stirredAngle_ += std::fabs(d);
  for (engine::Node* turned : {static_cast<engine::Node*>(soupFace_), static_cast<engine::Node*>(potFace_), onionPieces_}) {
    if (turned) turned->setRotation(turned->getRotation() + d);
  }
  const int share = stirShareOf(stirredAngle_);
  if (soupFace_) soupFace_->setOpacity(static_cast<uint8_t>(255 - share));
  if (potFace_) potFace_->setOpacity(static_cast<uint8_t>(share));
  if (wokOil_) wokOil_->setVisible(false);
  if (onionPieces_) {
    for (engine::Node* piece : onionPieces_->getChildren()) {
      if (piece->getTag() == kOnionPieceTag) piece->setOpacity(static_cast<uint8_t>(255 - share));
    }
  }
  VoSprite* carrier = carrierOf(spoon_);
  if (carrier && spoonAnchor_ && carrier->getParent()) {
    carrier->setPosition(carrier->getParent()->convertToNodeSpace(worldPositionOf(spoonAnchor_)));
  }
  if (share >= 255) {
    spoon_->setEnabled(false, true);
    spoon_->endThisTouch(event->touch);
    endTime_ = VoUtils::millisecond();
    nextStep();
  }
  return false;
}

void P009_02::onSpoonTouchEnded(engine::Node*, VoTouchEvent*) {
  dropCarrier(spoon_);
  if (spoonAnchor_) spoonAnchor_->removeFromParent();
  spoonAnchor_ = nullptr;
  if (stage_ == Stage::Stirring) playSoupFingerTip(kSoupFingerAgainDelay, true, kSoupFingerPause);
}
