#pragma once

#include <functional>
#include <string>

#include "engine/core/EventListener.h"

namespace engine {

class EventCustom;

// Hears the custom events of one name.
class EventListenerCustom : public EventListener {
 public:
  // A new listener (autoreleased) of the named event.
  static EventListenerCustom* create(const std::string& eventName,
                                     const std::function<void(EventCustom*)>& callback);
  EventListenerCustom() : EventListener(Type::CUSTOM) {}

  // The event name heard.
  const std::string& getEventName() const { return eventName_; }

  bool checkAvailable() const override;
  EventListener* clone() const override;

  std::function<void(EventCustom*)> onCustomEvent;

 private:
  std::string eventName_;
};

}  // namespace engine
