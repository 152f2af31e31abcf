/*
 * Turns the drag of a spoon into the stirring of the soup, and shows a circling finger as a hint
 * while the spoon is idle. Each move yields an angle about the soup face; its size adds to a
 * running total, and its signed value turns the faces and onion pieces. The total drives a
 * cross-fade between the two faces and, once full, ends the stage through the callback. The flag
 * stirring_ gates both the moves and the hint's return, so showSpoon has to run before a drag
 * counts.
 */
#include "scenes/dishes/SoupStirring.h"

#include <cmath>
#include <utility>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SoupRules.h"
#include "shell/Common.h"

namespace {

constexpr float kSpoonFadeSeconds = 0.5f;
constexpr float kSoupFingerFirstDelay = 3.f;
constexpr float kSoupFingerAgainDelay = 5.f;
constexpr float kSoupFingerPause = 5.f;
constexpr float kSoupFingerFadeSeconds = 0.5f;
constexpr float kSoupFingerCircleSeconds = 6.f;
// Two full turns in six seconds, so one circle takes three. Whole turns bring the layer back to
// its starting angle for the next round.
constexpr float kSoupFingerTurn = 720.f;
constexpr const char* kStirSound = "P009:002";

// Called on each counted move: a sound still playing is left alone, so that the moves do not keep
// restarting it.
void playAfresh(const char* key) {
  if (Common::sound.isPlaying(key)) return;
  Common::sound.stop(key);
  Common::sound.play(key);
}

}  // namespace

void SoupStirring::setUp(CookingStep* step, engine::Node* wokLayer, engine::Node* wok, VoSkeletonAnimation* wokOil,
                         std::function<void()> stirred) {
  step_ = step;
  wokOil_ = wokOil;
  stirred_ = std::move(stirred);
  if (!wokLayer) return;
  if ((spoon_ = step->findChildAs<VoSprite>(wokLayer, "woodendsopn"))) {
    spoon_->setVisible(false);
    spoon_->noClickMoveEffect();
    TouchBinder::bind(spoon_, this, &SoupStirring::onSpoonTouchAble, &SoupStirring::onSpoonWillMoveTo,
                      &SoupStirring::onSpoonTouchEnded);
  }
  soupFace_ = step->findChildAs<VoSprite>(wokLayer, "plateface");
  potFace_ = step->findChildAs<VoSprite>(wokLayer, "plateface2");
  for (VoSprite* face : {soupFace_, potFace_}) {
    if (!face) continue;
    // The faces are visible but fully transparent, so changing their opacity is enough to bring
    // them in.
    face->setVisible(true);
    face->setOpacity(0);
  }
  onionPieces_ = step->findChild(wokLayer, "Onion_layer");
  fingerLayer_ = step->findChild(wokLayer, "fingerlayer");
  if (!fingerLayer_ || !fingerLayer_->getParent() || !wok) return;
  // The layer sits on the wok's centre because the finger circles by the layer's rotation; off
  // centre, its path would miss the wok's middle.
  fingerLayer_->setPosition(fingerLayer_->getParent()->convertToNodeSpace(CookingStep::worldPositionOf(wok)));
  if ((soupFinger_ = step->findChild(fingerLayer_, "aniFinger"))) {
    soupFinger_->setVisible(true);
    soupFinger_->setOpacity(0);
  }
  fingerLayer_->setVisible(true);
}

void SoupStirring::showSpoon() {
  stirring_ = true;
  if (!spoon_) {
    engine::log("P009_02: no spoon \"woodendsopn\"; the soup cannot be stirred");
    return;
  }
  spoon_->setOpacity(0);
  spoon_->setVisible(true);
  // Touches stay off through the fade; its end enables the spoon and schedules the first hint.
  spoon_->setEnabled(false, true);
  spoon_->runAction(engine::Sequence::create(engine::FadeIn::create(kSpoonFadeSeconds),
                                             engine::CallFunc::create([this] {
                                               spoon_->setEnabled(true, true);
                                               playSoupFingerTip(kSoupFingerFirstDelay, true, kSoupFingerPause);
                                             }),
                                             nullptr));
}

// ----- the finger circling the wok -----

void SoupStirring::playSoupFingerTip(float delay, bool repeat, float pause) {
  if (!fingerLayer_ || !soupFinger_) return;
  // Clears an earlier hint or one still waiting, so two never run on the same finger. As this also
  // hides the finger, it is shown again below, and both angles go back to zero in case a circle
  // was cut short.
  stopSoupFingerTip();
  fingerLayer_->setVisible(true);
  soupFinger_->setVisible(true);
  fingerLayer_->setRotation(0.f);
  soupFinger_->setRotation(0.f);
  engine::Node* layer = fingerLayer_;
  engine::Node* finger = soupFinger_;
  // Builds a new set of actions at each call. The layer turns one way and the finger the other by
  // the same angle over the same time, which carries the finger round the wok while it stays
  // upright.
  auto once = [this, layer, finger] {
    return engine::Sequence::create(
        engine::CallFunc::create([this, layer, finger] {
          // Read at the start of each round, so the finger sets out from where the spoon lies by
          // then.
          if (spoon_) finger->setPosition(layer->convertToNodeSpace(spoon_->getPositionWorld()));
          // The layer waits out the fade in, so its turn begins together with the finger's
          // counter-turn.
          layer->runAction(engine::Sequence::create(engine::DelayTime::create(kSoupFingerFadeSeconds),
                                                    engine::RotateBy::create(kSoupFingerCircleSeconds, kSoupFingerTurn),
                                                    nullptr));
        }),
        engine::FadeIn::create(kSoupFingerFadeSeconds),
        engine::RotateBy::create(kSoupFingerCircleSeconds, -kSoupFingerTurn),
        engine::FadeOut::create(kSoupFingerFadeSeconds), nullptr);
  };
  // Captures by value, since it may run after this function has returned. A repeated round lasts
  // 12 seconds: 0.5 fading in, 6 circling, 0.5 fading out and 5 of pause.
  auto start = [finger, once, repeat, pause] {
    engine::Action* hint = repeat ? static_cast<engine::Action*>(engine::RepeatForever::create(
                                        engine::Sequence::create(once(), engine::DelayTime::create(pause), nullptr)))
                                  : static_cast<engine::Action*>(once());
    hint->setTag(kSoupFingerTag);
    finger->runAction(hint);
  };
  if (delay > 0.f) {
    finger->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(start), nullptr));
  } else {
    start();
  }
}

void SoupStirring::stopSoupFingerTip() {
  if (!soupFinger_) return;
  soupFinger_->stopActionByTag(kSoupFingerTag);
  // The tag covers the circling alone; the delay before it has no tag and has to be stopped this
  // way. The layer's turn is an action of its own and is stopped separately.
  soupFinger_->stopAllActions();
  soupFinger_->setVisible(false);
  soupFinger_->setOpacity(0);
  if (fingerLayer_) fingerLayer_->stopAllActions();
}

// ----- the spoon -----

// The spoon follows a carrier on the layout, which in turn follows an anchor laid on the soup: as
// the soup turns, the spoon goes round with it.
bool SoupStirring::onSpoonTouchAble(engine::Node*, VoTouchEvent*) {
  stopSoupFingerTip();
  // Removes a carrier and anchor left from an earlier hold before new ones are made.
  letGoOfSpoon();
  VoLayerJson* layout = step_->sceneJson;
  if (VoSprite* carrier = VoSprite::create()) {
    carrier->setPosition(layout->convertToNodeSpace(spoon_->getPositionWorld()));
    carrier->setScale(spoon_->getScaleX(), spoon_->getScaleY());
    layout->addChild(carrier);
    spoon_->setUserRef(carrier);
    spoon_->followNode(carrier, engine::Vec2::ZERO, true, true);
  }
  if (soupFace_) {
    if (VoSprite* anchor = VoSprite::create()) {
      // The anchor is placed in the soup face's own space, under the spoon's present position, so
      // the face's rotation moves it along a circle.
      anchor->setPosition(soupFace_->convertToNodeSpace(spoon_->getPositionWorld()));
      soupFace_->addChild(anchor);
      spoonAnchor_ = anchor;
    }
  }
  return true;
}

// The carrier is read from the user reference before that is cleared. The anchor pointer is
// emptied too, so that later moves do not use a removed node.
void SoupStirring::letGoOfSpoon() {
  if (auto* carrier = dynamic_cast<VoSprite*>(spoon_->getUserRef())) carrier->removeFromParent();
  spoon_->followNode(nullptr);
  spoon_->setUserRef(nullptr);
  if (spoonAnchor_) spoonAnchor_->removeFromParent();
  spoonAnchor_ = nullptr;
}

bool SoupStirring::onSpoonWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch || !stirring_) return false;
  const float d = CookingStep::getDtDegree(soupFace_, event->touch);
  // The clock starts at the first counted move after arming, not when the spoon appears; later
  // moves leave the start time as it is.
  if (timingArmed_) {
    timingArmed_ = false;
    startTime_ = VoUtils::millisecond();
  }
  playAfresh(kStirSound);
  // Sizes are added up, so stirring back and forth counts as much as circling: 30 degrees forward
  // and 30 back add 60, although the soup ends where it began.
  stirredAngle_ += std::fabs(d);
  turnSoup(d);
  auto* carrier = dynamic_cast<VoSprite*>(spoon_->getUserRef());
  if (carrier && spoonAnchor_ && carrier->getParent()) {
    // Comes after the turn, so the carrier takes the anchor's new place; the spoon moves with the
    // soup and not straight to the finger.
    carrier->setPosition(carrier->getParent()->convertToNodeSpace(CookingStep::worldPositionOf(spoonAnchor_)));
  }
  // The share reaches 255 at 1800 degrees, five full turns in all.
  if (SoupRules::stirShareOf(stirredAngle_) >= 255) {
    spoon_->setEnabled(false, true);
    spoon_->endThisTouch(event->touch);
    // The end time is set and the stage closed before the callback, which can then read both
    // times; further moves are turned away, so it is not called again by them.
    endTime_ = VoUtils::millisecond();
    stirring_ = false;
    if (stirred_) stirred_();
  }
  return false;
}

// The soup, its pot's face and the onion turn by the move; the soup's look turns over by the share
// stirred, and the oil is gone.
void SoupStirring::turnSoup(float degrees) {
  for (engine::Node* turned :
       {static_cast<engine::Node*>(soupFace_), static_cast<engine::Node*>(potFace_), onionPieces_}) {
    if (turned) turned->setRotation(turned->getRotation() + degrees);
  }
  // The caller has already added this move to the total. At 900 degrees the share is 127, giving
  // the soup face an opacity of 128 and the pot face 127; the share stays within 0 to 255, so the
  // casts lose nothing.
  const int share = SoupRules::stirShareOf(stirredAngle_);
  if (soupFace_) soupFace_->setOpacity(static_cast<uint8_t>(255 - share));
  if (potFace_) potFace_->setOpacity(static_cast<uint8_t>(share));
  if (wokOil_) wokOil_->setVisible(false);
  if (!onionPieces_) return;
  for (engine::Node* piece : onionPieces_->getChildren()) {
    // Children without this tag turn with their layer but keep their opacity.
    if (piece->getTag() == kOnionPieceTag) piece->setOpacity(static_cast<uint8_t>(255 - share));
  }
}

void SoupStirring::onSpoonTouchEnded(engine::Node*, VoTouchEvent*) {
  letGoOfSpoon();
  // The hint returns after five seconds without a new touch, and not at all once the stirring is
  // done or closed.
  if (stirring_) playSoupFingerTip(kSoupFingerAgainDelay, true, kSoupFingerPause);
}
