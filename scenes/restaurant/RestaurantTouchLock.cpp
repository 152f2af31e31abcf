#include "scenes/restaurant/RestaurantTouchLock.h"

#include "shell/GameSaveData.h"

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
