#pragma once

#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Touch;

// Fingers that went down, moved, lifted or were cancelled by the system, all in one phase.
class EventTouch : public Event {
 public:
  // The most fingers the input tracks at once.
  static constexpr int MAX_TOUCHES = 10;

  enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

  EventTouch() : Event(Type::TOUCH) {}
  EventTouch(EventCode code, std::vector<Touch*> touches)
      : Event(Type::TOUCH), code_(code), touches_(std::move(touches)) {}

  // The phase of every touch in this event.
  EventCode getEventCode() const { return code_; }
  void setEventCode(EventCode code) { code_ = code; }
  // The touches of this event (borrowed; they live at least until the dispatch returns).
  const std::vector<Touch*>& getTouches() const { return touches_; }
  void setTouches(const std::vector<Touch*>& touches) { touches_ = touches; }

 private:
  EventCode code_ = EventCode::BEGAN;
  std::vector<Touch*> touches_;
};

}  // namespace engine
