#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "framework/VoScrollLayer.h"

// Editing a built paging list while it is on screen: an item goes in or out, the items after it
// slide to their new places, and only when the slide is over is the content length recomputed
// and the caller told; also the list's selection of one item. A view over one list, made for one
// edit; what an edit leaves pending is held by the list's own scheduled steps.
class VoScrollItemEditor {
 public:
  explicit VoScrollItemEditor(VoScrollLayer& list) : list_(list) {}

  // The edits of VoScrollLayer's insertItem, removeItem (by index), refreshScrollContent and
  // setSelectedItem, with their arguments.
  engine::Vec2 insert(int index, VoScrollItem* item, float duration,
                      const VoScrollEditCallback& callback, float delay);
  void remove(int index, float duration, bool removeNode, const VoScrollEditCallback& callback);
  void refreshContent();
  void select(int index);

 private:
  // Where an item inserted at the index comes to stand (its cross-axis coordinate kept).
  engine::Vec2 insertionPoint(int index, VoScrollItem* item, engine::Node* node);
  // The items after the index move up one place: after `delay` they slide on by `shift`.
  void slideAfterInsert(int index, const engine::Vec2& shift, float duration, float delay);
  // After `wait` the held node joins the list at the target, and the list is refreshed.
  void scheduleJoin(engine::RefPtr<engine::Node> held, VoBase* base, const engine::Vec2& target,
                    const VoScrollEditCallback& callback, float wait);

  VoScrollLayer& list_;
};
