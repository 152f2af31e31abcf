/*
 * Switches the fire's buttons, arrow, glow and smoke through one burning, with phase_ recording
 * how far it has come. The calls follow that course: setUp, arm, light, allowTurningOff, then
 * switchOff or goOutByItself. Those last two change only the phase and the buttons; the glow and
 * smoke end with putOut, which is a separate call. The delayed smoke steps capture this object, so
 * it has to outlive them.
 */
#include "scenes/dishes/CodFire.h"

#include <utility>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "framework/VoSprite.h"
#include "gameplay/TipArrowSprite.h"
#include "scenes/dishes/CookingStep.h"
#include "shell/Common.h"

namespace {

constexpr const char* kArrowImage = "game/common/arrowSmall.png";
constexpr float kSwitchArrowDelay = 1.5f;
constexpr float kArrowPause = 3.f;
constexpr float kArrowDuration = 1.f;
constexpr float kArrowRestRotation = -45.f;
constexpr float kGlowFadeSeconds = 0.5f;
constexpr float kSmokeDelay = 2.f;
constexpr float kSmokeStopDelay = 0.5f;

const engine::Vec2 kArrowOffset(50.f, 50.f);

}  // namespace

void CodFire::setUp(CookingStep& step) {
  smoke_ = step.sceneJson ? step.sceneJson->getSubParticle("Particle_smoke") : nullptr;
  if (smoke_) {
    smoke_->setVisible(false);
  } else {
    step.findNode("Particle_smoke");  // names it in the log
  }
  glow_ = step.findSprite("glow");
  if (glow_) glow_->setVisible(false);
  onButton_ = step.findSprite("button_on");
  offButton_ = step.findSprite("button_off");
  // Both buttons start disabled, with the off button showing: arm makes that one pressable, and
  // allowTurningOff does the same for the other.
  for (auto [button, shown] : {std::pair{onButton_, false}, std::pair{offButton_, true}}) {
    if (!button) continue;
    button->setEnabled(false, true);
    button->setVisible(shown);
  }
  if (!onButton_ || !onButton_->getParent()) return;
  // One arrow serves both turns and is placed by the on button: a button at (400, 120) puts it at
  // (450, 170). Without that button there is no arrow at all, and playArrow and stopArrow do
  // nothing.
  buttonArrow_ = TipArrowSprite::create(kArrowImage, onButton_->getPosition() + kArrowOffset, 0.f, 1.f);
  if (!buttonArrow_) return;
  onButton_->getParent()->addChild(buttonArrow_, onButton_->getLocalZOrder() + 1);
  buttonArrow_->setVisible(false);
  buttonArrow_->updateRotation(kArrowRestRotation);
}

void CodFire::arm() {
  if (offButton_) offButton_->setEnabled(true, true);
  playArrow(kSwitchArrowDelay);
}

void CodFire::light(CookingStep& step) {
  Common::sound.play("Common:switch");
  phase_ = Phase::Burning;
  offButton_->setEnabled(false, true);
  offButton_->setVisible(false);
  if (onButton_) onButton_->setVisible(true);
  if (glow_) {
    glow_->setVisible(true);
    // The fade needs a transparent start, or the glow would flash up at full strength first.
    glow_->setOpacity(0);
    glow_->runAction(engine::FadeIn::create(kGlowFadeSeconds));
  }
  step.delayExecute(kSmokeDelay, [this] {
    // Checked when the delay is over, so a layout without smoke still lights normally.
    if (!smoke_) return;
    smoke_->setVisible(true);
    smoke_->resetSystem();
  });
}

void CodFire::allowTurningOff() {
  playArrow(0.f);
  if (onButton_) onButton_->setEnabled(true, true);
}

void CodFire::switchOff() {
  Common::sound.play("Common:switch");
  phase_ = Phase::Out;
  onButton_->setEnabled(false, true);
  onButton_->setVisible(false);
  if (offButton_) offButton_->setVisible(true);
}

// Unlike after a press, both buttons may still be enabled or absent here, so each is checked and
// disabled.
void CodFire::goOutByItself() {
  phase_ = Phase::Out;
  if (onButton_) {
    onButton_->setVisible(false);
    onButton_->setEnabled(false, true);
  }
  if (offButton_) {
    offButton_->setVisible(true);
    offButton_->setEnabled(false, true);
  }
}

void CodFire::putOut(CookingStep& step) {
  if (glow_) glow_->setVisible(false);
  step.delayExecute(kSmokeStopDelay, [this] {
    if (smoke_) smoke_->stopSystem();
  });
}

void CodFire::playArrow(float delay) {
  if (!buttonArrow_) return;
  // The arrow may still be looping from an earlier turn, so that run is ended before the new one
  // starts with its own delay.
  buttonArrow_->stopTipAni();
  buttonArrow_->setVisible(true);
  buttonArrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kArrowPause, kArrowDuration);
}

void CodFire::stopArrow() {
  if (buttonArrow_) buttonArrow_->stopTipAni();
}
