/*
 * Lets the player drag items out of a scrolling list onto a plate, and move or remove the copies
 * laid there. An item and a plated copy have separate touch handlers: a drop over the place turns
 * the item's copy into a plated one, and any other drop sends the item back to the list. Whether
 * the list's scroll is paused tells an item being carried from one still in its row. The plated
 * copies are kept oldest first, and their number decides the next button and the hint.
 */
#include "scenes/dishes/SideBoardPlating.h"

#include <utility>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "framework/TouchBinder.h"
#include "framework/VoBase.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/Interaction.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningTool.h"
#include "shell/Common.h"

namespace {

constexpr float kHoldScale = 1.1f;
// Of 255, 178 leaves a carried item about 70% opaque and 127 a plated copy about half, while the
// finger is off the place.
constexpr uint8_t kAwayOpacity = 178;
constexpr uint8_t kCopyAwayOpacity = 127;
constexpr float kHomeSeconds = 0.2f;
constexpr int kLinearMove = 2;
constexpr const char* kSparkle = "correct03";

// Gives the finger in the space that setPosition and MoveTo use, so the node must have a parent.
engine::Vec2 fingerIn(engine::Node* node, engine::Touch* touch) {
  return node->getParent()->convertToNodeSpace(touch->getLocation());
}

}  // namespace

// The z-order is read from the member, since the parameter has been moved from by then; style_
// therefore has to be initialised before zOrder_.
SideBoardPlating::SideBoardPlating(CookingStep& step, VoScrollLayer* list, engine::Node* container,
                                   SideBoardPlatingStyle style, SideBoardPlatingHooks hooks)
    : step_(step),
      list_(list),
      container_(container),
      style_(std::move(style)),
      hooks_(std::move(hooks)),
      zOrder_(style_.copyZOrder) {}

// A null item still takes its slot in the list, so those after it keep their index, but it gets no
// handlers.
void SideBoardPlating::addItem(VoBase* item) {
  items_.push_back(item);
  if (!item) return;
  TouchBinder::bind(item, this, &SideBoardPlating::onItemTouchAble, &SideBoardPlating::onItemWillMoveTo,
                    &SideBoardPlating::onItemTouchEnded);
}

// The copies stay in view but can no longer be taken, and being forgotten they do not count
// towards the plate's limit.
void SideBoardPlating::settle() {
  for (VoBase* copy : placed_) copy->setEnabled(false, true);
  placed_.clear();
}

// Starting from 10, a counting style hands out 10, 11, 12, so the copy touched last lies on top;
// otherwise each call gives 10.
int SideBoardPlating::nextZOrder() { return style_.countsZOrder ? zOrder_++ : zOrder_; }

// The copy's own test wins and may be handed a null touch. The fallback refuses a null touch, and
// with neither hook set no place counts.
bool SideBoardPlating::isCopyPlace(VoBase* copy, engine::Touch* touch) const {
  if (hooks_.isCopyPlace) return hooks_.isCopyPlace(copy, touch);
  return touch && hooks_.isPlace && hooks_.isPlace(touch);
}

void SideBoardPlating::hintWhenEmpty() {
  if (placed_.empty() && hooks_.hint) hooks_.hint();
}

// ----- the board's items -----

bool SideBoardPlating::onItemTouchAble(engine::Node* node, VoTouchEvent* event) {
  VoBase* item = VoBase::convertToVoBase(node);
  // A paused scroll means an item is already out, so a second cannot be taken; a touch outside the
  // list's window is refused too.
  if (!item || !list_ || list_->isScrollPaused() || !event || !event->touch ||
      !list_->containsTouchLocation(event->touch)) {
    return false;
  }
  step_.stopFingerTip();
  node->stopAllActions();
  node->runAction(engine::ScaleTo::create(0.1f, item->getSavedScaleX() * kHoldScale, item->getSavedScaleY() * kHoldScale));
  // Cleared so that an item released without a move is not laid by the result of the drag before.
  overPlace_ = false;
  item->setEnabled(false, true);
  return true;
}

bool SideBoardPlating::onItemWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  VoBase* item = VoBase::convertToVoBase(node);
  if (!item || !list_ || !event || !event->touch || !node->getParent()) return false;
  // While the list still scrolls, a move only asks whether the drag leads out of it. The item
  // starts to follow the finger once the scroll is paused.
  if (!list_->isScrollPaused()) {
    if (CookingStep::isListDragOut(event) && !item->getUserRef()) liftOut(item, node, event);
    return false;
  }
  // The tagged lift move would otherwise keep pulling the item towards where the finger was at the
  // lift.
  if (style_.liftChased) node->stopActionByTag(SeasoningToolStyle::kToFingerTag);
  node->setPosition(fingerIn(node, event->touch));
  overPlace_ = hooks_.isPlace && hooks_.isPlace(event->touch);
  const uint8_t opacity = overPlace_ ? 255 : kAwayOpacity;
  node->setOpacity(opacity);
  if (auto* copy = dynamic_cast<engine::Node*>(item->getUserRef())) copy->setOpacity(opacity);
  return style_.layoutMovesItem;
}

void SideBoardPlating::liftOut(VoBase* item, engine::Node* node, VoTouchEvent* event) {
  Common::sound.play("Common:take");
  node->stopAllActions();
  if (style_.liftOpacity) node->setOpacity(*style_.liftOpacity);
  // This scale is the end value itself, not a factor on the saved one as in the hold.
  node->runAction(engine::ScaleTo::create(style_.liftSeconds, style_.liftScale));
  engine::Action* toFinger = engine::MoveTo::create(style_.liftSeconds, fingerIn(node, event->touch));
  if (style_.liftChased) toFinger->setTag(SeasoningToolStyle::kToFingerTag);
  node->runAction(toFinger);
  step_.takeListItem(item, list_, container_, nextZOrder());
  if (hooks_.taken) hooks_.taken(item);
}

void SideBoardPlating::onItemTouchEnded(engine::Node* node, VoTouchEvent*) {
  VoBase* item = VoBase::convertToVoBase(node);
  if (!item) return;
  if (style_.restoresListZOrder && list_) list_->restoreSavedZOrder();
  node->stopAllActions();
  // The hook runs before the copy is looked up, so a change it makes to the item's user ref
  // decides what happens next.
  if (hooks_.dropped) hooks_.dropped(item);
  auto* copy = dynamic_cast<VoBase*>(item->getUserRef());
  node->setOpacity(255);
  if (copy) copy->nodeInstance()->setOpacity(255);
  // The last move settled whether the finger was over the place. Without a copy there is nothing
  // to lay, so the item goes home even then.
  if (overPlace_ && copy) {
    lay(item, copy);
  } else {
    sendHome(item);
  }
}

void SideBoardPlating::lay(VoBase* item, VoBase* copy) {
  engine::Node* copyNode = copy->nodeInstance();
  // The copy must stop following the item and end its actions first, or it would not stay where it
  // was dropped.
  copy->followNode(nullptr);
  copyNode->stopAllActions();
  copyNode->setTag(item->nodeInstance()->getTag());
  copy->setEnabled(true, true);
  // A use hook replaces all the rest: no sound, scaling or sparkle, no place on the plate, no
  // resumed scroll and no next button from here.
  if (hooks_.use) {
    hooks_.use(item, copy);
    return;
  }
  Common::sound.play("Common:001");
  const float scale = style_.laidScale;
  // A copy at 1.2 with a laid scale of 0.5 ends at 0.6 when scaled from its own size, and at 0.5
  // otherwise.
  if (style_.laidScaleOfOwn) {
    copyNode->runAction(engine::ScaleTo::create(style_.laidSeconds, copyNode->getScaleX() * scale,
                                                copyNode->getScaleY() * scale));
  } else {
    copyNode->runAction(engine::ScaleTo::create(style_.laidSeconds, scale));
  }
  // A board item's user tag, -1 until then, marks that it has been laid once.
  const bool greeted = item->getUserTag() >= 0.f;
  if (style_.sparklesOnce && !greeted) item->setUserTag(1.f);
  if (!style_.sparklesOnce || !greeted) step_.playParticle(copyNode, kSparkle, engine::Vec2::ZERO);
  // Room is made before the new copy joins: with a limit of 3 and three laid, the oldest goes and
  // three remain. The empty check keeps front() valid with a limit of 0, which then works like 1.
  if (placed_.size() >= style_.mostPlated && !placed_.empty()) {
    VoBase* oldest = placed_.front();
    CookingStep::showBoardItemOf(oldest, items_);
    CookingStep::removeFromPlate(oldest, placed_);
  }
  keep(item, copy);
  if (list_) {
    list_->resumeScroll();
    list_->updateScrollPosition(0.f, 0);
  }
  step_.showNextButtonWhile(!placed_.empty());
}

// Rebinding gives the copy the plate's handlers, so its next touch moves it about the plate.
void SideBoardPlating::keep(VoBase* item, VoBase* copy) {
  step_.keepCopyOnPlate(item, copy, placed_);
  TouchBinder::bind(copy, this, &SideBoardPlating::onCopyTouchAble, &SideBoardPlating::onCopyWillMoveTo,
                    &SideBoardPlating::onCopyTouchEnded);
}

// Also the end of a mere press, where it undoes the swelling. The item is turned on again only on
// arrival, so it cannot be caught in flight; this object and the item must both live until then.
void SideBoardPlating::sendHome(VoBase* item) {
  engine::Node* node = item->nodeInstance();
  node->runAction(engine::ScaleTo::create(kHomeSeconds, item->getSavedScaleX(), item->getSavedScaleY()));
  Interaction::move(node, kLinearMove, item->getSavedPosition(), 0.f, kHomeSeconds, engine::Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this, item] {
                      step_.releaseListItem(item, list_, true);
                      if (list_) list_->updateScrollPosition(0.f, 0);
                      item->setEnabled(true, true);
                      hintWhenEmpty();
                    }));
}

// ----- the copies on the plate -----

bool SideBoardPlating::onCopyTouchAble(engine::Node* node, VoTouchEvent* event) {
  VoBase* copy = VoBase::convertToVoBase(node);
  if (!copy || !node->getParent() || !event || !event->touch) return false;
  if (style_.copyTakeStopsActions) node->stopAllActions();
  node->setLocalZOrder(nextZOrder());
  const float seconds = style_.copyTakeSeconds;
  if (style_.copyScaleOfOwn) {
    // Saved before it grows, because the drop returns to this scale: 0.6 swells to 0.66 and goes
    // back to 0.6.
    copy->saveCurrentScale();
    node->runAction(engine::ScaleTo::create(seconds, copy->getSavedScaleX() * kHoldScale, copy->getSavedScaleY() * kHoldScale));
  } else {
    node->runAction(engine::ScaleTo::create(seconds, kHoldScale));
  }
  node->runAction(engine::MoveTo::create(seconds, fingerIn(node, event->touch)));
  copy->setEnabled(false, true);
  step_.stopFingerTip();
  Common::sound.play("Common:take");
  return true;
}

bool SideBoardPlating::onCopyWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  // The shade follows the items' place test alone; the drop is judged by isCopyPlace.
  const bool over = event && event->touch && hooks_.isPlace && hooks_.isPlace(event->touch);
  node->setOpacity(over ? 255 : kCopyAwayOpacity);
  return true;
}

void SideBoardPlating::onCopyTouchEnded(engine::Node* node, VoTouchEvent* event) {
  VoBase* copy = VoBase::convertToVoBase(node);
  if (!copy) return;
  // Halts the move to the finger, so the position saved below is where the copy really rests.
  node->stopAllActions();
  // A missing event or touch counts as off the plate unless the copy's own test accepts it.
  if (!isCopyPlace(copy, event ? event->touch : nullptr)) {
    takeOff(copy);
    return;
  }
  if (style_.copyLaidSound) Common::sound.play("Common:001");
  node->setOpacity(255);
  copy->setEnabled(true, true);
  // Raised before the save, so that the saved z-order is the new one.
  node->setLocalZOrder(nextZOrder());
  copy->saveCurrentPosition();
  copy->saveCurrentZOrder();
  if (style_.copyScaleOfOwn) {
    node->runAction(engine::ScaleTo::create(style_.copyTakeSeconds, copy->getSavedScaleX(), copy->getSavedScaleY()));
  } else {
    node->runAction(engine::ScaleTo::create(style_.copyTakeSeconds, 1.f));
  }
}

// The board item is brought back while the copy still exists to find it by. The button and hint
// come last, since they depend on what is left on the plate.
void SideBoardPlating::takeOff(VoBase* copy) {
  CookingStep::showBoardItemOf(copy, items_);
  // The copy leaves the tree here; nothing of it is touched after.
  CookingStep::removeFromPlate(copy, placed_);
  step_.showNextButtonWhile(!placed_.empty());
  hintWhenEmpty();
}
