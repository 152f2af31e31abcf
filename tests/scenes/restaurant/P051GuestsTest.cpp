#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoLayer.h"
#include "platform/JavaBridge.h"
#include "RestaurantSupport.h"
#include "RestaurantTestSupport.h"
#include "scenes/restaurant/Chef.h"
#include "scenes/restaurant/HeartLevel.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/ReadyLayer.h"
#include "scenes/restaurant/ThinkBubble.h"
#include "scenes/restaurant/UILayer.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/PBase.h"
#include "shell/PopDialog.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using engine::Vec2;
using restaurant_test::enterRestaurant;
using restaurant_test::look;
using restaurant_test::kStreetShownSeconds;
using restaurant_test::StartRecorder;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

GameSaveData& save() { return *GameSaveData::getInstance(); }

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
  explicit Road(GameHarness& harness) : game(harness) {
    engine::Random::scriptRand({});
    engine::UserDefault::getInstance()->setIntegerForKey("npcSelected", 1);
    // Every wish is the salad: it stands alone at the top of the priorities.
    std::vector<int> priorities(10, 0);
    priorities[0] = 9;
    save().setFoodIdxPriority(priorities);
    save().setIsInitFoodPriority(true);
  }
  ~Road() {
    engine::Random::scriptRand({});
    if (Food* food = dynamic_cast<Food*>(save().getFood())) {
      food->releaseFood();
      save().setFood(nullptr);
    }
  }
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;

  static void preset(const Preset& p) {
    save().setIsLaunchGame(p.launch);
    save().setGuestLeave(p.left);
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
  static Vec2 bubblePoint(ThinkBubble* bubble) {
    const engine::Rect drawn = bubble->getContentRectInWorld();
    return Vec2(drawn.getMidX(), drawn.getMidY());
  }

  void tapOnCard(P051* scene, const std::string& name) {
    ASSERT_NE(look(scene).orderCard(), nullptr);
    engine::Node* node = game.findNode(name, look(scene).orderCard()->getShownSide());
    ASSERT_NE(node, nullptr) << name;
    game.tapAt(GameHarness::worldPoint(node));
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

  GameHarness& game;
};

class GuestRoadTest : public ::testing::Test {
 protected:
  GameHarness game;
  Road road{game};
};

// ----- arrivals -----

struct Arrival {
  int vehicle;
  int guest;
  Preset preset;
  std::vector<int> draws;
  const char* skeleton;  // the vehicle's slot: "car" or "ufo"; empty on foot
  const char* driveSound;
  const char* voice;
  bool stopSoundsAtTheStop;  // no "aniStop": the stop sounds come before the animations stop
  bool starts;               // "aniStart" before the departure
};

TEST(GuestRoad, EachVehicleBringsItsGuestFromTheStreetIntoTheHallAndToAWaitSpot) {
  const Arrival arrivals[] = {
      {1, 1, {}, {0, 0, 0, 0, 0, 0, 0}, "car", "P051:005", "Grandpa:hi", false, true},
      {2, 3, {true, {1, -1}}, {0, 0, 0, 0, 0, 0, kHighDraw}, "car", "P051:003", "Seagull:hi", false, false},
      {3, 1, {}, {0, 0, 0, 0, 0, 0, kHighDraw, kHighDraw}, "car", "P051:001", "Grandpa:hi", true, false},
      {4, 0, {false, {2, -1}}, {1, 1, 1, 1, 1, 0}, "ufo", "P051:011", "Alien:hi", false, true},
      {5, 2, {false, {1, -1}}, {0, 0, 0, 0, 0, 0}, "", "P051:014", "Mermaid:hi", false, false},
  };
  for (const Arrival& a : arrivals) {
    SCOPED_TRACE("vehicle " + std::to_string(a.vehicle));
    GameHarness game;
    Road road(game);
    road.preset(a.preset);
    P051* scene = road.startWith(a.draws);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(look(scene).nextGuest(), a.guest);
    EXPECT_EQ(look(scene).nextVehicle(), a.vehicle);
    EXPECT_TRUE(look(scene).guestOnTheWay());
    EXPECT_TRUE(game.wasSoundAsked(a.driveSound));
    Model* guest = road.guestModel(a.guest);
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(guest->getWaitIndex(), 0);
    EXPECT_EQ(save().getGuestWait()[0], a.guest);
    ASSERT_NE(look(scene).vehicle(), nullptr);
    const bool onFoot = a.vehicle == P051::kOnFoot;
    if (onFoot) {
      // On foot the guest shows and runs from the start; its carrier stays hidden.
      EXPECT_FALSE(look(scene).vehicle()->isVisible());
      EXPECT_EQ(guest->getOpacity(), 255);
      EXPECT_STREQ(guest->getSkeleton()->getPlayingAnimationName(0), "aniRun");
    } else {
      EXPECT_TRUE(look(scene).vehicle()->isVisible());
      EXPECT_NE(look(scene).vehicle()->findSlot(a.skeleton), nullptr);
      EXPECT_EQ(look(scene).vehicle()->getAnimation("aniStop") == nullptr, a.stopSoundsAtTheStop);
      EXPECT_EQ(look(scene).vehicle()->getAnimation("aniStart") != nullptr, a.starts);
      EXPECT_EQ(guest->getOpacity(), 0);
      EXPECT_STREQ(look(scene).vehicle()->getPlayingAnimationName(0), "aniRun");
    }
    StartRecorder vehicleStarts(look(scene).vehicle());
    const TransportTemplate* row = ConfigDataTemplate<TransportTemplate>::Find("trans0" + std::to_string(a.vehicle));
    ASSERT_NE(row, nullptr);

    // From the street the scroll waits half a second, then lasts the vehicle's scroll time.
    game.stepSeconds(P051::kArrivalScrollDelay + row->scrollTime - 0.1f);
    EXPECT_EQ(look(scene).view(), P051::kStreet);
    // In the street the vehicle's own stop did nothing.
    EXPECT_FALSE(vehicleStarts.saw("0:aniStop"));
    EXPECT_FALSE(game.wasSoundAsked("P051:007") || game.wasSoundAsked("P051:010"));
    game.stepSeconds(0.2f);
    EXPECT_EQ(look(scene).view(), P051::kHall);
    EXPECT_EQ(road.soundCount(row->stopSound) >= 1, onFoot || a.stopSoundsAtTheStop);

    // Off, hello, and to the first wait spot.
    game.stepSeconds(3.f);
    EXPECT_TRUE(game.wasSoundAsked(a.voice));
    EXPECT_FALSE(look(scene).guestOnTheWay());
    EXPECT_EQ(guest->getOpacity(), 255);
    EXPECT_EQ(guest->getPosition(), scene->getNodePosition("wait01_pos"));
    ASSERT_NE(guest->getBubble(), nullptr);
    EXPECT_EQ(guest->getBubble()->getType(), ThinkBubble::kSeat);
    EXPECT_TRUE(game.wasSoundAsked("Common:005"));
    if (onFoot) {
      // Nothing drives away for a guest who walked in.
      EXPECT_EQ(road.soundCount(a.driveSound), 1);
      continue;
    }
    // The vehicle drove away (after its start when it has one) with its sound again.
    EXPECT_EQ(road.soundCount(a.driveSound), 2);
    EXPECT_EQ(vehicleStarts.saw("1:aniStart"), a.starts);
    EXPECT_TRUE(vehicleStarts.saw("0:aniRun"));
    game.stepSeconds(row->leaveTime + 1.f);
    EXPECT_EQ(look(scene).vehicle()->getPosition(), scene->getNodePosition(row->goPos));
  }
}

TEST(GuestRoad, InTheHallTheNextGuestComesWithoutAScrollAndItsVehicleStopsByItsKind) {
  struct Second {
    int vehicle;
    std::vector<int> draws;
    int aniStopsAtStopNode;  // "aniStop" plays at the stop node and (unless the saucer) again
    int aniStopsInAll;
    bool stopSoundsAtStopNode;
  };
  // The first guest (1, by car) waits; with guest 2 among the last to leave the next is 3 (car02,
  // which has "aniStop") or, with other draws, 0 (the saucer, which stops on its own).
  const Second seconds[] = {
      {2, {0, 0, 0, 0, 0, 0, kHighDraw}, 1, 2, false},
      {4, {1, 1, 1, 1, 1, 0}, 1, 1, true},
  };
  for (const Second& s : seconds) {
    SCOPED_TRACE("vehicle " + std::to_string(s.vehicle));
    GameHarness game;
    Road road(game);
    road.preset({true, {2, -1}});
    P051* scene = road.startWith({0, 0, 0, 0, 0, 0, 0});
    ASSERT_NE(scene, nullptr);
    game.stepSeconds(5.f);
    ASSERT_FALSE(look(scene).guestOnTheWay());
    const Vec2 sceneLayerAt = look(scene).sceneLayer()->getPosition();
    // The next guest is asked for 5 s after the first reached its spot.
    engine::Random::scriptRand(s.draws);
    ASSERT_TRUE(game.stepUntil([scene] { return look(scene).guestOnTheWay(); }, P051::kNextGuestSeconds + 1.f));
    EXPECT_EQ(look(scene).nextVehicle(), s.vehicle);
    EXPECT_EQ(engine::Random::scriptedRandLeft(), 0u);
    StartRecorder starts(look(scene).vehicle());
    game.clearAsked();
    const TransportTemplate* row = ConfigDataTemplate<TransportTemplate>::Find("trans0" + std::to_string(s.vehicle));
    ASSERT_NE(row, nullptr);
    // The vehicle reaches its stop node after its arrival time; the stop comes 0.5 s after that.
    game.stepSeconds(row->arriveTime + 0.1f);
    EXPECT_EQ(starts.count("0:aniStop"), s.aniStopsAtStopNode);
    EXPECT_EQ(game.wasSoundAsked(row->stopSound), s.stopSoundsAtStopNode);
    EXPECT_TRUE(look(scene).guestOnTheWay());
    game.stepSeconds(P051::kArrivalScrollDelay);
    EXPECT_EQ(starts.count("0:aniStop"), s.aniStopsInAll);
    EXPECT_EQ(look(scene).sceneLayer()->getPosition(), sceneLayerAt);
    game.stepSeconds(3.f);
    EXPECT_FALSE(look(scene).guestOnTheWay());
    // The second guest stands at the second spot.
    EXPECT_EQ(save().getGuestWait()[1], look(scene).nextGuest());
  }
}

TEST_F(GuestRoadTest, LeavingTheHallBeforeTheNextGuestIsDueAsksForItOnlyWhenTheHallShowsAgain) {
  road.preset({true, {2, -1}});
  P051* scene = road.startWith({0, 0, 0, 0, 0, 0, 0});
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(5.f);
  ASSERT_EQ(look(scene).nextGuest(), 1);
  ASSERT_FALSE(look(scene).guestOnTheWay());
  // Up to the second floor before the 5 s are over.
  game.drag({restaurant_test::kFloorPoint, restaurant_test::kFloorPoint + Vec2(0.f, -100.f)}, 0.2f);
  game.stepSeconds(1.f);
  ASSERT_EQ(look(scene).view(), P051::kSecondFloor);
  game.stepSeconds(P051::kNextGuestSeconds);
  EXPECT_EQ(look(scene).nextGuest(), 1);
  EXPECT_FALSE(look(scene).guestOnTheWay());
  // Back in the hall the next guest is asked for at once.
  engine::Random::scriptRand({0, 0, 0, 0, 0, 0, 0});
  game.drag({restaurant_test::kFloorPoint, restaurant_test::kFloorPoint + Vec2(0.f, 100.f)}, 0.2f);
  game.stepSeconds(0.5f);
  ASSERT_EQ(look(scene).view(), P051::kHall);
  EXPECT_EQ(look(scene).nextGuest(), 3);
  EXPECT_TRUE(look(scene).guestOnTheWay());
}

TEST(GuestRoad, TheChefAtTheCounterGreetsEachArrivingGuestAndSaysHelloWhenNobodyCame) {
  struct Case {
    const char* what;
    Preset preset;
    std::vector<GameSaveData::IntList> seats;  // a full hall lets nobody come
    const char* voice;
  };
  const Case cases[] = {
      {"a guest arrives", {}, {}, "Jamie:hi"},
      {"nobody may come", {}, {{3, 4, 5, 6}}, "Jamie:hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness game;
    Road road(game);
    road.preset(c.preset);
    if (!c.seats.empty()) save().setGuestEat(c.seats.front());
    P051* scene = enterRestaurant(game);
    ASSERT_NE(scene, nullptr);
    Chef* chef = look(scene).chef();
    ASSERT_NE(chef, nullptr);
    StartRecorder chefStarts(chef->getSkeleton());
    game.stepSeconds(kStreetShownSeconds);
    engine::Random::scriptRand({0, 0, 0, 0, 0, 0, 0, 0});
    game.tapNode("startButton");
    game.stepSeconds(6.f);
    const bool guestCame = std::string(c.voice) == "Jamie:hi";
    EXPECT_EQ(game.wasSoundAsked("Jamie:hi"), guestCame);
    EXPECT_EQ(game.wasSoundAsked("Jamie:hello"), !guestCame);
    EXPECT_EQ(chefStarts.saw("13:aniHello"), guestCame);
    engine::Random::scriptRand({});
  }
}

// ----- seats -----

TEST_F(GuestRoadTest, TheStandBubbleTakesTheGuestToAFreeSeatWhereItWishesForADish) {
  P051* scene = road.startWith({0, 0, 0, 0, 0, 0, 0});
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(5.f);
  Model* guest = road.guestModel(1);
  ASSERT_NE(guest, nullptr);
  EXPECT_EQ(guest->getPhase(), GuestPhase::Waiting);
  game.clearAsked();
  // Seat 1, on the second floor.
  engine::Random::scriptRand({0, 1, 1});
  road.tapBubble(guest);
  EXPECT_EQ(engine::Random::scriptedRandLeft(), 0u);
  EXPECT_EQ(guest->getPhase(), GuestPhase::ToSeat);
  EXPECT_EQ(guest->getEatIndex(), 1);
  EXPECT_EQ(save().getGuestEat()[1], 1);
  EXPECT_EQ(save().getGuestWait()[0], -1);
  EXPECT_EQ(look(scene).seatGuest(1), guest);
  game.stepSeconds(1.5f);
  EXPECT_EQ(look(scene).view(), P051::kSecondFloor);
  engine::Node* seat = look(scene).node("eat_f2_02_pos");
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(guest->getParent(), seat->getParent());
  EXPECT_EQ(guest->getPosition(), seat->getPosition());
  EXPECT_NE(guest->getSeatSkeleton(), nullptr);
  EXPECT_TRUE(game.wasSoundAsked("Common:005"));
  EXPECT_TRUE(game.wasSoundAsked("Common:006"));
  EXPECT_EQ(guest->getWantedFood(), 0);
  EXPECT_EQ(save().getGuestWanted()[1], 0);
  ASSERT_NE(guest->getBubble(), nullptr);
  EXPECT_EQ(guest->getBubble()->getType(), 0);
  EXPECT_EQ(guest->getPhase(), GuestPhase::Wishing);
}

TEST_F(GuestRoadTest, WithEverySeatTakenTheStandBubbleLeavesTheGuestWaiting) {
  save().setGuestWait({1, -1});
  save().setGuestEat({3, 4, 5, 6});
  save().setGuestWanted({1, 2, 3, 4});
  save().setRoomIdxIntoGame(P051::kHall);
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(look(scene).view(), P051::kHall);
  // The hall is full: nobody else comes.
  EXPECT_FALSE(look(scene).guestOnTheWay());
  Model* guest = road.guestModel(1);
  ASSERT_NE(guest, nullptr);
  const Vec2 at = guest->getPosition();
  road.tapBubble(guest);
  game.stepSeconds(1.f);
  EXPECT_EQ(guest->getEatIndex(), -1);
  EXPECT_EQ(save().getGuestWait()[0], 1);
  EXPECT_EQ(save().getGuestEat(), (GameSaveData::IntList{3, 4, 5, 6}));
  EXPECT_EQ(guest->getPosition(), at);
  EXPECT_EQ(look(scene).view(), P051::kHall);
  EXPECT_EQ(guest->getPhase(), GuestPhase::Waiting);
}

// ----- the order card -----

class OrderCardRoadTest : public GuestRoadTest {
 protected:
  void SetUp() override {
    // The sister wishes for the salad on seat 1; the view opens on the second floor.
    save().setGuestEat({-1, 4, -1, -1});
    save().setGuestWanted({-1, 0, -1, -1});
    save().setRoomIdxIntoGame(P051::kSecondFloor);
  }
  P051* openCard() {
    P051* scene = enterRestaurant(game);
    if (!scene) return nullptr;
    game.clearAsked();
    guest = road.guestModel(4);
    EXPECT_NE(guest, nullptr);
    road.tapBubble(guest);
    game.stepSeconds(0.6f);
    return scene;
  }
  Model* guest = nullptr;
  ScopedSceneRegistration salad{GAME_P001, &StandInScene<GAME_P001>::create, &StandInScene<GAME_P001>::preload};
};

TEST_F(OrderCardRoadTest, ClosingTheCardBringsTheWishBack) {
  P051* scene = openCard();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(look(scene).orderCard(), nullptr);
  EXPECT_TRUE(look(scene).orderCard()->isVisible());
  EXPECT_EQ(look(scene).orderCard()->getDish(), 0);
  EXPECT_TRUE(look(scene).orderCard()->isOnLeft());
  EXPECT_EQ(guest->getPhase(), GuestPhase::Ordering);
  // The second floor makes room on the right of the card.
  EXPECT_FLOAT_EQ(look(scene).node("floor2Layer")->getPositionX(), ReadyLayer::kFloorXBesideLeftCard);
  road.tapOnCard(scene, "close_btn");
  game.stepSeconds(1.f);
  EXPECT_FALSE(look(scene).orderCard()->isVisible());
  ASSERT_NE(guest->getBubble(), nullptr);
  EXPECT_EQ(guest->getBubble()->getType(), 0);
  EXPECT_EQ(save().getGuestWanted()[1], 0);
  EXPECT_TRUE(game.scenesAsked().empty());
  EXPECT_EQ(guest->getPhase(), GuestPhase::Wishing);

  // The same card is refilled for the next order.
  ReadyLayer* card = look(scene).orderCard();
  road.tapBubble(guest);
  game.stepSeconds(0.6f);
  EXPECT_EQ(look(scene).orderCard(), card);
  EXPECT_TRUE(card->isVisible());
}

TEST_F(OrderCardRoadTest, TheLeaveQuestionSendsTheGuestAwayOnYesOnly) {
  P051* scene = openCard();
  ASSERT_NE(scene, nullptr);
  for (const char* answer : {"no", "yes"}) {
    SCOPED_TRACE(answer);
    road.tapOnCard(scene, "leave_btn");
    game.stepSeconds(1.f);
    engine::Node* button = game.findNode(answer, look(scene).orderCard()->getLeaveQuestion());
    ASSERT_NE(button, nullptr);
    game.tapAt(GameHarness::worldPoint(button));
    game.stepSeconds(1.f);
    if (std::string(answer) == "no") {
      EXPECT_TRUE(look(scene).orderCard()->isVisible());
      EXPECT_FALSE(guest->getIsLeaving());
      EXPECT_EQ(save().getGuestEat()[1], 4);
    }
  }
  EXPECT_TRUE(guest->getIsLeaving());
  EXPECT_EQ(save().getGuestEat()[1], -1);
  EXPECT_EQ(save().getGuestLeave()[1], 4);
  EXPECT_EQ(look(scene).seatGuest(1), nullptr);
  // The dish goes back into the pool.
  EXPECT_GE(save().getFoodIdxPriority()[0], 0);
  game.stepSeconds(1.f);
  EXPECT_FALSE(look(scene).orderCard()->isVisible());
  EXPECT_EQ(road.guestModel(4), nullptr);
  EXPECT_TRUE(game.scenesAsked().empty());
}

TEST_F(OrderCardRoadTest, CookStoresTheOrderAndAsksForTheFirstStepOnceWithNothingElseTakingIt) {
  save().setAteFoods({"a", "b", "c", "d"});
  VoLayer* dish = VoLayer::create();
  save().setFood(Food::create(dish, FOOD_STEAK));
  save().setScore(250);
  save().setPokedexPageIdx(3);
  P051* scene = openCard();
  ASSERT_NE(scene, nullptr);
  game.clearAsked();
  road.tapOnCard(scene, "cook_btn");
  EXPECT_TRUE(look(scene).handingOver());
  EXPECT_EQ(guest->getPhase(), GuestPhase::HandedOver);
  EXPECT_TRUE(game.wasSoundAsked("Common:button"));
  EXPECT_EQ(save().getEatIdxIntoGame(), 1);
  EXPECT_EQ(save().getFoodIdxIntoGame(), 0);
  EXPECT_EQ(save().getAteFoods(), (GameSaveData::StringList{"a", "", "c", "d"}));
  EXPECT_EQ(save().getAteFoodIdxs(), (GameSaveData::IntList{-1, 0, -1, -1}));
  EXPECT_EQ(save().getFood(), nullptr);
  EXPECT_EQ(save().getPokedexPageIdx(), -1);
  EXPECT_EQ(save().getScore(), 0);
  EXPECT_TRUE(game.scenesAsked().empty());

  // Until the switch nothing closes the card or starts anything else; the back key does not reach
  // the restaurant's own either (which would ask the platform to end the game).
  JavaBridge::clearRequests();
  game.pressBack();
  game.step();
  EXPECT_EQ(JavaBridge::lastRequest(16), nullptr);
  road.tapOnCard(scene, "close_btn");
  road.tapOnCard(scene, "leave_btn");
  scene->gotoFoodScene(guest);
  scene->guestMoveToRoom(guest);
  scene->gotoOtherScene(1);
  // The popup menu's home button (tag 3105) would go to the restaurant afresh.
  VoLayer* home = VoLayer::create();
  home->setTag(3105);
  scene->onPopupMenuClick(home, nullptr);
  EXPECT_TRUE(look(scene).orderCard()->isVisible());
  EXPECT_FALSE(game.wasSoundAsked("Dazer:leave"));
  EXPECT_TRUE(game.scenesAsked().empty());

  game.stepSeconds(P051::kHandOverSeconds);
  EXPECT_EQ(road.scenesAskedTo(GAME_P001), 1);
  ASSERT_NE(game.waitForScene(GAME_P001, 10.f), nullptr);
  EXPECT_EQ(game.scenesAsked().size(), 1u);
}

// ----- back with the dish -----

struct Return {
  const char* what;
  bool food;
  int seatedAt;  // -1: nobody on the order's seat
};

TEST(GuestRoad, EnteringAgainServesTheHeldDishOrBringsTheWishBackAndAlwaysClearsTheOrder) {
  const Return returns[] = {
      {"with the dish", true, 2},
      {"without the dish", false, 2},
      {"with nobody on the seat", true, -1},
  };
  for (const Return& r : returns) {
    SCOPED_TRACE(r.what);
    GameHarness game;
    Road road(game);
    GameSaveData::IntList seated{-1, -1, -1, -1};
    GameSaveData::IntList wanted{-1, -1, -1, -1};
    if (r.seatedAt >= 0) {
      seated[r.seatedAt] = 6;
      wanted[r.seatedAt] = 0;
    }
    save().setGuestEat(seated);
    save().setGuestWanted(wanted);
    save().setEatIdxIntoGame(2);
    save().setFoodIdxIntoGame(0);
    if (r.food) {
      VoLayer* dish = VoLayer::create();
      dish->setContentSize(engine::Size(120.f, 80.f));
      save().setFood(Food::create(dish, FOOD_SALAD));
    }
    P051* scene = enterRestaurant(game);
    ASSERT_NE(scene, nullptr);
    // The seat's floor, without the street.
    EXPECT_FALSE(look(scene).streetShown());
    EXPECT_EQ(look(scene).view(), P051::kThirdFloor);
    EXPECT_EQ(save().getEatIdxIntoGame(), -1);
    EXPECT_EQ(save().getFoodIdxIntoGame(), -1);
    if (r.seatedAt < 0) continue;
    Model* guest = road.guestModel(6);
    ASSERT_NE(guest, nullptr);
    if (!r.food) {
      ASSERT_NE(guest->getBubble(), nullptr);
      EXPECT_EQ(guest->getBubble()->getType(), 0);
      EXPECT_EQ(guest->getFinishFood(), -1);
      EXPECT_EQ(save().getGuestFinish()[2], -1);
      continue;
    }
    EXPECT_EQ(guest->getBubble(), nullptr);
    EXPECT_EQ(guest->getFinishFood(), 0);
    EXPECT_EQ(save().getGuestFinish()[2], 0);
    engine::Node* plate = look(scene).node("plate_f3_01Layer");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(VoBase::convertToVoBase(plate)->getUserString(), "eating");
    EXPECT_NE(game.findNode("showFood", plate), nullptr);
    EXPECT_EQ(guest->getPhase(), GuestPhase::Eating);
    // Eaten bite by bite, all five of the salad.
    ASSERT_TRUE(game.stepUntil([guest] { return guest->getBiteCount() >= 5; }, 30.f));
    EXPECT_EQ(guest->getEatCount(), 5);
    EXPECT_TRUE(game.wasSoundAsked("Uncle:eat"));
    ASSERT_TRUE(game.stepUntil([guest] { return guest->getPhase() == GuestPhase::Eaten; }, 30.f));
  }
}

TEST_F(GuestRoadTest, ASecondLeaveOfTheSameGuestDoesNothing) {
  save().setGuestEat({-1, -1, 5, -1});
  save().setGuestWanted({-1, -1, 0, -1});
  save().setRoomIdxIntoGame(P051::kThirdFloor);
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  Model* guest = road.guestModel(5);
  ASSERT_NE(guest, nullptr);
  scene->guestLeave(guest);
  const GameSaveData::IntList priorities = save().getFoodIdxPriority();
  scene->guestLeave(guest);
  EXPECT_EQ(save().getGuestLeave(), (GameSaveData::IntList{-1, 5}));
  EXPECT_EQ(save().getFoodIdxPriority(), priorities);
  EXPECT_TRUE(guest->getIsLeaving());
}

TEST_F(GuestRoadTest, ATouchTheGuestsPhaseDoesNotTakeChangesNothing) {
  restaurant_test::presetChefAndNobodyToCome();
  save().setGuestWait({4, -1});
  save().setGuestEat({-1, -1, 5, -1});
  save().setGuestWanted({-1, -1, 0, -1});
  save().setRoomIdxIntoGame(P051::kHall);
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  game.step();
  Model* waiting = road.guestModel(4);
  Model* seated = road.guestModel(5);
  ASSERT_NE(waiting, nullptr);
  ASSERT_NE(seated, nullptr);
  EXPECT_EQ(waiting->getPhase(), GuestPhase::Waiting);
  EXPECT_EQ(seated->getPhase(), GuestPhase::Wishing);
  const GameSaveData::IntList leftBefore = save().getGuestLeave();

  // A waiting guest orders nothing and is not sent away; a seated one takes no second seat.
  scene->gotoFoodScene(waiting);
  scene->guestLeave(waiting);
  scene->guestMoveToRoom(seated);
  game.stepSeconds(1.f);
  EXPECT_EQ(look(scene).orderCard(), nullptr);
  EXPECT_FALSE(waiting->getIsLeaving());
  EXPECT_EQ(waiting->getPhase(), GuestPhase::Waiting);
  EXPECT_EQ(seated->getPhase(), GuestPhase::Wishing);
  EXPECT_EQ(seated->getEatIndex(), 2);
  EXPECT_EQ(save().getGuestWait(), (GameSaveData::IntList{4, -1}));
  EXPECT_EQ(save().getGuestEat(), (GameSaveData::IntList{-1, -1, 5, -1}));
  EXPECT_EQ(save().getGuestLeave(), leftBefore);
  EXPECT_EQ(look(scene).view(), P051::kHall);
}

TEST_F(GuestRoadTest, ADirtyPlateSendsAwayOnlyAGuestStillSeatedThere) {
  save().setGuestEat({-1, -1, 5, -1});
  save().setGuestWanted({-1, -1, 0, -1});
  save().setRoomIdxIntoGame(P051::kThirdFloor);
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  for (int seat : {-1, 4, 3}) {
    int reported = seat;
    scene->onCheckPlate(reported);
    EXPECT_EQ(reported, seat) << "seat " << seat;
  }
  EXPECT_EQ(save().getGuestEat()[2], 5);
  int reported = 2;
  scene->onCheckPlate(reported);
  EXPECT_EQ(reported, -1);
  EXPECT_EQ(save().getGuestEat()[2], -1);
  EXPECT_EQ(look(scene).seatGuest(2), nullptr);
  ASSERT_NE(road.guestModel(5), nullptr);
  EXPECT_TRUE(road.guestModel(5)->getIsLeaving());
}

TEST_F(GuestRoadTest, AGuestLeavingWithAHeartHandsItToTheHeadUpDisplay) {
  save().setGuestEat({-1, -1, 5, -1});
  save().setGuestWanted({-1, -1, 0, -1});
  save().setRoomIdxIntoGame(P051::kThirdFloor);
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(look(scene).display(), nullptr);
  Model* guest = road.guestModel(5);
  ASSERT_NE(guest, nullptr);
  VoSkeletonAnimation* heart = VoSkeletonAnimation::createWithFile("game/skeleton/UI/heartdrop/heartdrop", 1.f);
  ASSERT_NE(heart, nullptr);
  guest->getParent()->addChild(heart);
  guest->setHeart(heart);
  scene->guestLeave(guest);
  game.stepSeconds(1.f);
  EXPECT_EQ(game.savedInt("heartCount"), 1);
  EXPECT_TRUE(guest->getIsLeaving());
}

// ----- a layout lacking what the road needs -----

TEST(GuestRoadNodes, ARoadNodeMissingFromTheLayoutIsNamedAndTheRestOfTheRoadRuns) {
  const char* nodes[] = {"wait01_pos", "eat_f2_01_pos", "topExchangeLayer", "floor2bgLayer", "start01_pos",
                         "car01"};
  for (const char* node : nodes) {
    SCOPED_TRACE(node);
    GameHarness game;
    Road road(game);
    ASSERT_TRUE(game.useEditedDocument(P051::kDocument, [node](nlohmann::json& document) {
      ASSERT_GE(GameHarness::removeDocumentNode(document, node), 1);
    }));
    test_support::LogCapture log;
    P051* scene = road.startWith({0, 0, 0, 0, 0, 0, 0});
    ASSERT_NE(scene, nullptr);
    // The guest that came waits; a tap on its bubble seats it at seat 0 (second floor), and a tap
    // on its wish opens the order card.
    Model* guest = road.guestModel(1);
    ASSERT_NE(guest, nullptr);
    ASSERT_TRUE(game.stepUntil([guest] { return guest->getBubble() != nullptr; }, 10.f));
    EXPECT_EQ(look(scene).view(), P051::kHall);
    engine::Random::scriptRand({1, 1, 1});
    road.tapBubble(guest);
    game.stepSeconds(2.f);
    EXPECT_EQ(guest->getEatIndex(), 0);
    EXPECT_EQ(guest->getWantedFood(), 0);
    road.tapBubble(guest);
    game.stepSeconds(1.f);
    ASSERT_NE(look(scene).orderCard(), nullptr);
    EXPECT_TRUE(look(scene).orderCard()->isVisible());
    EXPECT_GE(log.count(std::string("\"") + node + "\""), 1);
    engine::Random::scriptRand({});
  }
}

}  // namespace

// ----- the whole loop -----

namespace {

// The salad's first step cut short: it ends the dish at once as the dish's last step does, holding
// the finished salad, and goes on to the result scene.
class QuickSalad : public PBase {
 public:
  static engine::Node* create(void* data) { return PBase::createSceneNode<QuickSalad>(data); }
  static void preload() {}
  GameNumber getGameNumber() override { return GAME_P001; }
  void onEnterTransitionDidFinish() override {
    PBase::onEnterTransitionDidFinish();
    delayExecute(1.f, [] {
      VoLayer* dish = VoLayer::create();
      dish->setContentSize(engine::Size(160.f, 100.f));
      GameSaveData::getInstance()->addScore(400);
      GameSaveData::getInstance()->setFood(Food::create(dish, FOOD_SALAD));
      Loading::gotoScene(GAME_P021, nullptr);
    });
  }
};

}  // namespace

TEST(GuestRoadLoop, AGuestFromTheStreetIsServedTheSaladAndItsHeartBringsTheLevelGiftThatDecoratesTheHall) {
  GameHarness game;
  Road road(game);
  // One heart short of the first level.
  engine::UserDefault::getInstance()->setIntegerForKey("heartCount", HeartLevel::target(0) - 1);
  ScopedSceneRegistration salad{GAME_P001, &QuickSalad::create, &QuickSalad::preload};
  P051* scene = road.startWith({0, 0, 0, 0, 0, 0, 0});
  ASSERT_NE(scene, nullptr);
  Model* guest = road.guestModel(1);
  ASSERT_NE(guest, nullptr);
  ASSERT_TRUE(game.stepUntil([guest] { return guest->getBubble() != nullptr; }, 10.f));

  // To seat 0 on the second floor, where it wishes for the salad.
  engine::Random::scriptRand({1, 1, 1});
  road.tapBubble(guest);
  ASSERT_TRUE(game.stepUntil([guest] { return guest->getBubble() && guest->getBubble()->getType() == 0; }, 5.f));
  EXPECT_EQ(look(scene).view(), P051::kSecondFloor);

  // The order card, and cook.
  road.tapBubble(guest);
  game.stepSeconds(0.6f);
  road.tapOnCard(scene, "cook_btn");
  ASSERT_NE(game.waitForScene(GAME_P001, 10.f), nullptr);

  // The dish ends, is graded, and OK goes back to the restaurant.
  ASSERT_NE(game.waitForScene(GAME_P021, 15.f), nullptr);
  ASSERT_TRUE(game.stepUntil(
      [&game] {
        engine::Node* ok = game.findNode("ok");
        return ok && ok->isVisible() && ok->getScale() > 0.99f;
      },
      20.f));
  ASSERT_TRUE(game.tapNode("ok"));
  P051* back = dynamic_cast<P051*>(game.waitForScene(GAME_P051, 10.f));
  ASSERT_NE(back, nullptr);

  // The same guest, on its seat on the second floor, eats the salad bite by bite.
  EXPECT_EQ(look(back).view(), P051::kSecondFloor);
  Model* eater = look(back).seatGuest(0);
  ASSERT_NE(eater, nullptr);
  EXPECT_EQ(eater->getModelNO(), 1);
  EXPECT_EQ(eater->getFinishFood(), 0);
  EXPECT_EQ(save().getGuestFinish()[0], 0);
  EXPECT_EQ(save().getEatIdxIntoGame(), -1);
  ASSERT_TRUE(game.stepUntil([eater] { return eater->getBiteCount() >= 5; }, 30.f));

  // Its heart fills the counter: the level gift, whose balloon flies into the hall.
  ASSERT_TRUE(game.stepUntil([eater] { return eater->getHeart() != nullptr; }, 30.f));
  game.stepSeconds(1.f);
  game.tapAt(GameHarness::worldPoint(eater->getHeart()));
  ASSERT_TRUE(restaurant_test::tapTheLevelGift(game, back));
  EXPECT_EQ(game.savedInt("heartLevel"), 1);
  EXPECT_EQ(game.savedInt("showLevel01"), 1);
  ASSERT_TRUE(game.stepUntil([back] { return look(back).balloon() != nullptr; }, 3.f));
  EXPECT_EQ(look(back).view(), P051::kHall);
  engine::Node* place = look(back).node("balloon_pos");
  EXPECT_EQ(look(back).balloon()->getParent(), place->getParent());
  EXPECT_EQ(look(back).balloon()->getPosition(), place->getPosition());
}
