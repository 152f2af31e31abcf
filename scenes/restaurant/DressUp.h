#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/base/RefPtr.h"

namespace engine {
class Node;
}  // namespace engine

class Chef;
class VoLayer;
class VoScrollLayer;
class VoSprite;
struct VoTouchEvent;

// Dresses a chef from a wardrobe panel: a set of three scrolling lists (hats, cloths, shoes) for
// the girl and one for the boy. Tapping an item puts it on, dragging it out of its list to the
// right and dropping it on the chef does the same, and tapping the worn item takes it off, which
// puts the part's default back on. An item's picture file ends in the two digits of its row of
// the chef's clothes table ("..._05.png"). A plain object working on a panel its caller built.
class DressUp {
 public:
  // Null, with a log line, when the panel lacks the nodes the wardrobe needs. The caller deletes
  // the object; deleting it unbinds the items.
  static DressUp* create(VoLayer* panel);
  ~DressUp();
  DressUp(const DressUp&) = delete;
  DressUp& operator=(const DressUp&) = delete;

  // Shows the chef's set (hidden until then) and marks the items it wears.
  void setDressUpModel(Chef* chef);
  // Slides the shown set's lists to their first page and back, once.
  void runShowAllAction();
  // Puts the item on the chef by the list's part (0 hat, 1 cloth, 2 shoes); 0 takes the part off,
  // which dresses its default.
  void changeCloth(VoScrollLayer* list, VoSprite* item, int index);
  // Marks the list's item of that index as worn (its picture becomes the cancel mark).
  void restoreScrolLayer(VoScrollLayer* list, int index);

  bool onClothItemTouchBegin(engine::Node* node, VoTouchEvent* event);
  bool onClothItemTouchMove(engine::Node* node, VoTouchEvent* event);
  void onClothItemTouchEnd(engine::Node* node, VoTouchEvent* event);
  void onClothItemTouchClick(engine::Node* node, VoTouchEvent* event);

  // The set (0 girl, 1 boy) and part's list, or null.
  VoScrollLayer* getList(int set, int part) const;
  int getCurrentSet() const { return currentSet_; }
  // The item number a picture file stands for: its two digits before ".png"; -1 without them.
  static int itemNumberOf(const std::string& file);

 private:
  DressUp() = default;
  bool init(VoLayer* panel);
  VoScrollLayer* listOf(engine::Node* item) const;
  // The dragged copy stops following the item and the item forgets it.
  static void endDrag(VoSprite* item);

  engine::RefPtr<VoLayer> panel_;
  Chef* chef_ = nullptr;
  bool showAllPending_ = true;
  std::array<VoLayer*, 2> sets_{};
  // Girl hat, cloth, shoes; boy hat, cloth, shoes.
  std::array<VoScrollLayer*, 6> lists_{};
  int currentSet_ = 0;
  VoSprite* cancelIcon_ = nullptr;
  // Each item's list.
  std::map<engine::Node*, VoScrollLayer*> itemLists_;
};
