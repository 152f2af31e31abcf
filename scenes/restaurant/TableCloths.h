#pragma once

#include "engine/base/Types.h"

class DeskPopLayer;
class P051;
class VoSprite;
class VoTouchEvent;

namespace engine {
class Node;
}

// The table cloths of the two dining floors: a tap on the drawn cloth opens the picker, and the
// cloth chosen there replaces the floor's old one with a fade and a shine, and is remembered for
// the floor.
class TableCloths {
 public:
  explicit TableCloths(P051& scene);

  // The picker and both floors' cloths as chosen before.
  void initDesk();
  // Shows both floors' cloths; with changed, a new cloth for the floor in view replaces the old one.
  void updateDesk(bool changed, int cloth);
  bool onDeskTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onDeskWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onDeskTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onDeskClicked();

  // ----- what the player sees -----
  DeskPopLayer* picker() const { return deskPopLayer_; }
  // The cloth of floor 2 or 3; null when the layout lacks it.
  VoSprite* cloth(int floor) const;

 private:
  P051& scene_;
  DeskPopLayer* deskPopLayer_ = nullptr;
  VoSprite* f2Cloth_ = nullptr;
  VoSprite* f3Cloth_ = nullptr;
  engine::Vec2 deskTouchStart_;
  bool deskTouchMoved_ = false;
};
