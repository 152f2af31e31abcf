/*
 * Creates and copies one-by-one touch listeners and keeps the ids of the touches each one holds.
 */
#include "engine/core/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  auto* listener = new EventListenerTouchOneByOne();
  listener->autorelease();
  return listener;
}

bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
  return std::find(claimedTouches_.begin(), claimedTouches_.end(), touchId) != claimedTouches_.end();
}

// An id is stored once at most, because unclaim erases a single entry and a duplicate would leave
// the touch claimed.
void EventListenerTouchOneByOne::claim(int touchId) {
  if (!hasClaimed(touchId)) claimedTouches_.push_back(touchId);
}

void EventListenerTouchOneByOne::unclaim(int touchId) {
  auto it = std::find(claimedTouches_.begin(), claimedTouches_.end(), touchId);
  // An id that is not held is ignored; erasing end() would be undefined.
  if (it != claimedTouches_.end()) claimedTouches_.erase(it);
}

bool EventListenerTouchOneByOne::checkAvailable() const { return static_cast<bool>(onTouchBegan); }

EventListener* EventListenerTouchOneByOne::clone() const {
  auto* copy = create();
  copy->onTouchBegan = onTouchBegan;
  copy->onTouchMoved = onTouchMoved;
  copy->onTouchEnded = onTouchEnded;
  copy->onTouchCancelled = onTouchCancelled;
  // claimedTouches_ is not copied, so the clone starts out holding no touch.
  copy->swallowTouches_ = swallowTouches_;
  copy->setEnabled(isEnabled());
  return copy;
}

}  // namespace engine
