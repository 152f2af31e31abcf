#pragma once

#include "engine/base/Types.h"

class P031;
class VoLayer;
class VoScrollLayer;
class VoTouchEvent;

namespace engine {
class Node;
}

// The kitchen tools of the chef in front: the tool list, each tool locked (the chef's level does
// not reach it yet), free to equip, or equipped (ringed), with a mark on what is new. A tap on a
// tool opens the tool panel with it (a second tap on the same tool closes the panel); a move
// hands the touch to the list.
class StaffToolList {
 public:
  static constexpr int kToolRows = 18;
  // The list holds five entries that are no items.
  static constexpr int kToolExtraEntries = 5;
  // The states of a tool item, as the panel reads them.
  static constexpr const char* kLock = "lock";
  static constexpr const char* kEquiped = "equiped";
  static constexpr const char* kUnlock = "unlock";

  // Where a touch on a tool is: pressed (it may still be a tap), or handed to the list.
  enum class ToolTouch { kPressed, kScrolling };

  explicit StaffToolList(P031& scene);

  // The tool list, from the layout.
  void initToolList();
  // Binds and refreshes every listed tool.
  void updateCookToolData();
  // Refreshes every listed tool without binding its handlers again.
  void checkCookToolItems();
  void checkCookToolItem(VoLayer* item);
  bool onCookToolItemTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onCookToolItemWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onCookToolItemTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onCookToolItemClicked(engine::Node* node, VoTouchEvent* event);

  VoScrollLayer* list() const { return itemScroll; }

 private:
  P031& scene_;
  VoScrollLayer* itemScroll = nullptr;
  ToolTouch toolTouch = ToolTouch::kPressed;
  engine::Vec2 touchStartPos;
};
