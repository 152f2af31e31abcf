/*
 * Lets the player drag a butter slab from the sidebar to the dough. The three touch handlers share
 * one gesture: the first decides whether it may start, the move handler picks the slab up and then
 * tracks the finger and the target, and the last either sends a copy to the dough or flies the
 * slab home. The phase guards the start: offer() opens it, and the copy's arrival sets Placed and
 * calls the step back. setUp has to run before the others, as it supplies the step and the nodes.
 */
#include "scenes/dishes/PastryButter.h"

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "scenes/dishes/CookingStep.h"
#include "shell/Common.h"

namespace {

using engine::Vec2;

constexpr const char* kButterSound = "P006:002";
constexpr const char* kButterBone = "guadian";
constexpr float kButterHoldSeconds = 0.1f;
constexpr float kButterHomeSeconds = 0.2f;
constexpr int kLinearMove = 2;
constexpr int kPulse = 0;
constexpr int kBlink = 1;
constexpr float kPulseDelay = 3.f;
constexpr float kPulsePause = 3.f;

}  // namespace

void PastryButter::setUp(CookingStep* step, VoLayer* sidebar, VoSkeletonAnimation* dough,
                         std::function<void()> placed) {
  step_ = step;
  aniDough_ = dough;
  placed_ = std::move(placed);
  // Without a sidebar or a "butter" sprite the pointer stays null and no touch is bound; the other
  // methods check for that.
  if (sidebar && (butter_ = dynamic_cast<VoSprite*>(step_->findChild(sidebar, "butter")))) {
    butter_->noClickMoveEffect();
    TouchBinder::bind(butter_, this, &PastryButter::onButterTouchAble, &PastryButter::onButterWillMoveTo,
                      &PastryButter::onButterTouchEnded);
  }
  if ((butterTip_ = step_->findNode("butter_tip"))) butterTip_->setVisible(false);
  butterTarget_ = step_->findNode("butter_touch_layer");
}

void PastryButter::offer() {
  phase_ = Phase::Offered;
}

void PastryButter::pulse() { pulseButter(kPulseDelay); }

void PastryButter::hideSlab() {
  if (butterCopy_) butterCopy_->setVisible(false);
}

void PastryButter::pulseButter(float delay) {
  if (butter_) Interaction::tip(butter_, kPulse, delay, 3, true, kPulsePause, 1.f, nullptr, nullptr);
}

bool PastryButter::onButterTouchAble(engine::Node*, VoTouchEvent*) {
  // Once the slab is Placed this refuses every further touch, so a second one cannot be dragged
  // over.
  if (phase_ != Phase::Offered || !butter_) return false;
  Interaction::stopTip(butter_);
  step_->stopFingerTip();
  if (butterTip_) Interaction::tip(butterTip_, kBlink, 0.f, 3, true, kPulsePause, 1.f, nullptr, nullptr);
  // Cleared per touch, or a release could act on where the previous drag ended.
  butterOnTarget_ = false;
  CookingStep::holdBoardTool(butter_);
  return true;
}

bool PastryButter::onButterWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!butter_ || !event || !event->touch || !butter_->getParent()) return false;
  const Vec2 inParent = butter_->getParent()->convertToNodeSpace(event->touch->getLocation());
  // An unset user ref is read as not yet picked up: this first move only starts the lift and the
  // glide to the finger. Later moves take the path below, and the release checks the same mark.
  if (!butter_->getUserRef()) {
    event->setIsClick(false);
    Common::sound.play("Common:take");
    butter_->runAction(engine::ScaleTo::create(kButterHoldSeconds, 1.f));
    engine::Action* toFinger = engine::MoveTo::create(kButterHoldSeconds, inParent);
    toFinger->setTag(CookingStep::kToFingerTag);
    butter_->runAction(toFinger);
    step_->pickUpBoardTool(butter_, 0.f);
    return false;
  }
  // The glide from the first move may still be running for its 0.1 s and would pull the slab away
  // from the position set next.
  butter_->stopActionByTag(CookingStep::kToFingerTag);
  butter_->setPosition(inParent);
  butterOnTarget_ = butterTarget_ && GameUtils::isTouchInsideNode(event->touch, butterTarget_);
  return false;
}

void PastryButter::onButterTouchEnded(engine::Node*, VoTouchEvent*) {
  if (!butter_) return;
  // Ends a lift or glide still under way, so it cannot compete with the flight that follows.
  butter_->stopAllActions();
  if (butterTip_) Interaction::stopTip(butterTip_);
  // Both must hold: the slab was really picked up, and the last move left the finger over the
  // target.
  if (butter_->getUserRef() && butterOnTarget_) {
    VoBase* copy = step_->keepListItemClone(butter_, nullptr, false);
    engine::Node* slab = copy ? copy->nodeInstance() : nullptr;
    if (!slab) return;
    butterCopy_ = slab;
    slab->stopAllActions();
    Common::sound.play(kButterSound);
    // Without a dough the slab's own place is the goal, so the move still ends and its callback
    // still runs.
    const Vec2 bone = aniDough_ ? aniDough_->getBoneWorldPosition(kButterBone) : CookingStep::worldPositionOf(slab);
    // The bone is a world point while the move works in the parent's space, hence the conversion.
    // The phase changes and the step is told only on arrival, after the fold animation has been
    // started.
    Interaction::moveWithEndFunc(slab, kLinearMove, slab->getParent()->convertToNodeSpace(bone),
                                 engine::CallFunc::create([this] {
                                   if (aniDough_) aniDough_->playAnimation("aniFold01", false);
                                   phase_ = Phase::Placed;
                                   if (placed_) placed_();
                                 }));
    return;
  }
  CookingStep::FlyBack home;
  home.moveSeconds = kButterHomeSeconds;
  home.moveType = kLinearMove;
  home.scaleSeconds = kButterHomeSeconds;
  // The pulse was stopped when the slab was touched, so it has to be started again once the slab
  // is home.
  home.arrived = [this] { pulseButter(kPulseDelay); };
  step_->flyBoardToolBack(butter_, home);
}
