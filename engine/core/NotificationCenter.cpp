/*
 * Keeps one list of observers and calls those that match a posted name and object, in the order
 * they were added. Removing an observer erases its entry and also clears its alive flag, which is
 * how a post already under way learns to skip it. Nothing here locks, so all calls belong on one
 * thread.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace engine {

namespace {
NotificationCenter* s_instance = nullptr;
}

NotificationCenter* NotificationCenter::getInstance() {
  if (!s_instance) s_instance = new NotificationCenter();
  return s_instance;
}

void NotificationCenter::destroyInstance() {
  delete s_instance;
  s_instance = nullptr;
}

void NotificationCenter::addObserver(Ref* target, const std::function<void(Ref*)>& callback,
                                     const std::string& name, Ref* sender) {
  if (!callback) return;
  // Only target and name are compared: a second add with another callback or sender leaves the
  // first in force. A null target is compared like any other.
  for (const auto& observer : observers_) {
    if (observer->target == target && observer->name == name) return;
  }
  observers_.push_back(std::make_shared<Observer>(Observer{target, callback, name, sender}));
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                                     Ref* sender) {
  if (!target || !selector) return;
  addObserver(target, [target, selector](Ref* object) { (target->*selector)(object); }, name,
              sender);
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
  auto it = std::find_if(observers_.begin(), observers_.end(), [&](const auto& observer) {
    return observer->target == target && observer->name == name;
  });
  // addObserver lets in one entry per target and name, so the first match is the only one.
  if (it == observers_.end()) return;
  (*it)->alive = false;
  observers_.erase(it);
}

int NotificationCenter::removeAllObservers(Ref* target) {
  int removed = 0;
  for (auto& observer : observers_) {
    if (observer->target == target) {
      // The flag serves both the erase below and any post that still holds this observer in its
      // copy.
      observer->alive = false;
      ++removed;
    }
  }
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                  [](const auto& observer) { return !observer->alive; }),
                   observers_.end());
  return removed;
}

void NotificationCenter::postNotification(const std::string& name) { postNotification(name, nullptr); }

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  // A copy, since observers add and remove observers while they are called; the shared
  // pointers keep a removed observer's callback alive until its call has returned.
  std::vector<std::shared_ptr<Observer>> matching;
  for (const auto& observer : observers_) {
    // An observer without a sender hears every post of the name; one with a sender is skipped when
    // the object is null or another.
    if (observer->name == name && (!observer->sender || observer->sender == object)) {
      matching.push_back(observer);
    }
  }
  for (const auto& observer : matching) {
    if (observer->alive) observer->callback(object);
  }
}

}  // namespace engine
