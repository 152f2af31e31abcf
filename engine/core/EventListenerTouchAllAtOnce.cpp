/*
 * Creates, checks and copies listeners for whole sets of touches, whose callbacks start empty and
 * are assigned after create.
 */
#include "engine/core/EventListenerTouchAllAtOnce.h"

namespace engine {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
  auto* listener = new EventListenerTouchAllAtOnce();
  listener->autorelease();
  return listener;
}

// A callback for a single phase is enough, so any of the others may be empty.
bool EventListenerTouchAllAtOnce::checkAvailable() const {
  return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
}

EventListener* EventListenerTouchAllAtOnce::clone() const {
  auto* copy = create();
  copy->onTouchesBegan = onTouchesBegan;
  copy->onTouchesMoved = onTouchesMoved;
  copy->onTouchesEnded = onTouchesEnded;
  copy->onTouchesCancelled = onTouchesCancelled;
  copy->setEnabled(isEnabled());
  return copy;
}

}  // namespace engine
