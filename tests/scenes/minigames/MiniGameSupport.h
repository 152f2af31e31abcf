#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/platform/UserDefault.h"
#include "platform/JavaBridge.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "../restaurant/RestaurantSupport.h"

namespace minigame_test {

constexpr int kAnalyticsAction = 43;

inline GameSaveData* save() { return GameSaveData::getInstance(); }
inline engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// The analytics events sent since the bridge was last cleared ("name" or "name,value").
inline std::vector<std::string> analytics() {
  std::vector<std::string> events;
  for (const JavaBridge::Request& request : JavaBridge::requests()) {
    if (request.action == kAnalyticsAction) events.push_back(request.data);
  }
  return events;
}

inline int countOf(const std::vector<std::string>& events, const std::string& event) {
  int n = 0;
  for (const std::string& e : events) n += e == event;
  return n;
}

// Where a node stands in world space (its anchor point), unlike the harness's box centre.
inline engine::Vec2 anchorInWorld(engine::Node* node) {
  return node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : engine::Vec2::ZERO;
}

// Whether the end burst stands in the node: the pack's "finish" list is the one of 60 particles
// (the step burst has 30).
inline bool hasEndBurst(engine::Node* node) {
  for (engine::Node* child : node->getChildren()) {
    auto* burst = dynamic_cast<engine::ParticleSystem*>(child);
    if (burst && burst->getTotalParticles() == 60) return true;
  }
  return false;
}

// A finger down on the circle about the centre at `fromDegrees`, going round by `degrees`
// (negative: clockwise) in steps of at most 10 degrees a frame, then up unless `keepDown`.
inline void turnAbout(test_support::GameHarness& game, const engine::Vec2& centre, float radius, float degrees,
                      float fromDegrees = 0.f, bool keepDown = false) {
  const auto pointAt = [&](float angle) {
    const float radians = angle * static_cast<float>(M_PI) / 180.f;
    return centre + engine::Vec2(std::cos(radians), std::sin(radians)) * radius;
  };
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(degrees) / 10.f)));
  game.touchBegin(0, pointAt(fromDegrees));
  game.step();
  for (int i = 1; i <= steps; ++i) {
    game.touchMove(0, pointAt(fromDegrees + degrees * static_cast<float>(i) / static_cast<float>(steps)));
    game.step();
  }
  if (!keepDown) {
    game.touchEnd(0, pointAt(fromDegrees + degrees));
    game.step();
  }
}

// A finger down at `from`, moved through the points a frame each, then up where it ended.
inline void dragThrough(test_support::GameHarness& game, const engine::Vec2& from,
                        const std::vector<engine::Vec2>& points) {
  game.touchBegin(0, from);
  game.step();
  engine::Vec2 last = from;
  for (const engine::Vec2& point : points) {
    game.touchMove(0, point);
    game.step();
    last = point;
  }
  game.touchEnd(0, last);
  game.step();
}

// Even steps from one point to another (the end included).
inline std::vector<engine::Vec2> line(const engine::Vec2& from, const engine::Vec2& to, int steps) {
  std::vector<engine::Vec2> points;
  for (int i = 1; i <= steps; ++i) points.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
  return points;
}

// The restaurant opened on the floor, through the real switch, with the hall shown; null when
// it did not come.
inline P051* enterRestaurantOn(test_support::GameHarness& game, int floor) {
  restaurant_test::presetChefAndNobodyToCome();
  save()->setRoomIdxIntoGame(floor);
  P051* hall = restaurant_test::enterRestaurant(game);
  if (hall) game.stepSeconds(restaurant_test::kIntoHallSeconds);
  return hall;
}

// After a finished mini-game: the restaurant back and settled, the game counted once and the done
// flag taken back by the restaurant.
inline void expectBackWithTheGameCounted(test_support::GameHarness& game) {
  P051* back = dynamic_cast<P051*>(game.waitForScene(GAME_P051, 10.f));
  ASSERT_NE(back, nullptr);
  game.stepSeconds(1.f);
  EXPECT_FALSE(save()->getIsMiniGameDone());
  EXPECT_EQ(game.savedInt("playGameCount"), 1);
}

}  // namespace minigame_test
