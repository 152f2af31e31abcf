#pragma once

#include <functional>
#include <vector>

#include "engine/core/EventListener.h"

namespace engine {

class Touch;

// Hears every touch of an event together, except those that a swallowing one-by-one listener
// has claimed. It claims nothing, so it also hears fingers that other nodes hold back from it
// only when they swallow.
class EventListenerTouchAllAtOnce : public EventListener {
 public:
  // A new listener (autoreleased).
  static EventListenerTouchAllAtOnce* create();
  EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}

  bool checkAvailable() const override;
  EventListener* clone() const override;

  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

}  // namespace engine
