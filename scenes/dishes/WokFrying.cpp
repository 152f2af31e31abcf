#include "scenes/dishes/WokFrying.h"

#include <cstdlib>
#include <utility>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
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
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/OilBottle.h"
#include "scenes/dishes/WokWorld.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

// Tools wait this far outside the screen until they come.
constexpr float kParkedOutside = 400.f;
constexpr float kSlideDelay = 0.5f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kToFingerSeconds = 0.1f;
constexpr float kGlowFadeSeconds = 0.5f;
constexpr float kSpatulaHomeSeconds = 0.1f;
constexpr float kPieceGrowSeconds = 0.5f;
constexpr float kOverlayFadeSeconds = 0.3f;
constexpr float kHalfFadeSeconds = 0.2f;
constexpr float kHalfShare = 0.125f;
// Hints.
constexpr int kShakeTip = 4;
constexpr float kBottleTipDelay = 3.f;
constexpr float kBottleTipPause = 5.f;
constexpr float kTipSeconds = 1.f;
constexpr float kButtonArrowDelay = 0.5f;
constexpr float kArrowPause = 3.f;
constexpr float kArrowOffset = 50.f;
constexpr float kArrowRestRotation = -45.f;
constexpr int kWokArrowZOrder = ZOrder::kOverContent;
constexpr int kPopInShow = 3;
constexpr int kEasedMove = 1;

constexpr const char* kArrowImage = "game/common/arrowSmall.png";
constexpr const char* kBladeShapeFile = "game/box2d/p008_truner.plist";
constexpr const char* kBladeShape = "truner_collision00";
constexpr const char* kStrokeSmoke = "particles/smoke04.plist";

// The touch point in the node's parent space.
engine::Vec2 touchInParent(engine::Node* node, engine::Touch* touch) {
  return node->getParent() ? node->getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

}  // namespace

WokFryingTable WokFryingTable::snailGarnish() { return WokFryingTable(); }

WokFryingTable WokFryingTable::soupOnion() {
  WokFryingTable table;
  table.introNode = "wok_layer";
  table.toolDepthNode = "wok_layer";
  table.pieceContainer = "Onion_layer";
  table.groundRingRadius = 190.f;
  table.oilDropRadius = 190.f;
  table.foodDropRadius = 190.f;
  table.strokeRadius = 190.f;
  table.smokeSound = "P008:sfx_05";
  table.bottleTakeSound = "Common:grab_glass";
  table.hideSpatulaAtSetUp = false;
  table.parkSpatulaBelowPlayable = true;
  // Its slide's own sound is the only one as it comes.
  table.spatulaArrivalSound.clear();
  table.spatulaArrivalTipDelay = 1.f;
  return table;
}

// ----- rules -----

uint8_t WokFrying::cookedOpacity(int count, int strokes) {
  if (strokes <= 0 || count <= 0) return 0;
  if (count >= strokes) return 255;
  return static_cast<uint8_t>(static_cast<float>(count) / static_cast<float>(strokes) * 255.f);
}

bool WokFrying::isSmokeStroke(int count, int every) { return every > 0 && count >= 1 && count % every == 0; }

bool WokFrying::collectStroke(float& collected, float travel, bool bladeInside, float strokeLength) {
  if (bladeInside) collected += travel;
  return collected >= strokeLength;
}

SCORE_TYPE WokFrying::gradeOf(float seconds) {
  if (seconds <= kPerfectSeconds) return ScoreKind::Perfect;
  if (seconds <= kGreatSeconds) return ScoreKind::Great;
  return ScoreKind::Good;
}

int WokFrying::pointsOf(SCORE_TYPE grade) { return CookingStep::pointsForGrade(grade); }

float WokFrying::secondsBetween(int64_t start, int64_t end) {
  return static_cast<float>(std::llabs(end - start)) / 1000.f;
}

// ----- set-up -----

WokFrying::WokFrying() = default;
WokFrying::~WokFrying() = default;

bool WokFrying::setUp(CookingStep* step, WokFryingTable table, Hooks hooks) {
  step_ = step;
  table_ = std::move(table);
  hooks_ = std::move(hooks);
  if (!step_ || !step_->sceneJson) return false;
  container_ = step_->findNode(table_.pieceContainer.c_str());

  wok_ = step_->findSprite("wok");
  wokOil_ = step_->findSkeleton("wokoilanimation");
  introNode_ = table_.introNode == "wok" ? wok_ : step_->findNode(table_.introNode.c_str());
  toolDepthNode_ = table_.toolDepthNode == "wokoilanimation" ? wokOil_ : step_->findNode(table_.toolDepthNode.c_str());
  if (introNode_) introNode_->setVisible(false);
  if (wokOil_) wokOil_->setVisible(false);

  setUpBurner();
  glow_ = step_->findSprite("glow");
  if (glow_) glow_->setOpacity(0);

  if (table_.groundRingRadius > 0.f) {
    if (glow_) world_ = WokWorld::createRing(CookingStep::worldPositionOf(glow_), table_.groundRingRadius);
  } else if (wok_) {
    world_ = WokWorld::createOnShape(wok_, table_.groundShapeFile, table_.groundShape);
  }
  if (!world_) engine::log("WokFrying: no physics wok; the pieces will not slide about");

  setUpBottle();
  setUpSpatula();
  return container_ != nullptr;
}

void WokFrying::setUpBurner() {
  engine::Node* furnace = step_->findNode("furnace");
  if (!furnace) return;
  buttonOff_ = dynamic_cast<VoSprite*>(step_->findChild(furnace, "button_off"));
  buttonOn_ = dynamic_cast<VoSprite*>(step_->findChild(furnace, "button_on"));
  auto bind = [this](VoSprite* button, const char* state) {
    if (!button) return;
    button->setEnabled(false, true);
    button->setUserString(state);
    button->noClickMoveEffect();
    TouchBinder::bind(button, this, &WokFrying::onButtonTouchAble, &WokFrying::onButtonWillMoveTo,
                      &WokFrying::onButtonTouchEnded);
  };
  bind(buttonOff_, "off");
  bind(buttonOn_, "on");
  if (buttonOff_) buttonOff_->setVisible(true);
  if (buttonOn_) buttonOn_->setVisible(false);
}

void WokFrying::setUpBottle() {
  bottleLayer_ = step_->findLayer("bottleLayer");
  pourPoint_ = step_->findNode("oilbottle_pos");
  if (!bottleLayer_) return;
  bottleLayer_->setPositionY(step_->visibleSize.height + kParkedOutside);
  bottleLayer_->setEnabled(false, true);
  bottleLayer_->noClickMoveEffect();
  if (toolDepthNode_) bottleLayer_->setLocalZOrder(toolDepthNode_->getLocalZOrder() + 1);
  TouchBinder::bind(bottleLayer_, this, &WokFrying::onOilBottleTouchAble, &WokFrying::onOilBottleWillMoveTo,
                    &WokFrying::onOilBottleTouchEnded);
  bottle_ = OilBottle::equip(*step_, bottleLayer_);
}

void WokFrying::setUpSpatula() {
  spatula_ = step_->findSprite("truner");
  if (!spatula_) return;
  if (table_.hideSpatulaAtSetUp) spatula_->setVisible(false);
  if (toolDepthNode_) spatula_->setLocalZOrder(toolDepthNode_->getLocalZOrder() + 3);
  const float bottom = table_.parkSpatulaBelowPlayable ? step_->visibleRect.getMinY() : 0.f;
  spatula_->setPositionY(bottom - kParkedOutside);
  spatula_->noClickMoveEffect();
  TouchBinder::bind(spatula_, this, &WokFrying::onTrunerTouchAble, &WokFrying::onTrunerWillMoveTo,
                    &WokFrying::onTrunerTouchEnded);
  spatula_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedTurner(), false, true);
  bladePoint_ = VoBase::convertToVoBase(step_->findChild(spatula_, "pos"));
}

void WokFrying::makeArrows() {
  auto make = [](engine::Node* at, engine::Node* parent, int zOrder) -> TipArrowSprite* {
    if (!at || !parent) return nullptr;
    TipArrowSprite* arrow =
        TipArrowSprite::create(kArrowImage, at->getPosition() + engine::Vec2(kArrowOffset, kArrowOffset), 0.f, 1.f);
    if (!arrow) return nullptr;
    parent->addChild(arrow, zOrder);
    arrow->setVisible(false);
    arrow->updateRotation(kArrowRestRotation);
    return arrow;
  };
  if (buttonOn_) buttonArrow_ = make(buttonOn_, buttonOn_->getParent(), buttonOn_->getLocalZOrder() + 1);
  if (wokOil_) wokArrow_ = make(wokOil_, wokOil_->getParent(), kWokArrowZOrder);
}

// ----- intro -----

void WokFrying::playIntroAnimation() {
  if (!introNode_) return;
  Common::sound.play("Common:popIn");
  Interaction::showWithEndFunc(introNode_, kPopInShow, engine::CallFunc::create([this] {
                                 phase_ = Phase::Burner;
                                 if (buttonOff_) buttonOff_->setEnabled(true, true);
                                 playButtonArrowTip(kButtonArrowDelay);
                               }));
}

void WokFrying::update(float dt) {
  if (world_) world_->update(dt);
}

engine::Vec2 WokFrying::oilWorldPosition() const { return CookingStep::worldPositionOf(wokOil_); }

int WokFrying::toolDepth() const { return toolDepthNode_ ? toolDepthNode_->getLocalZOrder() : 0; }

// ----- burner -----

bool WokFrying::onButtonTouchAble(engine::Node* node, VoTouchEvent*) {
  stopButtonArrowTip();
  auto* button = VoBase::convertToVoBase(node);
  // The burner goes on once and stays on.
  if (button && button->getUserString() == "off") {
    if (buttonOff_) {
      buttonOff_->setVisible(false);
      buttonOff_->setEnabled(false, true);
    }
    if (buttonOn_) {
      buttonOn_->setVisible(true);
      buttonOn_->setEnabled(false, true);
    }
    Common::sound.play("Common:switch");
    Common::sound.play("P008:sfx_02");
    if (glow_) glow_->runAction(engine::FadeIn::create(kGlowFadeSeconds));
    phase_ = Phase::Bottle;
    moveInOilBottle();
  }
  return true;
}

bool WokFrying::onButtonWillMoveTo(engine::Node*, VoTouchEvent*) { return false; }

void WokFrying::onButtonTouchEnded(engine::Node*, VoTouchEvent*) {}

// ----- oil -----

void WokFrying::shakeBottle() {
  Interaction::tip(bottleLayer_, kShakeTip, kBottleTipDelay, 0, true, kBottleTipPause, kTipSeconds, nullptr, nullptr);
}

void WokFrying::moveInOilBottle() {
  if (!bottleLayer_) return;
  bottleLayer_->setEnabled(false, true);
  GameUtils::moveInSlaverLayer(bottleLayer_, bottleLayer_->getSavedPosition(), kSlideDelay, kSlideSeconds,
                               engine::CallFunc::create([this] {
                                 bottleLayer_->setEnabled(true, true);
                                 shakeBottle();
                               }));
}

bool WokFrying::onOilBottleTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  bottleLayer_->setEnabled(false, true);
  Interaction::stopTip(bottleLayer_);
  playWokArrowTip(0.f);
  Common::sound.play(table_.bottleTakeSound);
  engine::Action* toFinger = engine::MoveTo::create(kToFingerSeconds, touchInParent(bottleLayer_, event->touch));
  toFinger->setTag(kToFingerTag);
  bottleLayer_->runAction(toFinger);
  return true;
}

bool WokFrying::onOilBottleWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  if (GameUtils::isTouchInsideCircle(event->touch, glow_, table_.oilDropRadius)) {
    bottleLayer_->setUserString("complete");
    bottleLayer_->endThisTouch(event->touch);
  }
  bottleLayer_->stopActionByTag(kToFingerTag);
  bottleLayer_->setPosition(touchInParent(bottleLayer_, event->touch));
  return false;
}

void WokFrying::onOilBottleTouchEnded(engine::Node*, VoTouchEvent*) {
  stopWokArrowTip();
  bottleLayer_->stopAllActions();
  if (bottleLayer_->getUserString() == "complete") {
    putOilInWok();
    return;
  }
  OilBottle::flyHome(bottleLayer_, [this] { shakeBottle(); });
}

void WokFrying::putOilInWok() {
  if (!bottleLayer_ || phase_ != Phase::Bottle) return;
  phase_ = Phase::Pouring;
  OilBottle::Pour pour;
  pour.layer = bottleLayer_;
  pour.bottle = bottle_;
  pour.oil = wokOil_;
  pour.pourPoint = pourPoint_;
  pour.glow = glow_;
  pour.smokeZOrder = spatula_ ? spatula_->getLocalZOrder() + 1 : 1;
  OilBottle::pour(*step_, pour, [this](float oilStart) {
    if (hooks_.poured) hooks_.poured(oilStart);
  });
}

// ----- pieces -----

bool WokFrying::addPiece(VoSprite* piece, const std::string& overlayFile, const std::string& shapeFile,
                         const std::string& shapeName) {
  if (!piece) return false;
  piece->setMoveAble(true);
  piece->setTag(kPieceTag);
  piece->setScale(0.f);
  if (wokOil_) piece->setLocalZOrder(wokOil_->getLocalZOrder() + 2);
  piece->runAction(engine::ScaleTo::create(kPieceGrowSeconds, 1.f));
  if (!overlayFile.empty()) {
    if (VoSprite* overlay = VoSprite::create(overlayFile.c_str(), true)) {
      overlay->setOpacity(0);
      overlay->setRotation(piece->getSavedRotation());
      const engine::Size content = piece->getContentSize();
      overlay->setPosition(content.width / 2.f, content.height / 2.f);
      piece->setUserRef(overlay);
      piece->addChild(overlay);
    }
  }
  return world_ && world_->dropPiece(piece, shapeFile, shapeName);
}

void WokFrying::playSmokeAtGlow() {
  if (glow_) playParticleAt(kStrokeSmoke, CookingStep::worldPositionOf(glow_));
}

void WokFrying::playParticleAt(const char* file, const engine::Vec2& worldPoint) {
  if (!step_->sceneJson || !step_->sceneJson->getParent()) return;
  const int zOrder = spatula_ ? spatula_->getLocalZOrder() + 1 : 1;
  GameUtils::playParticleToNode(step_->sceneJson->getParent(), file, worldPoint, true, zOrder);
}

// ----- spatula -----

void WokFrying::shakeSpatula(float delay) {
  Interaction::tip(spatula_, kShakeTip, delay, 0, true, table_.spatulaTipPause, kTipSeconds, nullptr, nullptr);
}

void WokFrying::moveInTruner() {
  if (!spatula_) return;
  phase_ = Phase::Frying;
  spatula_->setEnabled(false, true);
  spatula_->setVisible(true);
  if (!table_.spatulaArrivalSound.empty()) Common::sound.play(table_.spatulaArrivalSound);
  GameUtils::moveInSlaverLayer(spatula_, spatula_->getSavedPosition(), kSlideDelay, kSlideSeconds,
                               engine::CallFunc::create([this] {
                                 spatula_->setEnabled(true, true);
                                 shakeSpatula(table_.spatulaArrivalTipDelay);
                               }));
}

bool WokFrying::onTrunerTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  if (world_ && world_->isBladeHeld()) return true;
  Interaction::stopTip(spatula_);
  spatula_->setEnabled(false, true);
  Common::sound.play("Common:grab_item");
  engine::Action* toFinger = engine::MoveTo::create(kToFingerSeconds, touchInParent(spatula_, event->touch));
  toFinger->setTag(kToFingerTag);
  spatula_->runAction(toFinger);
  if (world_) {
    world_->holdBlade(bladePoint_, VoUtils::degreeToRadian(-spatula_->getRotation()), kBladeShapeFile, kBladeShape);
  }
  return true;
}

bool WokFrying::onTrunerWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  // The joint pulls toward where the blade point stood before this move: the blade trails by one.
  if (world_) world_->followBlade();
  if (!finished_) countStroke(event->touch);
  spatula_->stopActionByTag(kToFingerTag);
  spatula_->setPosition(touchInParent(spatula_, event->touch));
  return false;
}

void WokFrying::countStroke(engine::Touch* touch) {
  if (!bladePoint_) return;
  const bool inside = GameUtils::isPointInsideCircle(bladePoint_->getPositionWorld(), glow_, table_.strokeRadius);
  const float travel = touch->getLocation().distance(touch->getPreviousLocation());
  if (!collectStroke(strokeDistance_, travel, inside, table_.strokeLength) || !isNodeCollisionFood()) return;
  if (firstStrokePending_) {
    firstStrokePending_ = false;
    startTime_ = VoUtils::millisecond();
  }
  ++strokeCount_;
  strokeDistance_ = 0.f;
  playTrunerSmoke(strokeCount_);
  setFoodToGoodByTimes(strokeCount_);
  if (strokeCount_ >= table_.strokesToFinish) {
    finished_ = true;
    phase_ = Phase::Finished;
    endTime_ = VoUtils::millisecond();
    spatula_->endThisTouch(touch);
  }
}

void WokFrying::onTrunerTouchEnded(engine::Node*, VoTouchEvent*) {
  spatula_->stopAllActions();
  if (world_) world_->releaseBlade();
  if (finished_) {
    if (hooks_.fried) hooks_.fried();
    return;
  }
  // The strokes and the travel collected so far carry over to the next hold.
  Interaction::move(spatula_, kEasedMove, spatula_->getSavedPosition(), 0.f, kSpatulaHomeSeconds, engine::Vec2::ZERO,
                    1.f, nullptr, engine::CallFunc::create([this] {
                      shakeSpatula(table_.spatulaReturnTipDelay);
                      spatula_->setEnabled(true, true);
                    }));
}

bool WokFrying::isNodeCollisionFood() {
  if (!container_ || !bladePoint_) return false;
  const engine::Size whole(1.f, 1.f);
  for (engine::Node* piece : container_->getChildren()) {
    if (piece->getTag() != kPieceTag) continue;
    if (GameUtils::isNodeIntersectOtherNode(bladePoint_->nodeInstance(), piece, whole, whole)) return true;
  }
  return false;
}

void WokFrying::setFoodToGoodByTimes(int count) {
  if (!container_) return;
  const int opacity = cookedOpacity(count, table_.strokesToFinish);
  for (engine::Node* piece : container_->getChildren()) {
    if (piece->getTag() != kPieceTag) continue;
    VoBase* base = VoBase::convertToVoBase(piece);
    auto* overlay = base ? dynamic_cast<VoSprite*>(base->getUserRef()) : nullptr;
    if (overlay) overlay->runActionFadeTo(kOverlayFadeSeconds, opacity, 0.f, false, 0, false);
  }
}

uint8_t WokFrying::halfCookedOpacity(int count) {
  if (count <= 0) return 0;
  const float opacity = static_cast<float>(count) * kHalfShare * 255.f;
  return opacity >= 255.f ? 255 : static_cast<uint8_t>(opacity);
}

void WokFrying::setFoodToHalf() {
  if (!container_) return;
  const int opacity = halfCookedOpacity(strokeCount_);
  for (engine::Node* piece : container_->getChildren()) {
    if (piece->getTag() != kPieceTag) continue;
    VoBase* base = VoBase::convertToVoBase(piece);
    auto* overlay = base ? dynamic_cast<VoSprite*>(base->getUserRef()) : nullptr;
    if (overlay) overlay->runActionFadeTo(kHalfFadeSeconds, opacity, 0.f, false, 0, false);
  }
}

void WokFrying::setFoodToGood() {
  if (!container_) return;
  for (engine::Node* node : container_->getChildren()) {
    if (node->getTag() != kPieceTag) continue;
    auto* piece = dynamic_cast<VoSprite*>(node);
    if (!piece || !*piece->getSpriteFileName()) continue;
    const std::string good = VoUtils::replace(piece->getSpriteFileName(), "_normal", "_good");
    piece->loadSpriteTexture(good, false, true);
  }
}

void WokFrying::playTrunerSmoke(int count) {
  if (!isSmokeStroke(count, table_.smokeEvery)) return;
  Common::sound.play(table_.smokeSound);
  if (bladePoint_) playParticleAt(kStrokeSmoke, bladePoint_->getPositionWorld());
}

void WokFrying::setGameScore() {
  const SCORE_TYPE grade = gradeOf(secondsBetween(startTime_, endTime_));
  step_->showScore(grade, oilWorldPosition());
  GameSaveData::getInstance()->addScore(pointsOf(grade));
}

// ----- hints -----

void WokFrying::playButtonArrowTip(float delay) {
  if (!buttonArrow_) return;
  stopButtonArrowTip();
  buttonArrow_->setVisible(true);
  buttonArrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kArrowPause, kTipSeconds);
}

void WokFrying::stopButtonArrowTip() {
  if (buttonArrow_) buttonArrow_->stopTipAni();
}

void WokFrying::playWokArrowTip(float delay) {
  if (!wokArrow_) return;
  stopButtonArrowTip();
  wokArrow_->setVisible(true);
  wokArrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kArrowPause, kTipSeconds);
}

void WokFrying::stopWokArrowTip() {
  if (wokArrow_) wokArrow_->stopTipAni();
}
