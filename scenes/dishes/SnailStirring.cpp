/*
 * Turns a circling finger into a two-way stirring and blends the mixture into the filling as the
 * angle grows. setUp finds the nodes and start enables the bowl; from then on each move adds its
 * turn to angle_, which is checked against the goal of stage_. Reaching the goal one way flips the
 * arrow and starts the way back, and reaching it again stops the clock and calls the hook. The
 * touch handlers share firstMove_, so that a newly landed finger does not count as a turn.
 */
#include "scenes/dishes/SnailStirring.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "shell/ZOrder.h"

namespace {

using engine::Vec2;

constexpr const char* kStirSound = "P001:002";
constexpr const char* kStirredParticle = "particles/correct01.plist";
constexpr int kParticleZOrder = ZOrder::kOverPopups;
constexpr float kArrowPause = 3.f;
// Half of 255, the share of the filling's opacity gained in each way of stirring.
constexpr float kHalfOpacity = 127.5f;

}  // namespace

void SnailStirring::setUp(CookingStep* step, engine::Node* thing, engine::Node* ui, std::function<void()> stirred) {
  step_ = step;
  stirredHook_ = std::move(stirred);
  if (ui) {
    if (auto* placeholder = step->findChildAs<VoSprite>(ui, "Rotationarrow")) {
      // The arrow made from the placeholder takes over its depth, so it is drawn in the same layer
      // order.
      const int zOrder = placeholder->getLocalZOrder();
      placeholder->setVisible(false);
      if ((rotationArrow_ = TipArrowSprite::create(placeholder))) {
        ui->addChild(rotationArrow_, zOrder);
        rotationArrow_->setVisible(false);
      }
    }
  }
  if ((bowl_ = step->findChildAs<VoSprite>(thing, "bowl_up"))) {
    bowl_->noClickMoveEffect();
    bowl_->setEnabled(false, true);
    TouchBinder::bind(bowl_, this, &SnailStirring::onBowlTouchAble, &SnailStirring::onBowlWillMoveTo,
                      &SnailStirring::onBowlTouchEnded);
  }
  mixture_ = step->findChildAs<VoSprite>(bowl_, "snail01_egg_start");
  filling_ = step->findChildAs<VoSprite>(bowl_, "snail_egg_complete");
  if (mixture_) {
    mixture_->setVisible(true);
    mixture_->setOpacity(255);
  }
  if (filling_) {
    filling_->setVisible(true);
    filling_->setOpacity(0);
  }
}

void SnailStirring::start() {
  playRotationTip(1.f);
  if (bowl_) bowl_->setEnabled(true, true);
}

// The clock is in milliseconds, so 6500 between the two marks gives 6.5. The value holds only
// after stirred has set endTime_.
float SnailStirring::getSeconds() const { return static_cast<float>(std::llabs(endTime_ - startTime_)) / 1000.f; }

void SnailStirring::playRotationTip(float delay) {
  if (rotationArrow_) rotationArrow_->playTipAni(KuAniTypeArrowSwing, true, delay, kArrowPause, 1.f);
}

void SnailStirring::stopRotationTip() {
  if (rotationArrow_) rotationArrow_->stopTipAni();
}

bool SnailStirring::onBowlTouchAble(engine::Node*, VoTouchEvent*) {
  firstMove_ = true;
  return true;
}

bool SnailStirring::onBowlWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if ((stage_ != SnailRules::kStirOneWay && stage_ != SnailRules::kStirBack) || !event || !event->touch || !bowl_) {
    return false;
  }
  GameUtils::playSound(kStirSound);
  const float turn = CookingStep::getDtDegree(bowl_, event->touch);
  // The finger's first move after it lands, or after the way changed, only sets where it stands.
  if (firstMove_) {
    firstMove_ = false;
    return false;
  }
  angle_ = SnailRules::countedAngle(stage_, angle_, turn);
  if (stage_ == SnailRules::kStirOneWay && angle_ > 0.f) {
    stopRotationTip();
    // The clock starts at the first move that counts, once for both ways, and pauses between
    // touches are part of the time.
    if (startPending_) {
      startPending_ = false;
      startTime_ = VoUtils::millisecond();
    }
  } else if (stage_ == SnailRules::kStirBack && angle_ < 0.f) {
    stopRotationTip();
  }
  // The raw turn is used here, so the picture follows the finger both ways although only the right
  // way adds to angle_.
  turnMixture(turn);
  if (stage_ == SnailRules::kStirOneWay) {
    stirOneWay(event->touch);
    return false;
  }
  if (filling_) {
    // The way back begins at half opacity: a counted -720 gives 63.75 + 127.5, cut to 191, and
    // -1440 gives 255. The cap holds when the last move overshoots.
    filling_->setOpacity(static_cast<uint8_t>(
        std::min(255.f, std::fabs(angle_) * kHalfOpacity / SnailRules::kStirDegrees + kHalfOpacity)));
  }
  if (std::fabs(angle_) >= SnailRules::kStirDegrees) stirred(event->touch);
  return false;
}

void SnailStirring::turnMixture(float turn) {
  if (!mixture_) return;
  mixture_->setRotation(mixture_->getRotation() + turn);
  // The angle is copied instead of added, so the two pictures stay aligned while one fades into
  // the other.
  if (filling_) filling_->setRotation(mixture_->getRotation());
}

void SnailStirring::stirOneWay(engine::Touch* touch) {
  if (mixture_) {
    // At once, and without showing it again: the last move of the stage hides it.
    mixture_->runActionFadeTo(0.f, static_cast<int>(std::max(0.f, 255.f - angle_ * 255.f / SnailRules::kStirDegrees)),
                              0.f, false);
  }
  if (filling_) {
    filling_->setOpacity(static_cast<uint8_t>(std::min(127.f, angle_ * kHalfOpacity / SnailRules::kStirDegrees)));
  }
  if (angle_ < SnailRules::kStirDegrees) return;
  if (mixture_) mixture_->setVisible(false);
  // The new stage, the flipped arrow and the zeroed angle are in place before the touch is ended,
  // since onBowlTouchEnded reads stage_ and swings the arrow for the way back.
  stage_ = SnailRules::kStirBack;
  if (rotationArrow_) rotationArrow_->setFlippedX(!rotationArrow_->isFlippedX());
  angle_ = 0.f;
  firstMove_ = true;
  bowl_->endThisTouch(touch);
  GameUtils::playParticle(bowl_, kStirredParticle, Vec2::ZERO, kParticleZOrder, true);
}

void SnailStirring::stirred(engine::Touch* touch) {
  bowl_->setEnabled(false, true);
  // Set before the touch is ended, so that onBowlTouchEnded stops the arrow instead of swinging it
  // again.
  stage_ = SnailRules::kStirred;
  firstMove_ = true;
  angle_ = 0.f;
  bowl_->endThisTouch(touch);
  // Taken before the hook runs, so the hook can already read getSeconds.
  endTime_ = VoUtils::millisecond();
  if (stirredHook_) stirredHook_();
}

void SnailStirring::onBowlTouchEnded(engine::Node*, VoTouchEvent*) {
  if (stage_ == SnailRules::kStirOneWay || stage_ == SnailRules::kStirBack) {
    playRotationTip(0.f);
  } else {
    stopRotationTip();
  }
}
