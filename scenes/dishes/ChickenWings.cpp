/*
 * Lets the player carry wings from a plate into the wok one by one and reports when none is left.
 * setUp gathers the wings and parks the layer, setWok names the target, and bringIn slides the
 * layer to the resting point and enables it. Each touch then closes wingGate_, and the release
 * either puts the wing in the wok or sends it home; both ways open the gate again. wings_ shrinks
 * with each wing put in, and when it is empty allWingsIn removes the plate and calls the allIn
 * hook.
 */
#include "scenes/dishes/ChickenWings.h"

#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

constexpr float kLegLayerRise = 250.f;
constexpr float kPlateGoneY = -600.f;
constexpr int kDropHintZOrder = ZOrder::kAboveSiblings;
constexpr int kSmokeZOrder = ZOrder::kOverPopups;
constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
constexpr float kHeldWingScale = 1.1f;
constexpr float kHintDelay = 5.f;
constexpr float kHintPause = 5.f;
constexpr float kShortHintPause = 3.f;
constexpr int kBlinkTip = 1;
constexpr float kBlinkSeconds = 0.5f;
constexpr const char* kSmoke = "particles/smoke04.plist";

}  // namespace

void ChickenWings::setUp(CookingStep* step, Hooks hooks) {
  step_ = step;
  hooks_ = std::move(hooks);
  legLayer_ = step_->findLayer("layer_leg");
  // Worked out even without the layer, with x at 0, since getRestPoint hands it out on its own. A
  // visible area starting at y = -40 gives a resting height of 210.
  restPoint_ =
      engine::Vec2(legLayer_ ? legLayer_->getPositionX() : 0.f, step_->visibleRect.getMinY() + kLegLayerRise);
  dropHint_ = step_->findSprite("circle");
  if (dropHint_) {
    dropHint_->setOpacity(0);
    dropHint_->setVisible(true);
    dropHint_->setLocalZOrder(kDropHintZOrder);
  }
  if (!legLayer_) return;
  // bringIn reads its target back from this saved position.
  legLayer_->setSavedPosition(restPoint_);
  plate_ = dynamic_cast<VoSprite*>(step_->findChild(legLayer_, "plate"));
  for (int n = 1;; ++n) {
    // The wings are counted until the first number the document lacks.
    VoSprite* wing = step_->sceneJson->getSubSprite(NumberedText::of("leg%02d", n).c_str());
    if (!wing) break;
    wings_.push_back(wing);
    wing->noClickMoveEffect();
    TouchBinder::bind(wing, this, &ChickenWings::onChickenWingTouchAble, &ChickenWings::onChickenWingMoveTo,
                      &ChickenWings::onChickenWingTouchEnded);
  }
  legLayer_->setEnabled(false, true);
}

void ChickenWings::setWok(VoSprite* glow, engine::Node* attach) {
  glow_ = glow;
  attachNode_ = attach;
}

void ChickenWings::hint() {
  if (hooks_.hint) hooks_.hint(legLayer_, kHintDelay, kHintPause);
}

void ChickenWings::bringIn(float delay) {
  // Without the layer setUp has found neither plate nor wings, so allWingsIn goes straight to the
  // hook and the dish can go on.
  if (!legLayer_) {
    allWingsIn();
    return;
  }
  GameUtils::moveInSlaverLayer(legLayer_, legLayer_->getSavedPosition(), delay, kSlideSeconds,
                               engine::CallFunc::create([this] {
                                 legLayer_->setEnabled(true, true);
                                 hint();
                               }));
}

bool ChickenWings::onChickenWingTouchAble(engine::Node* node, VoTouchEvent* event) {
  auto* wing = dynamic_cast<VoSprite*>(node);
  if (!wing || !wingGate_ || !event || !event->touch || !wing->getParent()) return false;
  // Closed until this wing is in the wok or home again, so a second finger cannot lift another one
  // meanwhile.
  wingGate_ = false;
  GameUtils::playSound("Common:take");
  wing->setLocalZOrder(ZOrder::ChickenWings::kHeldWing);
  wing->runAction(engine::MoveTo::create(kQuick, wing->getParent()->convertToNodeSpace(event->touch->getLocation())));
  wing->runAction(engine::ScaleTo::create(kQuick, kHeldWingScale));
  step_->stopFingerTip();
  if (dropHint_) Interaction::tip(dropHint_, kBlinkTip, 0.f, 0, true, kShortHintPause, kBlinkSeconds, nullptr, nullptr);
  return true;
}

bool ChickenWings::onChickenWingMoveTo(engine::Node*, VoTouchEvent*) { return true; }

void ChickenWings::onChickenWingTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* wing = dynamic_cast<VoSprite*>(node);
  if (!wing) return;
  // A quick release can come within the 0.1 s of the pick-up actions. Left running, they would
  // work against the move and scale started below.
  wing->stopAllActions();
  if (dropHint_) Interaction::stopTip(dropHint_);
  wing->restoreSavedZOrder();
  if (glow_ && wing->getPositionWorld().distance(CookingStep::worldPositionOf(glow_)) <= kWingRadius) {
    wingPutInWok(wing);
    return;
  }
  wing->runAction(engine::ScaleTo::create(kQuick, wing->getSavedScaleX(), wing->getSavedScaleY()));
  wing->runAction(engine::MoveTo::create(kQuick, wing->getSavedPosition()));
  // Waits as long as the flight home takes, so the gate opens when the wing has arrived and it
  // cannot be caught on the way.
  wing->runActionDelay(kQuick, [this] {
    wingGate_ = true;
    hint();
  });
}

void ChickenWings::wingPutInWok(VoSprite* wing) {
  Common::sound.play("P004:002");
  if (attachNode_) {
    // Placed from the wing's world position before layerChange gives the wing a new parent.
    GameUtils::playParticleToNode(attachNode_, kSmoke, wing->getPositionWorld(), true, kSmokeZOrder);
  }
  wing->setEnabled(false, true);
  if (attachNode_) {
    GameUtils::layerChange(wing, attachNode_, 0.f);
    wing->setLocalZOrder(ZOrder::ChickenWings::kWing);
  }
  // Takes the wing off the list only; the sprite stays in the scene. This must come before the
  // empty test below, which tells the last wing from the others: of three wings, the first two
  // lead to another hint and the third to allWingsIn.
  std::erase(wings_, wing);
  wing->runAction(engine::ScaleTo::create(kQuick, 1.f));
  wingGate_ = true;
  if (!wings_.empty()) {
    hint();
    return;
  }
  allWingsIn();
}

void ChickenWings::allWingsIn() {
  // Shared by both ways out, so the hook is called at once when there is no plate and after the
  // slide when there is one.
  auto done = [this] {
    if (hooks_.allIn) hooks_.allIn();
  };
  if (!plate_) {
    done();
    return;
  }
  GameUtils::moveOutSlaverLayer(plate_, engine::Vec2(plate_->getPositionX(), kPlateGoneY), 0.f, kSlideSeconds,
                                engine::CallFunc::create(done));
}
