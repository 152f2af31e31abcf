#pragma once

#include <functional>
#include <vector>

#include "engine/core/EventListener.h"

namespace engine {

class Touch;

// Hears one touch at a time. `onTouchBegan` claims a touch by returning true; only claimed touches
// are then reported to `onTouchMoved`, `onTouchEnded` and `onTouchCancelled`. A listener that
// swallows touches keeps a claimed touch from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
 public:
  // A new listener (autoreleased) that does not swallow.
  static EventListenerTouchOneByOne* create();
  EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

  // Whether a claimed touch is withheld from the listeners after this one.
  void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
  bool isSwallowTouches() const { return swallowTouches_; }
  // Whether this listener holds the touch with that id.
  bool hasClaimed(int touchId) const;

  bool checkAvailable() const override;
  EventListener* clone() const override;

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

 private:
  friend class EventDispatcher;
  void claim(int touchId);
  void unclaim(int touchId);
  bool swallowTouches_ = false;
  std::vector<int> claimedTouches_;
};

}  // namespace engine
