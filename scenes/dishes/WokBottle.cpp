/*
 * Brings the oil bottle from its parked place to the wok, driven by touches on its layer. setUp
 * parks and binds the layer, moveInOilBottle brings it in and turns its touch on, and each hold
 * then runs through touch-able, move and end. The layer's user string links the last two: the move
 * writes "complete" inside the glow's circle, and the end reads it to choose between the overWok
 * hook and the flight home.
 */
#include "scenes/dishes/WokBottle.h"

#include <utility>

#include "document/VoSkeletonAnimation.h"
#include "engine/core/Touch.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/TipArrowSprite.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/OilBottle.h"
#include "scenes/dishes/WokBurner.h"
#include "scenes/dishes/WokFrying.h"
#include "scenes/dishes/WokToolMotion.h"

namespace {

// The bottle waits this far above the screen until it comes.
constexpr float kParkedOutside = 400.f;
constexpr int kShakeTip = 4;
constexpr float kShakeDelay = 3.f;
constexpr float kShakePause = 5.f;
constexpr float kTipSeconds = 1.f;
constexpr float kArrowPause = 3.f;

}  // namespace

// Reads the table, so setUp must have run before anything that asks for the motion style.
bool WokBottle::snaps() const { return table_->toolMotion == WokFryingTable::ToolMotion::Snap; }

void WokBottle::setUp(CookingStep* step, const WokFryingTable& table, VoSprite* glow, engine::Node* depthNode,
                      Hooks hooks) {
  step_ = step;
  table_ = &table;
  glow_ = glow;
  hooks_ = std::move(hooks);
  layer_ = step_->findLayer("bottleLayer");
  pourPoint_ = step_->findNode("oilbottle_pos");
  // Without the layer nothing is bound or equipped, and moveInOilBottle later returns at once.
  if (!layer_) return;
  const float top = table.parkBottleAbovePlayable ? step_->visibleRect.getMaxY() : step_->visibleSize.height;
  layer_->setPositionY(top + kParkedOutside);
  layer_->setEnabled(false, true);
  layer_->noClickMoveEffect();
  if (depthNode) layer_->setLocalZOrder(depthNode->getLocalZOrder() + 1);
  TouchBinder::bind(layer_, this, &WokBottle::onOilBottleTouchAble, &WokBottle::onOilBottleWillMoveTo,
                    &WokBottle::onOilBottleTouchEnded);
  bottle_ = OilBottle::equip(*step_, layer_);
}

void WokBottle::makeArrow(VoSkeletonAnimation* wokOil, int zOrder) {
  if (wokOil) wokArrow_ = WokBurner::makeArrowAt(wokOil, wokOil->getParent(), zOrder);
}

void WokBottle::shakeBottle() {
  Interaction::tip(layer_, kShakeTip, kShakeDelay, 0, true, kShakePause, kTipSeconds, nullptr, nullptr);
}

void WokBottle::moveInOilBottle() {
  if (!layer_) return;
  layer_->setEnabled(false, true);
  // Touch and the shake start only in the arrival callback, so the bottle cannot be grabbed on its
  // way in.
  WokToolMotion::bringIn(snaps(), layer_, layer_->getSavedPosition(), table_->bottleArrivalSound, [this] {
    layer_->setEnabled(true, true);
    shakeBottle();
  });
}

bool WokBottle::onOilBottleTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  layer_->setEnabled(false, true);
  // The shake is stopped before the grab, so that the two do not both move the layer.
  Interaction::stopTip(layer_);
  playWokArrowTip(0.f);
  WokToolMotion::playGrabSound(snaps(), table_->bottleTakeSound);
  WokToolMotion::grab(snaps(), layer_, event->touch);
  return true;
}

bool WokBottle::onOilBottleWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  // A snapping bottle stands at the finger before the pour may start from there.
  if (snaps()) WokToolMotion::putAtFinger(layer_, event->touch);
  // The finger is tested, not the bottle. The mark must be set before the touch is ended, because
  // the end handler reads it to tell pouring from flying home.
  if (GameUtils::isTouchInsideCircle(event->touch, glow_, table_->oilDropRadius)) {
    layer_->setUserString("complete");
    layer_->endThisTouch(event->touch);
  }
  if (!snaps()) WokToolMotion::follow(layer_, event->touch);
  // False leaves the placing to the tool motion above, so the framework does not move the layer as
  // well.
  return false;
}

void WokBottle::onOilBottleTouchEnded(engine::Node*, VoTouchEvent*) {
  stopWokArrowTip();
  layer_->stopAllActions();
  // The mark is not cleared here, so another end would call overWok again; WokFrying lets only the
  // first one through by its phase.
  if (layer_->getUserString() == "complete") {
    if (hooks_.overWok) hooks_.overWok();
    return;
  }
  OilBottle::flyHome(layer_, [this] { shakeBottle(); });
}

void WokBottle::playWokArrowTip(float delay) {
  // Without an arrow the grabbed hook is not run either.
  if (!wokArrow_) return;
  if (hooks_.grabbed) hooks_.grabbed();
  wokArrow_->setVisible(true);
  wokArrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kArrowPause, kTipSeconds);
}

void WokBottle::stopWokArrowTip() {
  if (wokArrow_) wokArrow_->stopTipAni();
}
