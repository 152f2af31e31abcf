/*
 * Runs one bake from the opening door to the grade. setUp wires the layout, startGame brings the
 * tray in and frees the dial, the dial's angle unlocks the switch, and the switch starts a
 * scheduled tick that fades the food over until endBake. The style chooses between a clock worked
 * out from the elapsed time and a counter of its own, and decides who grades and when the owner is
 * told. The angle at the press is kept and is what the grade is judged by.
 */
#include "scenes/dishes/Oven.h"

#include <algorithm>
#include <utility>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/TouchBinder.h"
#include "framework/VoActionSetZOrder.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

using engine::Vec2;

constexpr const char* kThing = "thing";
constexpr const char* kClock = "time";
constexpr const char* kClockFormat = "00:%02d";
constexpr const char* kSmokePlace = "smoke_pos";
constexpr const char* kSmoke = "particles/smoke01.plist";
constexpr int kSmokeZOrder = ZOrder::kOverPopups;
// The clock value the smoke comes with, and the values that tick.
constexpr int kSmokeAt = 3;
constexpr int kLastTicking = 3;

constexpr const char* kOpenAnimation = "aniOpen";
constexpr const char* kCloseAnimation = "aniClose";
constexpr const char* kOpenSound = "P008:sfx_10";
constexpr const char* kCloseSound = "P008:sfx_11";
constexpr const char* kTurnSound = "P008:sfx_12";
constexpr const char* kRunningSound = "P008:sfx_13";
constexpr const char* kTickSound = "P008:sfx_14";
constexpr const char* kDingSound = "P008:sfx_15";
constexpr const char* kSwitchSound = "P008:sfx_18";
constexpr float kRunningSoundDelay = 0.5f;

constexpr float kDoorOpensAfter = 0.5f;
constexpr float kTrayWaitsAfterOpen = 0.5f;
constexpr float kTrayInSeconds = 0.5f;

constexpr const char* kSwitchArrow = "game/common/arrowSmall.png";
constexpr const char* kTurnArrow = "game/common/arrowBend.png";
const Vec2 kSwitchArrowOffset(50.f, 50.f);
constexpr float kSwitchArrowRotation = -45.f;
constexpr float kTurnArrowScale = 0.4f;
constexpr float kArrowPause = 3.f;
constexpr float kSwitchArrowDelay = 0.5f;
constexpr int kBlink = 1;
constexpr float kDialTipPause = 5.f;

const std::string kBakingKey = "onBaking";

}  // namespace

// ----- the three dishes' ovens -----

OvenStyle OvenStyle::snailOven() {
  OvenStyle style;
  style.countdown = false;
  style.openAfterBake = 1.f;
  style.gradeWithDoor = true;
  style.gradeAtAnchor = false;
  return style;
}

OvenStyle OvenStyle::soupOven() { return snailOven(); }

// With gradeWithDoor off the ending never calls setScore, so the grading is left to the owner.
// With a door that takes 0.8 seconds to open, the finish comes 2.8 seconds after the bake: 1 to
// wait, 0.8 to open and 1 more.
OvenStyle OvenStyle::tartOven() {
  OvenStyle style;
  style.countdown = true;
  style.countdownFrom = 5;
  style.openAfterBake = 1.f;
  style.gradeWithDoor = false;
  style.finishAfterOpen = 1.f;
  style.gradeAtAnchor = true;
  style.trayWaitsAtY = true;
  style.trayWaitY = -1500.f;
  return style;
}

// ----- rules -----

bool Oven::dropCountdown(int& counter, float& gathered, float dt) {
  gathered += dt;
  if (counter <= 0 || gathered < 1.f) return false;
  --counter;
  gathered = 0.f;
  return true;
}

// The clamp holds the angle before the turn, not the result: 355 turned by 10 gives 365, and the
// next turn then starts from 360.
float Oven::turnedDial(float rotation, float turn) { return std::clamp(rotation, 0.f, 360.f) + turn; }

// Both ends of the perfect range count as perfect, and no angle gets less than great.
SCORE_TYPE Oven::gradeOf(float rotation) { return rotation >= kPerfectFrom && rotation <= kPerfectTo ? ScoreKind::Perfect : ScoreKind::Great; }

int Oven::countdownOf(float elapsed, int bakeSeconds) {
  return static_cast<int>(static_cast<float>(bakeSeconds) - elapsed) + 1;
}

// The part of the bake that is done, on the 0 to 255 scale of opacity: 5 of 10 seconds gives 127.
// A bake without length counts as done, which also avoids dividing by zero.
uint8_t Oven::shareOf(float elapsed, int bakeSeconds) {
  if (bakeSeconds <= 0) return 255;
  const float share = std::clamp(elapsed * 255.f / static_cast<float>(bakeSeconds), 0.f, 255.f);
  return static_cast<uint8_t>(share);
}

// ----- set-up -----

bool Oven::setUp(CookingStep* step, Settings settings) {
  step_ = step;
  settings_ = std::move(settings);
  countdown_ = settings_.style.countdownFrom;
  gathered_ = 0.f;
  thing_ = step_ ? step_->findNode(kThing) : nullptr;
  // Everything else hangs under this node, so without it nothing is wired and the caller gets
  // false.
  if (!thing_) return false;
  auto find = [this](const char* name) { return step_->findChild(thing_, name); };

  lightBack_ = find("ovenlight_back");
  lightFront_ = find("ovenlight_front");
  setGlow(0);
  dial_ = dynamic_cast<VoSprite*>(find("ovenknob"));
  if (dial_) {
    // The dial stays locked until startGame has closed the door on the tray.
    dial_->setEnabled(false, true);
    dial_->setRotation(0.f);
    dial_->noClickMoveEffect();
    TouchBinder::bind(dial_, this, &Oven::onTurnTouchAble, &Oven::onTurnWillMoveTo, &Oven::onTurnTouchEnded);
  }
  switchDisabled_ = find("switch_disable");
  switchOff_ = dynamic_cast<VoSprite*>(find("switch_off"));
  switchOn_ = find("switch_on");
  setSwitchFalse();
  if (switchOff_) {
    switchOff_->noClickMoveEffect();
    // The switch works on touch-down, so moving and lifting the finger have nothing left to do.
    switchOff_->setOnTouchAble(
        [this](engine::Node* node, VoTouchEvent* event) { return onSwitchTouchAble(node, event); });
    switchOff_->setOnWillMoveTo([](engine::Node*, VoTouchEvent*) { return false; });
    switchOff_->setOnTouchEnded([](engine::Node*, VoTouchEvent*) {});
  }
  if ((dialTip_ = find("oven_tip"))) dialTip_->setVisible(false);
  door_ = dynamic_cast<VoSkeletonAnimation*>(find("coveranimation"));

  if (!settings_.tray.empty() && (tray_ = find(settings_.tray.c_str()))) {
    // The place in the layout is where the tray ends up. It is saved before the tray is moved out
    // of sight, and startGame slides it back there.
    trayPlace_ = tray_->getPosition();
    if (settings_.style.trayWaitsAtY) {
      tray_->setPositionY(settings_.style.trayWaitY);
    } else {
      tray_->setPositionY(-tray_->getContentSize().height);
      if (door_) tray_->setLocalZOrder(door_->getLocalZOrder() + 1);
    }
  }
  // Raw and done food are both visible all the time and only their opacity changes, which lets the
  // bake blend one into the other. The lists must not hold null nodes.
  for (engine::Node* raw : settings_.rawFood) {
    raw->setVisible(true);
    raw->setOpacity(255);
  }
  for (engine::Node* done : settings_.doneFood) {
    done->setVisible(true);
    done->setOpacity(0);
  }
  if (switchOn_ && switchOn_->getParent()) {
    switchArrow_ = TipArrowSprite::create(kSwitchArrow, switchOn_->getPosition() + kSwitchArrowOffset, 0.f, 1.f);
    if (switchArrow_) {
      switchOn_->getParent()->addChild(switchArrow_, switchOn_->getLocalZOrder() + 1);
      switchArrow_->setVisible(false);
      switchArrow_->updateRotation(kSwitchArrowRotation);
    }
  }
  return true;
}

// ----- the door and the tray -----

float Oven::openDuration() const {
  const engine::skel::Animation* open = door_ ? door_->getAnimation(kOpenAnimation) : nullptr;
  return open ? open->getDuration() : 0.f;
}

// Returns the length of the opening so that the caller can time what follows; it is 0 without a
// door. The running sound ends here too, as the oven is no longer shut.
float Oven::openCover() {
  if (door_) door_->playAnimation(kOpenAnimation, false);
  Common::sound.play(kOpenSound);
  Common::sound.stop(kRunningSound);
  return openDuration();
}

float Oven::closeCover() {
  if (door_) door_->playAnimation(kCloseAnimation, false);
  Common::sound.play(kCloseSound);
  const engine::skel::Animation* close = door_ ? door_->getAnimation(kCloseAnimation) : nullptr;
  return close ? close->getDuration() : 0.f;
}

// With an opening of 1 second and a closing of 0.8, the door opens at 0.5, the tray slides in from
// 2.0 to 2.5, and the dial is free at 3.3.
void Oven::startGame() {
  if (!step_) return;
  // The door's lengths are read as the sequence is built: the door plays each once, from the start.
  const float open = openDuration();
  const engine::skel::Animation* closing = door_ ? door_->getAnimation(kCloseAnimation) : nullptr;
  const float close = closing ? closing->getDuration() : 0.f;
  auto dialReady = [this] {
    showTurnTip();
    if (dial_) dial_->setEnabled(true, true);
  };
  // Without a tray (logged at set-up) the oven still opens and closes, so the dial comes.
  engine::Node* runner = tray_ ? tray_ : step_;
  std::vector<engine::FiniteTimeAction*> steps;
  steps.push_back(engine::DelayTime::create(kDoorOpensAfter));
  steps.push_back(engine::CallFunc::create([this] { openCover(); }));
  steps.push_back(engine::DelayTime::create(open + kTrayWaitsAfterOpen));
  if (tray_) {
    steps.push_back(engine::EaseSineOut::create(engine::MoveTo::create(kTrayInSeconds, trayPlace_)));
    // Once inside, the tray takes the back light's depth, since set-up may have raised it above
    // the door for the way in.
    if (lightBack_) steps.push_back(VoActionSetZOrder::create(lightBack_->getLocalZOrder()));
  }
  steps.push_back(engine::CallFunc::create([this] { closeCover(); }));
  steps.push_back(engine::DelayTime::create(close));
  steps.push_back(engine::CallFunc::create(dialReady));
  runner->runAction(engine::Sequence::create(steps));
}

// ----- hints and the switch -----

void Oven::showTurnTip() {
  if (!dial_ || !dial_->getParent()) return;
  TipArrowSprite* arrow = TipArrowSprite::create(kTurnArrow, dial_->getPosition(), 0.f, 1.f);
  if (!arrow) return;
  arrow->updateScale(kTurnArrowScale);
  // The arrow is not kept in a member; hideTurnTip finds it again by this tag.
  arrow->setTag(kTurnTipTag);
  dial_->getParent()->addChild(arrow, ZOrder::Oven::kTurnArrow);
  arrow->playTipAni(KuAniTypeArrowSwing, true, 0.f, kArrowPause, 1.f);
}

void Oven::hideTurnTip() {
  if (!dial_ || !dial_->getParent()) return;
  if (auto* arrow = dynamic_cast<TipArrowSprite*>(dial_->getParent()->getChildByTag(kTurnTipTag))) arrow->stopTipAni();
}

void Oven::showSwitchTip() {
  if (!switchArrow_) return;
  switchArrow_->stopTipAni();
  switchArrow_->setVisible(true);
  switchArrow_->playTipAni(KuAniTypeArrowNudge, true, kSwitchArrowDelay, kArrowPause, 1.f);
}

void Oven::hideSwitchTip() {
  if (switchArrow_) switchArrow_->stopTipAni();
}

// The three pictures stand for three states: locked, ready to press and running. Only the press
// shows the last one.
void Oven::setSwitchTrue() {
  if (switchDisabled_) switchDisabled_->setVisible(false);
  if (switchOff_) switchOff_->setVisible(true);
  if (switchOn_) switchOn_->setVisible(false);
}

void Oven::setSwitchFalse() {
  if (switchDisabled_) switchDisabled_->setVisible(true);
  if (switchOff_) switchOff_->setVisible(false);
  if (switchOn_) switchOn_->setVisible(false);
}

// ----- the dial -----

bool Oven::onTurnTouchAble(engine::Node*, VoTouchEvent*) {
  if (dialTip_) {
    dialTip_->setVisible(true);
    Interaction::tip(dialTip_, kBlink, 0.f, 3, true, kDialTipPause, 1.f, nullptr, nullptr);
  }
  hideTurnTip();
  return true;
}

bool Oven::onTurnWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!dial_ || !event) return false;
  GameUtils::playSound(kTurnSound);
  const float rotation = turnedDial(dial_->getRotation(), CookingStep::getDtDegree(dial_, event->touch));
  dial_->setRotation(rotation);
  // The switch's own picture tells the state before this turn. Arrow and switch therefore change
  // only when the dial crosses the limit, and the arrow's animation does not start over with every
  // small move.
  const bool ready = switchOff_ && switchOff_->isVisible();
  if (isSwitchUsable(rotation) && !ready) {
    showSwitchTip();
    setSwitchTrue();
  } else if (!isSwitchUsable(rotation) && ready) {
    hideSwitchTip();
    setSwitchFalse();
  }
  return false;
}

void Oven::onTurnTouchEnded(engine::Node*, VoTouchEvent*) {
  if (dialTip_) {
    Interaction::stopTip(dialTip_);
    dialTip_->setVisible(false);
  }
  // The switch is set once more from the angle where the dial was let go.
  if (dial_ && isSwitchUsable(dial_->getRotation())) {
    setSwitchTrue();
  } else {
    setSwitchFalse();
  }
}

// ----- the bake -----

bool Oven::onSwitchTouchAble(engine::Node*, VoTouchEvent*) {
  // One oven bakes once: a press during the bake or after it is refused.
  if (baking_ || baked_ || !step_) return false;
  baking_ = true;
  if (switchDisabled_) switchDisabled_->setVisible(false);
  if (switchOff_) {
    switchOff_->setVisible(false);
    switchOff_->setEnabled(false, true);
  }
  if (switchOn_) switchOn_->setVisible(true);
  Common::sound.play(kSwitchSound);
  hideSwitchTip();
  if (dial_) {
    dial_->setMoveAble(false);
    // The angle is fixed at this moment, because setScore may run long after the press.
    pressRotation_ = dial_->getRotation();
  }
  Common::sound.play(kRunningSound, 0.f, kRunningSoundDelay, false, nullptr, 1.f);
  if (lightBack_) lightBack_->setVisible(true);
  if (lightFront_) lightFront_->setVisible(true);
  step_->schedule([this](float dt) { onBaking(dt); }, kTickSeconds, kBakingKey);
  return true;
}

void Oven::setGlow(uint8_t opacity) {
  if (lightBack_) lightBack_->setOpacity(opacity);
  if (lightFront_) lightFront_->setOpacity(opacity);
}

void Oven::showClock(int value) {
  auto* clock = thing_ ? dynamic_cast<engine::Label*>(thing_->getChildByName(kClock)) : nullptr;
  if (!clock) {
    // Looked up at every change; a missing clock is named once, not at every tick.
    if (!clockNamed_ && step_) step_->findChild(thing_, kClock);
    clockNamed_ = true;
    return;
  }
  // The minutes are always 00, so 7 shows as "00:07".
  clock->setString(NumberedText::of(kClockFormat, value));
}

// One tick adds its time, moves the counter if the style has one, and then either ends the bake or
// draws its progress. The end needs more than the full time, so a tick that lands exactly on it
// still draws.
void Oven::onBaking(float dt) {
  if (baked_) return;
  elapsed_ += dt;
  const int bake = settings_.bakeSeconds;
  const bool countdown = settings_.style.countdown;
  // A countdown moves before the end is judged, so the tick that ends the bake may still drop it.
  if (countdown && dropCountdown(countdown_, gathered_, dt)) {
    showClock(countdown_);
    // Counting from 5, the step to 4 is silent and the steps to 3, 2, 1 and 0 tick.
    if (countdown_ < 4) GameUtils::playSound(kTickSound);
  }
  if (elapsed_ > static_cast<float>(bake)) {
    endBake();
    return;
  }
  const uint8_t share = shareOf(elapsed_, bake);
  setGlow(share);
  // The two opacities add up to 255: at a share of 127 the raw food stands at 128.
  for (engine::Node* raw : settings_.rawFood) raw->setOpacity(static_cast<uint8_t>(255 - share));
  for (engine::Node* done : settings_.doneFood) done->setOpacity(share);
  const int shown = countdownOf(elapsed_, bake);
  if (!countdown) showClock(shown);
  // The smoke follows the elapsed time in both styles, even where the clock shows the counter. A
  // bake of 10 shows 3 from just past 7 seconds up to 8, which spans many ticks, so the flag lets
  // it out once.
  if (shown == kSmokeAt && !smokeShown_) {
    smokeShown_ = true;
    playSmoke();
  }
  TickFlags* flags = settings_.tickFlags;
  // The value holds for a whole second of ticks, so a flag for each value keeps the sound to one
  // per second. The flags belong to the owner, and without them this style does not tick.
  if (!countdown && flags && shown >= 1 && shown <= kLastTicking && !(*flags)[static_cast<size_t>(shown)]) {
    (*flags)[static_cast<size_t>(shown)] = true;
    Common::sound.play(kTickSound);
  }
}

void Oven::playSmoke() {
  // A place given by the owner goes before the one in the layout.
  engine::Node* place = settings_.smokePlace ? settings_.smokePlace : step_->findChild(thing_, kSmokePlace);
  if (place) GameUtils::playParticle(place, kSmoke, Vec2::ZERO, kSmokeZOrder, true);
}

void Oven::endBake() {
  // Set before the owner's callbacks run, so that they already find the bake over and no further
  // tick or press gets through.
  baked_ = true;
  baking_ = false;
  showClock(0);
  step_->unschedule(kBakingKey);
  setGlow(0);
  // The switch looks ready again but stays off: its touch was disabled at the press and baked_
  // refuses another.
  setSwitchTrue();
  Common::sound.play(kDingSound);
  Common::sound.stop(kRunningSound);
  // The baked callback comes first, with the door still shut. The door opens by itself only when
  // the owner gave an ovenFinish; otherwise the ending is the owner's to run.
  if (settings_.baked) settings_.baked();
  if (settings_.ovenFinish) runFinish();
}

// The ending runs on the scene: a scene left meanwhile grades and hands over nothing.
void Oven::runFinish() {
  step_->delayExecute(settings_.style.openAfterBake, [this] {
    const float open = openCover();
    if (settings_.style.gradeWithDoor) {
      setScore();
      settings_.ovenFinish();
      return;
    }
    // The second wait starts as the door begins to open, so it has to include the opening itself.
    step_->delayExecute(open + settings_.style.finishAfterOpen, [this] { settings_.ovenFinish(); });
  });
}

// Both ways show the grade and add its points to the save, so each call counts once more and the
// owner must not add a call where the door already grades. The anchored way leaves out the
// particle on the tray.
void Oven::setScore() {
  if (!step_) return;
  const SCORE_TYPE grade = gradeOf(pressRotation_);
  if (settings_.style.gradeAtAnchor) {
    const engine::Node* anchor = settings_.scoreAnchor;
    step_->showScore(grade, anchor ? anchor->getPosition() : CookingStep::worldPositionOf(tray_));
    GameSaveData::getInstance()->addScore(CookingStep::pointsForGrade(grade));
    return;
  }
  step_->showScore(grade, CookingStep::worldPositionOf(tray_));
  GameSaveData::getInstance()->addScore(CookingStep::pointsForGrade(grade));
  step_->playStepParticle(tray_ ? tray_ : step_->sceneJson, Vec2::ZERO);
}
