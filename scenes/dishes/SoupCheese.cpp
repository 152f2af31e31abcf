/*
 * Lets the player drag the cheese from its layer onto the bowl. Touching it swells it, the first
 * move lifts it and sends it to the finger, and later moves follow the finger and note in
 * cheeseOver_ whether it is near the target. The release reads that flag: the cheese is either
 * laid in the bowl, which runs the hook, or flies home, where it can be taken again and the hint
 * returns. setUp must run first, as it binds these handlers.
 */
#include "scenes/dishes/SoupCheese.h"

#include <utility>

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
#include "scenes/dishes/SeasoningTool.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

constexpr float kParked = 400.f;
constexpr float kQuick = 0.1f;
constexpr float kLiftScale = 1.2f;
constexpr float kCheeseHoldScale = 1.1f;
constexpr int kHeldZOrder = ZOrder::kPopup;
constexpr int kToFingerTag = SeasoningToolStyle::kToFingerTag;
constexpr float kHintAgainDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr float kHintSpeed = 500.f;
constexpr int kLinearMove = 2;

}  // namespace

void SoupCheese::setUp(CookingStep* step, VoSprite* bowl, engine::Node* target, float dropRadius,
                       std::function<void()> laid) {
  step_ = step;
  bowl_ = bowl;
  target_ = target;
  dropRadius_ = dropRadius;
  laid_ = std::move(laid);
  if ((cheeseLayer_ = step->findLayer("layer_chesse"))) {
    // The layer waits 400 above the visible top and keeps its own x.
    cheeseLayer_->setPosition(engine::Vec2(cheeseLayer_->getPositionX(), step->visibleRect.getMaxY() + kParked));
    cheese_ = step->findChildAs<VoSkeletonAnimation>(cheeseLayer_, "ani_chesse");
  }
  // The handlers are bound only when the cheese was found, which is why they use cheese_ without a
  // check.
  if (cheese_) {
    cheese_->noClickMoveEffect();
    TouchBinder::bind(cheese_, this, &SoupCheese::onChesseTouchAble, &SoupCheese::onChesseWillMoveTo,
                      &SoupCheese::onChesseTouchEnded);
  }
}

void SoupCheese::playCheeseHint(float delay) {
  if (!cheeseLayer_ || !target_) return;
  step_->playFingerTip(cheeseLayer_->getPositionWorld(), CookingStep::worldPositionOf(target_), delay, kHintPause, true,
                       0, kHintSpeed);
}

bool SoupCheese::onChesseTouchAble(engine::Node*, VoTouchEvent*) {
  cheese_->setEnabled(false, true);
  // The size is taken from the saved scale, not the current one, so repeated touches do not add
  // up: a saved 1 always swells to 1.1.
  cheese_->runAction(engine::ScaleTo::create(kQuick, cheese_->getSavedScaleX() * kCheeseHoldScale,
                                             cheese_->getSavedScaleY() * kCheeseHoldScale));
  step_->stopFingerTip();
  return true;
}

bool SoupCheese::onChesseWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  const engine::Vec2 point = CookingStep::inParentSpace(cheese_, event->touch->getLocation());
  if (!cheeseDragged_) {
    Common::sound.play("Common:take");
    // The swelling to 1.1 may still run; it is stopped so that it does not pull against the lift
    // to 1.2.
    cheese_->stopAllActions();
    cheese_->runAction(engine::ScaleTo::create(kQuick, cheese_->getSavedScaleX() * kLiftScale,
                                               cheese_->getSavedScaleY() * kLiftScale));
    engine::Action* toFinger = engine::MoveTo::create(kQuick, point);
    // The tag lets the next move stop this flight alone, while the scaling beside it runs on.
    toFinger->setTag(kToFingerTag);
    cheese_->runAction(toFinger);
    cheeseDragged_ = true;
    return false;
  }
  // Without this the flight would keep pulling the cheese back to the point of the first move.
  cheese_->stopActionByTag(kToFingerTag);
  cheese_->setPosition(point);
  // The finger is tested, not the cheese's own position, so the drop depends on where the player
  // points.
  cheeseOver_ = GameUtils::isTouchInsideCircle(event->touch, target_, dropRadius_);
  return false;
}

void SoupCheese::onChesseTouchEnded(engine::Node*, VoTouchEvent*) {
  // The cheese is laid only if the last tested move was in reach and open_ is set; otherwise, also
  // after a touch without a move, it goes home.
  if (cheeseOver_ && bowl_ && open_) {
    cheeseOver_ = false;
    GameUtils::layerChange(cheese_, bowl_, 0.f);
    cheese_->setLocalZOrder(kHeldZOrder);
    Common::sound.play("P009:004");
    const engine::Size box = bowl_->getBoundingBox().size;
    // After the change of parent the position is in the bowl's space: a box of 300 by 200 puts the
    // cheese at (150, 100).
    cheese_->setPosition(box.width / 2.f, box.height / 2.f);
    cheese_->playAnimation("aniPut", false, 0);
    if (laid_) laid_();
    return;
  }
  // The scale and the way home take the same tenth of a second, so both end together.
  cheese_->runAction(engine::ScaleTo::create(kQuick, cheese_->getSavedScaleX(), cheese_->getSavedScaleY()));
  Interaction::move(cheese_, kLinearMove, cheese_->getSavedPosition(), 0.f, kQuick, engine::Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this] {
                      // Cleared only on arrival, so the next drag begins with the lift and the
                      // flight to the finger again.
                      cheeseDragged_ = false;
                      cheese_->setEnabled(true, true);
                      playCheeseHint(kHintAgainDelay);
                    }));
}
