#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// A member function of an observer that receives the posted object.
using SEL_CallFuncO = void (Ref::*)(Ref*);
#define callfuncO_selector(_SELECTOR) static_cast<engine::SEL_CallFuncO>(&_SELECTOR)

// Named notifications from anyone to whoever observes them, on the main thread. Observers are not
// retained: each removes itself (removeObserver or removeAllObservers) before it goes away.
class NotificationCenter {
 public:
  // The one centre of the process.
  static NotificationCenter* getInstance();
  // Drops every observer (for tests).
  static void destroyInstance();

  // Calls `callback` for every post of `name`; with a sender, only for posts whose object is that
  // sender. A target observes a name at most once: a second add for the same pair is ignored.
  void addObserver(Ref* target, const std::function<void(Ref*)>& callback, const std::string& name,
                   Ref* sender = nullptr);
  // The same with a member function of the target.
  void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                   Ref* sender = nullptr);
  // Stops the target observing the name.
  void removeObserver(Ref* target, const std::string& name);
  // Stops the target observing anything; returns how many observations were dropped.
  int removeAllObservers(Ref* target);
  // Calls the observers of the name with a null object.
  void postNotification(const std::string& name);
  // Calls the observers of the name with the object. Observers removed during the post are not
  // called afterwards; observers added during it hear from the next post on.
  void postNotification(const std::string& name, Ref* object);

 private:
  struct Observer {
    Ref* target;
    std::function<void(Ref*)> callback;
    std::string name;
    Ref* sender;
    bool alive = true;
  };
  std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
