/*
 * Takes the dough through three drags: from the bowl to the board, under the rolling pin, and as a
 * flat sheet into the mould. Dough 3 has one set of touch handlers for both carrying and rolling,
 * and phase_ picks the branch, so it must change only once the dough has settled on the board.
 * Strokes grow and cross-fade dough and sheet until letting go gives a grade; the score's callback
 * then brings the mould and frees the sheet for its own drag. Most steps are chained through
 * action callbacks, which turn touches back on when the nodes are in place.
 */
#include "scenes/dishes/TartRolling.h"

#include <cmath>
#include <utility>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "framework/TouchBinder.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/StepSlides.h"
#include "scenes/dishes/TartRules.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

using engine::Vec2;

constexpr float kSlideSeconds = 0.5f;
constexpr float kParkedX = -800.f;
constexpr float kAwayX = 1700.f;

// The arrows round the board's drop circle.
constexpr const char* kCircleArrowPicture = "game/common/arrowSmall.png";
constexpr int kCircleArrowZOrder = ZOrder::kOverContent;
constexpr float kCircleArrowReach = 160.f;
// Positions and rotations are paired by index, so both lists must keep the same order and the same
// length as circleArrows_.
constexpr float kCircleArrowAngles[] = {135.f, 45.f, -45.f, -135.f};
constexpr float kCircleArrowRotations[] = {45.f, 135.f, 225.f, 315.f};
constexpr float kArrowDelay = 3.f;
constexpr float kArrowPause = 3.f;
constexpr float kArrowSeconds = 1.f;
constexpr float kCarryHintDelay = 1.f;

// Carrying and rolling.
constexpr const char* kTakeSound = "Common:take";
constexpr const char* kOnBoardSound = "P006:006";
constexpr const char* kRollSound = "P006:001";
constexpr const char* kRolledSound = "P010:006";
constexpr const char* kStickPicture = "game/p006_pastry/stick/stick%02d.png";
constexpr int kStickPictures = 5;
constexpr float kHoldSeconds = 0.1f;
constexpr float kHoldScale = 1.1f;
constexpr int kCopyZOrder = ZOrder::kAboveSiblings;
constexpr float kSettleSeconds = 0.5f;
constexpr float kPressSeconds = 0.1f;
constexpr float kPressScale = 1.15f;
constexpr float kBoardMoveSeconds = 0.2f;
constexpr float kBoardAsideSeconds = 0.1f;
constexpr float kPinSettleSeconds = 0.1f;
constexpr KuAniTypeTip kBlink = 1;
constexpr float kBlinkPause = 3.f;
constexpr float kBlinkSeconds = 0.5f;

// The mould.
constexpr const char* kInMouldSound = "P010:007";
constexpr float kMouldWait = 0.3f;
constexpr float kMouldFadeSeconds = 1.f;
constexpr float kMouldPause = 1.f;
constexpr float kBoardOutSeconds = 0.2f;
// Equal to kBoardOutSeconds, so the mould sets off as the board's slide is due to end.
constexpr float kMouldMoveDelay = 0.2f;
constexpr float kMouldMoveSeconds = 0.2f;

}  // namespace

// ----- set-up -----

void TartRolling::setUp(CookingStep* step, Hooks hooks) {
  step_ = step;
  hooks_ = std::move(hooks);
  bowlIn_ = step->findNode("bowl_in");
  // This is the node that the kneading uses as its third picture, so it arrives here with whatever
  // opacity the kneading gave it.
  if ((dough_ = step->findSprite("daugh3"))) {
    dough_->noClickMoveEffect();
    TouchBinder::bind(dough_, this, &TartRolling::onDaughTouchAble, &TartRolling::onDaughWillMoveTo,
                      &TartRolling::onDaughTouchEnded);
  }
  if ((choppingBoard_ = step->findSprite("chopping_board"))) {
    choppingBoard_->setPositionX(kParkedX);
    // The marker is looked up under the board, so it travels with the board and stays valid as the
    // drop centre wherever the board stands.
    posDough_ = step->findChild(choppingBoard_, "pos_dough");
  }
  if ((daughGood_ = step->findSprite("daugh_good"))) {
    // The sheet starts invisible and untouchable. Rolling fades it in over the dough, and it can
    // be dragged only after the mould has arrived.
    daughGood_->setOpacity(0);
    daughGood_->noClickMoveEffect();
    TouchBinder::bind(daughGood_, this, &TartRolling::onDaughGoodTouchAble, &TartRolling::onDaughGoodWillMoveTo,
                      &TartRolling::onDaughGoodTouchEnded);
    daughGood_->setEnabled(false, true);
  }
  if ((stick_ = step->findSprite("stick_"))) stick_->setVisible(false);
  if ((hintCircle_ = step->findNode("hint_circle"))) hintCircle_->setOpacity(0);
  if ((nodeTip_ = step->findNode("Node_tip"))) nodeTip_->setOpacity(0);
  if ((cakeGood_ = step->findSprite("cake_good"))) cakeGood_->setOpacity(0);
  if ((cakeMould_ = step->findSprite("cake_mould"))) {
    cakeMould_->setPositionX(kParkedX);
    cakeO_ = step->findChild(cakeMould_, "cakeO");
  }
}

void TartRolling::makeArrows() {
  if (!hintCircle_ || !hintCircle_->getParent()) return;
  // Each arrow sits kCircleArrowReach from the circle's centre at its own angle. For 135 degrees
  // the offset is about (-113, 113), which is up and to the left.
  for (size_t i = 0; i < circleArrows_.size(); ++i) {
    const float a = VoUtils::degreeToRadian(kCircleArrowAngles[i]);
    const Vec2 at = hintCircle_->getPosition() + Vec2(std::cos(a), std::sin(a)) * kCircleArrowReach;
    TipArrowSprite* arrow = TipArrowSprite::create(kCircleArrowPicture, at, 0.f, 1.f);
    // A failed arrow leaves its slot null, which the play and stop loops skip.
    if (!arrow) continue;
    hintCircle_->getParent()->addChild(arrow, kCircleArrowZOrder);
    arrow->setVisible(false);
    arrow->updateRotation(kCircleArrowRotations[i]);
    circleArrows_[i] = arrow;
  }
}

void TartRolling::bringBoard() {
  // The hint and the dough's touches wait for the end of the slide, so the drop place is at rest
  // when the player is invited to carry.
  slideIn(choppingBoard_, [this] {
    hint(dough_, daughGood_, kCarryHintDelay);
    if (dough_) dough_->setEnabled(true, true);
  });
}

void TartRolling::slideIn(engine::Node* node, const std::function<void()>& end) {
  StepSlides::in(step_, node, 0.f, kSlideSeconds, end);
}

void TartRolling::slideOut(engine::Node* node, float seconds) {
  // The node leaves at its own height, and nothing waits for it to be gone.
  StepSlides::out(step_, node, Vec2(kAwayX, node->getPositionY()), 0.f, seconds, [] {});
}

void TartRolling::hint(engine::Node* from, engine::Node* to, float delay) {
  if (hooks_.hint) hooks_.hint(from, to, delay);
}

// ----- dough 3: carried, then rolled -----

bool TartRolling::onDaughTouchAble(engine::Node*, VoTouchEvent* event) {
  // In the rolling phases a touch takes the pin instead of lifting the dough. Touches go off for
  // the length of the stroke, and rollEnded turns them on again only if the stroke was not graded.
  if (isRolling()) {
    stopCircleArrowTip();
    dough_->setEnabled(false, true);
    takeRollingPin(event);
    return true;
  }
  Common::sound.play(kTakeSound);
  step_->stopFingerTip();
  // The growth is measured from the saved scale, not the current one, so picking the dough up
  // again and again does not make it larger each time.
  dough_->runAction(engine::ScaleTo::create(kHoldSeconds, dough_->getSavedScaleX() * kHoldScale,
                                            dough_->getSavedScaleY() * kHoldScale));
  // Drawn above everything while carried: a copy follows the hidden dough.
  step_->pickUpBoardTool(dough_, 0.f, kCopyZOrder);
  return true;
}

void TartRolling::takeRollingPin(VoTouchEvent* event) {
  if (!stick_ || !choppingBoard_ || !event || !event->touch) return;
  stick_->setVisible(true);
  // The finger is brought into the board's space so that it can be compared with the marker's
  // position. The vector from the marker to the finger becomes the axis for the whole stroke.
  const Vec2 q = choppingBoard_->convertToNodeSpace(event->touch->getLocation());
  rollAxis_ = q - (posDough_ ? posDough_->getPosition() : Vec2::ZERO);
  // The pin lies across its direction of travel. A stroke begun straight above the centre has an
  // angle of 90 and leaves the pin at rotation 0; one begun straight to the right has an angle of
  // 0 and turns it to 90.
  const float axisAngle = VoUtils::radianToDegree(std::atan2(rollAxis_.y, rollAxis_.x));
  engine::Action* settle =
      engine::Spawn::create(engine::MoveTo::create(kPinSettleSeconds, q),
                            engine::RotateTo::create(kPinSettleSeconds, 90.f - axisAngle), nullptr);
  // The tag lets rollMoved ignore the finger until the pin has settled, and lets rollEnded cancel
  // the move when the stroke is over sooner.
  settle->setTag(kMoveTag);
  stick_->runAction(settle);
}

bool TartRolling::onDaughWillMoveTo(engine::Node*, VoTouchEvent* event) {
  // A stroke answers false in every case, since rollMoved places the pin itself; only the carry
  // answers true.
  if (isRolling()) {
    if (event && event->touch) rollMoved(event->touch);
    return false;
  }
  return true;
}

void TartRolling::onDaughTouchEnded(engine::Node*, VoTouchEvent*) {
  if (isRolling()) {
    rollEnded();
  } else {
    carryEnded();
  }
}

void TartRolling::dropCopy(VoBase* node) { step_->releaseListItem(node, nullptr, false); }

void TartRolling::carryEnded() {
  // A quick release can come while the pick-up growth is still running, and that would compete
  // with the actions started below.
  dough_->stopAllActions();
  // The drop radius is half the hint circle's width as scaled: a width of 300 at scale 0.8 gives
  // 120. Without the circle it is 0.
  const float radius = hintCircle_ ? hintCircle_->getContentSize().width * hintCircle_->getScaleX() / 2.f : 0.f;
  if (!choppingBoard_ || !GameUtils::isPointInsideCircle(CookingStep::worldPositionOf(dough_), posDough_, radius)) {
    dough_->restoreSavedScale(kHoldSeconds);
    // On a miss the copy is let go only after the dough is home, so the player sees it travel
    // back.
    dough_->runAction(engine::Sequence::create(engine::MoveTo::create(kHoldSeconds, dough_->getSavedPosition()),
                                               engine::CallFunc::create([this] {
                                                 hint(dough_, daughGood_);
                                                 if (dough_->getUserRef()) dropCopy(dough_);
                                               }),
                                               nullptr));
    return;
  }
  dropCopy(dough_);
  Common::sound.play(kOnBoardSound);
  // No touch may start while the dough settles and the board moves; rollReady turns touches on
  // again.
  dough_->setEnabled(false, true);
  // The change of layer comes before the z order and the move, because both are given in the
  // board's terms. One below the sheet's order lets the sheet appear on top of the dough.
  GameUtils::layerChange(dough_, choppingBoard_, 0.f);
  dough_->setLocalZOrder((daughGood_ ? daughGood_->getLocalZOrder() : 0) - 1);
  dough_->runAction(
      engine::Sequence::create(engine::Spawn::create(engine::MoveTo::create(kSettleSeconds, posDough_->getPosition()),
                                                     engine::ScaleTo::create(kSettleSeconds, kHoldScale), nullptr),
                               engine::ScaleTo::create(kPressSeconds, kPressScale),
                               engine::CallFunc::create([this] { settleOnBoard(); }), nullptr));
}

void TartRolling::settleOnBoard() {
  // From this point isRolling is true, so the next touch on the dough is a stroke.
  phase_ = Phase::Rolling;
  // The tag holds the number of the next pin picture and must start at 1 before turnPin reads it.
  if (stick_) stick_->setUserTag(1.f);
  if (bowlIn_) slideOut(bowlIn_, kBoardMoveSeconds);
  auto rollReady = [this] {
    dough_->setEnabled(true, true);
    playCircleArrowTip();
  };
  engine::Node* place = step_->findNode("pos_chopping_board01");
  // Without the marker the board stays where it is and the rolling opens at once, so a missing
  // node does not stop the game here.
  if (!place) {
    rollReady();
    return;
  }
  const Vec2 to = CookingStep::inParentSpace(choppingBoard_, CookingStep::worldPositionOf(place));
  choppingBoard_->runAction(engine::Sequence::create(engine::MoveTo::create(kBoardMoveSeconds, to),
                                                     engine::CallFunc::create(rollReady), nullptr));
}

void TartRolling::playCircleArrowTip() {
  for (TipArrowSprite* arrow : circleArrows_) {
    if (!arrow) continue;
    arrow->setVisible(true);
    arrow->playTipAni(KuAniTypeArrowSlide, true, kArrowDelay, kArrowPause, kArrowSeconds);
  }
}

void TartRolling::stopCircleArrowTip() {
  for (TipArrowSprite* arrow : circleArrows_) {
    if (!arrow) continue;
    arrow->setVisible(false);
    arrow->stopTipAni();
  }
}

bool TartRolling::rollMoved(engine::Touch* touch) {
  // Moves made while the pin is still settling are dropped and add no distance.
  if (!stick_ || !daughGood_ || stick_->getActionByTag(kMoveTag)) return false;
  // Moves arrive many times in a stroke, so the tip is started only when nothing is running on it;
  // otherwise it would restart with each move.
  if (nodeTip_ && nodeTip_->getNumberOfRunningActions() == 0) {
    Interaction::tip(nodeTip_, kBlink, 0.f, 0, true, kBlinkPause, kBlinkSeconds, nullptr, nullptr);
  }
  const Vec2 delta = touch->getDelta();
  const Vec2 movedTo = CookingStep::worldPositionOf(stick_) + delta;
  // The check uses the full finger movement from the pin's present place. A move that would leave
  // the sheet is dropped whole and adds to neither distance.
  if (!daughGood_->getContentRectInWorld().containsPoint(movedTo)) return false;
  // Both counters take the full length of the movement, sideways part included, while the pin
  // moves only along its axis. A delta of (3, 4) adds 5 to each.
  rollDistance_ += delta.length();
  stickDistance_ += delta.length();
  stick_->setPosition(stick_->getPosition() + TartRules::alongAxis(rollAxis_, delta));
  // Turning the pin and growing the sheet have separate counters. Each goes back to 0 when it
  // passes its limit, so any surplus is lost.
  if (stickDistance_ > TartRules::kStickTravel) {
    stickDistance_ = 0.f;
    turnPin();
  }
  if (rollDistance_ > TartRules::kRollTravel) {
    rollDistance_ = 0.f;
    RollDaugh();
    if (phase_ == Phase::Rolled) {
      // Ending the touch here stops the sheet from growing further in the same stroke.
      dough_->endThisTouch(touch);
      return true;
    }
  }
  return false;
}

// The pin's pictures go round 1 to 5 as it travels; its user tag holds the next one.
void TartRolling::turnPin() {
  int picture = static_cast<int>(stick_->getUserTag());
  // After picture 5 the tag holds 6, and the next turn brings it back to 1.
  if (picture > kStickPictures) picture = 1;
  stick_->loadSpriteTexture(NumberedText::of(kStickPicture, picture), false, true);
  stick_->setUserTag(static_cast<float>(picture + 1));
}

void TartRolling::RollDaugh() {
  GameUtils::playSound(kRollSound);
  // The saved scale is the sheet's size before rolling and stays fixed meanwhile, so each step
  // fades by the same amount.
  const float restScale = daughGood_->getSavedScaleX();
  daughGood_->setScale(daughGood_->getScale() + TartRules::kRollGrowth);
  dough_->setScale(dough_->getScale() + TartRules::kRollGrowth);
  // There are three bands: up to the graded size a step grows and fades, between the two limits it
  // only grows, and above the upper limit it also ends the rolling.
  if (daughGood_->getScale() < TartRules::kRollGradedAbove) {
    const uint8_t d = TartRules::rollFade(restScale);
    daughGood_->setOpacity(static_cast<uint8_t>(daughGood_->getOpacity() + d));
    dough_->setOpacity(static_cast<uint8_t>(dough_->getOpacity() - d));
  } else if (daughGood_->getScale() > TartRules::kRollCompleteAbove) {
    phase_ = Phase::Rolled;
  }
}

void TartRolling::rollEnded() {
  if (nodeTip_) {
    Interaction::stopTip(nodeTip_);
    nodeTip_->setOpacity(0);
  }
  if (stick_) {
    stick_->stopActionByTag(kMoveTag);
    stick_->setVisible(false);
  }
  const float g = daughGood_ ? daughGood_->getScale() : 0.f;
  // A sheet that is still too small keeps its scale, its opacity and both distances, and the next
  // stroke goes on from there.
  if (!TartRules::isRollGraded(g, phase_ == Phase::Rolled)) {
    playCircleArrowTip();
    dough_->setEnabled(true, true);
    return;
  }
  // A smaller sheet scores higher among the graded sizes, so letting go in time matters: 0.97 is
  // Great with 85 points, while 1.02 is Good with 75.
  const SCORE_TYPE grade = TartRules::rollGrade(g);
  if (hooks_.scored) hooks_.scored(TartRules::rollPoints(grade));
  step_->playStepParticle(daughGood_, Vec2::ZERO);
  Common::sound.play(kRolledSound);
  step_->showScore(grade, CookingStep::worldPositionOf(daughGood_), engine::CallFunc::create([this] {
                     dough_->setEnabled(false, true);
                     if (engine::Node* aside = step_->findNode("pos_chopping_board02")) {
                       const Vec2 to = CookingStep::inParentSpace(choppingBoard_, CookingStep::worldPositionOf(aside));
                       choppingBoard_->runAction(engine::MoveTo::create(kBoardAsideSeconds, to));
                     }
                     slideIn(cakeMould_, [this] {
                       daughGood_->setEnabled(true, true);
                       // The rolled size becomes the saved one, so a missed drop brings the sheet
                       // back to this size and not to its size before rolling. It must happen
                       // before the first drag.
                       daughGood_->saveCurrentScale();
                       hint(daughGood_, cakeGood_);
                     });
                   }));
}

// ----- the sheet into the mould -----

bool TartRolling::onDaughGoodTouchAble(engine::Node*, VoTouchEvent* event) {
  Common::sound.play(kTakeSound);
  // Off for the whole drag; a miss turns it on again only once the sheet is back, and a hit leaves
  // it off.
  daughGood_->setEnabled(false, true);
  daughGood_->runAction(engine::ScaleTo::create(kHoldSeconds, kHoldScale));
  step_->stopFingerTip();
  if (event && event->touch && daughGood_->getParent()) {
    engine::Action* toFinger =
        engine::MoveTo::create(kHoldSeconds, daughGood_->getParent()->convertToNodeSpace(event->touch->getLocation()));
    // The tag lets the first drag move cancel this glide, which would otherwise go on pulling the
    // sheet towards the point first touched.
    toFinger->setTag(kMoveTag);
    daughGood_->runAction(toFinger);
  }
  step_->pickUpBoardTool(daughGood_, 0.f, kCopyZOrder);
  return true;
}

bool TartRolling::onDaughGoodWillMoveTo(engine::Node*, VoTouchEvent*) {
  daughGood_->stopActionByTag(kMoveTag);
  return true;
}

void TartRolling::onDaughGoodTouchEnded(engine::Node*, VoTouchEvent*) {
  daughGood_->stopAllActions();
  if (cakeMould_ &&
      GameUtils::isPointInsideCircle(CookingStep::worldPositionOf(daughGood_), cakeO_, TartRules::kMouldRadius)) {
    layInMould();
    return;
  }
  daughGood_->restoreSavedScale(kHoldSeconds);
  // Touches return only at the end of the way home, so the sheet cannot be caught halfway.
  daughGood_->runAction(engine::Sequence::create(engine::MoveTo::create(kHoldSeconds, daughGood_->getSavedPosition()),
                                                 engine::CallFunc::create([this] {
                                                   hint(daughGood_, cakeMould_);
                                                   daughGood_->setEnabled(true, true);
                                                   if (daughGood_->getUserRef()) dropCopy(daughGood_);
                                                 }),
                                                 nullptr));
}

void TartRolling::layInMould() {
  dropCopy(daughGood_);
  GameUtils::layerChange(daughGood_, cakeMould_, 0.f);
  // One above the mould's dough, so the sheet fades out over the picture that replaces it.
  daughGood_->setLocalZOrder((cakeGood_ ? cakeGood_->getLocalZOrder() : 0) + 1);
  Common::sound.play(kInMouldSound);
  // Set outright because the release may have cut the pick-up growth short at some size in
  // between.
  daughGood_->setScale(kHoldScale);
  engine::Node* runner = cakeO_ ? cakeO_ : cakeMould_;
  // The fades start after 0.3 s and last 1 s, and the pause is just as long, so boardsOn runs at
  // about 1.3 s with both fades due to be over.
  runner->runAction(engine::Sequence::create(engine::DelayTime::create(kMouldWait), engine::CallFunc::create([this] {
                                               daughGood_->runActionFadeOut(kMouldFadeSeconds, 0.f, false, 0, false);
                                               if (cakeGood_) {
                                                 cakeGood_->runActionFadeIn(kMouldFadeSeconds, 0.f, false, 0, false);
                                               }
                                             }),
                                             engine::DelayTime::create(kMouldPause),
                                             engine::CallFunc::create([this] { boardsOn(); }), nullptr));
}

void TartRolling::boardsOn() {
  if (choppingBoard_) slideOut(choppingBoard_, kBoardOutSeconds);
  if (engine::Node* place = step_->findNode("pos_chopping_board01")) {
    const Vec2 to = CookingStep::inParentSpace(cakeMould_, CookingStep::worldPositionOf(place));
    cakeMould_->runAction(engine::Sequence::create(engine::DelayTime::create(kMouldMoveDelay),
                                                   engine::MoveTo::create(kMouldMoveSeconds, to), nullptr));
  }
  // The hook runs at once, while the board and the mould are still on their way.
  if (hooks_.inMould) hooks_.inMould();
}
