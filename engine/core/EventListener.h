#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class Node;

// Something that hears events of one kind. A listener is registered with the event dispatcher
// either for a node (heard in the node tree's order while the node runs) or with a fixed priority.
class EventListener : public Ref {
 public:
  enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM };

  // The kind of events heard.
  Type getType() const { return type_; }
  // A disabled listener stays registered but hears nothing.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // Paused by the dispatcher's pause of its node; a paused listener hears nothing.
  bool isPaused() const { return paused_; }
  // Whether the listener is registered with a dispatcher now.
  bool isRegistered() const { return registered_; }
  // The node it was registered for, or null for a fixed-priority listener.
  Node* getAssociatedNode() const { return node_; }
  // The fixed priority (0 for a node's listener).
  int getFixedPriority() const { return fixedPriority_; }

  // Whether the listener has what it needs to be registered (at least its required callbacks).
  virtual bool checkAvailable() const = 0;
  // A new, unregistered listener with the same callbacks and settings (autoreleased).
  virtual EventListener* clone() const = 0;

 protected:
  explicit EventListener(Type type) : type_(type) {}

 private:
  friend class EventDispatcher;
  Type type_;
  bool enabled_ = true;
  bool paused_ = false;
  bool registered_ = false;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
};

}  // namespace engine
