#include "scenes/dishes/P004_01.h"

#include <box2d/b2_body.h>

#include <algorithm>
#include <cmath>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/OilBottle.h"
#include "scenes/dishes/WokCookingRules.h"
#include "scenes/dishes/WokWorld.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P004_01> s_loader(GAME_P004_01);

constexpr float kHandOverDelay = 3.f;
// Parking places of the tools that come later.
constexpr float kParkedAbove = 400.f;
constexpr float kParkedBelow = -400.f;
// Slides and moves.
constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
constexpr float kGlowFadeSeconds = 0.5f;
constexpr float kSpatulaFadeSeconds = 0.5f;
constexpr float kOverlaySwellSeconds = 0.15f;
constexpr float kOverlaySwell = 1.05f;
constexpr float kOverlayFadeSeconds = 0.3f;
// The leg layer comes up to this far above the playable bottom.
constexpr float kLegLayerRise = 250.f;
constexpr float kPlateGoneY = -600.f;
constexpr float kLegLayerDelayAfterOil = 0.5f;
// Hints.
constexpr float kShakeTipDelay = 3.f;
constexpr float kShakeTipPause = 5.f;
constexpr float kSpatulaTipDelay = 1.f;
constexpr float kSpatulaTipPause = 3.f;
constexpr float kFirstPieceHintDelay = 5.f;
constexpr float kPieceHintDelay = 3.f;
constexpr float kFingerSpeed = 500.f;
constexpr float kSwitchArrowDelay = 0.5f;
constexpr float kArrowOffset = 50.f;
constexpr float kArrowRestRotation = -45.f;
constexpr float kArrowPause = 3.f;
constexpr int kWokArrowZOrder = ZOrder::kOverContent;
constexpr int kShakeTip = 4;
constexpr int kPopInShow = 3;
constexpr int kEasedMove = 1;
// Depths.
constexpr int kHeldPieceZOrder = 100;
constexpr int kSmokeZOrder = ZOrder::kOverPopups;
constexpr float kHeldPieceScale = 1.1f;
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.f;

constexpr const char* kSwitchOn = "game/p008_snail/switch_open.png";
constexpr const char* kSwitchOff = "game/p008_snail/switch_close.png";
constexpr const char* kArrowImage = "game/common/arrowSmall.png";
constexpr const char* kSmoke = "particles/smoke04.plist";



}  // namespace

P004_01::P004_01() = default;
P004_01::~P004_01() = default;

void P004_01::asyncLoadSceneResource() { preloadDocument(kDocument); }

// ----- set-up -----

void P004_01::setUpStep() { initScenceDate(); }

void P004_01::initScenceDate() {
  thing_ = findLayer("thing");
  wok_ = findSprite("wok");
  if (wok_) wok_->setVisible(false);
  wokOil_ = findSkeleton("wokoilanimation");
  if (wokOil_) wokOil_->setVisible(false);

  if (engine::Node* furnace = findNode("furnace")) {
    switch_ = dynamic_cast<VoSprite*>(findChild(furnace, "button_off"));
  }
  if (switch_) {
    switch_->setUserString("off");
    switch_->setEnabled(false, true);
    switch_->noClickMoveEffect();
    switch_->setOnClick([this](engine::Node* n, VoTouchEvent* e) { onSwitchClick(n, e); });
  }
  glow_ = findSprite("glow");
  if (glow_) glow_->setOpacity(0);

  world_ = WokWorld::createOnShape(wok_, kWokShapeFile, kWokShape);

  initBottle();
  bottleTarget_ = findNode("oilbottle_pos");

  spatula_ = findSprite("truner");
  if (spatula_) {
    spatula_->setVisible(false);
    spatula_->noClickMoveEffect();
    spatula_->setPositionY(kParkedBelow);
    TouchBinder::bind(spatula_, this, &P004_01::onTrunerTouchAble, &P004_01::onTrunerWillMoveTo,
                      &P004_01::onTrunerTouchEnded);
    spatula_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedTurner(), false, true);
    bladePoint_ = VoBase::convertToVoBase(findChild(spatula_, "pos"));
  }

  initPieces();
  initArrows();
}

void P004_01::initBottle() {
  bottleLayer_ = findLayer("bottleLayer");
  if (!bottleLayer_) return;
  bottleLayer_->setPositionY(visibleRect.getMaxY() + kParkedAbove);
  bottleLayer_->setEnabled(false, true);
  bottleLayer_->noClickMoveEffect();
  if (wokOil_) bottleLayer_->setLocalZOrder(wokOil_->getLocalZOrder() + 1);
  TouchBinder::bind(bottleLayer_, this, &P004_01::onOilBottleTouchAble, &P004_01::onOilBottleWillMoveTo,
                    &P004_01::onOilBottleTouchEnded);
  bottle_ = OilBottle::equip(*this, bottleLayer_);
}

void P004_01::initPieces() {
  legLayer_ = findLayer("layer_leg");
  // Its pieces wait below until the oil is in; the layer is switched on when it has come up.
  if (legLayer_) legLayer_->setEnabled(false, true);
  if (legLayer_) plate_ = dynamic_cast<VoSprite*>(findChild(legLayer_, "plate"));
  for (int n = 1;; ++n) {
    // The pieces are counted until the first number the document lacks; that one is not missing.
    VoSprite* piece = sceneJson->getSubSprite(NumberedText::of("leg%02d", n).c_str());
    if (!piece) break;
    waitingPieces_.push_back(piece);
    piece->noClickMoveEffect();
    piece->setUserTag(0.f);
    findChild(piece, "state1");
    findChild(piece, "state2");
    TouchBinder::bind(piece, this, &P004_01::onChickenWingTouchAble, &P004_01::onChickenWingMoveTo,
                      &P004_01::onChickenWingTouchEnded);
  }
  if (waitingPieces_.empty()) engine::log("P004_01: no chicken pieces \"leg01\"...; the frying has nothing to turn");
}

void P004_01::initArrows() {
  if (switch_ && switch_->getParent()) {
    switchArrow_ = TipArrowSprite::create(kArrowImage, switch_->getPosition() + engine::Vec2(kArrowOffset, kArrowOffset),
                                          0.f, 1.f);
    if (switchArrow_) {
      switch_->getParent()->addChild(switchArrow_, switch_->getLocalZOrder() + 1);
      switchArrow_->setVisible(false);
      switchArrow_->updateRotation(kArrowRestRotation);
    }
  }
  if (wokOil_ && wokOil_->getParent()) {
    wokArrow_ = TipArrowSprite::create(kArrowImage, wokOil_->getPosition() + engine::Vec2(kArrowOffset, kArrowOffset),
                                       0.f, 1.f);
    if (wokArrow_) {
      wokOil_->getParent()->addChild(wokArrow_, kWokArrowZOrder);
      wokArrow_->setVisible(false);
      wokArrow_->updateRotation(kArrowRestRotation);
    }
  }
}

// ----- entrance -----

void P004_01::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  playIntroAnimation();
  scheduleUpdate();
}

void P004_01::update(float dt) {
  if (world_) world_->update(dt);
}

void P004_01::playIntroAnimation() {
  if (!wok_) return;
  Common::sound.play("Common:popIn");
  Interaction::showWithEndFunc(wok_, kPopInShow, engine::CallFunc::create([this] {
                                 phase_ = Phase::Fire;
                                 if (switch_) switch_->setEnabled(true, true);
                                 playButtonArrowTip(kSwitchArrowDelay);
                               }));
}

bool P004_01::isNearGlow(const engine::Vec2& worldPoint, float radius) const {
  return glow_ && worldPoint.distance(worldPositionOf(glow_)) <= radius;
}

// ----- fire -----

void P004_01::onSwitchClick(engine::Node*, VoTouchEvent*) {
  if (!switch_) return;
  stopButtonArrowTip();
  // The fire goes on once, by the player, and off once, by the step at its end.
  switch_->setEnabled(false, true);
  if (switch_->getUserString() == "off") {
    switch_->loadSpriteTexture(kSwitchOn, false, true);
    switch_->setUserString("on");
    Common::sound.play("Common:switch");
    Common::sound.play("P008:sfx_02");
    if (glow_) glow_->runAction(engine::FadeIn::create(kGlowFadeSeconds));
    phase_ = Phase::Bottle;
    moveInOilBottle();
  } else {
    switch_->loadSpriteTexture(kSwitchOff, false, true);
    switch_->setUserString("off");
    Common::sound.play("Common:switch");
  }
}

// ----- oil -----

void P004_01::shakeBottle() {
  if (bottleLayer_) Interaction::tip(bottleLayer_, kShakeTip, kShakeTipDelay, 0, true, kShakeTipPause, 1.f, nullptr, nullptr);
}

void P004_01::moveInOilBottle() {
  if (!bottleLayer_) return;
  Common::sound.play("Common:itemIn");
  bottleLayer_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, bottleLayer_->getSavedPosition())),
      engine::CallFunc::create([this] {
        bottleLayer_->setEnabled(true, true);
        shakeBottle();
      }),
      nullptr));
}

bool P004_01::onOilBottleTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  GameUtils::playSound("Common:grab_glass");
  bottleLayer_->setEnabled(false, true);
  Interaction::stopTip(bottleLayer_);
  playWokArrowTip(0.f);
  bottleLayer_->setPositionWorld(event->touch->getLocation());
  return true;
}

bool P004_01::onOilBottleWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch || !bottleLayer_->getParent()) return false;
  const engine::Vec2 touch = event->touch->getLocation();
  bottleLayer_->setPosition(bottleLayer_->getParent()->convertToNodeSpace(touch));
  if (isNearGlow(touch, kPourRadius)) {
    bottleLayer_->setUserString("complete");
    bottleLayer_->endThisTouch(event->touch);
  }
  return false;
}

void P004_01::onOilBottleTouchEnded(engine::Node*, VoTouchEvent*) {
  stopWokArrowTip();
  bottleLayer_->stopAllActions();
  if (bottleLayer_->getUserString() == "complete") {
    putOilInWok();
    return;
  }
  OilBottle::flyHome(bottleLayer_, [this] { shakeBottle(); });
}

void P004_01::putOilInWok() {
  OilBottle::Pour pour;
  pour.layer = bottleLayer_;
  pour.bottle = bottle_;
  pour.oil = wokOil_;
  pour.pourPoint = bottleTarget_;
  pour.glow = glow_;
  pour.smokeZOrder = spatula_ ? spatula_->getLocalZOrder() + 1 : 1;
  OilBottle::pour(*this, pour, [this](float oilStart) { bringUpPieces(oilStart); });
}

void P004_01::bringUpPieces(float oilStart) {
  if (!legLayer_) return;
  const engine::Vec2 up(legLayer_->getPositionX(), visibleRect.getMinY() + kLegLayerRise);
  GameUtils::moveInSlaverLayer(legLayer_, up, oilStart + kLegLayerDelayAfterOil, kSlideSeconds,
                               engine::CallFunc::create([this] {
                                 phase_ = Phase::Pieces;
                                 legLayer_->setEnabled(true, true);
                                 if (glow_) {
                                   playFingerTip(legLayer_->getPositionWorld(), worldPositionOf(glow_),
                                                 kFirstPieceHintDelay, kFirstPieceHintDelay, true, 0, kFingerSpeed);
                                 }
                               }));
}

// ----- pieces -----

void P004_01::playPieceHint(float delay, float pause) {
  if (!plate_ || !glow_) return;
  playFingerTip(worldPositionOf(plate_), worldPositionOf(glow_), delay, pause, true, 0, kFingerSpeed);
}

bool P004_01::onChickenWingTouchAble(engine::Node* node, VoTouchEvent* event) {
  auto* piece = dynamic_cast<VoSprite*>(node);
  if (!piece || !event || !event->touch || !piece->getParent()) return false;
  GameUtils::playSound("Common:take");
  piece->runAction(engine::ScaleTo::create(kQuick, kHeldPieceScale));
  piece->setLocalZOrder(kHeldPieceZOrder);
  piece->runActionMoveTo(kQuick, piece->getParent()->convertToNodeSpace(event->touch->getLocation()));
  stopFingerTip();
  return true;
}

bool P004_01::onChickenWingMoveTo(engine::Node*, VoTouchEvent*) { return true; }

void P004_01::onChickenWingTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* piece = dynamic_cast<VoSprite*>(node);
  if (!piece) return;
  piece->stopAllActions();
  if (isNearGlow(piece->getPositionWorld(), kDropRadius) &&
      std::find(waitingPieces_.begin(), waitingPieces_.end(), piece) != waitingPieces_.end()) {
    piece->setEnabled(false, true);
    putFoodInPhysicsWorld(piece);
    std::erase(waitingPieces_, piece);
    wokPieces_.push_back(piece);
    if (!waitingPieces_.empty()) {
      playPieceHint(kPieceHintDelay, kPieceHintDelay);
      return;
    }
    if (plate_) {
      GameUtils::moveOutSlaverLayer(plate_, engine::Vec2(plate_->getPositionX(), kPlateGoneY), 0.f, kSlideSeconds,
                                    nullptr);
    }
    phase_ = Phase::Frying;
    moveInTruner();
    return;
  }
  piece->runAction(engine::ScaleTo::create(kQuick, piece->getSavedScaleX(), piece->getSavedScaleY()));
  // No touch until it is home: caught in flight, its move to the finger would add to this one.
  piece->setEnabled(false, true);
  piece->runAction(engine::Sequence::create(engine::MoveTo::create(kQuick, piece->getSavedPosition()),
                                            engine::CallFunc::create([this, piece] {
                                              piece->setEnabled(true, true);
                                              piece->restoreSavedZOrder();
                                              playPieceHint(kPieceHintDelay, kPieceHintDelay);
                                            }),
                                            nullptr));
}

void P004_01::putFoodInPhysicsWorld(VoSprite* piece) {
  if (glow_) piece->setPositionWorld(worldPositionOf(glow_));
  piece->setScale(1.f);
  if (world_) {
    const WokCookingRules::Shape shape = WokCookingRules::pieceShape(piece->getSpriteFileName());
    world_->dropPiece(piece, shape.file, shape.name);
  }
  Common::sound.play("P004:002");
  GameUtils::playParticleToNode(sceneJson, kSmoke, piece->getPositionWorld(), true, kSmokeZOrder);
}

// ----- spatula -----

void P004_01::moveInTruner() {
  if (!spatula_) return;
  spatula_->setEnabled(false, true);
  spatula_->setVisible(true);
  Common::sound.play("Common:itemIn");
  spatula_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, spatula_->getSavedPosition())),
      engine::CallFunc::create([this] {
        spatula_->setEnabled(true, true);
        Interaction::tip(spatula_, kShakeTip, kSpatulaTipDelay, 0, true, kSpatulaTipPause, 1.f, nullptr, nullptr);
      }),
      nullptr));
}

bool P004_01::onTrunerTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  GameUtils::playSound("Common:grab_item");
  if (world_ && world_->isBladeHeld()) return true;
  Interaction::stopTip(spatula_);
  spatula_->setEnabled(false, true);
  spatula_->setPositionWorld(event->touch->getLocation());
  if (world_) {
    const float angle = -spatula_->getRotation() * kRadiansPerDegree;
    world_->holdBlade(bladePoint_, angle, kBladeShapeFile, kBladeShape);
  }
  return true;
}

bool P004_01::onTrunerWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch || !spatula_->getParent()) return false;
  if (world_) world_->followBlade();
  const engine::Vec2 touch = event->touch->getLocation();
  const float travel = touch.distance(event->touch->getPreviousLocation());
  if (WokCookingRules::collectStroke(strokeLength_, travel, isNearGlow(touch, kStrokeRadius)) && isNodeCollisionFood()) {
    if (firstTurnTime_ == 0) firstTurnTime_ = VoUtils::millisecond();
    strokeLength_ = 0.f;
    if (doneCount_ == static_cast<int>(wokPieces_.size())) {
      lastTurnTime_ = VoUtils::millisecond();
      spatula_->setPosition(spatula_->getParent()->convertToNodeSpace(touch));
      spatula_->endThisTouch(event->touch);
      return false;
    }
  }
  spatula_->setPosition(spatula_->getParent()->convertToNodeSpace(touch));
  return false;
}

void P004_01::onTrunerTouchEnded(engine::Node*, VoTouchEvent*) {
  spatula_->stopAllActions();
  if (world_) world_->releaseBlade();
  if (!wokPieces_.empty() && doneCount_ == static_cast<int>(wokPieces_.size())) {
    compelteGame();
    return;
  }
  Interaction::move(spatula_, kEasedMove, spatula_->getSavedPosition(), 0.f, kQuick, engine::Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this] {
                      Interaction::tip(spatula_, kShakeTip, kSpatulaTipDelay, 0, true, kSpatulaTipPause, 1.f,
                                       nullptr, nullptr);
                      spatula_->setEnabled(true, true);
                    }));
}

bool P004_01::isNodeCollisionFood() {
  if (!bladePoint_) return false;
  const engine::Vec2 blade = bladePoint_->getPositionWorld();
  bool turned = false;
  bool smoked = false;
  bool sizzled = false;
  for (VoSprite* piece : wokPieces_) {
    const int state = static_cast<int>(piece->getUserTag());
    if (state > 3) continue;
    if (!WokCookingRules::rectMeetsCircle(piece->getContentRectInWorld(), blade, WokCookingRules::kBladeReach)) continue;
    const WokCookingRules::Turn turn = WokCookingRules::turnFrom(state);
    auto* overlay = findChildAs<VoSprite>(piece, turn.secondOverlay ? "state2" : "state1");
    // A piece without its overlay (named once at set-up) still turns, only without its look, so
    // the frying can end.
    if (overlay && overlay->getActionByTag(kOverlayTag)) continue;
    if (overlay) {
      engine::Action* look = nullptr;
      if (turn.swapsPicture) {
        look = engine::Sequence::create(engine::ScaleTo::create(kOverlaySwellSeconds, kOverlaySwell),
                                        engine::CallFunc::create([overlay] {
                                          overlay->loadSpriteTexture(
                                              WokCookingRules::browner(overlay->getSpriteFileName()), false, true);
                                        }),
                                        engine::ScaleTo::create(kOverlaySwellSeconds, 1.f), nullptr);
      } else {
        look = engine::FadeTo::create(kOverlayFadeSeconds, WokCookingRules::overlayOpacity(turn.level));
      }
      look->setTag(kOverlayTag);
      overlay->runAction(look);
    }
    if (turn.newState % 2 == 0 && !smoked) {
      smoked = true;
      Common::sound.play("P008:sfx_05");
      GameUtils::playParticleToNode(sceneJson, kSmoke, blade, true, spatula_ ? spatula_->getLocalZOrder() + 1 : 1);
    }
    if (turn.level == 2 && !sizzled) {
      sizzled = true;
      Common::sound.play("P004:001");
    }
    piece->setUserTag(static_cast<float>(turn.newState));
    if (turn.newState == WokCookingRules::kDoneState) ++doneCount_;
    engine::log("done:%d, %s, times:%d", doneCount_, piece->getName().c_str(), turn.newState);
    turned = true;
  }
  return turned;
}

// ----- the end -----

void P004_01::setGameScore() {
  const SCORE_TYPE grade = WokCookingRules::gradeForMilliseconds(lastTurnTime_ - firstTurnTime_);
  showScore(grade, worldPositionOf(wokOil_), nullptr);
  GameSaveData::getInstance()->addScore(pointsForGrade(grade));
}

void P004_01::compelteGame() {
  if (handingOver_) return;
  handingOver_ = true;
  phase_ = Phase::Done;
  // From here the step hands over: going back now would leave a half-graded step behind.
  if (backButton) backButton->setEnabled(false, true);
  if (switch_) onSwitchClick(switch_, nullptr);
  setGameScore();
  if (sceneJson) sceneJson->setEnabled(false, true);
  if (spatula_) spatula_->runAction(engine::FadeOut::create(kSpatulaFadeSeconds));
  if (wokOil_) playStepParticle(wokOil_, engine::Vec2::ZERO);
  handOver();
}

void P004_01::handOver() { handOverAfter(kHandOverDelay); }

// ----- hints -----

void P004_01::playButtonArrowTip(float delay) {
  if (!switchArrow_) return;
  switchArrow_->stopTipAni();
  switchArrow_->setVisible(true);
  switchArrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kArrowPause, 1.f);
}

void P004_01::stopButtonArrowTip() {
  if (switchArrow_) switchArrow_->stopTipAni();
}

void P004_01::playWokArrowTip(float delay) {
  if (!wokArrow_) return;
  stopButtonArrowTip();
  wokArrow_->setVisible(true);
  wokArrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kArrowPause, 1.f);
}

void P004_01::stopWokArrowTip() {
  if (wokArrow_) wokArrow_->stopTipAni();
}
