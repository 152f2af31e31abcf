/*
 * Turns platform finger reports into EventTouch dispatches. The public calls for both coordinate
 * spaces funnel into handle, which finds or claims a slot per id, updates that slot's Touch,
 * gathers the affected touches and sends them as one event. The slots are static state that lasts
 * between calls, so a finger needs a began before its other events count. Ended and cancelled
 * slots are released only after the dispatch, so listeners still see those fingers as down.
 */
#include "engine/core/TouchInput.h"

#include <deque>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventTouch.h"
#include "engine/core/GLView.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"


namespace engine {

namespace {

using Code = EventTouch::EventCode;

struct Slot {
  bool used = false;
  intptr_t platformId = 0;
  RefPtr<Touch> touch;
};

// The position in this array is the touch id listeners see; a slot counts only while used is true.
Slot s_slots[EventTouch::MAX_TOUCHES];
EventDispatcher* s_dispatcher = nullptr;

EventDispatcher* dispatcher() {
  if (s_dispatcher) return s_dispatcher;
  return Director::getInstance()->getEventDispatcher();
}

Slot* findSlot(intptr_t platformId) {
  for (Slot& slot : s_slots) {
    if (slot.used && slot.platformId == platformId) return &slot;
  }
  return nullptr;
}

// Buffers of one call; a listener that hands in touches itself uses the next level, and a steady
// stream of touches reuses the same buffers.
struct Scratch {
  EventTouch event;
  std::vector<Touch*> touches;
  std::vector<Slot*> finished;
};
// A deque because growing it at the end leaves references to existing elements valid: an outer
// handle call still holds its Scratch when a nested call adds a level.
std::deque<Scratch> s_scratch;
size_t s_depth = 0;

void handle(Code code, int count, const intptr_t ids[], const float xs[], const float ys[],
            bool design) {
  if (count <= 0 || !ids || !xs || !ys) return;
  if (s_scratch.size() <= s_depth) s_scratch.resize(s_depth + 1);
  Scratch& scratch = s_scratch[s_depth];
  std::vector<Touch*>& touches = scratch.touches;
  std::vector<Slot*>& finished = scratch.finished;
  touches.clear();
  finished.clear();
  for (int i = 0; i < count; ++i) {
    const Vec2 given(xs[i], ys[i]);
    const Vec2 designPoint = design ? given : TouchInput::viewToDesign(given);
    const Vec2 viewPoint = design ? TouchInput::designToView(given) : given;
    Slot* slot = findSlot(ids[i]);
    if (code == Code::BEGAN) {
      if (slot) continue;  // that finger is down already
      // With slots 0 and 2 taken, a new finger gets slot 1 and so touch id 1; the loop stops once
      // slot is set.
      for (int index = 0; index < EventTouch::MAX_TOUCHES && !slot; ++index) {
        if (!s_slots[index].used) {
          slot = &s_slots[index];
          slot->used = true;
          slot->platformId = ids[i];
          // A fresh object per finger: whoever retained the previous one keeps its last state.
          slot->touch = RefPtr<Touch>::adopt(new Touch());
          slot->touch->setTouchInfo(index, designPoint, viewPoint);
        }
      }
      if (!slot) {
        logPrint(LogPriority::WARN, "engine", "touch: more than %d fingers, one ignored",
                 EventTouch::MAX_TOUCHES);
        continue;
      }
    } else {
      if (!slot) continue;  // a finger that never went down here
      // Ended and cancelled touches move too, so their last event carries the final position and
      // the one before it.
      slot->touch->moveTo(designPoint, viewPoint);
      // Only noted here; freeing the slot now would drop its reference to the Touch before
      // listeners have seen it.
      if (code != Code::MOVED) finished.push_back(slot);
    }
    touches.push_back(slot->touch);
  }
  // When every report was ignored, no event goes out.
  if (touches.empty()) return;
  // Without a dispatcher the slots are still updated, and freed below.
  if (EventDispatcher* target = dispatcher()) {
    scratch.event.setEventCode(code);
    scratch.event.setTouches(touches);
    // The level is raised only around the dispatch, so a listener that calls back in works on
    // s_scratch[1] while the outer call's vectors in s_scratch[0] stay intact.
    ++s_depth;
    target->dispatchEvent(&scratch.event);
    --s_depth;
  }
  for (Slot* slot : finished) {
    // An id listed twice in one ended call puts its slot in finished twice; the second pass stops
    // here.
    if (!slot->used) continue;  // reset from inside a listener
    slot->used = false;
    slot->touch = nullptr;
  }
}

}  // namespace

void TouchInput::touchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]) {
  handle(Code::BEGAN, count, ids, xs, ys, false);
}
void TouchInput::touchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]) {
  handle(Code::MOVED, count, ids, xs, ys, false);
}
void TouchInput::touchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]) {
  handle(Code::ENDED, count, ids, xs, ys, false);
}
void TouchInput::touchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]) {
  handle(Code::CANCELLED, count, ids, xs, ys, false);
}
void TouchInput::touchesBeginDesign(int count, const intptr_t ids[], const float xs[],
                                    const float ys[]) {
  handle(Code::BEGAN, count, ids, xs, ys, true);
}
void TouchInput::touchesMoveDesign(int count, const intptr_t ids[], const float xs[],
                                   const float ys[]) {
  handle(Code::MOVED, count, ids, xs, ys, true);
}
void TouchInput::touchesEndDesign(int count, const intptr_t ids[], const float xs[],
                                  const float ys[]) {
  handle(Code::ENDED, count, ids, xs, ys, true);
}
void TouchInput::touchesCancelDesign(int count, const intptr_t ids[], const float xs[],
                                     const float ys[]) {
  handle(Code::CANCELLED, count, ids, xs, ys, true);
}

void TouchInput::dispatchKey(EventKeyboard::KeyCode keyCode, bool pressed) {
  if (EventDispatcher* target = dispatcher()) {
    // The event lives on the stack, so listeners may use it only during the dispatch.
    EventKeyboard event(keyCode, pressed);
    target->dispatchEvent(&event);
  }
}

std::vector<Touch*> TouchInput::getAllTouches() {
  std::vector<Touch*> touches;
  for (const Slot& slot : s_slots) {
    if (slot.used) touches.push_back(slot.touch);
  }
  return touches;
}

void TouchInput::reset() {
  for (Slot& slot : s_slots) {
    slot = Slot();
  }
}

void TouchInput::setEventDispatcher(EventDispatcher* dispatcher) { s_dispatcher = dispatcher; }

Vec2 TouchInput::viewToDesign(const Vec2& viewPoint) {
  if (GLView* view = Director::getInstance()->getOpenGLView()) {
    return view->convertViewToDesign(viewPoint);
  }
  return viewPoint;
}

Vec2 TouchInput::designToView(const Vec2& designPoint) {
  if (GLView* view = Director::getInstance()->getOpenGLView()) {
    return view->convertDesignToView(designPoint);
  }
  return designPoint;
}

}  // namespace engine
