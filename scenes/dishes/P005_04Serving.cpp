// The serving stages of the drink's last step: the pour from the jug, the milkshake machine, the
// ornament and straw boards, and the hand-over of the finished drink.
#include <cmath>
#include <cstdlib>

#include "document/VoActionTimeline.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/P005_04.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "shell/ParticleSystemQuadEx.h"
#include "shell/ZOrder.h"

namespace {

constexpr float kQuick = 0.1f;
constexpr float kStageSlideSeconds = 1.f;
constexpr float kBeltDrop = 150.f;
// Used for three moves of the whole layout: down and then left before the pour, and right again in
// changeScreen(). The sideways moves cancel out, so the layout ends 128 lower than it began.
constexpr float kLayoutPan = 128.f;
constexpr float kPanAcrossSeconds = 1.5f;
constexpr float kPanBackSeconds = 0.5f;
constexpr int kPulseTip = 0;
constexpr float kPulseDelay = 3.f;
constexpr float kPulsePause = 3.f;
constexpr float kArrowPause = 3.f;
constexpr int kEasedMove = 0;
constexpr int kLongEasedMove = 1;
constexpr int kLinearMove = 2;
constexpr float kPourSoundDelay = 0.2f;
constexpr float kFillDelay = 0.5f;
constexpr int kFillParticleZOrder = ZOrder::kOverContent;
constexpr float kJugAwayBeyondEdge = 300.f;
constexpr float kJugAwaySeconds = 0.5f;
constexpr float kMachineInSeconds = 0.3f;
constexpr float kMachineOutSeconds = 0.5f;
constexpr float kMachineHintRight = 40.f;
constexpr float kMachineHintDelay = 0.3f;
constexpr float kHintAgainDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr float kHintSpeed = 500.f;
constexpr float kBoardDelay = 0.5f;
constexpr float kBoardSeconds = 0.5f;
constexpr float kBoardScrollSeconds = 0.5f;
constexpr float kBoardHintDelay = 3.f;
constexpr float kBoardHintPause = 5.f;
constexpr float kItemHoldScale = 1.1f;
constexpr float kDragOutRatio = 20.f;
constexpr float kDragOutCross = 50.f;
constexpr float kDragOutDistance = 10.f;
constexpr int kItemCopyZOrder = ZOrder::kPopup;
constexpr float kJumpSeconds = 0.5f;
constexpr int kJumpParticleZOrder = ZOrder::kAboveSiblings;
constexpr int kLandingParticleZOrder = ZOrder::kOverPopups;
constexpr int kItemFadeIn = 1;
constexpr float kDishFastForward = 50.f;
constexpr int kPoints = 100;

// Gives 0 for a missing skeleton or animation, so waits built from these lengths shrink instead of
// failing.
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

// Cup tags count from 0 and skin names from 1: tag 0 gives "ice1".
std::string milkshakeSkinOf(VoLayer* cup) { return NumberedText::of("ice%d", cup->getTag() + 1); }

}  // namespace

// ----- stage 1: the pour -----

void P005_04::stopAllScroll() {
  // Touches are cut off first, then each cup view is disabled, sinks by kBeltDrop and is hidden
  // once it is down. Empty slots in the list are skipped.
  if (touchLayer_) touchLayer_->setEnabled(false, true);
  for (VoLayer* view : beltViews_) {
    if (!view) continue;
    view->setEnabled(false, true);
    view->runAction(engine::Sequence::create(
        engine::EaseQuadraticActionOut::create(engine::MoveBy::create(kStageSlideSeconds, engine::Vec2(0.f, -kBeltDrop))),
        engine::Hide::create(), nullptr));
  }
}

void P005_04::showFrontCup() {
  if (!chosenCup_) return;
  // The front piece is also the depth mark for the pour: playCupDumpAnimation() puts the jug one
  // z-order below it.
  if (engine::Node* front = chosenCup_->getChildByName("cup_f")) front->setVisible(true);
}

void P005_04::playJugPulse() {
  Interaction::tip(jug_, kPulseTip, kPulseDelay, 0, true, kPulsePause, 1.f, nullptr, nullptr);
}

void P005_04::moveInJuicerCup() {
  sceneJson->runAction(engine::Sequence::create(
      engine::EaseQuadraticActionOut::create(engine::MoveBy::create(kStageSlideSeconds, engine::Vec2(0.f, -kLayoutPan))),
      engine::EaseQuadraticActionOut::create(engine::MoveBy::create(kPanAcrossSeconds, engine::Vec2(-kLayoutPan, 0.f))),
      engine::CallFunc::create([this] {
        // The entrance is asked for only after both pans have finished. Without a timeline there
        // is no last frame to wait for, so arrived() runs directly; otherwise the jug would stay
        // disabled and the step would stop here.
        VoActionTimeline* timeline = sceneJson->playAnimation("juicerIn", false, false, nullptr, {});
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

void P005_04::playBowlArrowTip(float delay) {
  if (!arrow_) return;
  // An arrow already running is stopped first, so a second call restarts the tip with the new
  // delay.
  arrow_->stopTipAni();
  arrow_->setVisible(true);
  arrow_->playTipAni(KuAniTypeArrowNudge, true, delay, kArrowPause, 1.f);
}

void P005_04::stopBowlArrowTip() {
  if (arrow_) arrow_->stopTipAni();
}

bool P005_04::onJuicerCupTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  Interaction::stopTip(jug_);
  // The jug is disabled from the moment it is picked up. It is enabled again only when it has slid
  // back after a miss; after a pour it stays disabled, so one cup gets one pour.
  jug_->setEnabled(false, true);
  Common::sound.play("P005:013");
  moveToFinger(jug_, event->touch->getLocation());
  if (engine::Node* shadow = sceneJson->getSubSprite("shadow_juicer")) shadow->setVisible(false);
  playBowlArrowTip(0.f);
  return true;
}

bool P005_04::onJuicerCupWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  engine::Node* area = sceneJson->getSubLayer("juicer_cup_trigger");
  if (area && GameUtils::isTouchInsideNode(event->touch, area)) {
    // The user data serves as a flag for "over the cup": the jug itself for yes, null for no. It
    // must be set before endThisTouch(), because onJuicerCupTouchEnded() reads it to choose
    // between pouring and sliding back.
    jug_->setUserData(jug_);
    // Over the cup it pours at once, without waiting for the finger to lift.
    jug_->endThisTouch(event->touch);
  } else {
    jug_->setUserData(nullptr);
  }
  placeAtFinger(jug_, event->touch->getLocation());
  return false;
}

void P005_04::onJuicerCupTouchEnded(engine::Node*, VoTouchEvent*) {
  stopBowlArrowTip();
  if (jug_->getUserData()) {
    playCupDumpAnimation(jug_);
    return;
  }
  // A miss returns the jug to the position saved when its entrance ended. The pulse, the shadow
  // and touch come back only on arrival, so the jug can't be grabbed halfway.
  Interaction::moveWithEndFunc(jug_, kEasedMove, jug_->getSavedPosition(), engine::CallFunc::create([this] {
                                 playJugPulse();
                                 if (engine::Node* shadow = sceneJson->getSubSprite("shadow_juicer")) {
                                   shadow->setVisible(true);
                                 }
                                 Common::sound.play("P005:012");
                                 jug_->setEnabled(true, true);
                               }));
}

void P005_04::playCupDumpAnimation(VoLayer* jug) {
  if (!jug || !chosenCup_) return;
  engine::Node* place = sceneJson->getSubNode("juicer_cup_pos");
  // Without the marker node the target is the jug's own position, so the pour happens where the
  // jug was let go.
  const engine::Vec2 target = place ? place->getPosition() : jug->getPosition();
  Interaction::moveWithEndFunc(jug, kLongEasedMove, target, engine::CallFunc::create([this, jug] {
    Common::sound.play("P005:014", 0.f, kPourSoundDelay, false, nullptr, 1.f);
    // The jug becomes a child of the cup here. Its z-order is then compared with the cup's own
    // parts, and one below "cup_f" puts it behind the cup's front. Later moves must use the cup's
    // coordinate space.
    GameUtils::layerChange(jug, chosenCup_, 0.f);
    jug->setScale(kJugInCupScale);
    if (engine::Node* front = chosenCup_->getChildByName("cup_f")) jug->setLocalZOrder(front->getLocalZOrder() - 1);
    auto* skeleton = findChildAs<VoSkeletonAnimation>(jug, "cup");
    const std::string pour = getJuicerCupAniName();
    const float d1 = lengthOf(skeleton, pour);
    const float d2 = lengthOf(skeleton, "aniBack");
    if (skeleton) {
      skeleton->playAnimation(pour.c_str(), false, 0);
      // Queued with the pour's length as its delay, so the tilt back follows the pour. The
      // departure wait below adds both lengths for the same reason.
      skeleton->addAnimation("aniBack", false, 0, d1);
    }
    // The fill starts half a second into the pour, and the wait for d1 + d2 begins only then. With
    // d1 = 2 and d2 = 1 the jug's clips end at 3 s and it leaves at 3.5 s. With no skeleton both
    // lengths are 0 and it leaves at 0.5 s.
    jug->runAction(engine::Sequence::create(
        engine::DelayTime::create(kFillDelay), engine::CallFunc::create([this] {
          if (auto* drink = findChildAs<VoSkeletonAnimation>(chosenCup_, "cup")) {
            drink->setVisible(true);
            drink->playAnimation(getCupAniName().c_str(), false, 0);
          }
          if (engine::Node* anchor = sceneJson->getSubNode("particle_Node02")) {
            GameUtils::playParticle(anchor, "particles/correct02.plist", engine::Vec2::ZERO, kFillParticleZOrder, true);
          }
        }),
        engine::DelayTime::create(d1 + d2), engine::CallFunc::create([] { Common::sound.play("Common:itemIn"); }),
        engine::CallFunc::create([this, jug] {
          // The goal is 300 beyond the right edge of the visible area in world space. As the jug
          // now hangs under the cup, the point is converted to its parent's space; only x is taken
          // from it and the jug keeps its own y.
          const engine::Vec2 away(visibleRect.getMaxX() + kJugAwayBeyondEdge, worldPositionOf(jug).y);
          jug->runAction(engine::Sequence::create(
              engine::EaseQuadraticActionIn::create(engine::MoveTo::create(
                  kJugAwaySeconds, engine::Vec2(inParentSpace(jug, away).x, jug->getPositionY()))),
              engine::Hide::create(), engine::CallFunc::create([this] { changeScreen(); }), nullptr));
        }),
        nullptr));
  }));
}

// ----- stage 2: the milkshake machine -----

void P005_04::changeScreen() {
  // Undoes the sideways pan made for the pour; the machine is brought in only when the layout is
  // back.
  sceneJson->runAction(engine::Sequence::create(engine::MoveBy::create(kPanBackSeconds, engine::Vec2(kLayoutPan, 0.f)),
                                                engine::CallFunc::create([this] { moveInMilkMachine(); }), nullptr));
}

void P005_04::playMachineHint(float delay) {
  const float x = visibleRect.getMidX() + kMachineHintRight;
  playFingerTip(engine::Vec2(x, visibleRect.getMaxY()), engine::Vec2(x, visibleRect.getMidY()), delay, kHintPause, true,
                0, kHintSpeed);
}

void P005_04::moveInMilkMachine() {
  // The stage changes at once, but swipeAllowed_ is set only on arrival, so a swipe made while the
  // machine is still moving is turned down.
  stage_ = kMilkshake;
  auto arrived = [this] {
    playMachineHint(kMachineHintDelay);
    swipeAllowed_ = true;
  };
  // Without a machine the swipe is still opened, so the step can go on to the ornaments.
  if (!milkMachine_) {
    arrived();
    return;
  }
  milkMachine_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(kMachineInSeconds, milkMachine_->getSavedPosition())),
      engine::CallFunc::create(arrived), nullptr));
}

bool P005_04::onScenceTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!swipeAllowed_ || !event || !event->touch) return false;
  // Each new touch starts its own measurement: the start point is replaced and the done flag
  // cleared, so two short swipes don't add up to a long one.
  swipeStartPoint_ = event->touch->getLocation();
  swipeDone_ = false;
  stopFingerTip();
  return true;
}

bool P005_04::onScenceWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!swipeAllowed_ || !event || !event->touch) return false;
  // Only vertical travel from the start point counts, and in either direction, although the finger
  // hint shows a downward swipe. Sideways movement adds nothing.
  if (std::fabs(event->touch->getLocation().y - swipeStartPoint_.y) >= kSwipeDistance) {
    // Both flags change before the touch is ended: a cleared swipeAllowed_ refuses further moves
    // and touches, and swipeDone_ tells onScenceTouchEnded() that the swipe counted.
    swipeAllowed_ = false;
    swipeDone_ = true;
    sceneJson->endThisTouch(event->touch);
  }
  return false;
}

void P005_04::onScenceTouchEnded(engine::Node*, VoTouchEvent*) {
  if (swipeDone_) {
    stopFingerTip();
    moveSuccess();
    return;
  }
  // A swipe that was too short leaves swipeAllowed_ set, so the player can try again; the hint
  // returns after a pause.
  playMachineHint(kHintAgainDelay);
}

void P005_04::moveSuccess() {
  sceneJson->setEnabled(false, false);
  Common::sound.play("P005:015");
  playMachineRun(milkMachine_);
  if (chosenCup_) {
    if (auto* topping = findChildAs<VoSkeletonAnimation>(chosenCup_, "ani_milkshake")) {
      // The skin is chosen from the cup's tag before the topping is shown, so the topping first
      // appears in the right look. It then plays the same three clips as the machine, started in
      // the same call.
      topping->setSkin(milkshakeSkinOf(chosenCup_));
      topping->setVisible(true);
      playMachineRun(topping);
    }
  }
  // The machine leaves after the sum of its three clips: lengths of 1, 2 and 0.5 s give a wait of
  // 3.5 s. Without a machine the sum is 0, even if a topping is playing.
  const float run =
      lengthOf(milkMachine_, "aniPut01") + lengthOf(milkMachine_, "aniPut02") + lengthOf(milkMachine_, "aniPut03");
  delayExecute(run, [this] { moveOutMilkMachine(); });
}

void P005_04::moveOutMilkMachine() {
  auto gone = [this] {
    // Set before the board is shown, so Next already acts on the ornament stage when a choice
    // makes it appear.
    stage_ = kOrnaments;
    showBoard(boardOf(kOrnaments));
  };
  if (!milkMachine_) {
    gone();
    return;
  }
  milkMachine_->runAction(engine::Sequence::create(engine::FadeOut::create(kMachineOutSeconds),
                                                   engine::CallFunc::create(gone), nullptr));
}

// ----- stages 3 and 4: the boards -----

P005_04::Board P005_04::boardOf(int stage) const {
  // Only kStraws gives the straw board; every other value falls through to the ornaments. The item
  // list is passed as a pointer to the member itself, which onItemTouchEnded() later compares to
  // tell the two kinds apart.
  if (stage == kStraws) return {strawBoard_, &strawItems_, "strawLayer", "straw_%02d"};
  return {ornaBoard_, &ornaItems_, "ornaLayer", "orna_%02d"};
}

P005_04::Board P005_04::boardOfItem(engine::Node* item) const {
  // Ownership is decided by pointer: an item found among the straws is a straw, and anything else
  // counts as an ornament.
  for (VoSprite* straw : strawItems_) {
    if (straw == item) return boardOf(kStraws);
  }
  return boardOf(kOrnaments);
}

void P005_04::moveInSidebarLayer(VoLayer* board, const std::function<void()>& then) {
  // A missing board means the callback is not called, unlike in moveOutSidebarLayer(). The board
  // comes in disabled, and enabling it is left to the callback.
  if (!board) return;
  board->setEnabled(false, true);
  moveBoardLayerIn(board, kBoardDelay, kBoardSeconds, engine::CallFunc::create([then] {
                     if (then) then();
                   }));
}

void P005_04::moveOutSidebarLayer(VoLayer* board, const std::function<void()>& then) {
  if (!board) {
    // Without a board the next one still comes in.
    if (then) then();
    return;
  }
  board->setEnabled(false, true);
  moveBoardLayerOut(board, kBoardDelay, kBoardSeconds, engine::CallFunc::create([then] {
                      if (then) then();
                    }));
}

void P005_04::playBoardHint(const Board& board) {
  if (!board.layer || !chosenCup_) return;
  playFingerTip(board.layer->getPositionWorld(), worldPositionOf(chosenCup_), kBoardHintDelay, kBoardHintPause, true, 0,
                kHintSpeed);
}

void P005_04::showBoard(const Board& board) {
  if (!board.layer) return;
  auto* list = findChildAs<VoScrollLayer>(board.layer, "ScrollView");
  // The list is first put at its maximum position, so that once the board is in, the player sees
  // it scroll to its limit. Touch and the hint wait for that scroll to end.
  if (list) list->setPositionY(list->getMaxPosition());
  // The board is captured by value because the callers pass a temporary that is gone before the
  // slide ends.
  moveInSidebarLayer(board.layer, [this, board, list] {
    auto ready = [this, board] {
      board.layer->setEnabled(true, true);
      playBoardHint(board);
    };
    if (list) {
      MadeScrollToLimitPosition(list, engine::CallFunc::create(ready), kBoardScrollSeconds);
    } else {
      ready();
    }
  });
}

// Ornaments and straws share one set of handlers; the kind is worked out from the item when the
// touch ends.
bool P005_04::onOrnaTouchAble(engine::Node* node, VoTouchEvent* event) { return onItemTouchAble(node, event); }
bool P005_04::onOrnaWillMoveTo(engine::Node* node, VoTouchEvent* event) { return onItemWillMoveTo(node, event); }
void P005_04::onOrnaTouchEnded(engine::Node* node, VoTouchEvent* event) { onItemTouchEnded(node, event); }
bool P005_04::onStrawTouchAble(engine::Node* node, VoTouchEvent* event) { return onItemTouchAble(node, event); }
bool P005_04::onStrawWillMoveTo(engine::Node* node, VoTouchEvent* event) { return onItemWillMoveTo(node, event); }
void P005_04::onStrawTouchEnded(engine::Node* node, VoTouchEvent* event) { onItemTouchEnded(node, event); }

bool P005_04::onItemTouchAble(engine::Node* node, VoTouchEvent*) {
  auto* item = dynamic_cast<VoSprite*>(node);
  auto* list = item ? dynamic_cast<VoScrollLayer*>(item->getParent()) : nullptr;
  // An item with no list parent is accepted, but one in a paused list is refused.
  if (!item || (list && list->isScrollPaused())) return false;
  stopFingerTip();
  item->setEnabled(false, true);
  // Clears the "over the cup" mark of an earlier drag, so a touch that never reaches the cup can't
  // count as a drop.
  item->setUserData(nullptr);
  // The growth starts from the saved scale, not the current one, so repeated touches don't add up:
  // a saved scale of 1 gives 1.1 each time.
  item->runAction(engine::ScaleTo::create(kQuick, item->getSavedScaleX() * kItemHoldScale,
                                          item->getSavedScaleY() * kItemHoldScale));
  return true;
}

bool P005_04::onItemWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* item = dynamic_cast<VoSprite*>(node);
  if (!item || !event || !event->touch) return false;
  auto* list = dynamic_cast<VoScrollLayer*>(item->getParent());
  const engine::Vec2 finger = event->touch->getLocation();
  if (list && !list->isScrollPaused()) {
    // While the list still scrolls, the item stays in it until the drag counts as pulled out to
    // the left. Clearing the click flag then sends the end of the touch down the drag path, and
    // stopping the actions ends the growth before the item is moved.
    if (event->isDragOutLeft(kDragOutRatio, kDragOutCross, kDragOutDistance) && !item->getUserRef()) {
      Common::sound.play("Common:take");
      event->setIsClick(false);
      item->stopAllActions();
      moveToFinger(item, finger);
      takeListItem(item, list, sceneJson, kItemCopyZOrder);
    }
    return false;
  }
  placeAtFinger(item, finger);
  engine::Node* drop = cupPosition_ ? cupPosition_->getChildByName("trigger_2") : nullptr;
  // Worked out afresh on every move, so the last position of the finger decides; going over the
  // cup and away again cancels the drop.
  item->setUserData(drop && GameUtils::isTouchInsideNode(event->touch, drop) ? item : nullptr);
  return false;
}

void P005_04::onItemTouchEnded(engine::Node* node, VoTouchEvent* event) {
  auto* item = dynamic_cast<VoSprite*>(node);
  if (!item) return;
  auto* list = dynamic_cast<VoScrollLayer*>(item->getParent());
  const Board board = boardOfItem(item);
  if (list) list->restoreSavedZOrder();
  item->stopAllActions();
  // The tag is the item's index from 0. It must match the item's place in the list, because
  // hideOrnaSidebar() compares it with the position, and names on the cup use tag + 1: tag 2 looks
  // for "orna_03".
  const int tag = item->getTag();
  // A tap chooses the item as well as a drag does. The board's item is hidden and a copy jumps to
  // the cup, where the matching part is shown on landing. If the copy or the target part is
  // missing, the jump is skipped and the choice is shown at once.
  if (event && event->isClick()) {
    Common::sound.play("Common:take");
    hideOrnaSidebar(*board.items, tag);
    showNextButton();
    engine::Node* layer = chosenCup_ ? chosenCup_->getChildByName(board.cupLayer) : nullptr;
    auto* target = layer ? findChildAs<VoBase>(layer, NumberedText::of(board.itemName, tag + 1).c_str()) : nullptr;
    VoBase* copy = item->cloneToNode(sceneJson, kItemCopyZOrder, false, true);
    if (!copy || !target) {
      showOnCup(board, tag);
      return;
    }
    // The source was hidden just above by hideOrnaSidebar(), so the copy is made visible
    // explicitly.
    copy->nodeInstance()->setVisible(true);
    const bool straw = board.items == &strawItems_;
    // The copy turns and scales to the saved values of the part on the cup, so the swap at landing
    // shows no jump in pose.
    itemJumpTo(copy->nodeInstance(), target->getPositionWorld(), target->getSavedRotation(), target->getSavedScale(),
               kJumpSeconds, [this, straw, tag] { straw ? showStraw(tag) : showOrna(tag); });
    return;
  }
  if (item->getUserData() && item->getUserRef()) {
    // A drop on the cup needs no flight. The dragged item gets its saved scale and position back
    // and returns to the list hidden, ready to fade in at its own place if the player later picks
    // another.
    showOnCup(board, tag);
    item->setScale(item->getSavedScaleX(), item->getSavedScaleY());
    item->setPosition(item->getSavedPosition());
    releaseListItem(item, list, true);
    hideOrnaSidebar(*board.items, tag);
    showNextButton();
    if (list) list->updateScrollPosition(0.f, 0);
    return;
  }
  item->runAction(engine::ScaleTo::create(kQuick, item->getSavedScaleX(), item->getSavedScaleY()));
  // Neither a tap nor a drop: the item glides back and can be touched again only on arrival. The
  // hint is repeated only while Next is hidden, which means nothing has been chosen from this
  // board yet.
  Interaction::move(item, kLinearMove, item->getSavedPosition(), 0.f, kQuick, engine::Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this, item, list, board] {
                      releaseListItem(item, list, true);
                      item->setEnabled(true, true);
                      if (list) list->updateScrollPosition(0.f, 0);
                      if (!nextButton || !nextButton->isVisible()) playBoardHint(board);
                    }));
}

void P005_04::hideOrnaSidebar(std::vector<VoSprite*> items, int index) {
  for (size_t i = 0; i < items.size(); ++i) {
    VoSprite* item = items[i];
    // The chosen item disappears from the board, and an item hidden by an earlier choice fades
    // back in. Changing from item 1 to item 3 therefore hides 3 and returns 1, so one item at a
    // time is missing.
    if (static_cast<int>(i) == index) {
      item->setEnabled(false, true);
      item->setVisible(false);
      item->setScale(item->getSavedScaleX(), item->getSavedScaleY());
    } else if (!item->isVisible()) {
      Interaction::showWithEndFunc(item, kItemFadeIn, engine::CallFunc::create([item] {
                                     // A set user reference blocks dragging out in
                                     // onItemWillMoveTo(), so it is cleared before the item is
                                     // enabled again.
                                     item->setUserRef(nullptr);
                                     item->setEnabled(true, true);
                                   }));
    }
  }
}

void P005_04::showOnCup(const Board& board, int index) {
  if (!chosenCup_) return;
  engine::Node* layer = chosenCup_->getChildByName(board.cupLayer);
  if (!layer) return;
  for (int n = 1; n <= kItemCount; ++n) {
    engine::Node* item = layer->getChildByName(NumberedText::of(board.itemName, n));
    if (!item) continue;
    // Exactly one part stays visible, so a new choice replaces the old one on the cup. Names count
    // from 1 and the index from 0: index 2 shows the part numbered 3.
    item->setVisible(n - 1 == index);
    if (n - 1 == index) platParticleOnNode(item);
  }
}

void P005_04::showOrna(int index) { showOnCup(boardOf(kOrnaments), index); }

void P005_04::showStraw(int index) { showOnCup(boardOf(kStraws), index); }

void P005_04::platParticleOnNode(engine::Node* node) {
  engine::Node* anchor = sceneJson->getSubNode("particle_Node03");
  if (!node || !anchor) return;
  ParticleSystemQuadEx* first =
      GameUtils::playParticle(anchor, "particles/change01.plist", engine::Vec2::ZERO, kLandingParticleZOrder, true);
  auto* base = dynamic_cast<VoBase*>(node);
  auto second = [this] {
    if (engine::Node* again = sceneJson->getSubNode("particle_Node03")) {
      GameUtils::playParticle(again, "particles/change02.plist", engine::Vec2::ZERO, kLandingParticleZOrder, true);
    }
  };
  // The second burst starts when the first has run its length, or without a wait if the first
  // could not be made. Both play at the layout's anchor; the node given only carries the timer
  // when it can.
  const float wait = first ? first->getDuration() : 0.f;
  if (base) {
    base->runActionDelay(wait, second);
  } else {
    delayExecute(wait, second);
  }
}

void P005_04::itemJumpTo(engine::Node* node, const engine::Vec2& target, float rotation, float scale, float duration,
                         const std::function<void()>& then) {
  // Without a node the callback is not called.
  if (!node) return;
  const engine::Size size = node->getContentSize();
  GameUtils::onPlayParticle(node, "jump", engine::Vec2(size.width / 2.f, size.height / 2.f), "jump", kJumpParticleZOrder);
  node->stopAllActions();
  node->setScale(0.f);
  // JumpTo works in the parent's space, so the world target is converted first. The jump height is
  // the vertical distance to cover: from y = 200 to y = 500 it rises 300. The node grows from
  // scale 0 on the way and is hidden before the callback shows the real part.
  const engine::Vec2 to = inParentSpace(node, target);
  const float height = std::fabs(node->getPositionY() - to.y);
  node->runAction(engine::Sequence::create(
      engine::Show::create(),
      engine::Spawn::create(engine::JumpTo::create(duration, to, height, 1), engine::ScaleTo::create(duration, scale),
                            engine::RotateTo::create(duration, rotation), nullptr),
      engine::Hide::create(), engine::CallFunc::create([then] {
        if (then) then();
      }),
      nullptr));
}

// ----- the hand-over -----

void P005_04::setFood() { recordVariant(FOOD_DRINK, GameSaveData::getInstance()->getP005FoodKind1() + 1); }

void P005_04::handOver() {
  // Lets the dish, the points and the end sequence happen once, however often Next is pressed.
  if (handedOver_) return;
  handedOver_ = true;
  // No way back from here: the dish is being handed over.
  if (backButton) backButton->setEnabled(false, true);
  moveOutSidebarLayer(strawBoard_, nullptr);
  // The copy is taken from the cup as it stands, with the chosen ornament and straw on it. Without
  // a cup only the dish is left out; the score and the end sequence still run.
  VoBase* copy = chosenCup_ ? chosenCup_->clone(false, true) : nullptr;
  if (copy) {
    engine::Node* dish = copy->nodeInstance();
    dish->setVisible(false);
    if (auto* drink = findChildAs<VoSkeletonAnimation>(dish, "cup")) {
      const std::string fill = getCupAniName();
      // The name of the fill animation is kept on the skeleton as its user string, so it travels
      // with the dish.
      drink->setUserString(fill);
      // The restaurant shows the drink full: its fill runs to its end almost at once.
      drink->setTimeScale(kDishFastForward);
      drink->playAnimation(fill.c_str(), false, 0);
    }
    if (auto* topping = findChildAs<VoSkeletonAnimation>(dish, "ani_milkshake")) {
      topping->setTimeScale(kDishFastForward);
      topping->setVisible(true);
      topping->setSkin(milkshakeSkinOf(chosenCup_));
      // Only the last of the three topping clips is played, sped up, so the dish soon shows the
      // finished topping.
      topping->playAnimation("aniPut03", false, 0);
    }
    GameSaveData::getInstance()->setFood(Food::create(dish, FOOD_DRINK));
  } else {
    engine::log("P005_04: no chosen cup to hand over as the drink");
  }
  sceneJson->setEnabled(false, true);
  GameSaveData::getInstance()->addScore(kPoints);
  showScore(ScoreKind::Great, cupPosition_ ? cupPosition_->getPositionWorld() : engine::Vec2::ZERO, nullptr);
  setFood();
  hideBackButton();
  playStepParticle(chosenCup_, engine::Vec2::ZERO);
  runDishEndSequence();
}
