#pragma once

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/platform/UserDefault.h"
#include "scenes/restaurant/P051.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

namespace restaurant_test {

// Seconds until the street's start button has popped in (it comes 2 s after the entrance).
constexpr float kStreetShownSeconds = 2.5f;
// Seconds from the start press until the hall is shown and the root takes touches again.
constexpr float kIntoHallSeconds = 3.f;
// A point of the floors where no item takes the touch.
const engine::Vec2 kFloorPoint(681.f, 450.f);

// A chef chosen on an earlier visit, so no chef choice stands over the floors, and every guest
// gone recently, so the first arrival is the plain scroll into the hall that brings nobody.
inline void presetChefAndNobodyToCome() {
  engine::UserDefault::getInstance()->setIntegerForKey("npcSelected", 1);
  GameSaveData::getInstance()->setGuestLeave({0, 1, 2, 3, 4, 5, 6});
}

// The restaurant, entered through the real switch.
inline P051* enterRestaurant(test_support::GameHarness& game) {
  return dynamic_cast<P051*>(game.enterScene(GAME_P051));
}

// Presses start once the street shows and waits for the hall.
inline void pressStartIntoHall(test_support::GameHarness& game) {
  game.stepSeconds(kStreetShownSeconds);
  game.tapNode("startButton");
  game.stepSeconds(kIntoHallSeconds);
}

// A finger put down and moved to a point, left down.
inline void holdAndMove(test_support::GameHarness& game, const engine::Vec2& from, const engine::Vec2& to,
                        float seconds) {
  game.touchBegin(0, from);
  game.step();
  const int frames = static_cast<int>(seconds * 60.f);
  for (int f = 1; f <= frames; ++f) {
    game.touchMove(0, from + (to - from) * (static_cast<float>(f) / static_cast<float>(frames)));
    game.step();
  }
}

inline float rootY(P051* scene) { return scene->sceneJson->getPositionY(); }

}  // namespace restaurant_test
