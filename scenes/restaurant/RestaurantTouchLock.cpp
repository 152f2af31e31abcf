/*
 * Guards the restaurant against two touches at once through two flags in the save data singleton,
 * which take and release switch together. A touch goes through takeFor, then endOnDrift on its
 * moves, then release after a drift or releaseAfterTap after a tap. The delayed release and the
 * destructor of its shared PendingRelease both go through releaseHeld, so whichever comes first
 * gives the interlock back and the other does nothing.
 */
#include "scenes/restaurant/RestaurantTouchLock.h"

#include <memory>

#include "engine/core/Touch.h"
#include "framework/VoBase.h"
#include "framework/VoTouchEvent.h"
#include "shell/GameSaveData.h"

namespace {

// The interlock a tap keeps for a moment, given back when the delay runs or when the delay is
// dropped with its item.
struct PendingRelease {
  bool held = true;
  ~PendingRelease() { RestaurantTouchLock::releaseHeld(held); }
};

}  // namespace

bool RestaurantTouchLock::isTaken() { return GameSaveData::getInstance()->getP051TouchedOneItem(); }

void RestaurantTouchLock::take() {
  GameSaveData* data = GameSaveData::getInstance();
  data->setP051SceneCanMove(false);
  data->setP051TouchedOneItem(true);
}

void RestaurantTouchLock::release() {
  GameSaveData* data = GameSaveData::getInstance();
  data->setP051SceneCanMove(true);
  data->setP051TouchedOneItem(false);
}

void RestaurantTouchLock::releaseHeld(bool& held) {
  if (!held) return;
  held = false;
  release();
}

bool RestaurantTouchLock::takeFor(VoTouchEvent* event, bool& moved, engine::Vec2& start) {
  // A refusal leaves `moved` and `start` as they were: they still belong to the touch that holds
  // the interlock.
  if (isTaken() || !event || !event->touch) return false;
  moved = false;
  start = event->touch->getLocation();
  take();
  return true;
}

void RestaurantTouchLock::endOnDrift(engine::Node* item, VoTouchEvent* event, bool& moved, const engine::Vec2& start) {
  if (moved || !event || !event->touch || event->touch->getLocation().distance(start) < kDriftLimit) return;
  // Set before the touch is ended, because the touch-ended this delivers reads the flag to tell a
  // drift from a tap.
  moved = true;
  if (VoBase* base = VoBase::convertToVoBase(item)) base->endThisTouch(event->touch);
}

void RestaurantTouchLock::releaseAfterTap(engine::Node* item) {
  VoBase* base = VoBase::convertToVoBase(item);
  // Shared, so that copies of the callback use one flag and the destructor runs when the last copy
  // goes.
  auto pending = std::make_shared<PendingRelease>();
  if (!base || !base->runActionDelay(kReleaseDelay, [pending] { releaseHeld(pending->held); })) {
    releaseHeld(pending->held);
  }
}
