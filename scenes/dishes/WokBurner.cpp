/*
 * Lets the player light the burner and runs the lit callback when that happens. A non-empty
 * switch-on picture in the table selects the single switch; otherwise two buttons share one set of
 * touch handlers. setUp binds the controls disabled, makeArrow adds the hint, enable opens the
 * touch and starts the arrow, and the touch that lights the fire stops the arrow before it calls
 * lit. The state is kept as a user string, "off" or "on", on the button itself.
 */
#include "scenes/dishes/WokBurner.h"

#include <utility>

#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/TipArrowSprite.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/WokFrying.h"
#include "shell/Common.h"

namespace {

constexpr const char* kArrowImage = "game/common/arrowSmall.png";
constexpr float kArrowOffset = 50.f;
constexpr float kArrowRestRotation = -45.f;
constexpr float kArrowPause = 3.f;
constexpr float kTipSeconds = 1.f;

}  // namespace

void WokBurner::setUp(CookingStep* step, const WokFryingTable& table, std::function<void()> lit) {
  step_ = step;
  onPicture_ = table.switchOnPicture;
  offPicture_ = table.switchOffPicture;
  lit_ = std::move(lit);
  // hasOneSwitch tests onPicture_, so the pictures have to be stored before this line.
  if (hasOneSwitch()) {
    setUpSwitch();
  } else {
    setUpButtons();
  }
}

void WokBurner::setUpButtons() {
  engine::Node* furnace = step_->findNode("furnace");
  if (!furnace) return;
  buttonOff_ = dynamic_cast<VoSprite*>(step_->findChild(furnace, "button_off"));
  buttonOn_ = dynamic_cast<VoSprite*>(step_->findChild(furnace, "button_on"));
  // Both buttons get the same handlers; the user string is what tells them apart when one is
  // touched.
  auto bind = [this](VoSprite* button, const char* state) {
    if (!button) return;
    button->setEnabled(false, true);
    button->setUserString(state);
    button->noClickMoveEffect();
    TouchBinder::bind(button, this, &WokBurner::onButtonTouchAble, &WokBurner::onButtonWillMoveTo,
                      &WokBurner::onButtonTouchEnded);
  };
  bind(buttonOff_, "off");
  bind(buttonOn_, "on");
  if (buttonOff_) buttonOff_->setVisible(true);
  if (buttonOn_) buttonOn_->setVisible(false);
}

void WokBurner::setUpSwitch() {
  if (engine::Node* furnace = step_->findNode("furnace")) {
    buttonOff_ = dynamic_cast<VoSprite*>(step_->findChild(furnace, "button_off"));
  }
  // A missing node or one that is no VoSprite leaves the pointer null, and the later methods then
  // skip the switch.
  if (!buttonOff_) return;
  buttonOff_->setUserString("off");
  buttonOff_->setEnabled(false, true);
  buttonOff_->noClickMoveEffect();
  buttonOff_->setOnClick([this](engine::Node* n, VoTouchEvent* e) { onSwitchClick(n, e); });
}

TipArrowSprite* WokBurner::makeArrowAt(engine::Node* at, engine::Node* parent, int zOrder) {
  if (!at || !parent) return nullptr;
  // The position is read in the space of `at`'s own parent, so `parent` should be that same node.
  // A button at (100, 200) gets its arrow at (150, 250).
  TipArrowSprite* arrow =
      TipArrowSprite::create(kArrowImage, at->getPosition() + engine::Vec2(kArrowOffset, kArrowOffset), 0.f, 1.f);
  if (!arrow) return nullptr;
  parent->addChild(arrow, zOrder);
  arrow->setVisible(false);
  arrow->updateRotation(kArrowRestRotation);
  return arrow;
}

void WokBurner::makeArrow() {
  VoSprite* button = hasOneSwitch() ? buttonOff_ : buttonOn_;
  if (button) arrow_ = makeArrowAt(button, button->getParent(), button->getLocalZOrder() + 1);
}

void WokBurner::enable(float arrowDelay) {
  // Only the "off" button is opened to touch; "button_on" stays disabled, as it merely shows the
  // lit state.
  if (buttonOff_) buttonOff_->setEnabled(true, true);
  playButtonArrowTip(arrowDelay);
}

// ----- two buttons -----

bool WokBurner::onButtonTouchAble(engine::Node* node, VoTouchEvent*) {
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
    // The callback comes last, when the buttons already show the lit state and the arrow has
    // stopped.
    if (lit_) lit_();
  }
  return true;
}

bool WokBurner::onButtonWillMoveTo(engine::Node*, VoTouchEvent*) { return false; }

void WokBurner::onButtonTouchEnded(engine::Node*, VoTouchEvent*) {}

// ----- one switch -----

void WokBurner::onSwitchClick(engine::Node*, VoTouchEvent*) {
  if (!buttonOff_) return;
  stopButtonArrowTip();
  // The fire goes on once, by the player, and off once, by the step at its end.
  buttonOff_->setEnabled(false, true);
  // The first call finds "off", shows the on picture and runs lit_. The next finds "on" and puts
  // the off picture back without calling lit_.
  if (buttonOff_->getUserString() == "off") {
    buttonOff_->loadSpriteTexture(onPicture_, false, true);
    buttonOff_->setUserString("on");
    Common::sound.play("Common:switch");
    Common::sound.play("P008:sfx_02");
    if (lit_) lit_();
  } else {
    buttonOff_->loadSpriteTexture(offPicture_, false, true);
    buttonOff_->setUserString("off");
    Common::sound.play("Common:switch");
  }
}

void WokBurner::switchFire() {
  // The handler is called directly, so it works although the player's tap has disabled the switch.
  // It toggles: called while the fire is still out, it would light it and run lit_.
  if (buttonOff_) onSwitchClick(buttonOff_, nullptr);
}

// ----- hint -----

void WokBurner::playButtonArrowTip(float delay) {
  if (!arrow_) return;
  // A tip already running is stopped first, so a repeated call starts over with the new delay.
  stopButtonArrowTip();
  arrow_->setVisible(true);
  arrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kArrowPause, kTipSeconds);
}

void WokBurner::stopButtonArrowTip() {
  if (arrow_) arrow_->stopTipAni();
}
