/*
 * Builds and copies listeners for one named event; clone goes through create, so a copy is
 * autoreleased too.
 */
#include "engine/core/EventListenerCustom.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
  auto* listener = new EventListenerCustom();
  listener->eventName_ = eventName;
  listener->onCustomEvent = callback;
  listener->autorelease();
  return listener;
}

// An empty name or an empty callback each make the listener unavailable.
bool EventListenerCustom::checkAvailable() const {
  return !eventName_.empty() && static_cast<bool>(onCustomEvent);
}

EventListener* EventListenerCustom::clone() const {
  auto* copy = create(eventName_, onCustomEvent);
  // create does not take the enabled flag, so it is carried over separately.
  copy->setEnabled(isEnabled());
  return copy;
}

}  // namespace engine
