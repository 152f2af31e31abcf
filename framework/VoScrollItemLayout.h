#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "framework/VoScrollItem.h"

class VoBase;
class VoScrollLayer;

// How a paging list lays its items out when it is built: records placed one after the other
// along the axis from the window's start, or the layer's own children (layout documents) made
// into items that reach halfway into the gaps to their neighbours. A view over one list, made for
// one build.
class VoScrollItemLayout {
 public:
  explicit VoScrollItemLayout(VoScrollLayer& list) : list_(list) {}

  // The build of VoScrollLayer::initWithItems, with its arguments.
  void layOutItems(const VoScrollItems& items, const engine::Rect& scrollRect,
                   const engine::Rect* touchRect, bool lazyLoad, uint8_t effectOpacity,
                   const engine::Color3B& effectColour, bool itemsClickAble, bool itemTouchRects,
                   bool clip, float spacing, float leadingSpace);
  // The build of VoScrollLayer::initWithSubNodes.
  void layOutSubNodes(bool clip);

 private:
  // How every item is dressed: its pressed look, clicks and touch area.
  struct ItemLook {
    bool effectOff = true;
    uint8_t effectOpacity = 255;
    engine::Color3B effectColour;
    bool clickable = false;
    bool touchRects = false;
  };

  // Holds the new items and drops the old ones with the children, returning the new items'
  // nodes, which must stay held until they are added back.
  std::vector<engine::RefPtr<engine::Node>> replaceItems(const VoScrollItems& items);
  // Starts the content length and returns where the first item goes.
  float startContent(float leadingSpace);
  // Puts one item at the cursor along the axis, moving the cursor past it, and returns how far
  // its anchor sits in from its start.
  float placeItem(VoScrollItem* item, engine::Node* node, float& cursor);
  // Gives one item its touches, look and click.
  void prepareItem(VoScrollItem* item, VoBase* base, engine::Node* node, float offset,
                   const ItemLook& look);
  // The touch and clip areas with a fresh selection.
  void resetForSubNodes(bool clip);
  // The children in scrolling order.
  std::vector<engine::Node*> subNodesInScrollOrder();
  // One item per framework child, reaching into the gaps, noting how far right and how low they
  // reach.
  void addSubNodeItems(const std::vector<engine::Node*>& sorted, float& rightMost, float& lowest);
  // The content those extents span.
  void measureSubNodeContent(float rightMost, float lowest);

  VoScrollLayer& list_;
};
