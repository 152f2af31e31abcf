/*
 * Inserts, removes and selects entries of a scroll list, working directly on the list's own items
 * and extents. An insert or a removal changes the item array and the tags at once, while the nodes
 * slide to their new places over time. A step scheduled on the list for the end of the slide then
 * refreshes the content extent and calls the callback. Code that runs in between therefore sees
 * the new order with the old extent.
 */
#include "framework/VoScrollItemEditor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "framework/VoScrollLayer.h"
#include "platform/VoUtils.h"

engine::Vec2 VoScrollItemEditor::insert(int index, VoScrollItem* item, float duration,
                                        const VoScrollEditCallback& callback, float delay) {
  engine::Node* node = item ? item->getContentNode() : nullptr;
  if (!node) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "insertItem",
                     "an item without a node is not inserted");
    return engine::Vec2::ZERO;
  }
  VoScrollItems& items = list_.items_;
  // An index outside the list is pulled to its nearest end: in a list of 4, index 9 becomes 4 and
  // appends, and -2 becomes 0.
  index = std::min(std::max(index, 0), list_.getItemCount());
  items.insert(items.begin() + index, item);
  // The list's own reference to the entry, given back by the release in remove.
  item->retain();
  // The node is held until it joins the list; a list destroyed first lets it go with the
  // pending step.
  engine::RefPtr<engine::Node> held(node);

  // Needs the item already in the array, since the last place is recognised by comparing the index
  // with the new count.
  const engine::Vec2 target = insertionPoint(index, item, node);
  node->setTag(index);
  // Later entries make room by moving right in a horizontal list and down, towards smaller y, in a
  // vertical one.
  const engine::Vec2 shift = list_.isHScrollbox() ? engine::Vec2(item->getWidth(), 0.f)
                                                  : engine::Vec2(0.f, -item->getHeight());
  slideAfterInsert(index, shift, duration, delay);
  // The node joins when the slide is over: a delay of 0.5 and a duration of 0.3 make it wait 0.8
  // seconds.
  scheduleJoin(std::move(held), item->getContentBase(), target, callback, delay + duration);
  return target;
}

engine::Vec2 VoScrollItemEditor::insertionPoint(int index, VoScrollItem* item,
                                                engine::Node* node) {
  const bool horizontal = list_.isHScrollbox();
  const bool fromSubNodes = list_.builtFromSubNodes_;
  const engine::Rect& window = list_.scrollRect_;
  engine::Vec2 origin;
  if (horizontal) origin = fromSubNodes ? engine::Vec2::ZERO : engine::Vec2(window.origin.x, 0.f);
  else origin = engine::Vec2(0.f, fromSubNodes ? list_.getContentSize().height : window.getMaxY());

  const float w = item->getWidth();
  const float h = item->getHeight();
  // The content is not null here: insert has already obtained a node from it.
  const engine::Size c = item->getContentBase()->getContentScaleSize();
  float sumWidth = 0.f, sumHeight = 0.f;
  for (int i = 0; i < index; ++i) {
    sumWidth += list_.items_[static_cast<size_t>(i)]->getWidth();
    sumHeight += list_.items_[static_cast<size_t>(i)]->getHeight();
  }
  engine::Vec2 target;
  if (index == 0) {
    // The first entry lies against the start edge: from origin 0, content 80 wide is placed at x =
    // 40, whatever the item's width. This case also takes the sole entry of a list.
    target = engine::Vec2(origin.x + c.width / 2.f, origin.y - c.height / 2.f);
  } else if (index == list_.getItemCount() - 1) {
    // The last entry lies against the far edge of its slot: after 200 of earlier widths, an item
    // 100 wide with content 80 wide goes to 200 + 100 - 40 = 260.
    target = engine::Vec2(origin.x + sumWidth + w - c.width / 2.f,
                          origin.y - sumHeight - h + c.height / 2.f);
  } else {
    // Entries in between are centred in their slot: the same item would go to 200 + 50 = 250.
    target = engine::Vec2(origin.x + sumWidth + w / 2.f, origin.y - sumHeight - h / 2.f);
  }
  // Only the scrolling axis is computed; on the other the node keeps its own coordinate.
  if (horizontal) target.y = node->getPositionY();
  else target.x = node->getPositionX();
  return target;
}

void VoScrollItemEditor::slideAfterInsert(int index, const engine::Vec2& shift, float duration,
                                          float delay) {
  for (int i = index + 1; i < list_.getItemCount(); ++i) {
    VoScrollItem* after = list_.items_[static_cast<size_t>(i)];
    engine::Node* afterNode = after->getContentNode();
    VoBase* afterBase = after->getContentBase();
    if (!afterNode || !afterBase) continue;
    // The tag changes at once, before the delay, so that it follows the entry's place in the array
    // and not the slide.
    afterNode->setTag(afterNode->getTag() + 1);
    // A relative move lets slides from overlapping edits add up. The saved position is taken again
    // at the end, or a later restore would bring the node back to its old place.
    afterNode->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::MoveBy::create(duration, shift),
        engine::CallFunc::create([afterBase] { afterBase->saveCurrentPosition(); })));
  }
}

void VoScrollItemEditor::scheduleJoin(engine::RefPtr<engine::Node> held, VoBase* base,
                                      const engine::Vec2& target,
                                      const VoScrollEditCallback& callback, float wait) {
  // The counter is shared by all lists and gives each pending step a key of its own, so that a
  // second edit does not take over the step of the first.
  ++VoScrollLayer::s_scheduleNo;
  const std::string key =
      VoUtils::stringAddInt("scrollInsertItemKey", VoScrollLayer::s_scheduleNo, 1);
  VoScrollLayer* list = &list_;
  const bool horizontal = list->isHScrollbox();
  list->scheduleOnce(
      [list, held, base, target, horizontal, callback](float) mutable {
        engine::Node* n = held.get();
        if (n->getParent() != list) {
          // Detaching without cleanup keeps the node's running actions; the held reference keeps
          // the node alive between its two parents.
          if (n->getParent()) n->removeFromParentAndCleanup(false);
          list->addChild(n, 0);
        }
        // The cross-axis coordinate is read again, as the node may have moved during the wait.
        engine::Vec2 at = target;
        if (horizontal) at.y = n->getPositionY();
        else at.x = n->getPositionX();
        n->setPosition(at);
        base->saveCurrentPosition();
        // From here the list's child reference is enough, so the hold ends before the callback
        // runs.
        held.reset();
        list->refreshScrollContent();
        if (callback) callback(list);
      },
      wait, key);
}

void VoScrollItemEditor::remove(int index, float duration, bool removeNode,
                                const VoScrollEditCallback& callback) {
  // Unlike insert, an index out of range is not clamped: nothing changes and the callback is not
  // called.
  if (index < 0 || index >= list_.getItemCount()) return;
  VoScrollItems& items = list_.items_;
  VoScrollItem* item = items[static_cast<size_t>(index)];
  const float spacing = list_.spacing_;
  // The gap to close is the item's extent plus the spacing: width 100 and spacing 10 move the
  // later entries by -110.
  const engine::Vec2 shift = list_.isHScrollbox()
                                 ? engine::Vec2(-(item->getWidth() + spacing), 0.f)
                                 : engine::Vec2(0.f, item->getHeight() + spacing);
  // Runs before the erase, while index + 1 still names the first entry after the removed one.
  for (int i = index + 1; i < list_.getItemCount(); ++i) {
    VoScrollItem* after = items[static_cast<size_t>(i)];
    engine::Node* afterNode = after->getContentNode();
    VoBase* afterBase = after->getContentBase();
    if (!afterNode || !afterBase) continue;
    afterNode->setTag(afterNode->getTag() - 1);
    afterNode->runAction(engine::Sequence::create(
        engine::MoveBy::create(duration, shift),
        engine::CallFunc::create([afterBase] { afterBase->saveCurrentPosition(); })));
  }
  // Comes before the release below, because the node is reached through the item. Without
  // removeNode the node stays with its parent.
  if (removeNode) {
    if (engine::Node* node = item->getContentNode()) node->removeFromParentAndCleanup(true);
  }
  items.erase(items.begin() + index);
  // May destroy the item, so nothing after this line uses it.
  item->release();

  ++VoScrollLayer::s_scheduleNo;
  const std::string key =
      VoUtils::stringAddInt("scrollRemoveItemKey", VoScrollLayer::s_scheduleNo, 1);
  VoScrollLayer* list = &list_;
  list->scheduleOnce(
      [list, callback](float) {
        list->refreshScrollContent();
        if (callback) callback(list);
      },
      duration, key);
}

void VoScrollItemEditor::refreshContent() {
  if (list_.isHScrollbox()) {
    float width = 0.f;
    // Spacing is counted after the last entry too: three items of 100 with spacing 10 make 330, or
    // 660 at a list scale of 2.
    for (VoScrollItem* item : list_.items_) width += item->getWidth() + list_.spacing_;
    list_.contentWidth_ = width * list_.getScaleX();
  } else {
    float height = 0.f;
    for (VoScrollItem* item : list_.items_) height += item->getHeight() + list_.spacing_;
    list_.contentHeight_ = height * list_.getScaleY();
  }
  if (!list_.paused_) list_.updateScrollPosition(0.f, 0);
}

void VoScrollItemEditor::select(int index) {
  list_.preSelectedItem_ = list_.selectedItem_;
  const int previous = list_.preSelectedItem_;
  // The remembered index may be -1 or beyond the end, so it is checked before use.
  if (previous >= 0 && previous < list_.getItemCount()) {
    if (VoBase* base = list_.items_[static_cast<size_t>(previous)]->getContentBase()) {
      base->setIsSelected(false);
    }
  }
  // Stored even when out of range: select(-1) unmarks the previous entry and marks none.
  list_.selectedItem_ = index;
  if (index >= 0 && index < list_.getItemCount()) {
    if (VoBase* base = list_.items_[static_cast<size_t>(index)]->getContentBase()) {
      base->setIsSelected(true);
    }
  }
}
