#pragma once

#include <functional>
#include <vector>

class P012;
class VoLayer;
class VoScrollLayer;
class VoSprite;
class VoTouchEvent;
namespace engine {
class CallFunc;
class Node;
}  // namespace engine

// A side board of the table arrangement: a layer parked off the right edge with a scrolling list
// of six items, that slides in and out. An item is dragged out of the list to the left, follows
// the finger as a clone, and flies back into the list when it is let go anywhere else.
class SideBoard {
 public:
  static constexpr int kItems = 6;

  explicit SideBoard(P012& scene);
  SideBoard(const SideBoard&) = delete;
  SideBoard& operator=(const SideBoard&) = delete;

  // The board of the name parked off the right edge, off, and each of its list's items "01" to
  // "06" found, tagged by its index and handed to `wire` for its touches (plates also take the
  // plate's kind as their user tag). Nothing without the board.
  void init(const char* name, bool plates, const std::function<void(VoSprite*)>& wire);
  // The board is off while it slides in or out; then the action.
  void moveIn(engine::CallFunc* action);
  void moveOut(engine::CallFunc* action);
  // It comes in with its list at the far end, the list runs through its range, then ready.
  void offer(const std::function<void()>& ready);

  // An item is taken: no hint, no mark, off and swelling a little.
  void holdItem(engine::Node* node);
  // A move of an item: out of its list by a drag to the left (a cloth swells, a plate takes its
  // own size), then after the finger. Whether it follows the finger, so its mark is due.
  bool moveItem(VoSprite* item, VoTouchEvent* event, bool cloth);
  // It flies back into its list, and the hint from the board comes again.
  void sendItemBack(VoSprite* item, VoScrollLayer* list);
  // Its drop is used: back in its place at once, letting go of its clone.
  static void putBackInList(VoSprite* item);
  static void resumeList(VoScrollLayer* list);
  // A hidden item fades in again and takes touches when it is shown.
  static void offerAgain(VoSprite* item);
  // The list a board item scrolls in: the item's parent.
  static VoScrollLayer* listOf(engine::Node* item);

  VoLayer* getLayer() const { return layer_; }
  const std::vector<VoSprite*>& getItems() const { return items_; }

 private:
  void place();

  P012& scene_;
  VoLayer* layer_ = nullptr;
  VoScrollLayer* list_ = nullptr;
  std::vector<VoSprite*> items_;
};
