#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that happened and is handed to listeners: a touch, a key or a named custom event.
// Events usually live on the stack of whoever dispatches them; listeners must not keep them.
class Event : public Ref {
 public:
  enum class Type { TOUCH, KEYBOARD, CUSTOM };

  explicit Event(Type type) : type_(type) {}

  // The kind of event.
  Type getType() const { return type_; }
  // Stops the event here: no further listener hears it during this dispatch.
  void stopPropagation() { stopped_ = true; }
  // Whether a listener has stopped the event.
  bool isStopped() const { return stopped_; }
  // The node of the listener being called (null for fixed-priority listeners).
  Node* getCurrentTarget() const { return currentTarget_; }

 private:
  friend class EventDispatcher;
  Type type_;
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

}  // namespace engine
