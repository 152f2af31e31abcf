/*
 * Turns circling finger moves over the bowl into rotation and a cross-fade through a row of salad
 * pictures. setUp binds the bowl, dress then builds the pictures and sets bowlReady_, and until
 * that happens touches are refused. Each move goes through tossTurn into setOpacityAndRotation,
 * which adds up the turn and steps pictureIndex_ on. Once the last picture is through, tossDone_
 * is set and the end of the touch reports the finished toss.
 */
#include "scenes/dishes/SaladToss.h"

#include <cmath>
#include <utility>

#include "document/VoLayerJson.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SaladRules.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

using engine::Node;
using engine::Vec2;

namespace {

constexpr float kTipPause = 3.f;
constexpr float kTipDuration = 1.f;
constexpr float kTurnTipAgainDelay = 2.f;
// One picture of the dressed salad fades in over this much bowl turn.
constexpr float kTurnPerPicture = 1080.f;

}  // namespace

void SaladToss::makeArrow(CookingStep* step) {
  // The placeholder sprite only lends its picture and position to the arrow, then stays hidden.
  // Without it there is no arrow, and the hint calls do nothing.
  VoSprite* placeholder = step->findSprite("Rotationarrow");
  if (!placeholder) return;
  placeholder->setVisible(false);
  turnArrow_ = TipArrowSprite::create(placeholder->getSpriteFileName(), placeholder->getPosition(), 0.f, 1.f);
  if (!turnArrow_) return;
  step->sceneJson->addChild(turnArrow_, ZOrder::SaladToss::kTurnArrow);
  turnArrow_->setVisible(false);
}

void SaladToss::setUp(CookingStep* step, VoLayer* bowl, Node* spotLayer, Hooks hooks) {
  step_ = step;
  bowl_ = bowl;
  spotLayer_ = spotLayer;
  hooks_ = std::move(hooks);
  tossDone_ = false;
  if (bowl_) {
    bowl_->noClickMoveEffect();
    TouchBinder::bind(bowl_, this, &SaladToss::onBowlLayerTouchAble, &SaladToss::onBowlLayerWillMoveTo,
                      &SaladToss::onBowlLayerTouchEnded);
    // Read once, in world space like the touch points it is compared with, so the bowl should
    // already stand where it will be tossed.
    bowlCentre_ = bowl_->getPositionWorld();
  }
  previousPoint_ = Vec2::ZERO;
}

// Needs the bowl from setUp. The variant goes into the file name as it is, the sauce is counted
// from zero: variant 2 with sauce 1 starts with salad02_01 and sauece02_01.
void SaladToss::dress(int variant, int sauce) {
  pictureIndex_ = 0;
  accumulatedTurn_ = 0.f;
  for (int k = 1; k <= kPictureCount; ++k) {
    VoSprite* picture =
        VoSprite::create(NumberedText::of("game/p001_salad/salad/salad%02d_%02d.png", variant, k), false);
    if (!picture) continue;
    picture->setVisible(true);
    // The pictures start transparent; setOpacityAndRotation brings them in one after another.
    picture->setOpacity(0);
    copyUserPropertiesAndAddedToParent(bowl_, picture);
    pictures_[static_cast<size_t>(k - 1)] = picture;
    if (VoSprite* dressing =
            VoSprite::create(NumberedText::of("game/p001_salad/salad/sauece%02d_%02d.png", sauce + 1, k), false)) {
      dressing->setAnchorPoint(Vec2(0.5f, 0.5f));
      const engine::Size size = picture->getContentSize();
      dressing->setPosition(size.width / 2.f, size.height / 2.f);
      picture->addChild(dressing);
    }
  }
  playTurnTip(0.f);
  bowlReady_ = true;
}

// Lays the picture over the bowl as a sibling, not a child, so the bowl's rotation doesn't carry
// it along. At equal z order the later sibling is drawn on top.
void SaladToss::copyUserPropertiesAndAddedToParent(Node* from, Node* to) {
  if (!from || !to || !from->getParent()) {
    engine::log("P001: a salad picture has no bowl to lie in");
    return;
  }
  to->setPosition(from->getPosition());
  to->setRotation(from->getRotation());
  from->getParent()->addChild(to, from->getLocalZOrder());
}

void SaladToss::playTurnTip(float delay) {
  if (!turnArrow_) return;
  turnArrow_->setVisible(true);
  turnArrow_->playTipAni(KuAniTypeArrowSwing, true, delay, kTipPause, kTipDuration);
}

bool SaladToss::onBowlLayerTouchAble(Node*, VoTouchEvent* event) {
  // The first move measures its turn from here; an older point would make the bowl jump.
  if (event && event->touch) previousPoint_ = event->touch->getLocation();
  if (!bowlReady_) return false;
  if (hooks_.touched) hooks_.touched();
  if (turnArrow_) turnArrow_->stopTipAni();
  return true;
}

bool SaladToss::onBowlLayerWillMoveTo(Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  const Vec2 touch = event->touch->getLocation();
  setOpacityAndRotation(SaladRules::tossTurn(bowlCentre_, previousPoint_, touch));
  if (tossDone_ && bowl_) bowl_->endThisTouch(event->touch);
  // Updated after the turn is computed, so that each move counts just its own step.
  previousPoint_ = touch;
  return false;
}

void SaladToss::setOpacityAndRotation(float turn) {
  GameUtils::playSound("P001:002");
  // The move that completes the last picture only raises the index; the next move arrives here and
  // sets tossDone_.
  if (pictureIndex_ >= kPictureCount) {
    if (turnArrow_) turnArrow_->stopTipAni();
    tossDone_ = true;
    return;
  }
  VoSprite* current = pictures_[static_cast<size_t>(pictureIndex_)];
  Node* previous = pictureIndex_ == 0 ? static_cast<Node*>(bowl_) : pictures_[static_cast<size_t>(pictureIndex_ - 1)];
  // The size of the turn counts, not its direction, so stirring back and forth also makes
  // progress. A sum of 540 gives an alpha of 127.5: the new picture gets 127 and the old one 128.
  float accumulated = accumulatedTurn_ + std::fabs(turn);
  float alpha = accumulated / kTurnPerPicture * 255.f;
  // Any surplus is dropped: 1070 plus 20 completes the picture and the next starts from 0. The cap
  // also keeps alpha within what a uint8_t can hold.
  if (alpha >= 255.f) {
    ++pictureIndex_;
    accumulated = 0.f;
    alpha = 255.f;
  }
  accumulatedTurn_ = accumulated;
  const auto opacity = static_cast<uint8_t>(alpha);
  if (previous) {
    previous->setRotation(previous->getRotation() + turn);
    previous->setOpacity(static_cast<uint8_t>(255 - opacity));
  }
  if (current) {
    current->setRotation(current->getRotation() + turn);
    current->setOpacity(opacity);
  }
  // Undoes the fade just applied when the bowl was the previous picture: the bowl stays opaque and
  // the spots fade in its place.
  if (bowl_) bowl_->setOpacity(255);
  if (previous == bowl_) {
    if (spotLayer_) spotLayer_->setOpacity(static_cast<uint8_t>(255 - opacity));
  } else if (bowl_) {
    // For later pictures the bowl wasn't turned above, so it is turned here to keep step with
    // them.
    bowl_->setRotation(bowl_->getRotation() + turn);
  }
}

void SaladToss::onBowlLayerTouchEnded(Node*, VoTouchEvent*) {
  Common::sound.stop("P001:002");
  if (bowlReady_ && pictureIndex_ < kPictureCount) playTurnTip(kTurnTipAgainDelay);
  if (!tossDone_ || dishHandedOver_) return;
  // Set before the hook runs, so the toss is reported once even if the bowl is touched again.
  dishHandedOver_ = true;
  if (hooks_.tossed) hooks_.tossed();
}
