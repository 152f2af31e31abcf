#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Node;

// Runs the actions of every node, once per frame, in the order they were added.
// Targets and actions are retained while they run; removing one during an update is safe,
// also from inside the action being stepped (a call-function that stops its own sequence, or
// removes its node with clean-up): what is removed while an update runs is released when the
// update ends. Actions added during an update are stepped in that update.
// The targets' entries lie side by side in one array, walked in order by the frame; an entry
// that is dropped stays in place, marked, until enough of them are there to close the gaps.
class ActionManager : public Ref {
 public:
  ActionManager();
  ~ActionManager() override;

  // Starts the action on the target. `paused` only applies when the target has no running
  // actions yet; otherwise the target keeps its paused state.
  void addAction(Action* action, Node* target, bool paused);
  void removeAllActions();
  void removeAllActionsFromTarget(Node* target);
  void removeAction(Action* action);
  // Removes the first action with the tag.
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  // The first action with the tag, or null.
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  size_t getNumberOfRunningActions() const;
  // A paused target's actions keep their state and are not stepped until it is resumed.
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;

  // Steps every running action by dt seconds.
  void update(float dt);

 private:
  struct Element;
  // The target's entry, valid until an entry is added (the array may move) or the gaps close.
  Element* find(const Node* target);
  const Element* find(const Node* target) const;
  void removeActionAt(Element* element, size_t index);
  void dropElementIfEmpty(Element* element);
  void dropElement(Element* element);
  void compactElements();
  // Keeps an object alive until the outermost update ends, or the removal in progress returns.
  void releaseLater(Ref* object);
  // Releases what was given up, unless an update runs (which does so when it ends).
  void releaseHeldUnlessUpdating();
  void releaseHeld();

  std::vector<Element> elements_;
  std::unordered_map<const Node*, size_t> byTarget_;
  // References given up: the steps still running, or the removal that gave them up, may use the
  // objects; and a release may run a destructor that calls back into this manager.
  std::vector<RefPtr<Ref>> releasedInUpdate_;
  size_t droppedElements_ = 0;
  int updating_ = 0;
};

}  // namespace engine
