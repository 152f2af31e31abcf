#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "RestaurantSupport.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/ThinkBubble.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

// The playthroughs the restaurant's tests share: a visit with the chef chosen and nobody to come,
// and the road of a guest whose arrival the test chooses.
namespace restaurant_test {

// The position of the first ask for the sound among the sounds asked; -1 when it was not asked.
inline int indexOfSound(const test_support::GameHarness& game, const std::string& key) {
  const auto& asked = game.soundsAsked();
  for (size_t i = 0; i < asked.size(); ++i) {
    if (asked[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

// The heart a finished mini-game left: the only skeleton arriving on track 1.
inline VoSkeletonAnimation* findMiniGameHeart(engine::Node* node) {
  auto* skeleton = dynamic_cast<VoSkeletonAnimation*>(node);
  if (skeleton && std::string(skeleton->getAnimationName(1)) == "aniCome") return skeleton;
  for (engine::Node* child : node->getChildren()) {
    if (VoSkeletonAnimation* found = findMiniGameHeart(child)) return found;
  }
  return nullptr;
}

// Where the heart of a mini-game played at that node drops: a lamp's floor, else the node itself.
inline engine::Node* anchorOf(P051* scene, const std::string& node) {
  engine::Node* found = look(scene).node(node.c_str());
  return found && node.find("light") != std::string::npos ? found->getParent() : found;
}

// A headless game whose restaurant has its chef and brings nobody, with the drags of the floors.
class RestaurantVisit : public ::testing::Test {
 public:
  RestaurantVisit() { presetChefAndNobodyToCome(); }

  // A quick drag (well under half a second) or a slow one (over it) of the floors by dy.
  void quickDrag(float dy) { game.drag({kFloorPoint, kFloorPoint + engine::Vec2(0.f, dy)}, 0.2f); }
  void slowDrag(float dy) { game.drag({kFloorPoint, kFloorPoint + engine::Vec2(0.f, dy)}, 0.7f); }
  // Lets a released drag settle.
  void settle() { game.stepSeconds(0.5f); }
  // The restaurant entered straight in a view (1 to 3), as on the way back from another scene, with
  // the hall's arrival that brings nobody ended.
  P051* enterIn(int view) {
    GameSaveData::getInstance()->setRoomIdxIntoGame(view);
    P051* scene = enterRestaurant(game);
    game.stepSeconds(kIntoHallSeconds);
    return scene;
  }

  test_support::GameHarness game;
};

// rand() values: 0 draws the first of every choice; this one gives r = 0.75 where a vehicle is drawn.
constexpr int kHighDraw = 0x60000000;

// What the save data holds before the restaurant is entered, so that the guest chosen at the
// start is known: with all-zero shuffle draws the guests are tried in the order 1, 2, 3, 4, 5, 6, 0.
struct Preset {
  bool launch = true;
  std::vector<int> left{-1, -1};
};

// One run of the restaurant in a headless game: the chef chosen, the salad as every wish, and the
// steps of the road a test takes.
class Road {
 public:
  explicit Road(test_support::GameHarness& harness) : game(harness) {
    engine::Random::scriptRand({});
    engine::UserDefault::getInstance()->setIntegerForKey("npcSelected", 1);
    // Every wish is the salad: it stands alone at the top of the priorities.
    std::vector<int> priorities(10, 0);
    priorities[0] = 9;
    GameSaveData::getInstance()->setFoodIdxPriority(priorities);
    GameSaveData::getInstance()->setIsInitFoodPriority(true);
  }
  ~Road() {
    engine::Random::scriptRand({});
    if (Food* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) {
      food->releaseFood();
      GameSaveData::getInstance()->setFood(nullptr);
    }
  }
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;

  static void preset(const Preset& p) {
    GameSaveData::getInstance()->setIsLaunchGame(p.launch);
    GameSaveData::getInstance()->setGuestLeave(p.left);
  }

  // Enters the street, and presses start with the draws that choose the guest and its vehicle.
  P051* startWith(const std::vector<int>& draws) {
    P051* scene = enterRestaurant(game);
    if (!scene) return nullptr;
    game.stepSeconds(kStreetShownSeconds);
    // The start button's sound draws its file first.
    std::vector<int> script{0};
    script.insert(script.end(), draws.begin(), draws.end());
    engine::Random::scriptRand(script);
    game.tapNode("startButton");
    EXPECT_EQ(engine::Random::scriptedRandLeft(), 0u) << "every scripted draw is used by the choice";
    return scene;
  }

  // The model of the guest number among the scene's nodes.
  Model* guestModel(int number) {
    Model* found = nullptr;
    std::vector<engine::Node*> open{game.runningScene()};
    while (!open.empty() && !found) {
      engine::Node* node = open.back();
      open.pop_back();
      if (auto* model = dynamic_cast<Model*>(node); model && model->getModelNO() == number) found = model;
      for (engine::Node* child : node->getChildren()) open.push_back(child);
    }
    return found;
  }

  // Taps the guest's bubble once it takes taps.
  void tapBubble(Model* guest) {
    ASSERT_NE(guest, nullptr);
    ASSERT_NE(guest->getBubble(), nullptr);
    game.stepSeconds(0.5f);
    game.tapAt(bubblePoint(guest->getBubble()));
    game.step(2);
  }
  // A bubble is a window-sized layer: its picture is what takes the tap.
  static engine::Vec2 bubblePoint(ThinkBubble* bubble) {
    const engine::Rect drawn = bubble->getContentRectInWorld();
    return engine::Vec2(drawn.getMidX(), drawn.getMidY());
  }

  void tapOnCard(P051* scene, const std::string& name) {
    ASSERT_NE(look(scene).orderCard(), nullptr);
    engine::Node* node = game.findNode(name, look(scene).orderCard()->getShownSide());
    ASSERT_NE(node, nullptr) << name;
    game.tapAt(test_support::GameHarness::worldPoint(node));
    game.step(2);
  }

  int scenesAskedTo(GameNumber number) const {
    int n = 0;
    for (const auto& asked : game.scenesAsked()) n += asked.number == number ? 1 : 0;
    return n;
  }

  int soundCount(const std::string& key) const {
    int n = 0;
    for (const auto& s : game.soundsAsked()) n += s.key == key ? 1 : 0;
    return n;
  }

  test_support::GameHarness& game;
};

// One guest's road in a visit of its own: the chef chosen, the salad as every wish.
class GuestRoadTest : public ::testing::Test {
 protected:
  test_support::GameHarness game;
  Road road{game};
};

}  // namespace restaurant_test
