#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Random.h"
#include "engine/skeleton/Animation.h"
#include "framework/VoLayer.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/ModelOwner.h"
#include "scenes/restaurant/RestaurantTouchLock.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

namespace restaurant_test {

// A scene stand-in that owns characters and notes what they ask of it, in order.
class TestOwner : public VoLayer, public ModelOwner {
 public:
  static TestOwner* create() {
    auto* owner = new TestOwner();
    owner->init();
    owner->autorelease();
    return owner;
  }

  void guestMoveToRoom(Model* guest) override { note("guestMoveToRoom", guest); }
  void guestLeave(Model* guest) override { note("guestLeave", guest); }
  void gotoFoodScene(Model* guest) override { note("gotoFoodScene", guest); }
  void gotoOtherScene(RestaurantEntry type) override {
    calls.push_back("gotoOtherScene " + std::to_string(static_cast<int>(type)));
  }
  void guestEatDone(Model* guest) override { note("guestEatDone", guest); }

  void forget() {
    calls.clear();
    models.clear();
  }

  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }

  std::vector<std::string> calls;
  std::vector<Model*> models;

 private:
  void note(const char* call, Model* guest) {
    calls.emplace_back(call);
    models.push_back(guest);
  }
};

// Notes every animation that starts on a skeleton, as "track:name", in order.
class StartRecorder {
 public:
  explicit StartRecorder(VoSkeletonAnimation* skeleton) {
    skeleton->setStartListener([this, skeleton](int track) {
      const engine::skel::TrackEntry* entry = skeleton->getCurrent(track);
      if (entry && entry->animation) started.push_back(std::to_string(track) + ":" + entry->animation->getName());
    });
  }
  bool saw(const std::string& trackAndName) const {
    for (const std::string& s : started) {
      if (s == trackAndName) return true;
    }
    return false;
  }
  int count(const std::string& trackAndName) const {
    int n = 0;
    for (const std::string& s : started) n += s == trackAndName ? 1 : 0;
    return n;
  }
  std::vector<std::string> started;
};

// A headless game on an empty scene with a test owner on it, the touch interlock free and the
// floors movable, as the restaurant leaves them when it has built itself.
class RestaurantTest : public ::testing::Test {
 protected:
  RestaurantTest() = default;
  // For characters and pop-ups that read their pictures' pixels.
  explicit RestaurantTest(const test_support::GameHarness::Options& options) : game(options) {}

  void SetUp() override {
    engine::Random::scriptRand({});
    owner = TestOwner::create();
    game.runningScene()->addChild(owner);
    RestaurantTouchLock::release();
    game.step();
  }
  void TearDown() override { engine::Random::scriptRand({}); }

  static bool lockTaken() { return GameSaveData::getInstance()->getP051TouchedOneItem(); }
  static bool floorsMove() { return GameSaveData::getInstance()->getP051SceneCanMove(); }

  int soundCount(const std::string& key) const {
    int n = 0;
    for (const test_support::SoundAsked& s : game.soundsAsked()) n += s.key == key ? 1 : 0;
    return n;
  }

  test_support::GameHarness game;
  TestOwner* owner = nullptr;
};

}  // namespace restaurant_test
