/*
 * Plays the drink's pour and the machine after it as a chain of steps, where an action's callback,
 * a timeline's last frame or a touch starts the next one. The owner calls setUp first, and
 * prepareMachine before the jug can be dropped, because the pour and the machine's run both work
 * on the cup stored there. moveInJuicerCup starts the chain, and the hooks tell the owner when the
 * machine comes and when it has gone. The jug's user data carries a drag's result from the move
 * handler to the end handler, as swipeDone_ does for the swipe.
 */
#include "scenes/dishes/MilkshakePour.h"

#include <cmath>
#include <string>
#include <utility>

#include "document/VoActionTimeline.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/skeleton/Animation.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/CupBelt.h"
#include "scenes/dishes/DrinkRules.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

constexpr float kStageSlideSeconds = 1.f;
// The scene shifts by this much down and then left for the jug. changeScreen takes back only the
// sideways part, so the scene stays 128 lower from then on.
constexpr float kLayoutPan = 128.f;
constexpr float kPanAcrossSeconds = 1.5f;
constexpr float kPanBackSeconds = 0.5f;
constexpr int kPulseTip = 0;
constexpr float kPulseDelay = 3.f;
constexpr float kPulsePause = 3.f;
constexpr float kArrowPause = 3.f;
constexpr int kEasedMove = 0;
constexpr int kLongEasedMove = 1;
constexpr float kPourSoundDelay = 0.2f;
constexpr float kFillDelay = 0.5f;
constexpr int kFillParticleZOrder = ZOrder::kOverContent;
constexpr float kJugAwayBeyondEdge = 300.f;
constexpr float kJugAwaySeconds = 0.5f;
constexpr float kMachineInSeconds = 0.3f;
constexpr float kMachineOutSeconds = 0.5f;
constexpr float kMachineParkedAbove = 500.f;
constexpr float kMachineHintRight = 40.f;
constexpr float kMachineHintDelay = 0.3f;
constexpr float kHintAgainDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr float kHintSpeed = 500.f;
constexpr const char* kArrowImage = "game/common/arrowSmall.png";
const engine::Vec2 kArrowOffset(100.f, 100.f);
constexpr float kArrowRestRotation = -45.f;
constexpr int kArrowZOrder = ZOrder::kFront;

// The kind the fruit step left.
int drinkKind() { return GameSaveData::getInstance()->getP005FoodKind1(); }

// A missing skeleton or animation counts as 0 seconds, so a wait built from it shrinks to nothing
// and the chain still goes on.
float lengthOf(VoSkeletonAnimation* skeleton, const std::string& name) {
  const engine::skel::Animation* animation = skeleton ? skeleton->getAnimation(name.c_str()) : nullptr;
  return animation ? animation->getDuration() : 0.f;
}

// The three parts of the machine's run, one after another on the first track.
void playMachineRun(VoSkeletonAnimation* skeleton) {
  if (!skeleton) return;
  skeleton->playAnimation("aniPut01", false, 0);
  skeleton->addAnimation("aniPut02", false, 0, 0.f);
  skeleton->addAnimation("aniPut03", false, 0, 0.f);
}

}  // namespace

// ----- set-up -----

void MilkshakePour::setUp(CookingStep* step, Hooks hooks) {
  step_ = step;
  hooks_ = std::move(hooks);
  jug_ = step_->findLayer("juicer_cup");
  if (jug_) {
    // The jug refuses touches until its entrance is over; moveInJuicerCup turns it on.
    jug_->setEnabled(false, true);
    jug_->noClickMoveEffect();
    jug_->saveCurrentProperties();
    TouchBinder::bind(jug_, this, &MilkshakePour::onJuicerCupTouchAble, &MilkshakePour::onJuicerCupWillMoveTo,
                      &MilkshakePour::onJuicerCupTouchEnded);
    if (auto* skeleton = dynamic_cast<VoSkeletonAnimation*>(step_->findChild(jug_, "cup"))) {
      skeleton->playAnimation(DrinkRules::idleNameOf(DrinkRules::getJuicerCupAniName(drinkKind())).c_str(), false, 0);
    }
  }
  // These three results are not kept, because the handlers look the nodes up again by name. The
  // lookups here only get a missing one into the log at set-up.
  step_->findNode("juicer_cup_trigger");
  step_->findNode("juicer_cup_pos");
  step_->findSprite("shadow_juicer");

  // Every machine starts hidden; prepareMachine shows the one that belongs to the chosen cup.
  for (int n = 1; n <= CupBelt::kCupCount; ++n) {
    if (VoSkeletonAnimation* machine = step_->findSkeleton(NumberedText::of("ani_milkmachine_%02d", n).c_str())) {
      machine->setVisible(false);
    }
  }

  step_->sceneJson->noClickMoveEffect();
  TouchBinder::bind(step_->sceneJson, this, &MilkshakePour::onScenceTouchAble, &MilkshakePour::onScenceWillMoveTo,
                    &MilkshakePour::onScenceTouchEnded);
}

// Without a cup position or a picture arrow_ stays null, and playing or stopping the arrow then
// does nothing.
void MilkshakePour::makeArrow(VoLayer* cupPosition) {
  if (!cupPosition) return;
  arrow_ = TipArrowSprite::create(kArrowImage, CookingStep::worldPositionOf(cupPosition) + kArrowOffset, 0.f, 1.f);
  if (!arrow_) return;
  step_->sceneJson->addChild(arrow_, kArrowZOrder);
  arrow_->setVisible(false);
  arrow_->updateRotation(kArrowRestRotation);
}

// The cup must not be null, since its tag picks the machine. Tags count from 0 and machine names
// from 1, so the cup with tag 0 gets "ani_milkmachine_01".
void MilkshakePour::prepareMachine(VoLayer* chosenCup) {
  chosenCup_ = chosenCup;
  milkMachine_ = step_->findSkeleton(NumberedText::of("ani_milkmachine_%02d", chosenCup_->getTag() + 1).c_str());
  if (!milkMachine_) return;
  // Only the height changes here. With the screen's top at 640 the machine waits at 1140, until
  // moveInMilkMachine drops it to its saved position.
  milkMachine_->setPositionY(step_->visibleRect.getMaxY() + kMachineParkedAbove);
  milkMachine_->setVisible(true);
}

// ----- the pour -----

void MilkshakePour::playJugPulse() {
  Interaction::tip(jug_, kPulseTip, kPulseDelay, 0, true, kPulsePause, 1.f, nullptr, nullptr);
}

// The two pans take 2.5 seconds together, and only then does the "juicerIn" timeline bring the
// jug. Its last frame makes the jug touchable; when there is no timeline the same step runs at
// once, so the player is never left without a jug.
void MilkshakePour::moveInJuicerCup() {
  step_->sceneJson->runAction(engine::Sequence::create(
      engine::EaseQuadraticActionOut::create(engine::MoveBy::create(kStageSlideSeconds, engine::Vec2(0.f, -kLayoutPan))),
      engine::EaseQuadraticActionOut::create(engine::MoveBy::create(kPanAcrossSeconds, engine::Vec2(-kLayoutPan, 0.f))),
      engine::CallFunc::create([this] {
        VoActionTimeline* timeline = step_->sceneJson->playAnimation("juicerIn", false, false, nullptr, {});
        auto arrived = [this] {
          Common::sound.play("P005:012");
          if (!jug_) return;
          playJugPulse();
          jug_->setEnabled(true, true);
          // Where the entrance left it is where it rests.
          jug_->saveCurrentProperties();
        };
        if (timeline) {
          timeline->setLastFrameCallFunc(arrived);
        } else {
          arrived();
        }
      }),
      nullptr));
}

void MilkshakePour::playBowlArrowTip(float delay) {
  if (!arrow_) return;
  arrow_->stopTipAni();
  arrow_->setVisible(true);
  arrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kArrowPause, 1.f);
}

void MilkshakePour::stopBowlArrowTip() {
  if (arrow_) arrow_->stopTipAni();
}

bool MilkshakePour::onJuicerCupTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  // The jug is turned off as soon as it is picked up and on again only after it has flown home. A
  // jug that goes on to pour therefore stays off for good.
  Interaction::stopTip(jug_);
  jug_->setEnabled(false, true);
  Common::sound.play("P005:013");
  CookingStep::moveToFinger(jug_, event->touch->getLocation());
  // The shadow belongs to the resting jug: it goes while the jug is carried and returns when the
  // jug lands.
  if (engine::Node* shadow = step_->sceneJson->getSubSprite("shadow_juicer")) shadow->setVisible(false);
  playBowlArrowTip(0.f);
  return true;
}

bool MilkshakePour::onJuicerCupWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  engine::Node* area = step_->sceneJson->getSubLayer("juicer_cup_trigger");
  // The finger is tested against the trigger, not the jug's own box. The user data is a plain
  // flag, where any non-null value means "over the cup", and it is cleared again when the finger
  // leaves the area.
  if (area && GameUtils::isTouchInsideNode(event->touch, area)) {
    jug_->setUserData(jug_);
    // Over the cup it pours at once, without waiting for the finger to lift.
    jug_->endThisTouch(event->touch);
  } else {
    jug_->setUserData(nullptr);
  }
  CookingStep::placeAtFinger(jug_, event->touch->getLocation());
  return false;
}

// The flag set during the drag decides: over the cup the jug pours, anywhere else it flies back to
// the place saved after its entrance. The pulse, the shadow and the touch return only on landing,
// so the jug cannot be caught halfway.
void MilkshakePour::onJuicerCupTouchEnded(engine::Node*, VoTouchEvent*) {
  stopBowlArrowTip();
  if (jug_->getUserData()) {
    playCupDumpAnimation(jug_);
    return;
  }
  Interaction::moveWithEndFunc(jug_, kEasedMove, jug_->getSavedPosition(), engine::CallFunc::create([this] {
                                 playJugPulse();
                                 if (engine::Node* shadow = step_->sceneJson->getSubSprite("shadow_juicer")) {
                                   shadow->setVisible(true);
                                 }
                                 Common::sound.play("P005:012");
                                 jug_->setEnabled(true, true);
                               }));
}

// Nothing pours until prepareMachine has stored a cup. Without a "juicer_cup_pos" node the jug
// pours from where it is.
void MilkshakePour::playCupDumpAnimation(VoLayer* jug) {
  if (!jug || !chosenCup_) return;
  engine::Node* place = step_->sceneJson->getSubNode("juicer_cup_pos");
  const engine::Vec2 target = place ? place->getPosition() : jug->getPosition();
  Interaction::moveWithEndFunc(jug, kLongEasedMove, target, engine::CallFunc::create([this, jug] { pourInCup(jug); }));
}

// The drink starts to fill 0.5 seconds after the jug tips, and the jug leaves once both of its
// animations have had their time. With a pour of 2 seconds and an "aniBack" of 1, the drink shows
// at 0.5 and the jug sets off at 3.5.
void MilkshakePour::pourInCup(VoLayer* jug) {
  Common::sound.play("P005:014", 0.f, kPourSoundDelay, false, nullptr, 1.f);
  // The jug becomes the cup's child first, because the depth set below is compared among the cup's
  // children: one under "cup_f" puts the jug behind the cup's front.
  GameUtils::layerChange(jug, chosenCup_, 0.f);
  jug->setScale(kJugInCupScale);
  if (engine::Node* front = chosenCup_->getChildByName("cup_f")) jug->setLocalZOrder(front->getLocalZOrder() - 1);
  auto* skeleton = step_->findChildAs<VoSkeletonAnimation>(jug, "cup");
  const std::string pour = DrinkRules::getJuicerCupAniName(drinkKind());
  const float d1 = lengthOf(skeleton, pour);
  const float d2 = lengthOf(skeleton, "aniBack");
  if (skeleton) {
    skeleton->playAnimation(pour.c_str(), false, 0);
    skeleton->addAnimation("aniBack", false, 0, d1);
  }
  jug->runAction(engine::Sequence::create(
      engine::DelayTime::create(kFillDelay), engine::CallFunc::create([this] {
        if (auto* drink = step_->findChildAs<VoSkeletonAnimation>(chosenCup_, "cup")) {
          drink->setVisible(true);
          drink->playAnimation(DrinkRules::getCupAniName(drinkKind()).c_str(), false, 0);
        }
        if (engine::Node* anchor = step_->sceneJson->getSubNode("particle_Node02")) {
          GameUtils::playParticle(anchor, "particles/correct02.plist", engine::Vec2::ZERO, kFillParticleZOrder, true);
        }
      }),
      engine::DelayTime::create(d1 + d2), engine::CallFunc::create([] { Common::sound.play("Common:itemIn"); }),
      engine::CallFunc::create([this, jug] {
        // The jug is now inside the cup, so the goal beyond the screen's edge is worked out in
        // world space and turned back into the cup's space. Its height is kept, which makes it
        // leave sideways.
        const engine::Vec2 away(step_->visibleRect.getMaxX() + kJugAwayBeyondEdge, CookingStep::worldPositionOf(jug).y);
        jug->runAction(engine::Sequence::create(
            engine::EaseQuadraticActionIn::create(engine::MoveTo::create(
                kJugAwaySeconds, engine::Vec2(CookingStep::inParentSpace(jug, away).x, jug->getPositionY()))),
            engine::Hide::create(), engine::CallFunc::create([this] { changeScreen(); }), nullptr));
      }),
      nullptr));
}

// ----- the milkshake machine -----

void MilkshakePour::changeScreen() {
  step_->sceneJson->runAction(
      engine::Sequence::create(engine::MoveBy::create(kPanBackSeconds, engine::Vec2(kLayoutPan, 0.f)),
                               engine::CallFunc::create([this] { moveInMilkMachine(); }), nullptr));
}

void MilkshakePour::playMachineHint(float delay) {
  const float x = step_->visibleRect.getMidX() + kMachineHintRight;
  step_->playFingerTip(engine::Vec2(x, step_->visibleRect.getMaxY()), engine::Vec2(x, step_->visibleRect.getMidY()), delay, kHintPause, true,
                0, kHintSpeed);
}

void MilkshakePour::moveInMilkMachine() {
  if (hooks_.machineComing) hooks_.machineComing();
  // The swipe opens only here, after the drop, so a finger moved while the machine is still
  // falling starts nothing. Without a machine the step is taken at once.
  auto arrived = [this] {
    playMachineHint(kMachineHintDelay);
    swipeAllowed_ = true;
  };
  if (!milkMachine_) {
    arrived();
    return;
  }
  milkMachine_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(kMachineInSeconds, milkMachine_->getSavedPosition())),
      engine::CallFunc::create(arrived), nullptr));
}

bool MilkshakePour::onScenceTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!swipeAllowed_ || !event || !event->touch) return false;
  swipeStartPoint_ = event->touch->getLocation();
  swipeDone_ = false;
  step_->stopFingerTip();
  return true;
}

bool MilkshakePour::onScenceWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!swipeAllowed_ || !event || !event->touch) return false;
  // Only the height counts, in both directions. From a start at 400 the swipe is done at 475 or
  // above and at 325 or below, however far the finger strays sideways. Closing swipeAllowed_ in
  // the same step keeps it from counting twice.
  if (std::fabs(event->touch->getLocation().y - swipeStartPoint_.y) >= kSwipeDistance) {
    swipeAllowed_ = false;
    swipeDone_ = true;
    step_->sceneJson->endThisTouch(event->touch);
  }
  return false;
}

// A swipe that stayed too short leaves swipeAllowed_ open, so the player can try again and sees
// the hint after 3 seconds.
void MilkshakePour::onScenceTouchEnded(engine::Node*, VoTouchEvent*) {
  if (swipeDone_) {
    step_->stopFingerTip();
    moveSuccess();
    return;
  }
  playMachineHint(kHintAgainDelay);
}

// The topping in the cup plays the same three parts as the machine and starts with it, so the two
// stay in step only while their animations are equally long.
void MilkshakePour::moveSuccess() {
  step_->sceneJson->setEnabled(false, false);
  Common::sound.play("P005:015");
  playMachineRun(milkMachine_);
  if (chosenCup_) {
    if (auto* topping = step_->findChildAs<VoSkeletonAnimation>(chosenCup_, "ani_milkshake")) {
      topping->setSkin(DrinkRules::milkshakeSkinOf(chosenCup_->getTag()));
      topping->setVisible(true);
      playMachineRun(topping);
    }
  }
  // The wait follows the machine's lengths alone: parts of 1, 2 and 0.5 seconds make it leave
  // after 3.5. Without a machine the wait is 0.
  const float run =
      lengthOf(milkMachine_, "aniPut01") + lengthOf(milkMachine_, "aniPut02") + lengthOf(milkMachine_, "aniPut03");
  step_->delayExecute(run, [this] { moveOutMilkMachine(); });
}

// The machineGone hook runs in both cases, after the fade or at once without a machine, so the
// owner can rely on it to go on.
void MilkshakePour::moveOutMilkMachine() {
  auto gone = [this] {
    if (hooks_.machineGone) hooks_.machineGone();
  };
  if (!milkMachine_) {
    gone();
    return;
  }
  milkMachine_->runAction(engine::Sequence::create(engine::FadeOut::create(kMachineOutSeconds),
                                                   engine::CallFunc::create(gone), nullptr));
}
