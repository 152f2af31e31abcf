// A guest's road from the street to its seat: the vehicles, the wait in the hall, the walk up to a
// seat and its wish, and what a touch the guest's phase does not take changes (nothing).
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
#include "RestaurantPlaythrough.h"
#include "RestaurantSupport.h"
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
using restaurant_test::GuestRoadTest;
using restaurant_test::kHighDraw;
using restaurant_test::Preset;
using restaurant_test::Road;
using restaurant_test::look;
using restaurant_test::kStreetShownSeconds;
using restaurant_test::StartRecorder;
using test_support::GameHarness;

GameSaveData& save() { return *GameSaveData::getInstance(); }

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

// ----- a layout lacking what the road needs -----

TEST(GuestRoadNodes, ARoadNodeMissingFromTheLayoutIsNamedAndTheRestOfTheRoadRuns) {
  const char* nodes[] = {"wait01_pos", "eat_f2_01_pos", "topExchangeLayer", "floor2bgLayer", "start01_pos",
                         "car01"};
  for (const char* node : nodes) {
    SCOPED_TRACE(node);
    GameHarness game;
    Road road(game);
    ASSERT_TRUE(game.useEditedDocument(P051::kLayoutDocument, [node](nlohmann::json& document) {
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
