#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

namespace engine {

// The actions of one target. While the element is being stepped, removed actions leave null
// holes so that the indices of the loop stay valid; dropped elements stay in the list, marked,
// until the outermost update ends.
struct ActionManager::Element {
  RefPtr<Node> target;
  std::vector<RefPtr<Action>> actions;
  size_t liveCount = 0;
  bool paused = false;
  bool dropped = false;
  int iterating = 0;
  bool hasHoles = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
  removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    logPrint(LogPriority::WARN, "engine", "ActionManager: addAction without %s",
             action ? "a target" : "an action");
    return;
  }
  // An action holds the state of one run on one node; running it again (here or on another
  // node) would corrupt the run in progress.
  if (Element* running = find(action->getOriginalTarget())) {
    if (std::find(running->actions.begin(), running->actions.end(), action) != running->actions.end()) {
      logPrint(LogPriority::WARN, "engine", "ActionManager: the action is running already; run a clone");
      return;
    }
  }
  Element* element = find(target);
  if (!element) {
    elements_.push_back(std::make_unique<Element>());
    element = elements_.back().get();
    element->target = target;
    element->paused = paused;
    byTarget_.emplace(target, element);
  }
  element->actions.push_back(action);
  ++element->liveCount;
  action->startWithTarget(target);
}

void ActionManager::releaseLater(Ref* object) {
  if (updating_ > 0 && object) releasedInUpdate_.emplace_back(object);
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
  RefPtr<Action> action = std::move(element->actions[index]);
  if (element->iterating == 0) {
    element->actions.erase(element->actions.begin() + static_cast<std::ptrdiff_t>(index));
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
  std::vector<RefPtr<Action>> actions;
  actions.swap(element->actions);
  element->liveCount = 0;
  RefPtr<Node> target = std::move(element->target);
  if (updating_ > 0) {
    hasDroppedElements_ = true;
  } else {
    std::erase_if(elements_, [element](const std::unique_ptr<Element>& e) { return e.get() == element; });
  }
  // The actions go before their target.
  for (RefPtr<Action>& action : actions) releaseLater(action.get());
  actions.clear();
  releaseLater(target.get());
  target = nullptr;
}

void ActionManager::compactElements() {
  hasDroppedElements_ = false;
  std::erase_if(elements_, [](const std::unique_ptr<Element>& element) { return element->dropped; });
}

void ActionManager::removeAllActions() {
  std::vector<Element*> live;
  for (const auto& element : elements_) {
    if (!element->dropped) live.push_back(element.get());
  }
  for (Element* element : live) dropElement(element);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  if (Element* element = find(target)) dropElement(element);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Element* element = find(action->getOriginalTarget());
  if (!element) return;
  auto& actions = element->actions;
  auto it = std::find(actions.begin(), actions.end(), action);
  if (it == actions.end()) return;
  removeActionAt(element, static_cast<size_t>(it - actions.begin()));
  dropElementIfEmpty(element);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Element* element = find(target);
  if (!element || tag == Action::INVALID_TAG) return;
  for (size_t i = 0; i < element->actions.size(); ++i) {
    Action* action = element->actions[i];
    if (action && action->getTag() == tag) {
      removeActionAt(element, i);
      break;
    }
  }
  dropElementIfEmpty(element);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  Element* element = find(target);
  if (!element || tag == Action::INVALID_TAG) return;
  for (size_t i = element->actions.size(); i-- > 0;) {
    Action* action = element->actions[i];
    // A release may run a destructor that touches this element; re-check the bounds each time.
    if (i < element->actions.size() && action && action->getTag() == tag) removeActionAt(element, i);
  }
  dropElementIfEmpty(element);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Element* element = find(target);
  if (!element || tag == Action::INVALID_TAG) return nullptr;
  for (Action* action : element->actions) {
    if (action && action->getTag() == tag) return action;
  }
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Element* element = find(target);
  return element ? element->liveCount : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
  size_t count = 0;
  for (const auto& element : elements_) {
    if (!element->dropped) count += element->liveCount;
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
  Element* element = find(target);
  return element && element->paused;
}

void ActionManager::update(float dt) {
  ++updating_;
  // Elements added during the loop are appended and stepped too; size() is read every time.
  for (size_t i = 0; i < elements_.size(); ++i) {
    Element* element = elements_[i].get();
    if (element->dropped || element->paused) continue;
    // The steps may remove every action and the node itself; what they remove stays alive
    // until the update ends, so neither needs a reference of its own here.
    ++element->iterating;
    for (size_t j = 0; j < element->actions.size(); ++j) {
      if (element->dropped || element->paused) break;
      Action* action = element->actions[j];
      if (!action) continue;
      action->step(dt);
      // The step may have removed the action, or every action of the target.
      if (!element->dropped && element->actions[j] == action && action->isDone()) {
        action->stop();
        if (!element->dropped && j < element->actions.size() && element->actions[j] == action) {
          removeActionAt(element, j);
        }
      }
    }
    --element->iterating;
    if (!element->dropped) {
      if (element->iterating == 0 && element->hasHoles) {
        auto& actions = element->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        element->hasHoles = false;
      }
      if (element->liveCount == 0) dropElement(element);
    }
  }
  if (--updating_ == 0) {
    if (hasDroppedElements_) compactElements();
    releaseHeld();
  }
}

}  // namespace engine
