/*
 * Passes touch events on to the callbacks a scene has set, and keeps a bounded stack of placed
 * sprites that can be taken back. An event without a callback falls back to a default: true for
 * the two questions, null for the drag-out object, nothing for the rest. A click on the cancel
 * item joins the two halves, as AutoDealCancel decides whether it pops the stack or reaches the
 * scene.
 */
#include "gameplay/ScrollBase.h"

#include <algorithm>

#include "framework/VoSprite.h"
#include "gameplay/ScrollItem.h"

ScrollBase::ScrollBase() = default;

ScrollBase::~ScrollBase() = default;

// ----- events -----
// Each callback is copied before it runs: a scene may replace it from inside.

bool ScrollBase::doEventScrollItemTouchBegin(engine::Node* node, VoTouchEvent* event) {
  const ScrollTouchAbleCallBack callback = touchBeginCallBack_;
  // ScrollItem returns this answer from its touch-able check, so a callback that gives false
  // refuses the touch.
  return callback ? callback(node, event) : true;
}

bool ScrollBase::doEventScrollItemTouchMove(engine::Node* node, VoTouchEvent* event) {
  const ScrollTouchAbleCallBack callback = touchMoveCallBack_;
  return callback ? callback(node, event) : true;
}

void ScrollBase::doEventScrollItemTouchEnd(engine::Node* node, VoTouchEvent* event) {
  if (const ScrollEventCallBack callback = touchEndCallBack_) callback(node, event);
}

void ScrollBase::doEventScrollItemSelect(engine::Node* node, VoTouchEvent* event) {
  if (const ScrollEventCallBack callback = selectCallBack_) callback(node, event);
}

void ScrollBase::doEventScrollItemDragOut(engine::Node* node, VoTouchEvent* event) {
  if (const ScrollEventCallBack callback = dragOutCallBack_) callback(node, event);
}

void ScrollBase::doEventScrollItemClick(engine::Node* node, VoTouchEvent* event) {
  if (const ScrollEventCallBack callback = clickCallBack_) callback(node, event);
}

void ScrollBase::doEventClickCancelItem(engine::Node* node, VoTouchEvent* event) {
  // AutoDealCancel starts out true, so the scene's callback is reached only after
  // setAutoDealCancel(false). While it is on, a click with an empty stack changes nothing.
  if (AutoDealCancel) {
    deleteNodeFromStackTop(true);
    return;
  }
  if (const ScrollEventCallBack callback = cancelClickCallBack_) callback(node, event);
}

void ScrollBase::doEventScrollLayerShowEnd(engine::Node* node, VoTouchEvent* event) {
  if (const ScrollEventCallBack callback = showEndCallBack_) callback(node, event);
}

engine::Node* ScrollBase::doEventScrollDragOutInitNode(engine::Node* node, VoTouchEvent* event) {
  const ScrollInitNodeCallBack callback = dragOutInitNodeCallBack_;
  // On null, ScrollItem makes the object itself through getItem.
  return callback ? callback(node, event) : nullptr;
}

void ScrollBase::doEventScrollDragOutFailed(engine::Node* node, VoTouchEvent* event) {
  if (const ScrollEventCallBack callback = dragOutFailedCallBack_) callback(node, event);
}

void ScrollBase::_doDragOutFromScrollLayer(engine::Node* node) {
  if (auto* item = dynamic_cast<ScrollItem*>(node)) SelectIndex = item->getItemIndex();
}

// ----- callbacks -----

void ScrollBase::setScrollItemTouchBeginCallBack(const ScrollTouchAbleCallBack& callback) {
  touchBeginCallBack_ = callback;
}

void ScrollBase::setScrollItemTouchMoveCallBack(const ScrollTouchAbleCallBack& callback) {
  touchMoveCallBack_ = callback;
}

void ScrollBase::setScrollItemTouchEndCallBack(const ScrollEventCallBack& callback) {
  touchEndCallBack_ = callback;
}

void ScrollBase::setSelectScrollItemCallBack(const ScrollEventCallBack& callback) {
  selectCallBack_ = callback;
}

void ScrollBase::setScrollItemDragOutCallBack(const ScrollEventCallBack& callback) {
  dragOutCallBack_ = callback;
}

void ScrollBase::setScrollItemClickCallBack(const ScrollEventCallBack& callback) {
  clickCallBack_ = callback;
}

void ScrollBase::setClickCancelItemCallBack(const ScrollEventCallBack& callback) {
  cancelClickCallBack_ = callback;
}

void ScrollBase::setScrollLayerShowEndCallBack(const ScrollEventCallBack& callback) {
  showEndCallBack_ = callback;
}

void ScrollBase::setScrollDragOutInitNodeCallBack(const ScrollInitNodeCallBack& callback) {
  dragOutInitNodeCallBack_ = callback;
}

void ScrollBase::setFailedSelectItemCallBack(const ScrollEventCallBack& callback) {
  dragOutFailedCallBack_ = callback;
}

void ScrollBase::clearCallBacks() {
  touchBeginCallBack_ = {};
  touchMoveCallBack_ = {};
  touchEndCallBack_ = {};
  selectCallBack_ = {};
  dragOutCallBack_ = {};
  clickCallBack_ = {};
  cancelClickCallBack_ = {};
  showEndCallBack_ = {};
  dragOutInitNodeCallBack_ = {};
  dragOutFailedCallBack_ = {};
}

// ----- items -----

ScrollItem* ScrollBase::getItemFromIndex(int32_t index) const {
  // The negative test comes before the cast to size_t, where -1, the initial SelectIndex, would
  // become a huge index.
  if (index < 0 || index >= getItemChildCount()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

// ----- stack -----

bool ScrollBase::addNodeIntoStack(VoSprite* sprite) {
  // With the default limit of 100 the 101st sprite is refused; a limit of 0 or less refuses each
  // one. A sprite already on the stack is not looked for, so it can be held twice.
  if (!sprite || getPutIntoStackNodeNumber() >= StackMaxNum) return false;
  stack_.emplace_back(sprite);
  return true;
}

VoSprite* ScrollBase::getStackTopSprite() const {
  return stack_.empty() ? nullptr : stack_.back().get();
}

void ScrollBase::playSpriteAction(VoSprite* sprite, bool remove) {
  if (!sprite || !remove) return;
  sprite->setVisible(false);
  sprite->removeFromParentAndCleanup(true);
}

void ScrollBase::deleteNodeFromStackTop(bool remove) {
  if (stack_.empty()) return;
  // Held past the pop, so that the sprite is still there for its last action.
  const engine::RefPtr<VoSprite> top = stack_.back();
  stack_.pop_back();
  playSpriteAction(top, remove);
}

void ScrollBase::deleteNodeFromInStack(VoSprite* sprite, bool remove) {
  if (stack_.empty()) return;
  // playSpriteAction runs even for a sprite that is not on the stack; this reference keeps it
  // alive when leaving its parent would free it.
  const engine::RefPtr<VoSprite> held(sprite);
  playSpriteAction(sprite, remove);
  // The entry nearest the top goes, as the stack would give it up; the others keep their order.
  auto found = std::find_if(stack_.rbegin(), stack_.rend(), [sprite](const engine::RefPtr<VoSprite>& entry) {
    return entry.get() == sprite;
  });
  // base() of a reverse iterator points one past its element, so one step further is needed: in A,
  // B, A, C the search for A stops at index 2, found.base() is index 3 and std::next(found).base()
  // is index 2, which leaves A, B, C.
  if (found != stack_.rend()) stack_.erase(std::next(found).base());
}

// Pops with remove false, so playSpriteAction returns at once and only the references are let go.
void ScrollBase::cleanWholeNodeFromStack() {
  while (!stack_.empty()) deleteNodeFromStackTop(false);
}
