#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

struct ClothTemplate;
class P031;
class VoButton;
class VoLayer;
class VoScrollLayer;
class VoTouchEvent;

namespace engine {
class Node;
}

// The wardrobe of the chef in front: the clothes list, with a mark on what is new, a lock and a
// level badge on what the chef's level does not reach yet and a ring round what is worn. A piece
// dragged onto the chef or tapped is worn (or, when worn, taken off for the default); a locked one
// says which level earns it. The reset button dresses the chef in the defaults again.
class StaffWardrobe {
 public:
  // The clothes table has this many rows per chef; rows 1 to 3 are the defaults, not listed.
  static constexpr int kClothRows = 30;
  // The list holds one entry that is no item.
  static constexpr int kClothExtraEntries = 1;
  // The first listed piece of clothing is number 4.
  static constexpr int kFirstClothNumber = 4;

  // Where a touch on a piece of clothing is: held after the press, handed to the list, pulled out
  // (a copy follows the finger), or a level-locked piece pulled sideways, whose touch has ended.
  enum class ClothTouch { kIdle, kPressed, kScrolling, kDraggedOut, kLockedPull };

  explicit StaffWardrobe(P031& scene);

  // The clothes list and the reset button, from the layout.
  void initWardrobe();
  // Binds and refreshes every listed piece.
  void updateClothData();
  // Refreshes every listed piece without binding its handlers again.
  void checkClothItems();
  void checkClothItem(VoLayer* item);
  bool onClothItemTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onClothItemWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onClothItemTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onClothItemClicked(engine::Node* node, VoTouchEvent* event);
  // The reset button shows with the clothes board, and takes presses while the chef wears
  // anything but the defaults.
  void showResetButton(bool shown);
  void checkRestButtonEnable();
  void onResetButtonClicked(engine::Node* node, VoTouchEvent* event);

  // ----- what the player sees -----
  VoScrollLayer* list() const { return clothScroll; }
  ClothTouch getClothTouch() const { return clothTouch; }

 private:
  // The first sideways move on a piece: a locked one ends its touch, a free one is pulled out.
  bool pullOut(VoLayer* item, VoTouchEvent* event);
  // The copy that follows the finger and the one that keeps the piece's place in the list.
  void makeCopies(VoLayer* item);
  // The pulled piece was let go on the chef: the copy fades and the piece is worn.
  void dropOnChef(VoLayer* item, VoTouchEvent* event);
  // Ends a touch on a piece of clothing: the copies go, the piece is back at its place.
  void settleClothItem(VoLayer* item);
  // Wears the piece of the row, or takes it off for the default when it is worn; a row of no part
  // a chef wears changes nothing.
  void wearOrTakeOff(const ClothTemplate& row, int number);

  P031& scene_;
  VoScrollLayer* clothScroll = nullptr;
  VoButton* resetBtn = nullptr;
  ClothTouch clothTouch = ClothTouch::kIdle;
  engine::Vec2 touchStartPos;
  // While a piece is pulled out: the copy that follows the finger (in the layout) and the one
  // that keeps its place in the list.
  engine::RefPtr<engine::Node> clothFloating;
  engine::RefPtr<engine::Node> clothPlaceholder;
};
