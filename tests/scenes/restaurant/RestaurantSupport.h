#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RestaurantView.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "engine/skeleton/Animation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/restaurant/GiftLayer.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/ModelOwner.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/RestaurantTouchLock.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

namespace restaurant_test {

// Seconds until the street's start button has popped in (it comes 2 s after the entrance).
constexpr float kStreetShownSeconds = 2.5f;
// Seconds from the start press until the hall is shown and the root takes touches again.
constexpr float kIntoHallSeconds = 3.f;
// A point of the floors where no item takes the touch.
const engine::Vec2 kFloorPoint(681.f, 450.f);

// A restaurant whose hearts still count, and one at the top level, whose hearts are built hidden
// and whose guests leave through their happy bubbles.
struct HeartLevelCase {
  const char* what;
  int heartLevel;
  bool heartCounts;
};
inline constexpr HeartLevelCase kHeartLevelCases[] = {
    {"hearts can be earned", 0, true},
    {"the top level", 23, false},
};

// A game that draws for real, for what reads the pictures' pixels (a tap on a drawn pixel only);
// a small frame draws quickly, and the fingers still take design points.
inline test_support::GameHarness::Options drawing() {
  test_support::GameHarness::Options options;
  options.graphics = true;
  options.frameSize = engine::Size(341.f, 192.f);
  return options;
}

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

inline float rootY(P051* scene) { return look(scene).rootY(); }

// The character of that model number under the node, depth first; null when there is none.
inline Model* findModel(engine::Node* node, int number) {
  if (auto* model = dynamic_cast<Model*>(node); model && model->getModelNO() == number) return model;
  for (engine::Node* child : node->getChildren()) {
    if (Model* found = findModel(child, number)) return found;
  }
  return nullptr;
}

// Gives back the dish a test handed to the save data.
inline void releaseFood() {
  GameSaveData* save = GameSaveData::getInstance();
  if (Food* food = dynamic_cast<Food*>(save->getFood())) {
    food->releaseFood();
    save->setFood(nullptr);
  }
}

// The restaurant entered with the salad for the guest on seat 2 (third floor), who eats it there;
// the test gives the dish back with releaseFood.
inline P051* serveTheSaladOnSeat2(test_support::GameHarness& game) {
  engine::UserDefault::getInstance()->setIntegerForKey("npcSelected", 1);
  GameSaveData* save = GameSaveData::getInstance();
  save->setGuestEat({-1, -1, 6, -1});
  save->setGuestWanted({-1, -1, 0, -1});
  save->setEatIdxIntoGame(2);
  save->setFoodIdxIntoGame(0);
  VoLayer* dish = VoLayer::create();
  dish->setContentSize(engine::Size(120.f, 80.f));
  save->setFood(Food::create(dish, FOOD_SALAD));
  return enterRestaurant(game);
}

// Once the level gift pop-up stands with its icon popped in, taps the icon (before the pop-up hands
// the gift over by itself); false when the pop-up or the icon never came.
inline bool tapTheLevelGift(test_support::GameHarness& game, P051* scene) {
  if (!game.stepUntil([scene] { return look(scene).giftLayer() && look(scene).giftLayer()->isVisible(); }, 5.f)) return false;
  if (!look(scene).giftLayer()->getIcon()) return false;
  engine::Node* iconLayer = look(scene).giftLayer()->getIcon()->getParent();
  if (!game.stepUntil([iconLayer] { return iconLayer->isVisible(); }, 5.f)) return false;
  // Its pop-in takes a second; the pop-up hands over by itself two seconds after it began.
  game.stepSeconds(1.1f);
  game.tapAt(test_support::GameHarness::worldPoint(iconLayer));
  game.step();
  return true;
}

// A quick drag of the floors by dy from a point where no item takes it, and the move it releases
// settled (a lowered root goes up a floor, a raised one down).
inline void dragFloorsBy(test_support::GameHarness& game, float dy) {
  game.drag({kFloorPoint, kFloorPoint + engine::Vec2(0.f, dy)}, 0.2f);
  game.stepSeconds(0.5f);
}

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
