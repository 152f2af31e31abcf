#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/EventKeyboard.h"

namespace engine {

class EventDispatcher;
class Touch;

// Where the window, the platform and the test harness hand in fingers and keys. It keeps the
// fingers that are down (up to EventTouch::MAX_TOUCHES), turns view pixels (origin top-left,
// y down) into design coordinates through the director's GL view, and dispatches the events
// through the director's event dispatcher. Main thread only, like every listener it calls.
//
// Platform ids (any number, even a pointer) map to small touch ids: the lowest free slot, from 0.
// A began with an id that is already down, and a moved, ended or cancelled with an id that is not,
// are ignored; a began beyond the tenth finger is ignored too.
class TouchInput {
 public:
  // Fingers going down, moving, lifting or cancelled by the system, in view pixels.
  static void touchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]);
  static void touchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]);
  static void touchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]);
  static void touchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]);

  // The same in design coordinates (tests and the harness); the view location is derived back.
  static void touchesBeginDesign(int count, const intptr_t ids[], const float xs[],
                                 const float ys[]);
  static void touchesMoveDesign(int count, const intptr_t ids[], const float xs[],
                                const float ys[]);
  static void touchesEndDesign(int count, const intptr_t ids[], const float xs[], const float ys[]);
  static void touchesCancelDesign(int count, const intptr_t ids[], const float xs[],
                                  const float ys[]);

  // A key going down (pressed) or coming up.
  static void dispatchKey(EventKeyboard::KeyCode keyCode, bool pressed);

  // The fingers down now, by touch id (borrowed; valid until the finger lifts).
  static std::vector<Touch*> getAllTouches();
  // Forgets every finger without telling anyone (a fresh state for tests; not from a listener).
  static void reset();

  // A dispatcher to use instead of the director's (null goes back to the director's).
  static void setEventDispatcher(EventDispatcher* dispatcher);

  // View pixels to design coordinates and back, through the director's GL view (unchanged
  // without one).
  static Vec2 viewToDesign(const Vec2& viewPoint);
  static Vec2 designToView(const Vec2& designPoint);
};

}  // namespace engine
