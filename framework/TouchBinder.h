#pragma once

#include <functional>

#include "framework/VoBase.h"

// Wires the three callbacks of a dragged node (may it be taken, may it move there, it was let go)
// to three members of one owner, the way nearly every draggable thing of a scene is wired, so a
// scene names its three handlers once. The owner must outlive the node's callbacks, as a scene
// does the nodes of its own document. A null node is left alone.
class TouchBinder {
 public:
  template <typename Owner, typename TouchAble, typename WillMoveTo, typename TouchEnded>
  static void bind(VoBase* node, Owner* owner, TouchAble touchAble, WillMoveTo willMoveTo, TouchEnded touchEnded) {
    if (!node) return;
    node->setOnTouchAble([owner, touchAble](engine::Node* n, VoTouchEvent* e) -> bool {
      return std::invoke(touchAble, owner, n, e);
    });
    node->setOnWillMoveTo([owner, willMoveTo](engine::Node* n, VoTouchEvent* e) -> bool {
      return std::invoke(willMoveTo, owner, n, e);
    });
    node->setOnTouchEnded([owner, touchEnded](engine::Node* n, VoTouchEvent* e) { std::invoke(touchEnded, owner, n, e); });
  }
};
