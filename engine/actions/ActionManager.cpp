#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Gaps left by dropped entries are closed when there are this many, or when they are half the
// array: rarely enough that a frame ending one target's actions does not renumber them all.
constexpr size_t kGapsBeforeCompacting = 64;
}  // namespace

// The actions of one target. While the element is being stepped, removed actions leave null
// holes so that the indices of the loop stay valid; dropped elements stay in the list, marked,
// until the gaps are closed at the end of an outermost update. The first action is held in the
// element itself: most targets run one action at a time, and the frame then reads it without
// another indirection.
struct ActionManager::Element {
  RefPtr<Node> target;
  RefPtr<Action> first;
  std::vector<RefPtr<Action>> rest;
  // Slots in use (holes included): `first`, then `rest`.
  size_t count = 0;
  size_t liveCount = 0;
  int iterating = 0;
  bool paused = false;
  bool dropped = false;
  bool hasHoles = false;

  Action* at(size_t index) const { return index == 0 ? first.get() : rest[index - 1].get(); }
  RefPtr<Action>& slot(size_t index) { return index == 0 ? first : rest[index - 1]; }
  size_t indexOf(const Action* action) const {
    for (size_t i = 0; i < count; ++i) {
      if (at(i) == action) return i;
    }
    return count;
  }
  void push(Action* action) {
    if (count == 0) {
      first = action;
    } else {
      rest.emplace_back(action);
    }
    ++count;
  }
  void erase(size_t index) {
    if (index == 0) {
      first = rest.empty() ? nullptr : std::move(rest.front());
      if (!rest.empty()) rest.erase(rest.begin());
    } else {
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(index - 1));
    }
    --count;
  }
  void closeHoles() {
    std::vector<RefPtr<Action>> kept;
    kept.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      if (slot(i)) kept.push_back(std::move(slot(i)));
    }
    first = nullptr;
    rest.clear();
    count = 0;
    for (RefPtr<Action>& action : kept) push(action.get());
  }
  // Empties the element, handing its actions over in order.
  std::vector<RefPtr<Action>> takeAll() {
    std::vector<RefPtr<Action>> all;
    all.reserve(count);
    for (size_t i = 0; i < count; ++i) all.push_back(std::move(slot(i)));
    first = nullptr;
    rest.clear();
    count = 0;
    return all;
  }
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
  removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : &elements_[it->second];
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : &elements_[it->second];
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    logPrint(LogPriority::WARN, "engine", "ActionManager: addAction without %s",
             action ? "a target" : "an action");
    return;
  }
  // An action holds the state of one run on one node; running it again (here or on another
  // node) would corrupt the run in progress.
  if (const Element* running = find(action->getOriginalTarget())) {
    if (running->indexOf(action) != running->count) {
      logPrint(LogPriority::WARN, "engine", "ActionManager: the action is running already; run a clone");
      return;
    }
  }
  Element* element = find(target);
  if (!element) {
    byTarget_.emplace(target, elements_.size());
    element = &elements_.emplace_back();
    element->target = target;
    element->paused = paused;
  }
  element->push(action);
  ++element->liveCount;
  action->startWithTarget(target);
}

void ActionManager::releaseLater(Ref* object) {
  if (object) releasedInUpdate_.emplace_back(object);
}

void ActionManager::releaseHeldUnlessUpdating() {
  if (updating_ == 0) releaseHeld();
}

void ActionManager::releaseHeld() {
  // A release may run a destructor that calls back into this manager, which is consistent now
  // and releases at once, since no update runs.
  while (!releasedInUpdate_.empty()) {
    std::vector<RefPtr<Ref>> held;
    held.swap(releasedInUpdate_);
    for (RefPtr<Ref>& object : held) object = nullptr;
  }
}

void ActionManager::removeActionAt(Element* element, size_t index) {
  // Released last, once the element no longer lists it.
  RefPtr<Action> action = std::move(element->slot(index));
  if (element->iterating == 0) {
    element->erase(index);
  } else {
    element->hasHoles = true;
  }
  --element->liveCount;
  releaseLater(action.get());
}

void ActionManager::dropElementIfEmpty(Element* element) {
  if (!element->dropped && element->liveCount == 0) dropElement(element);
}

void ActionManager::dropElement(Element* element) {
  // The structures are consistent before anything is released: a release may delete a node or an
  // action whose destructor calls back into this manager.
  byTarget_.erase(element->target);
  element->dropped = true;
  ++droppedElements_;
  std::vector<RefPtr<Action>> actions = element->takeAll();
  element->liveCount = 0;
  RefPtr<Node> target = std::move(element->target);
  // The actions go before their target.
  for (RefPtr<Action>& action : actions) releaseLater(action.get());
  actions.clear();
  releaseLater(target.get());
  target = nullptr;
}

void ActionManager::compactElements() {
  droppedElements_ = 0;
  std::erase_if(elements_, [](const Element& element) { return element.dropped; });
  for (size_t i = 0; i < elements_.size(); ++i) byTarget_[elements_[i].target.get()] = i;
}

void ActionManager::removeAllActions() {
  for (Element& element : elements_) {
    if (!element.dropped) dropElement(&element);
  }
  releaseHeldUnlessUpdating();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  if (Element* element = find(target)) dropElement(element);
  releaseHeldUnlessUpdating();
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Element* element = find(action->getOriginalTarget());
  if (!element) return;
  const size_t index = element->indexOf(action);
  if (index == element->count) return;
  removeActionAt(element, index);
  dropElementIfEmpty(element);
  releaseHeldUnlessUpdating();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Element* element = find(target);
  if (!element || tag == Action::INVALID_TAG) return;
  for (size_t i = 0; i < element->count; ++i) {
    Action* action = element->at(i);
    if (action && action->getTag() == tag) {
      removeActionAt(element, i);
      break;
    }
  }
  dropElementIfEmpty(element);
  releaseHeldUnlessUpdating();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  Element* element = find(target);
  if (!element || tag == Action::INVALID_TAG) return;
  // Nothing is released before the loop ends, so the element stays as it is meanwhile.
  for (size_t i = element->count; i-- > 0;) {
    Action* action = element->at(i);
    if (action && action->getTag() == tag) removeActionAt(element, i);
  }
  dropElementIfEmpty(element);
  releaseHeldUnlessUpdating();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  const Element* element = find(target);
  if (!element || tag == Action::INVALID_TAG) return nullptr;
  for (size_t i = 0; i < element->count; ++i) {
    Action* action = element->at(i);
    if (action && action->getTag() == tag) return action;
  }
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  const Element* element = find(target);
  return element ? element->liveCount : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
  size_t count = 0;
  for (const Element& element : elements_) {
    if (!element.dropped) count += element.liveCount;
  }
  return count;
}

void ActionManager::pauseTarget(Node* target) {
  if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  const Element* element = find(target);
  return element && element->paused;
}

void ActionManager::update(float dt) {
  ++updating_;
  // Elements added during the loop are appended and stepped too; size() is read every time. An
  // append may move the array, so the element is looked up again after every call out of here.
  for (size_t i = 0; i < elements_.size(); ++i) {
    if (elements_[i].dropped || elements_[i].paused) continue;
    // The steps may remove every action and the node itself; what they remove stays alive
    // until the update ends, so neither needs a reference of its own here.
    ++elements_[i].iterating;
    for (size_t j = 0; j < elements_[i].count; ++j) {
      if (elements_[i].dropped || elements_[i].paused) break;
      Action* action = elements_[i].at(j);
      if (!action) continue;
      action->step(dt);
      // The step may have removed the action, or every action of the target.
      if (!elements_[i].dropped && elements_[i].at(j) == action && action->isDone()) {
        action->stop();
        Element& element = elements_[i];
        if (!element.dropped && j < element.count && element.at(j) == action) {
          removeActionAt(&element, j);
        }
      }
    }
    Element& element = elements_[i];
    --element.iterating;
    if (!element.dropped) {
      if (element.iterating == 0 && element.hasHoles) {
        element.closeHoles();
        element.hasHoles = false;
      }
      if (element.liveCount == 0) dropElement(&element);
    }
  }
  if (--updating_ == 0) {
    if (droppedElements_ >= kGapsBeforeCompacting || droppedElements_ * 2 > elements_.size()) {
      compactElements();
    }
    releaseHeld();
  }
}

}  // namespace engine
