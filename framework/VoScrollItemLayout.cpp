/*
 * Builds a list's items and measures its content, writing the results straight into the fields of
 * the VoScrollLayer it was given. Item records are placed by a cursor that starts at the window's
 * edge, and their nodes are then dressed and added to the layer; existing children stay where they
 * are and have items made around them. Each item's node carries its index as its tag, by which the
 * list finds the item again. With items to lay out, both ways end by counting pages from the
 * scaled length and going back to page 0.
 */
#include "framework/VoScrollItemLayout.h"

#include <algorithm>

#include "framework/VoScrollLayer.h"

void VoScrollItemLayout::layOutItems(const VoScrollItems& items, const engine::Rect& scrollRect,
                                     const engine::Rect* touchRect, bool lazyLoad,
                                     uint8_t effectOpacity, const engine::Color3B& effectColour,
                                     bool itemsClickAble, bool itemTouchRects, bool clip,
                                     float spacing, float leadingSpace) {
  list_.builtFromSubNodes_ = false;
  list_.scrollRect_ = scrollRect;
  list_.touchRect_ = touchRect ? *touchRect : scrollRect;
  list_.preSelectedItem_ = -2;
  list_.lazyLoad_ = lazyLoad;
  list_.selectedItem_ = -1;
  list_.setCustomizeTouchRect(list_.touchRect_, true);

  // A negative spacing counts as none. It must be settled before the loop, because placeItem also
  // decides by it whether a node keeps its anchor.
  list_.spacing_ = spacing < 0.f ? 0.f : spacing;
  ItemLook look;
  look.effectOff = effectOpacity == 255 && effectColour == engine::Color3B::WHITE;
  look.effectOpacity = effectOpacity;
  look.effectColour = effectColour;
  // Item selection needs clicks even when the caller asked for none, since the selection is made
  // in onItemClicked.
  look.clickable = itemsClickAble || list_.itemSelection_;
  look.touchRects = itemTouchRects;

  // Held until the items are laid out again.
  const std::vector<engine::RefPtr<engine::Node>> held = replaceItems(items);
  if (list_.items_.empty()) return;
  if (clip) list_.setClipArea(list_.scrollRect_, true);
  float cursor = startContent(leadingSpace);
  for (size_t i = 0; i < list_.items_.size(); ++i) {
    VoScrollItem* item = list_.items_[i];
    VoBase* base = item->getContentBase();
    engine::Node* node = item->getContentNode();
    if (!base || !node) continue;
    node->setTag(static_cast<int>(i));
    const float offset = placeItem(item, node, cursor);
    prepareItem(item, base, node, offset, look);
    list_.addChild(node, 0);
  }

  // Items are summed in the layer's own units but the layer moves in its parent's, so the scale
  // goes in before pages are counted: 600 at scale 0.5 is 300, one page of a 300 window.
  list_.contentWidth_ *= list_.getScaleX();
  list_.contentHeight_ *= list_.getScaleY();
  list_.updatePageCount();
  list_.firstPageLoaded_ = false;
  list_.currentPage_ = list_.previousPage_ = 0.f;
}

std::vector<engine::RefPtr<engine::Node>> VoScrollItemLayout::replaceItems(
    const VoScrollItems& items) {
  // The new items (and their nodes, which may be this layer's children already) are held
  // before the old ones and the children go.
  std::vector<engine::RefPtr<engine::Node>> nodes;
  // An item may be in both the old and the new list, so it gains its new reference before
  // releaseItems gives back the old one.
  for (VoScrollItem* item : items) {
    item->retain();
    if (engine::Node* node = item->getContentNode()) nodes.emplace_back(node);
  }
  list_.releaseItems();
  list_.items_ = items;
  list_.removeAllChildrenWithCleanup(true);
  return nodes;
}

// The leading space shifts the first item but is not counted in the content length. A vertical
// list starts from the window's top edge, since y grows upwards.
float VoScrollItemLayout::startContent(float leadingSpace) {
  const engine::Rect& window = list_.scrollRect_;
  if (list_.isHScrollbox()) {
    list_.contentWidth_ = 0.f;
    list_.contentHeight_ = window.size.height;
    return window.origin.x + leadingSpace;
  }
  list_.contentHeight_ = 0.f;
  list_.contentWidth_ = window.size.width;
  return window.getMaxY() - leadingSpace;
}

// Without spacing the node keeps its anchor and is shifted to suit: width 100 and anchor 0.5 at
// cursor 0 put it at x 50 and return 50. With spacing the anchor is moved to the item's leading
// edge, so the offset is 0.
float VoScrollItemLayout::placeItem(VoScrollItem* item, engine::Node* node, float& cursor) {
  const engine::Vec2 anchor = node->getAnchorPoint();
  const float spacing = list_.spacing_;
  float offset = 0.f;
  if (list_.isHScrollbox()) {
    if (spacing > 0.f) node->setAnchorPoint(engine::Vec2(0.f, anchor.y));
    else offset = item->getWidth() * anchor.x;
    node->setPositionX(cursor + offset);
    // The spacing is added after the last item too: three items of 100 with spacing 10 measure
    // 330.
    list_.contentWidth_ += item->getWidth() + spacing;
    cursor += item->getWidth() + spacing;
  } else {
    if (spacing > 0.f) node->setAnchorPoint(engine::Vec2(anchor.x, 1.f));
    else offset = item->getHeight() * (1.f - anchor.y);
    node->setPositionY(cursor - offset);
    list_.contentHeight_ += item->getHeight() + spacing;
    cursor -= item->getHeight() + spacing;
  }
  return offset;
}

void VoScrollItemLayout::prepareItem(VoScrollItem* item, VoBase* base, engine::Node* node,
                                     float offset, const ItemLook& look) {
  base->saveCurrentProperties();
  // A drag that starts on an item must reach the list too.
  base->setTouchSwallowsTouches(false);
  // A list priority of -10 gives the items -11; at 0 their own priority is left alone.
  if (list_.touchPriority_ != 0) base->setTouchPriority(list_.touchPriority_ - 1);
  base->setClickAble(look.clickable);
  if (look.effectOff) {
    base->noClickMoveEffect();
  } else {
    base->setEffectOpacity(look.effectOpacity);
    base->setEffectColor(look.effectColour);
  }
  if (list_.selectedSuffix_) {
    base->setSelectedSpriteSuffix(list_.selectedSuffix_, list_.selectedFile_, false);
  }
  const engine::Rect& touchRect = list_.touchRect_;
  if (look.touchRects && VoBase::nodeVoInstanceType(node) == 2) {
    const engine::Vec2 at = node->getPosition();
    if (list_.isHScrollbox()) {
      // The rect is relative to the node's position. With width 100 and offset 50 it runs from -50
      // to 50 and so covers the item, while across the axis it spans the list's whole touch area.
      base->setCustomizeTouchRect(engine::Rect(-offset, touchRect.origin.y - at.y,
                                               item->getWidth(), touchRect.size.height),
                                  true);
    } else {
      base->setCustomizeTouchRect(engine::Rect(touchRect.origin.x - at.x, -offset,
                                               touchRect.size.width, item->getHeight()),
                                  true);
    }
  }
  if (look.clickable) {
    // The list pointer is captured rather than this, because the layout object is a temporary that
    // is gone once the build returns.
    VoScrollLayer* list = &list_;
    base->setOnClick([list](engine::Node* n, VoTouchEvent* e) { list->onItemClicked(n, e); });
  }
}

void VoScrollItemLayout::layOutSubNodes(bool clip) {
  resetForSubNodes(clip);
  float rightMost = 0.f;
  float lowest = 99999.f;
  addSubNodeItems(subNodesInScrollOrder(), rightMost, lowest);
  measureSubNodeContent(rightMost, lowest);
  // The position the layer has now becomes its start, from which the scroll bounds and pages are
  // counted.
  list_.firstPagePosition_ = list_.getPosition();
  list_.updatePageCount();
  list_.firstPageLoaded_ = false;
  list_.currentPage_ = list_.previousPage_ = 0.f;
}

void VoScrollItemLayout::resetForSubNodes(bool clip) {
  list_.builtFromSubNodes_ = true;
  list_.scrollRect_ = list_.getBoundingBox();
  if (clip) list_.setClipArea(list_.scrollRect_, true);
  list_.touchRect_ = list_.scrollRect_;
  list_.setCustomizeTouchRect(list_.touchRect_, true);
  list_.preSelectedItem_ = -2;
  list_.selectedItem_ = -1;
  // Only the item records go; the children stay, because the new items are made from them.
  list_.releaseItems();
}

// Left to right, or top to bottom; children on the same line keep their order.
std::vector<engine::Node*> VoScrollItemLayout::subNodesInScrollOrder() {
  std::vector<engine::Node*> sorted = list_.getChildren();
  if (list_.isHScrollbox()) {
    std::stable_sort(sorted.begin(), sorted.end(), [](engine::Node* a, engine::Node* b) {
      return a->getPositionX() < b->getPositionX();
    });
  } else {
    std::stable_sort(sorted.begin(), sorted.end(), [](engine::Node* a, engine::Node* b) {
      return a->getPositionY() < b->getPositionY();
    });
    std::reverse(sorted.begin(), sorted.end());
  }
  return sorted;
}

// Neighbours share the middle of the gap between them. Boxes at 10 to 110 and 130 to 230 give a
// first item from 0 to 120 and a second from 120 to 230; the outer edges are the layer's start and
// the last box's end.
void VoScrollItemLayout::addSubNodeItems(const std::vector<engine::Node*>& sorted, float& rightMost,
                                         float& lowest) {
  const bool horizontal = list_.isHScrollbox();
  const engine::Size size = list_.getContentSize();
  bool havePrevious = false;
  float previousEdge = 0.f;
  for (size_t k = 0; k < sorted.size(); ++k) {
    engine::Node* child = sorted[k];
    VoBase* base = VoBase::convertToVoBase(child);
    if (!base) continue;
    base->setTouchSwallowsTouches(false);
    if (list_.touchPriority_ != 0) base->setTouchPriority(list_.touchPriority_ - 1);
    const engine::Rect box = child->getBoundingBox();
    engine::Node* next = k + 1 < sorted.size() ? sorted[k + 1] : nullptr;
    float width, height;
    if (horizontal) {
      const float start = havePrevious ? (previousEdge + box.getMinX()) / 2.f : 0.f;
      const float end =
          next ? (box.getMaxX() + next->getBoundingBox().getMinX()) / 2.f : box.getMaxX();
      width = end - start;
      height = size.height;
      previousEdge = box.getMaxX();
    } else {
      const float top = havePrevious ? (previousEdge + box.getMaxY()) / 2.f : size.height;
      const float bottom =
          next ? (box.getMinY() + next->getBoundingBox().getMaxY()) / 2.f : box.getMinY();
      height = top - bottom;
      width = size.width;
      previousEdge = box.getMinY();
    }
    havePrevious = true;
    rightMost = std::max(rightMost, box.getMaxX());
    lowest = std::min(lowest, box.getMinY());
    // The index comes from items_ and not from k, since children that are no VoBase are passed
    // over without an item.
    child->setTag(static_cast<int>(list_.items_.size()));
    VoScrollItem* item = VoScrollItem::create(base, width, height);
    // items_ owns one reference to each item, which releaseItems gives back.
    item->retain();
    list_.items_.push_back(item);
  }
}

// Box edges are in the layer's own units and need the scale, while the window came from the
// bounding box and already has it. A child hanging below the layer has a negative low edge and
// lengthens the content: height 300 and lowest -500 give 800 at scale 1.
void VoScrollItemLayout::measureSubNodeContent(float rightMost, float lowest) {
  if (list_.isHScrollbox()) {
    list_.contentWidth_ = (list_.items_.empty() ? 0.f : rightMost) * list_.getScaleX();
    list_.contentHeight_ = list_.scrollRect_.size.height;
  } else {
    list_.contentWidth_ = list_.scrollRect_.size.width;
    // Without items there is no content, rather than a length counted from the far sentinel.
    list_.contentHeight_ =
        list_.items_.empty() ? 0.f : list_.scrollRect_.size.height - lowest * list_.getScaleY();
  }
}
