/*
 * Plays a freezing step as a chain of callbacks with one drag in the middle: the door opens, the
 * box slides in, the player drops it on a marker, the door closes, a clock runs and the door opens
 * on a changed picture. A stage starts the next from its end callback, so a callback that is
 * dropped ends the chain there. phase_ records the stage, while the box's enabled state decides
 * whether a drag can begin. A missed drop flies the box home and leaves the phase at Waiting;
 * completeGame scores once and hands over.
 */
#include "scenes/dishes/P005_02.h"

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/skeleton/Animation.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "scenes/dishes/KitchenClock.h"
#include "scenes/dishes/SeasoningTool.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"

namespace {

const PBase::Registration<P005_02> s_loader(GAME_P005_02);

constexpr float kHandOverDelay = 3.f;
constexpr float kIceBoxParked = 400.f;
constexpr float kClockParked = 300.f;
constexpr float kFirstOpenDelay = 0.5f;
constexpr float kIceBoxDelay = 0.3f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kToFingerSeconds = 0.1f;
// Marks the short move to the finger, so that a drag can cancel it without stopping the box's
// other actions.
constexpr int kToFingerTag = SeasoningToolStyle::kToFingerTag;
constexpr float kHomeSeconds = 0.1f;
constexpr float kIntoSlotSeconds = 0.3f;
constexpr float kCloseDelay = 0.5f;
constexpr float kOpenAgainDelay = 0.5f;
constexpr float kClockInSeconds = 0.3f;
constexpr int kPulseTip = 0;
constexpr int kBlinkTip = 1;
constexpr float kPulseDelay = 3.f;
constexpr float kTipPause = 3.f;
constexpr int kLinearMove = 2;
constexpr int kPoints = 100;

// A null in an action list marks its end, so an absent callback is replaced by one that does
// nothing.
engine::CallFunc* orEmpty(engine::CallFunc* then) { return then ? then : engine::CallFunc::create([] {}); }

}  // namespace

// Defined here, where KitchenClock is a complete type: the unique_ptr in clock_ needs that to
// destroy it.
P005_02::P005_02() = default;
P005_02::~P005_02() = default;

void P005_02::setUpStep() { initScenceDate(); }

void P005_02::initScenceDate() {
  freezer_ = findSkeleton("aniFreezer");
  iceBox_ = findLayer("icebox_layer");
  if (iceBox_) {
    iceBox_->setPositionX(visibleRect.getMinX() - kIceBoxParked);
    iceBox_->noClickMoveEffect();
    iceBox_->setEnabled(false, true);
    TouchBinder::bind(iceBox_, this, &P005_02::onIceBoxTouchAble, &P005_02::onIceBoxWillMoveTo,
                      &P005_02::onIceBoxTouchEnded);
    // Both children are looked up by name again when the picture is replaced or the shadow
    // switched, so no pointers are kept.
    findChild(iceBox_, "icebox");
    findChild(iceBox_, "icebox_shadow");
  }
  clockNode_ = findSkeleton("aniClock");
  if (clockNode_) clockNode_->setPositionX(visibleRect.getMinX() - kClockParked);
  // Made even when clockNode_ is null, so moveInClock can use clock_ untested.
  clock_ = std::make_unique<KitchenClock>(clockNode_);
  marker_ = findSprite("icebox_pos");
  // Hidden at first, and again once the box has landed; it is both the drop area and the target
  // position.
  if (marker_) marker_->setVisible(false);
}

void P005_02::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  // Touches are allowed last: after 0.5 s and the door's length, then 0.3 s of delay and 0.5 s of
  // sliding. moveInIceBox drops its callback when there is no ice box, so iceBox_ is set when the
  // inner one runs.
  openFreezer(kFirstOpenDelay, engine::CallFunc::create([this] {
                moveInIceBox(kIceBoxDelay, engine::CallFunc::create([this] {
                               phase_ = Phase::Waiting;
                               pulseIceBox();
                               iceBox_->setEnabled(true, true);
                             }));
              }));
}

// ----- the freezer's door -----

void P005_02::runDoor(float delay, const char* sound, const char* animation, engine::CallFunc* then) {
  if (!freezer_) {
    // Without a freezer the step goes on at once, so that it still ends.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), orEmpty(then), nullptr));
    return;
  }
  const engine::skel::Animation* door = freezer_->getAnimation(animation);
  const float length = door ? door->getDuration() : 0.f;
  freezer_->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this, sound, animation] {
                                                 Common::sound.play(sound);
                                                 freezer_->playAnimation(animation, false, 0);
                                               }),
                                               engine::DelayTime::create(length), orEmpty(then), nullptr));
}

void P005_02::openFreezer(float delay, engine::CallFunc* then) { runDoor(delay, "P005:002", "aniOpen", then); }

void P005_02::closeFreezer(float delay, engine::CallFunc* then) { runDoor(delay, "P005:004", "aniClose", then); }

// ----- the ice box -----

void P005_02::moveInIceBox(float delay, engine::CallFunc* then) {
  if (!iceBox_) return;
  // Left disabled here; the callback has to enable the box once it has arrived.
  iceBox_->setEnabled(false, true);
  GameUtils::moveInSlaverLayer(iceBox_, iceBox_->getSavedPosition(), delay, kSlideSeconds, then);
}

void P005_02::pulseIceBox() {
  if (iceBox_) Interaction::tip(iceBox_, kPulseTip, kPulseDelay, 0, true, kTipPause, 1.f, nullptr, nullptr);
}

void P005_02::showShadow(bool shown) {
  if (engine::Node* shadow = iceBox_->getChildByName("icebox_shadow")) shadow->setVisible(shown);
}

bool P005_02::onIceBoxTouchAble(engine::Node*, VoTouchEvent* event) {
  // The parent is needed to turn the finger's world position into the coordinates the box is
  // placed in.
  if (!event || !event->touch || !iceBox_->getParent()) return false;
  Interaction::stopTip(iceBox_);
  if (marker_) Interaction::tip(marker_, kBlinkTip, 0.f, 0, true, kTipPause, 1.f, nullptr, nullptr);
  iceBox_->setEnabled(false, true);
  showShadow(false);
  engine::Action* toFinger =
      engine::MoveTo::create(kToFingerSeconds, iceBox_->getParent()->convertToNodeSpace(event->touch->getLocation()));
  toFinger->setTag(kToFingerTag);
  iceBox_->runAction(toFinger);
  Common::sound.play("Common:grab_item");
  return true;
}

bool P005_02::onIceBoxWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch || !iceBox_->getParent()) return false;
  // If still running, the move towards the first touch point would pull the box away from the
  // finger.
  iceBox_->stopActionByTag(kToFingerTag);
  iceBox_->setPosition(iceBox_->getParent()->convertToNodeSpace(event->touch->getLocation()));
  return false;
}

void P005_02::onIceBoxTouchEnded(engine::Node*, VoTouchEvent* event) {
  // The blinking began with the touch and ends with it, wherever the box is let go.
  if (marker_) Interaction::stopTip(marker_);
  // Where the finger is decides, not where the box's picture lies.
  if (marker_ && event && event->touch && GameUtils::isTouchInsideNode(event->touch, marker_)) {
    // The box was disabled when it was touched, and nothing on this path enables it again.
    phase_ = Phase::Freezing;
    Common::sound.play("P005:003");
    moveIceBoxToPos(marker_->getPosition(), engine::CallFunc::create([this] {
                      marker_->setVisible(false);
                      showShadow(true);
                      // One below the freezer, so that the door is drawn over the box: with the
                      // freezer at 5 the box gets 4.
                      if (freezer_) iceBox_->setLocalZOrder(freezer_->getLocalZOrder() - 1);
                      // The clock waits for the door: half a second of delay, then the length of
                      // aniClose.
                      closeFreezer(kCloseDelay, engine::CallFunc::create([this] {
                                     Common::sound.play("P005:005");
                                     moveInClock(0.f, nullptr);
                                   }));
                    }));
    return;
  }
  // After a quick tap the move to the finger may still be running; it must stop before the flight
  // home begins.
  iceBox_->stopAllActions();
  Interaction::move(iceBox_, kLinearMove, iceBox_->getSavedPosition(), 0.f, kHomeSeconds, engine::Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this] {
                      // Enabled on arrival and not before, so the box cannot be grabbed in
                      // mid-flight.
                      iceBox_->setEnabled(true, true);
                      showShadow(true);
                      pulseIceBox();
                    }));
}

void P005_02::moveIceBoxToPos(const engine::Vec2& target, engine::CallFunc* then) {
  iceBox_->setEnabled(false, true);
  engine::Vec2 inParent = target;
  // The target is given in the marker's parent and goes through world space into the box's parent.
  // With an unscaled marker parent at (100, 50) and the box's parent at the origin, (20, 30)
  // becomes (120, 80). If either parent is missing the target is used unchanged.
  if (marker_ && marker_->getParent() && iceBox_->getParent()) {
    inParent = iceBox_->getParent()->convertToNodeSpace(marker_->getParent()->convertToWorldSpace(target));
  }
  iceBox_->runAction(engine::Sequence::create(
      engine::EaseSineOut::create(engine::MoveTo::create(kIntoSlotSeconds, inParent)), orEmpty(then), nullptr));
}

// ----- the clock and the end -----

void P005_02::moveInClock(float, engine::CallFunc*) {
  // Handed to the clock as its end callback. The picture is changed before the door opens, so the
  // box is already frozen when it comes into view.
  auto frozen = [this] {
    if (auto* box = iceBox_ ? findChildAs<VoSprite>(iceBox_, "icebox") : nullptr) {
      box->loadSpriteTexture(kFrozenImage, false, true);
    }
    openFreezer(kOpenAgainDelay, engine::CallFunc::create([this] { completeGame(); }));
  };
  // With nothing to slide in, the round starts at once with the same end callback.
  if (!clockNode_) {
    clock_->start(nullptr, frozen);
    return;
  }
  // The ease overshoots and settles on the saved position, and the round starts after that.
  clockNode_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(kClockInSeconds, clockNode_->getSavedPosition())),
      engine::CallFunc::create([this, frozen] { clock_->start(nullptr, frozen); }), nullptr));
}

void P005_02::completeGame() {
  // Keeps the points and the hand-over from being given twice.
  if (completed_) return;
  completed_ = true;
  phase_ = Phase::Done;
  // From here the step hands over: going back now would leave the step half scored.
  handOverAfter(kHandOverDelay);
  if (sceneJson) sceneJson->setEnabled(false, true);
  GameSaveData::getInstance()->addScore(kPoints);
  showScore(ScoreKind::Great, iceBox_ ? iceBox_->getPositionWorld() : engine::Vec2::ZERO, nullptr);
  playStepParticle(iceBox_, engine::Vec2::ZERO);
}
