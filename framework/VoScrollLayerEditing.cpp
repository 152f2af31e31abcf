// Editing a built list while it is on screen: insertion, removal, content refresh, selection.
#include <algorithm>
#include <memory>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Log.h"
#include "framework/VoScrollLayer.h"
#include "platform/VoUtils.h"

// Shared by every list and raised once per insertion or removal. The number becomes part of the
// schedule key, so two edits started before the first has finished get different keys and both
// completion steps run.
int32_t VoScrollLayer::s_scheduleNo = 0;

// Works in two stages. The record enters items_ and the followers start sliding at once, while the
// node itself joins the layer only when the scheduled step runs after delay + duration. The
// returned point is where the node will stand.
engine::Vec2 VoScrollLayer::insertItem(int index, VoScrollItem* item, float duration,
                                       const VoScrollEditCallback& callback, float delay) {
  engine::Node* node = item ? item->getContentNode() : nullptr;
  if (!node) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "insertItem",
                     "an item without a node is not inserted");
    return engine::Vec2::ZERO;
  }
  // An index past either end is moved to the nearest one, so with 3 items an index of 9 becomes 3
  // and appends.
  index = std::min(std::max(index, 0), getItemCount());
  items_.insert(items_.begin() + index, item);
  // The list owns one reference to each record; removeItem gives it back.
  item->retain();
  // The node is held until it joins the list; a list destroyed first lets it go with the
  // pending step.
  engine::RefPtr<engine::Node> held(node);

  const bool horizontal = isHScrollbox();
  engine::Vec2 origin;
  // Items are laid out rightwards from the left edge of the scroll rectangle, or downwards from
  // its top edge because y grows upwards. A list built from its own children measures in the
  // layer's own space instead.
  if (horizontal) origin = builtFromSubNodes_ ? engine::Vec2::ZERO : engine::Vec2(scrollRect_.origin.x, 0.f);
  else origin = engine::Vec2(0.f, builtFromSubNodes_ ? getContentSize().height : scrollRect_.getMaxY());

  const float w = item->getWidth();
  const float h = item->getHeight();
  const engine::Size c = item->getContentBase()->getContentScaleSize();
  // Extents of the items ahead of the new one, which is already in items_ at this index and is
  // therefore left out.
  float sumWidth = 0.f, sumHeight = 0.f;
  for (int i = 0; i < index; ++i) {
    sumWidth += items_[static_cast<size_t>(i)]->getWidth();
    sumHeight += items_[static_cast<size_t>(i)]->getHeight();
  }
  engine::Vec2 target;
  // The first item sits flush with the start, half its scaled size in. Testing this case first
  // also settles the single-item list, where index 0 is the last index too.
  if (index == 0) {
    target = engine::Vec2(origin.x + c.width / 2.f, origin.y - c.height / 2.f);
  } else if (index == getItemCount() - 1) {
    // The last item sits flush with the far edge of its entry. With origin 20, 200 points of items
    // ahead, a width of 100 and a scaled content width of 80, x is 20 + 200 + 100 - 40 = 280.
    target = engine::Vec2(origin.x + sumWidth + w - c.width / 2.f,
                          origin.y - sumHeight - h + c.height / 2.f);
  } else {
    target = engine::Vec2(origin.x + sumWidth + w / 2.f, origin.y - sumHeight - h / 2.f);
  }
  // Only the coordinate along the list is computed; across it the node keeps its own.
  if (horizontal) target.y = node->getPositionY();
  else target.x = node->getPositionX();
  node->setTag(index);

  const engine::Vec2 shift = horizontal ? engine::Vec2(w, 0.f) : engine::Vec2(0.f, -h);
  for (int i = index + 1; i < getItemCount(); ++i) {
    VoScrollItem* after = items_[static_cast<size_t>(i)];
    engine::Node* afterNode = after->getContentNode();
    VoBase* afterBase = after->getContentBase();
    if (!afterNode || !afterBase) continue;
    // Tags mirror the index in items_, which is how a node is traced back to its record, so they
    // change immediately rather than after the slide.
    afterNode->setTag(afterNode->getTag() + 1);
    afterNode->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::MoveBy::create(duration, shift),
        engine::CallFunc::create([afterBase] { afterBase->saveCurrentPosition(); })));
  }

  ++s_scheduleNo;
  const std::string key = VoUtils::stringAddInt("scrollInsertItemKey", s_scheduleNo, 1);
  VoBase* base = item->getContentBase();
  scheduleOnce(
      [this, held, base, target, horizontal, callback](float) mutable {
        engine::Node* n = held.get();
        // A node that is already a child stays attached. One held by another parent is detached
        // without cleanup, which keeps its actions and schedules alive for the new parent.
        if (n->getParent() != this) {
          if (n->getParent()) n->removeFromParentAndCleanup(false);
          addChild(n, 0);
        }
        engine::Vec2 at = target;
        // Read again here, so a move across the list made during the wait is kept.
        if (horizontal) at.y = n->getPositionY();
        else at.x = n->getPositionX();
        n->setPosition(at);
        base->saveCurrentPosition();
        held.reset();
        // Refreshed before the callback, which therefore sees the new content length.
        refreshScrollContent();
        if (callback) callback(this);
      },
      delay + duration, key);
  return target;
}

engine::Vec2 VoScrollLayer::addItem(VoScrollItem* item, float duration,
                                    const VoScrollEditCallback& callback, float delay) {
  return insertItem(getItemCount(), item, duration, callback, delay);
}

void VoScrollLayer::removeItem(int index, float duration, bool removeNode,
                               const VoScrollEditCallback& callback) {
  // An invalid index ends the call without a schedule, so the callback does not run either.
  if (index < 0 || index >= getItemCount()) return;
  VoScrollItem* item = items_[static_cast<size_t>(index)];
  const bool horizontal = isHScrollbox();
  // The gap closes towards the start: left in a row, up in a column. A removed item 80 high with a
  // spacing of 10 moves the followers up by 90.
  const engine::Vec2 shift = horizontal ? engine::Vec2(-(item->getWidth() + spacing_), 0.f)
                                        : engine::Vec2(0.f, item->getHeight() + spacing_);
  for (int i = index + 1; i < getItemCount(); ++i) {
    VoScrollItem* after = items_[static_cast<size_t>(i)];
    engine::Node* afterNode = after->getContentNode();
    VoBase* afterBase = after->getContentBase();
    if (!afterNode || !afterBase) continue;
    afterNode->setTag(afterNode->getTag() - 1);
    afterNode->runAction(engine::Sequence::create(
        engine::MoveBy::create(duration, shift),
        engine::CallFunc::create([afterBase] { afterBase->saveCurrentPosition(); })));
  }
  // The node is fetched through the record, so this has to come before the release below, which
  // may destroy the record.
  if (removeNode) {
    if (engine::Node* node = item->getContentNode()) node->removeFromParentAndCleanup(true);
  }
  items_.erase(items_.begin() + index);
  item->release();

  ++s_scheduleNo;
  const std::string key = VoUtils::stringAddInt("scrollRemoveItemKey", s_scheduleNo, 1);
  scheduleOnce(
      [this, callback](float) {
        refreshScrollContent();
        if (callback) callback(this);
      },
      duration, key);
}

void VoScrollLayer::removeItem(VoScrollItem* item, float duration, bool removeNode,
                               const VoScrollEditCallback& callback) {
  // The pointer is only compared here and not followed.
  auto found = std::find(items_.begin(), items_.end(), item);
  if (!item || found == items_.end()) return;
  removeItem(static_cast<int>(found - items_.begin()), duration, removeNode, callback);
}

void VoScrollLayer::removeItem(engine::Node* node, float duration, bool removeNode,
                               const VoScrollEditCallback& callback) {
  if (!node) return;
  removeItem(node->getTag(), duration, removeNode, callback);
}

void VoScrollLayer::refreshScrollContent() {
  if (isHScrollbox()) {
    float width = 0.f;
    // Each item brings its spacing, the last one included: three items 100 wide with spacing 10 at
    // scale 0.5 give 330 * 0.5 = 165.
    for (VoScrollItem* item : items_) width += item->getWidth() + spacing_;
    contentWidth_ = width * getScaleX();
  } else {
    float height = 0.f;
    for (VoScrollItem* item : items_) height += item->getHeight() + spacing_;
    contentHeight_ = height * getScaleY();
  }
  // Settling with no distance and no time brings back a list that the new length has left beyond
  // an end.
  if (!paused_) updateScrollPosition(0.f, 0);
}

// The length is taken as it is, so the caller passes it with the layer's scale already applied, as
// refreshScrollContent does.
void VoScrollLayer::setScrollContentLength(float length) {
  if (isHScrollbox()) contentWidth_ = length;
  else contentHeight_ = length;
}

void VoScrollLayer::setSelectedItem(int index) {
  preSelectedItem_ = selectedItem_;
  // The old item is cleared before the new one is set, so selecting the same index again leaves it
  // selected. The range check covers the initial -1 and an index beyond the present count.
  if (preSelectedItem_ >= 0 && preSelectedItem_ < getItemCount()) {
    if (VoBase* base = items_[static_cast<size_t>(preSelectedItem_)]->getContentBase()) {
      base->setIsSelected(false);
    }
  }
  selectedItem_ = index;
  if (index >= 0 && index < getItemCount()) {
    if (VoBase* base = items_[static_cast<size_t>(index)]->getContentBase()) base->setIsSelected(true);
  }
}
