#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "shell/ZOrder.h"

class CookingStep;
class VoBase;
class VoScrollLayer;
struct VoTouchEvent;

namespace engine {
class Node;
class Touch;
}  // namespace engine

// How one side board lays its items in one scene. The defaults are the plain board: one copy on
// the plate at a time, lifted to 1.2 in a tenth of a second and chased by the finger.
struct SideBoardPlatingStyle {
  // Beyond this many copies on the plate a new one takes the place of the oldest.
  std::size_t mostPlated = 1;
  // Dragged out of its list the item goes to this scale and to the finger in this time; a chased
  // lift stops at the finger's next move, which the item then follows at once.
  float liftScale = 1.2f;
  float liftSeconds = 0.1f;
  bool liftChased = true;
  // The opacity the item (and so its copy) takes as it leaves the list; none keeps its own.
  std::optional<uint8_t> liftOpacity;
  // The copies lie at this depth in their container; counted, each copy taken or laid lies
  // above the one before.
  int copyZOrder = ZOrder::SideBoardPlating::kCopy;
  bool countsZOrder = false;
  // Whether the layout moves a dragged item as well, once it is out of its list.
  bool layoutMovesItem = true;
  // The list is lifted while an item is out; it goes back to its own depth at the release.
  bool restoresListZOrder = false;
  // Laid: the copy settles to this scale (or this share of the scale it has) in this time.
  float laidScale = 1.f;
  bool laidScaleOfOwn = false;
  float laidSeconds = 0.1f;
  // The sparkle greets each item the first time it is laid (its user tag then turns from -1 to
  // 1), or every time.
  bool sparklesOnce = true;
  // A copy on the plate taken again swells to 1.1 (of its own scale, which it settles back to,
  // or of 1, back to 1) and goes to the finger in this time; it may first stop what it was doing.
  float copyTakeSeconds = 0.1f;
  bool copyScaleOfOwn = false;
  bool copyTakeStopsActions = false;
  // Whether a copy laid again on the plate sounds.
  bool copyLaidSound = true;
};

// What a scene decides for its board.
struct SideBoardPlatingHooks {
  // Whether a finger there lays the item.
  std::function<bool(engine::Touch*)> isPlace;
  // Whether a copy on the plate let go stays; unset, the finger decides as for a board item.
  std::function<bool(VoBase* copy, engine::Touch*)> isCopyPlace;
  // The board's hint, asked for whenever the plate is empty again.
  std::function<void()> hint;
  // An item taken out of the list, and dropped again (wherever).
  std::function<void(VoBase* item)> taken;
  std::function<void(VoBase* item)> dropped;
  // When set, a laid item is used by the scene instead of kept on the plate.
  std::function<void(VoBase* item, VoBase* copy)> use;
};

// A side board's items laid on a plate: an item dragged out of the board's list leaves a copy
// that follows the finger, fades away from the place and is laid there (or flies home); copies on
// the plate can be taken again, moved about on it, or dragged off it, which brings their board
// item back. The next button shows while something lies on the plate. The scene owns it.
class SideBoardPlating {
 public:
  SideBoardPlating(CookingStep& step, VoScrollLayer* list, engine::Node* container, SideBoardPlatingStyle style,
                   SideBoardPlatingHooks hooks);

  // The board's item at the next index (null keeps the index of the ones after it).
  void addItem(VoBase* item);
  // The copies on the plate stay where they lie, no longer to be moved, and are left to the dish.
  void settle();

  VoScrollLayer* getList() const { return list_; }
  const std::vector<VoBase*>& getItems() const { return items_; }
  const std::vector<VoBase*>& getPlaced() const { return placed_; }
  // The copy laid last, null while the plate is empty.
  VoBase* lastPlaced() const { return placed_.empty() ? nullptr : placed_.back(); }

  bool onItemTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onItemWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onItemTouchEnded(engine::Node* node, VoTouchEvent* event);
  bool onCopyTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onCopyWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onCopyTouchEnded(engine::Node* node, VoTouchEvent* event);

 private:
  int nextZOrder();
  void liftOut(VoBase* item, engine::Node* node, VoTouchEvent* event);
  void lay(VoBase* item, VoBase* copy);
  void sendHome(VoBase* item);
  void keep(VoBase* item, VoBase* copy);
  void takeOff(VoBase* copy);
  void hintWhenEmpty();
  bool isCopyPlace(VoBase* copy, engine::Touch* touch) const;

  CookingStep& step_;
  VoScrollLayer* list_;
  engine::Node* container_;
  SideBoardPlatingStyle style_;
  SideBoardPlatingHooks hooks_;
  std::vector<VoBase*> items_;
  std::vector<VoBase*> placed_;
  int zOrder_;
  bool overPlace_ = false;
};
