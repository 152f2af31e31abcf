/*
 * Fries the chosen steak, with a doneness pointer as the one measure that the picture, the buttons
 * and the grade follow. Rubbing the turner over the steak runs the pointer, and lifting it off
 * stops it. Once the stove is on, updateFix polls the pointer ten times a second, fades the
 * browning in and opens the way to switch off. The step ends by the stove's button or by the
 * pointer reaching its close area, both through completeGame, which completed_ lets through once.
 * Set-up depends on the steak kind and the seasoning layer left by the step before.
 */
#include "scenes/dishes/P002_02.h"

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
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/ProgressPointer.h"
#include "gameplay/QeClippingNode.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/SteakRules.h"
#include "shell/Common.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P002_02> s_loader(GAME_P002_02);

constexpr const char* kArrowImage = "game/common/arrowSmall.png";
constexpr const char* kUpdateFixKey = "updateFix";
constexpr float kUpdateFixInterval = 0.1f;
constexpr int kPointerZOrder = ZOrder::kAboveSiblings;
// The turner waits this far beyond the right edge of the visible area until the stove is on.
constexpr float kTurnerParkOffset = 400.f;
constexpr float kArrowRestRotation = -45.f;
constexpr float kArrowPause = 3.f;
constexpr float kArrowDuration = 1.f;
constexpr float kButtonArrowFirstDelay = 3.f;
constexpr int kCarriedSeasoningZOrder = ZOrder::kOverContent;
constexpr float kSeasoningFadeDelay = 1.f;
constexpr float kSeasoningFadeSeconds = 2.f;
constexpr float kGlowFadeSeconds = 0.5f;
// The turner's shake hint: kind 4, 3 s before it and between rounds, 1 s a round.
constexpr int kTurnerTipKind = 4;
constexpr float kTurnerTipDelay = 3.f;
constexpr float kTurnerTipPause = 3.f;
constexpr float kTurnerTipDuration = 1.f;
constexpr float kHeldRotation = -45.f;
constexpr float kQuick = 0.1f;
constexpr float kTurnerSettle = 0.2f;
// The turner shrinks a little more while it touches the steak, 0.85 against 0.9, which looks like
// pressing down.
constexpr float kOnSteakScale = 0.85f;
constexpr float kOffSteakScale = 0.9f;
constexpr float kMarkRefreshDelay = 0.5f;
constexpr float kGravyGrowSeconds = 1.f;
constexpr float kGravyPulseSeconds = 0.15f;
constexpr float kGravyPulseScale = 0.95f;
constexpr float kHandOverDelay = 3.f;

const engine::Vec2 kButtonArrowOffset(50.f, 50.f);
const engine::Vec2 kSteakArrowOffset(60.f, 50.f);

}  // namespace

// ----- set-up -----

void P002_02::setUpStep() { initScenceDate(); }

void P002_02::initScenceDate() {
  initSteakData();

  pointer_ = ProgressPointer::create(sceneJson, "", SteakRules::kPointerSeconds,
                                     SteakRules::kFirstAreaPercent, SteakRules::kSecondAreaPercent);
  if (pointer_) {
    if (engine::Node* place = findNode("progressBar_pos")) pointer_->setPosition(place->getPosition());
    sceneJson->addChild(pointer_, kPointerZOrder);
    // The callbacks are left empty because updateFix reads the pointer's state itself.
    pointer_->setOnProgressComplete([] {});
    pointer_->setOnProgressHaveScore([] {});
  } else {
    engine::log("P002_02: the doneness pointer could not be made; the stove never reaches its end");
  }

  // "truner" is the document's own name for the turner.
  turner_ = findSprite("truner");
  if (turner_) {
    // Only x is changed; moveInTruner later brings the turner to its saved position.
    turner_->setPositionX(visibleRect.getMaxX() + kTurnerParkOffset);
    turner_->noClickMoveEffect();
    TouchBinder::bind(turner_, this, &P002_02::onTrunerTouchAble, &P002_02::onTrunerWillMoveTo,
                      &P002_02::onTrunerTouchEnded);
    turner_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedTurner(), false, true);
    // Rubbing is judged at this child, not at the finger; contactPoint falls back to the turner
    // itself when the child is missing.
    contact_ = findChild(turner_, "collision_pos");
  }

  VoSprite* furnace = findSprite("furnace");
  onButton_ = dynamic_cast<VoSprite*>(findChild(furnace, "button_on"));
  offButton_ = dynamic_cast<VoSprite*>(findChild(furnace, "button_off"));
  glow_ = findChild(furnace, "glow");
  for (VoSprite* button : {onButton_, offButton_}) {
    if (!button) continue;
    // Both buttons share one touch handler, which tells them apart by this string.
    button->setUserString(button == onButton_ ? "on" : "off");
    // The stove starts off, so the off picture shows. Neither button takes touches until the
    // entrance has ended.
    button->setVisible(button == offButton_);
    button->setEnabled(false, true);
    button->noClickMoveEffect();
    TouchBinder::bind(button, this, &P002_02::onButtonTouchAble, &P002_02::onButtonWillMoveTo,
                      &P002_02::onButtonTouchEnded);
  }
  if (glow_) glow_->setOpacity(0);

  if (onButton_ && onButton_->getParent()) {
    // One arrow serves both buttons. It is a sibling of the on button, one order above it, so its
    // position is in the same space.
    buttonArrow_ = TipArrowSprite::create(kArrowImage, onButton_->getPosition() + kButtonArrowOffset, 0.f, 1.f);
    if (buttonArrow_) {
      onButton_->getParent()->addChild(buttonArrow_, onButton_->getLocalZOrder() + 1);
      buttonArrow_->setVisible(false);
      buttonArrow_->updateRotation(kArrowRestRotation);
    }
  }

  oil_ = findSkeleton("ani_oil");
  wok_ = findSprite("wok");
  if (oil_) oil_->setVisible(false);
  if (wok_) wok_->setVisible(false);
}

// The stored kind counts from 0 and the document from 1: kind 1 gives number 2 and so steak02,
// pos_gravy02 and pos_steak02_01. If the layer or the chosen child is missing, the pointers set
// below stay unset and later code tests for them.
void P002_02::initSteakData() {
  const int number = GameSaveData::getInstance()->getP002FoodKind1() + 1;
  steakLayer_ = findLayer("steakLayer");
  if (!steakLayer_) return;
  steakLayer_->setVisible(false);
  engine::Node* chosen = showOnlyNumberedChild(steakLayer_, "steak%02d", number, 3);
  if (!chosen) return;

  gravy_ = findChild(chosen, NumberedText::of("pos_gravy%02d", number).c_str());
  steak_ = findChild(chosen, NumberedText::of("pos_steak%02d_01", number).c_str());
  firstOverlay_ = findChild(chosen, NumberedText::of("pos_steak%02d_02", number).c_str());
  secondOverlay_ = findChild(chosen, NumberedText::of("pos_steak%02d_03", number).c_str());
  if (gravy_) gravy_->setScale(0.f);
  // The raw steak stays opaque underneath, and the browning comes from raising the opacity of the
  // two overlays above it from 0.
  if (steak_) steak_->setOpacity(255);
  if (firstOverlay_) firstOverlay_->setOpacity(0);
  if (secondOverlay_) secondOverlay_->setOpacity(0);

  if (steak_ && steak_->getParent()) {
    steakArrow_ = TipArrowSprite::create(kArrowImage, steak_->getPosition() + kSteakArrowOffset, 0.f, 1.f);
    if (steakArrow_) {
      steak_->getParent()->addChild(steakArrow_, steak_->getLocalZOrder() + ZOrder::P002_02::kArrowAboveSteak);
      steakArrow_->setVisible(false);
      steakArrow_->updateRotation(kArrowRestRotation);
    }
  }

  QeClippingNode* clipping =
      clipToOutline(dynamic_cast<VoSprite*>(findChild(chosen, NumberedText::of("steak_box%02d", number).c_str())));

  // Only the step before's seasoning layer is taken over; anything else carried is not this
  // step's to use or to drop.
  GameManager* carried = GameManager::getInstance();
  auto* seasoning = dynamic_cast<VoLayer*>(carried->getReplaceNode());
  if (seasoning && clipping && clipping->getContentLayer()) {
    // The step works on its own copy inside the steak's outline, so the carried layer can be
    // released right after. Without an outline to hold the copy, the carried layer is left where
    // it is.
    seasoningClone_ = seasoning->cloneToNode(clipping->getContentLayer(), kCarriedSeasoningZOrder, false, true);
    if (seasoningClone_) seasoningClone_->nodeInstance()->setPosition(engine::Vec2::ZERO);
    carried->releaseReplace();
  }
}

// ----- entrance -----

void P002_02::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  // The numbers give the order of the entrance: wok, then oil, then steak.
  if (wok_) pushPopNodeToList(wok_, 1);
  if (oil_) pushPopNodeToList(oil_, 2);
  if (steakLayer_) pushPopNodeToList(steakLayer_, 3);
  // The stove can be switched on only after the entrance, when the off button gets its touches.
  showPopNode([this] {
    playButtonArrowTip(kButtonArrowFirstDelay);
    if (offButton_) offButton_->setEnabled(true, true);
    if (pointer_) pointer_->showProgress();
  });
}

// ----- stove -----

bool P002_02::onButtonTouchAble(engine::Node* node, VoTouchEvent*) {
  stopButtonArrowTip();
  Common::sound.play("Common:switch");
  VoBase* button = VoBase::convertToVoBase(node);
  if (button && button->getUserString() == "off") {
    switchStoveOn();
  } else {
    Common::sound.play("Common:button");
    completeGame();
  }
  return true;
}

bool P002_02::onButtonWillMoveTo(engine::Node*, VoTouchEvent*) { return false; }

void P002_02::onButtonTouchEnded(engine::Node*, VoTouchEvent*) {}

void P002_02::switchStoveOn() {
  Common::sound.play("P008:sfx_04");
  if (offButton_) offButton_->setVisible(false);
  if (onButton_) onButton_->setVisible(true);
  // The button now showing stays dead as well, so the stove can't be switched off until
  // reachFirstArea enables it.
  for (VoSprite* button : {onButton_, offButton_}) {
    if (button) button->setEnabled(false, true);
  }
  // A glow that converts to a VoBase fades through its own method, and a plain node gets an engine
  // action instead.
  if (auto* glow = VoBase::convertToVoBase(glow_)) {
    glow->runActionFadeIn(kGlowFadeSeconds);
  } else if (glow_) {
    glow_->runAction(engine::FadeIn::create(kGlowFadeSeconds));
  }
  if (oil_) oil_->playAnimation("aniBoil", true, 0);
  moveInTruner();
  // The seasoning waits 1 s and fades over 2 s, so it is gone 3 s after the stove goes on.
  if (seasoningClone_) seasoningClone_->runActionFadeOut(kSeasoningFadeSeconds, kSeasoningFadeDelay);
  // The key is what completeGame uses to stop this timer.
  schedule([this](float dt) { updateFix(dt); }, kUpdateFixInterval, kUpdateFixKey);
}

// ----- turner -----

void P002_02::moveInTruner() {
  if (!turner_) return;
  turner_->setVisible(true);
  Common::sound.play("Common:toolIn");
  // The shake hint starts from the move's end callback, so it doesn't act on the turner while it
  // slides in.
  Interaction::moveWithEndFunc(turner_, 1, turner_->getSavedPosition(), engine::CallFunc::create([this] {
                                 Interaction::tip(turner_, kTurnerTipKind, kTurnerTipDelay, 0, true, kTurnerTipPause,
                                                  kTurnerTipDuration, nullptr, nullptr);
                               }));
}

// The turner's user data is the touch that holds it, or null while it is free. Nothing but an
// engine::Touch may be stored there, since the cast is unchecked.
engine::Touch* P002_02::heldTouch() const {
  return turner_ ? static_cast<engine::Touch*>(turner_->getUserData()) : nullptr;
}

engine::Vec2 P002_02::contactPoint() const {
  if (contact_) return worldPositionOf(contact_);
  return turner_ ? worldPositionOf(turner_) : engine::Vec2::ZERO;
}

bool P002_02::onTrunerTouchAble(engine::Node*, VoTouchEvent* event) {
  Common::sound.play("Common:grab_item");
  Interaction::stopTip(turner_);
  // Kept so that updateFix can end this drag itself when the pointer reaches the close area.
  turner_->setUserData(event->touch);
  playSteakArrowTip(0.f);
  turner_->stopAllActions();
  // Touches stay off while the turner is in hand and on its way back; the callback at the end of
  // the flight home turns them on again.
  turner_->setEnabled(false, true);
  turner_->runAction(engine::RotateTo::create(kQuick, kHeldRotation));
  // Without a touch or a parent the target is the turner's present place, so the move goes
  // nowhere.
  const engine::Vec2 target = event->touch && turner_->getParent()
                                  ? turner_->getParent()->convertToNodeSpace(event->touch->getLocation())
                                  : turner_->getPosition();
  Interaction::move(turner_, 2, target, 0.f, kQuick, engine::Vec2::ZERO, 1.f, nullptr, nullptr);
  return true;
}

bool P002_02::onTrunerWillMoveTo(engine::Node*, VoTouchEvent* event) {
  // The contact is taken before the turner follows the finger at the end of this method, so
  // rubbing is judged where the last move left it.
  const engine::Vec2 contact = contactPoint();
  playSmokeParticles06(contact);
  if (isClickSteakIn(contact)) {
    // The scaling starts only when the steak's edge is crossed. Starting it on each move would
    // restart it over and over.
    if (turnerOffSteak_) {
      stopSteakArrowTip();
      turner_->stopAllActions();
      turnerOffSteak_ = false;
      turner_->runAction(engine::ScaleTo::create(kTurnerSettle, kOnSteakScale));
    }
  } else {
    // Doneness stands still as soon as the contact leaves the steak, even while the turner is
    // still held.
    if (pointer_) pointer_->stopProgress(false);
    if (!turnerOffSteak_) {
      turner_->stopAllActions();
      turnerOffSteak_ = true;
      turner_->runAction(engine::ScaleTo::create(kTurnerSettle, kOffSteakScale));
    }
  }
  if (event->touch && turner_->getParent()) {
    turner_->setPosition(turner_->getParent()->convertToNodeSpace(event->touch->getLocation()));
  }
  return false;
}

void P002_02::onTrunerTouchEnded(engine::Node*, VoTouchEvent*) {
  turner_->stopAllActions();
  // Cleared at once, so that updateFix doesn't try to end a touch that is already over.
  turner_->setUserData(nullptr);
  if (pointer_) pointer_->stopProgress(false);
  Interaction::move(turner_, 0, turner_->getSavedPosition(), 0.f, kTurnerSettle, engine::Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this] {
                      // Once the step is over the turner stays off with everything else.
                      const bool atEnd = pointer_ && pointer_->isInCloseArea();
                      if (!atEnd && !completed_) {
                        turner_->setEnabled(true, true);
                        turnerOffSteak_ = false;
                      }
                      // In the great area it is time to switch off, so the hint to rub stays away
                      // there.
                      if (!pointer_ || !pointer_->isInGreatArea()) {
                        Interaction::tip(turner_, kTurnerTipKind, kTurnerTipDelay, 0, true, kTurnerTipPause,
                                         kTurnerTipDuration, nullptr, nullptr);
                      }
                    }));
  turner_->runAction(engine::RotateTo::create(kTurnerSettle, turner_->getSavedRotation()));
  turner_->runAction(engine::ScaleTo::create(kTurnerSettle, kOffSteakScale));
  stopSteakArrowTip();
}

// ----- rubbing -----

bool P002_02::isClickSteakIn(const engine::Vec2& point) const { return isWorldPointOn(steak_, point); }

// Decides whether a move of the turner counts as a rub. The distance and the time are measured
// from the last rub that counted, not from the last move.
void P002_02::playSmokeParticles06(const engine::Vec2& point) {
  if (!isClickSteakIn(point)) {
    // Leaving the steak makes the next rub on it a first rub again.
    firstRub_ = false;
    return;
  }
  const int64_t now = VoUtils::millisecond();
  const int64_t elapsed = now - lastAdvanceTime_;
  // Points are compared in the steak's own space, the one lastAdvancePoint_ is kept in.
  const engine::Vec2 local = steak_->convertToNodeSpace(point);
  const float distance = local.distance(lastAdvancePoint_);
  GameUtils::playSound("P002:005");
  // firstRub_ is true once a rub has begun, so the flag is turned round here. The first move on
  // the steak gives first = true, and the following ones false until the contact leaves it.
  const bool first = !firstRub_;
  firstRub_ = true;
  // A refused move leaves the stored time and point alone, so small moves in one direction add up:
  // two of 5 points are measured as 5 and then 10.
  if (!SteakRules::rubAdvances(first, distance, elapsed)) return;

  if (pointer_) pointer_->runProgress();
  if (contact_) GameUtils::playParticle(contact_, "particles/smoke06.plist", engine::Vec2::ZERO,
                                        steak_->getLocalZOrder(), true);
  lastAdvanceTime_ = now;
  lastAdvancePoint_ = local;
  if (contact_) {
    // Dropping the earlier timer first means the mark is refreshed once, half a second after the
    // last rub that counted, and not once for each rub.
    contact_->stopAllActions();
    contact_->runAction(engine::Sequence::create(engine::DelayTime::create(kMarkRefreshDelay),
                                                 engine::CallFunc::create([this] { refreshOffSteakMark(); }), nullptr));
  }
}

void P002_02::refreshOffSteakMark() { turnerOffSteak_ = !isClickSteakIn(contactPoint()); }

// ----- following the pointer -----

void P002_02::startGravy() {
  // Set even without a gravy node, so that updateFix doesn't play the smoke below again on its
  // next tick.
  gravyStarted_ = true;
  if (gravy_) {
    // The gravy grows from 0 to full size in 1 s and then pulses between 1 and 0.95, 0.3 s a
    // round. The pulse has no end of its own; completeGame stops it.
    gravy_->runAction(engine::Sequence::create(
        engine::EaseQuadraticActionOut::create(engine::ScaleTo::create(kGravyGrowSeconds, 1.f)),
        engine::CallFunc::create([this] {
          gravy_->runAction(engine::RepeatForever::create(
              engine::Sequence::create(engine::ScaleTo::create(kGravyPulseSeconds, kGravyPulseScale),
                                       engine::ScaleTo::create(kGravyPulseSeconds, 1.f), nullptr)));
        }),
        nullptr));
  }
  if (engine::Node* place = findNode("particle_pos")) {
    GameUtils::playParticle(place, "particles/smoke05.plist", engine::Vec2::ZERO, place->getLocalZOrder(), true);
  }
}

void P002_02::reachSecondArea() {
  // updateFix tests this flag, so the smoke is started once however long the pointer stays in the
  // area.
  secondAreaReached_ = true;
  if (steak_) {
    GameUtils::playParticle(steak_, "particles/smoke01.plist", engine::Vec2::ZERO, steak_->getLocalZOrder() + 1,
                            true);
  }
}

void P002_02::reachFirstArea() {
  firstAreaReached_ = true;
  // The first moment at which the stove can be switched off; until now the on button has been
  // disabled.
  if (onButton_) onButton_->setEnabled(true, true);
  if (firstOverlay_) firstOverlay_->setVisible(true);
  playButtonArrowTip(0.f);
  if (turner_) turner_->setEnabled(false, true);
}

void P002_02::updateFix(float) {
  // After the end nothing may change the overlays, since their opacities have been stored.
  if (!pointer_ || completed_) return;
  const float percent = pointer_->getCurPercent();
  if (percent >= SteakRules::kBrowningStartPercent) {
    if (!gravyStarted_) startGravy();
    // The opacity has to lie within 0 to 255 before the cast, as a byte can hold no more.
    if (firstOverlay_) firstOverlay_->setOpacity(static_cast<uint8_t>(SteakRules::firstOverlayOpacity(percent)));
  }
  // The second overlay follows the percentage in this area alone, so it keeps its last opacity
  // when the pointer moves on.
  if (pointer_->isInGoodArea()) {
    if (!secondAreaReached_) reachSecondArea();
    if (secondOverlay_) {
      secondOverlay_->setOpacity(static_cast<uint8_t>(SteakRules::secondOverlayOpacity(percent)));
    }
  } else if (pointer_->isInGreatArea()) {
    if (!firstAreaReached_) reachFirstArea();
  } else if (pointer_->isInCloseArea()) {
    // A turner still in hand is let go before the step ends. A held touch also proves that turner_
    // isn't null.
    if (engine::Touch* touch = heldTouch()) turner_->endThisTouch(touch);
    completeGame();
  }
}

// ----- the end -----

int P002_02::getScore() {
  // Shows the grade as well as returning its points, so it must be called once per steak. Without
  // a pointer, state 0 is graded.
  const SCORE_TYPE grade = SteakRules::gradeForPointerState(pointer_ ? pointer_->getProgressState() : 0);
  showScore(grade, steakLayer_ ? worldPositionOf(steakLayer_) : engine::Vec2::ZERO, nullptr);
  return pointsForGrade(grade);
}

void P002_02::completeGame() {
  // The stove's off button and the pointer's end both lead here; only the first counts.
  if (completed_) return;
  // Set first, because the turner's flight home may end later and its callback reads this to leave
  // the turner disabled.
  completed_ = true;
  // From here the step hands over: going back now would leave a half-stored steak behind.
  if (backButton) backButton->setEnabled(false, true);
  // Ends the sound that switchStoveOn started.
  Common::sound.stop("P008:sfx_04");
  if (glow_) glow_->setVisible(false);
  if (turner_) turner_->setEnabled(false, true);
  if (offButton_) offButton_->setVisible(true);
  if (onButton_) onButton_->setVisible(false);
  for (VoSprite* button : {onButton_, offButton_}) {
    if (button) button->setEnabled(false, true);
  }
  unschedule(kUpdateFixKey);
  GameSaveData* save = GameSaveData::getInstance();
  // The grade is taken from the pointer's state before stopProgress is called on it below.
  save->addScore(getScore());
  playStepParticle(steak_, engine::Vec2::ZERO);
  stopButtonArrowTip();
  stopSteakArrowTip();
  if (pointer_) pointer_->stopProgress(true);
  if (gravy_) gravy_->stopAllActions();
  sceneJson->setEnabled(false, true);
  // The opacities record how far the steak has browned, as the saved kind records which steak it
  // is. A missing overlay is stored as 0.
  save->setP002FoodOpacity1(firstOverlay_ ? firstOverlay_->getOpacity() : 0.f);
  save->setP002FoodOpacity2(secondOverlay_ ? secondOverlay_->getOpacity() : 0.f);
  // The result stays in view for 3 s with touches off before the step leaves.
  handOverAfter(kHandOverDelay);
}

// ----- arrows -----

void P002_02::playButtonArrowTip(float delay) {
  if (!buttonArrow_) return;
  // A tip may still be running from an earlier call, for instance the one with the 3 s delay, so
  // it is stopped before the new one starts.
  buttonArrow_->stopTipAni();
  buttonArrow_->setVisible(true);
  buttonArrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kArrowPause, kArrowDuration);
}

void P002_02::stopButtonArrowTip() {
  if (buttonArrow_) buttonArrow_->stopTipAni();
}

// Called with no delay when the turner is picked up, and stopped again once the contact reaches
// the steak or the turner is let go.
void P002_02::playSteakArrowTip(float delay) {
  if (!steakArrow_) return;
  steakArrow_->stopTipAni();
  steakArrow_->setVisible(true);
  steakArrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kArrowPause, kArrowDuration);
}

void P002_02::stopSteakArrowTip() {
  if (steakArrow_) steakArrow_->stopTipAni();
}
