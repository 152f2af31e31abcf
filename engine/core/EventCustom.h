#pragma once

#include <string>

#include "engine/core/Event.h"

namespace engine {

// A named event carrying an opaque pointer that the sender and the listeners agree on.
class EventCustom : public Event {
 public:
  explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), eventName_(eventName) {}

  // The name listeners subscribe to.
  const std::string& getEventName() const { return eventName_; }
  // The sender's data (borrowed; valid only during the dispatch unless the sender says otherwise).
  void* getUserData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }

 private:
  std::string eventName_;
  void* userData_ = nullptr;
};

}  // namespace engine
