/*
 * Creates, checks and copies key listeners, whose callbacks start empty and are assigned after
 * create.
 */
#include "engine/core/EventListenerKeyboard.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() {
  auto* listener = new EventListenerKeyboard();
  listener->autorelease();
  return listener;
}

// One callback is enough, so a listener for releases alone is available.
bool EventListenerKeyboard::checkAvailable() const { return onKeyPressed || onKeyReleased; }

EventListener* EventListenerKeyboard::clone() const {
  auto* copy = create();
  copy->onKeyPressed = onKeyPressed;
  copy->onKeyReleased = onKeyReleased;
  copy->setEnabled(isEnabled());
  return copy;
}

}  // namespace engine
