/*
 * Enters the restaurant scene as a game does and checks which view it opens on, which problem
 * counters move, and what still works when its document or nodes are missing. Most tests run
 * RecordingRestaurant under GAME_P051, a P051 whose document can be swapped and whose problem step
 * merely records the view. Tests speak to the scene through GameSaveData: room, seat, counters and
 * the mini-game flag are written before the entry, then read back after it. The order matters,
 * because the entry itself consumes some of these values.
 */
#include "scenes/restaurant/P051.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "platform/JavaBridge.h"
#include "platform/VoUtils.h"
#include "RestaurantPlaythrough.h"
#include "RestaurantSupport.h"
#include "shell/GameSaveData.h"
#include "support/LogCapture.h"

namespace {

using restaurant_test::enterRestaurant;
using restaurant_test::look;
using restaurant_test::kIntoHallSeconds;
using restaurant_test::kStreetShownSeconds;
using restaurant_test::pressStartIntoHall;
using RestaurantTest = restaurant_test::RestaurantVisit;
using restaurant_test::rootY;
using test_support::LogCapture;
using test_support::ScopedSceneRegistration;

GameSaveData& save() { return *GameSaveData::getInstance(); }

// ----- coming back to the restaurant -----

// The restaurant with its problem step recorded, entered under its own number.
class RecordingRestaurant : public P051 {
 public:
  // Static because the scene switch creates the scene itself: a test sets the document before
  // there is an instance and reads the views afterwards. Both outlive a test, so SetUp resets
  // them.
  static inline std::vector<int> problemViews;
  static inline std::string document = P051::kLayoutDocument;

  static engine::Node* create(void* data) { return PBase::createSceneNode<RecordingRestaurant>(data); }
  // Ignores the name it is given, so the swapped document is loaded whichever one the caller asks
  // for.
  void initSceneJson(const char*) override { P051::initSceneJson(document.c_str()); }

 protected:
  // Does not call P051's own step, so the vector holds the views in call order and nothing else
  // happens for them.
  void updateProblemsForView(int view) override { problemViews.push_back(view); }
};

class RestaurantReturnTest : public RestaurantTest {
 public:
  void SetUp() override {
    RecordingRestaurant::problemViews.clear();
    RecordingRestaurant::document = P051::kLayoutDocument;
  }
  // A member, so the recording scene stays registered for the whole test. Preloading is still that
  // of P051.
  ScopedSceneRegistration restaurant{GAME_P051, &RecordingRestaurant::create, &PBase::preloadScene<P051>};
};

// Each row leaves a room or a seat in the save, enters, and compares the view, the root's height
// and the recorded problem step.
TEST_F(RestaurantReturnTest, AVisitOpensTheRoomItWasLeftFromAndTheFloorsGetProblemsOnlyForTheViewShown) {
  struct Case {
    int room;
    int seat;
    int view;
  };
  // A seat outranks a room: room 3 alone opens the third floor, but room 3 with seat 0 opens the
  // second. Seats 0 and 1 lead to the second floor, seat 2 to the third; -1 means none.
  for (const Case& c : std::vector<Case>{{1, -1, P051::kHall},
                                         {2, -1, P051::kSecondFloor},
                                         {3, -1, P051::kThirdFloor},
                                         {-1, 1, P051::kSecondFloor},
                                         {-1, 2, P051::kThirdFloor},
                                         {3, 0, P051::kSecondFloor}}) {
    SCOPED_TRACE(testing::Message() << "room " << c.room << " seat " << c.seat);
    RecordingRestaurant::problemViews.clear();
    save().setRoomIdxIntoGame(c.room);
    save().setEatIdxIntoGame(c.seat);
    P051* scene = enterRestaurant(game);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(look(scene).view(), c.view);
    EXPECT_FALSE(look(scene).streetShown());
    EXPECT_FALSE(look(scene).startButton()->isVisible());
    // View 1 leaves the root at floorBaseY, and view 3 puts it two floor heights lower.
    EXPECT_FLOAT_EQ(rootY(scene), look(scene).floorBaseY() - P051::kFloorHeight * static_cast<float>(c.view - 1));
    EXPECT_FLOAT_EQ(look(scene).sceneLayer()->getPositionX(), -1363.f);
    // Compares the whole list, so a second call, or one for a floor that is not shown, fails too.
    EXPECT_EQ(RecordingRestaurant::problemViews, std::vector<int>{c.view});
    // A room is used up by the entry that reads it. Rows with a seat make no claim about the room.
    if (c.seat < 0) {
      EXPECT_EQ(save().getRoomIdxIntoGame(), -1);
    }
    save().setEatIdxIntoGame(-1);
    save().setRoomIdxIntoGame(-1);
  }
}

TEST_F(RestaurantReturnTest, AFloorEnteredByTheFloorsScrollGetsItsProblemStep) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  pressStartIntoHall(game);
  quickDrag(-60.f);
  settle();
  // The street adds no entry: the first comes with the hall, the second with the drag.
  EXPECT_EQ(RecordingRestaurant::problemViews, (std::vector<int>{P051::kHall, P051::kSecondFloor}));
}

// Enters the previous scene, sets the counters, returns to the restaurant and compares. P011
// belongs to the lamp's counters (P020), P012 to the water's and P013 to the dirt's.
TEST_F(RestaurantReturnTest, EachReturnCountsTowardsTheProblemsButTheMiniGameJustPlayed) {
  // Every family starts shown (the lamp and the water on floor 2, the dirt in the hall), its show
  // counter at 5.
  auto allShown = [] {
    save().setP020ShowIdx(2);
    save().setP012ShowIdx(2);
    save().setP013ShowIdx(1);
    for (auto set : {&GameSaveData::setP020Hide, &GameSaveData::setP012Hide, &GameSaveData::setP013Hide}) {
      (save().*set)(0);
    }
    for (auto set : {&GameSaveData::setP020Show, &GameSaveData::setP012Show, &GameSaveData::setP013Show}) {
      (save().*set)(5);
    }
  };
  struct Family {
    int show;
    int showIdx;
  };
  struct Case {
    GameNumber previous;
    bool done;
    Family lamp, water, dirtFamily;
  };
  // A return adds three to the show counter and keeps the index: 5 becomes 8. The family of the
  // game just played differs: done, it drops to 0 and -1; not done, it stays at 5 with its index.
  const Family counted{8, 2};
  const Family countedDirt{8, 1};
  for (const Case& c : std::vector<Case>{
           {GAME_P011, true, {0, -1}, counted, countedDirt},
           {GAME_P011, false, {5, 2}, counted, countedDirt},
           {GAME_P012, true, counted, {0, -1}, countedDirt},
           {GAME_P012, false, counted, {5, 2}, countedDirt},
           {GAME_P013, true, counted, counted, {0, -1}},
           {GAME_P013, false, counted, counted, {5, 1}},
           {GAME_P031, true, counted, counted, countedDirt},
       }) {
    SCOPED_TRACE(testing::Message() << "from " << c.previous << (c.done ? " done" : " not done"));
    ASSERT_NE(game.enterScene(c.previous), nullptr);
    // Counters and flag are written after the previous scene is in, so entering that scene cannot
    // alter what the return starts from.
    allShown();
    save().setIsMiniGameDone(c.done);
    ASSERT_NE(enterRestaurant(game), nullptr);
    EXPECT_EQ(save().getP020Show(), c.lamp.show);
    EXPECT_EQ(save().getP020ShowIdx(), c.lamp.showIdx);
    EXPECT_EQ(save().getP012Show(), c.water.show);
    EXPECT_EQ(save().getP012ShowIdx(), c.water.showIdx);
    EXPECT_EQ(save().getP013Show(), c.dirtFamily.show);
    EXPECT_EQ(save().getP013ShowIdx(), c.dirtFamily.showIdx);
    // A shown problem's hide counter does not run.
    EXPECT_EQ(save().getP020Hide(), 0);
    // The flag is cleared at the entrance, after the counting.
    EXPECT_FALSE(save().getIsMiniGameDone());
  }
}

// The first entry has no scene before it and leaves the starting values 12, 6 and 0. Coming back
// from P031 adds three to each, giving 15, 9 and 3, while the show counter of a hidden problem
// stays at 0.
TEST_F(RestaurantReturnTest, AReturnCountsThreeTowardsEachHiddenProblemAndAFreshLaunchNothing) {
  ASSERT_NE(enterRestaurant(game), nullptr);
  EXPECT_EQ(save().getP020Hide(), 12);
  EXPECT_EQ(save().getP012Hide(), 6);
  EXPECT_EQ(save().getP013Hide(), 0);
  ASSERT_NE(game.enterScene(GAME_P031), nullptr);
  ASSERT_NE(enterRestaurant(game), nullptr);
  EXPECT_EQ(save().getP020Hide(), 15);
  EXPECT_EQ(save().getP012Hide(), 9);
  EXPECT_EQ(save().getP013Hide(), 3);
  EXPECT_EQ(save().getP020Show(), 0);
}

// ----- faults -----

TEST_F(RestaurantReturnTest, ARestaurantWithoutItsDocumentIsReportedAndTheSwitchShowsItsStandIn) {
  LogCapture log;
  RecordingRestaurant::document = "game/json/no_such_restaurant.json";
  engine::Node* root = game.enterScene(GAME_P051);
  // The switch must not hand back a half-built P051, and the log has to name both the document and
  // the failed build.
  EXPECT_EQ(dynamic_cast<P051*>(root), nullptr);
  EXPECT_GE(log.count("no_such_restaurant.json"), 1);
  EXPECT_GE(log.count("restaurant was not built"), 1);
}

// The log capture opens before the entry, since the missing names are reported while the scene is
// being built.
TEST_F(RestaurantReturnTest, MissingNodesAreLoggedByNameAndTheRestOfTheSceneStillRuns) {
  LogCapture log;
  // Another scene's document: none of the restaurant's nodes are there.
  RecordingRestaurant::document = "game/json/infoDialog.json";
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  // The quotes are part of the searched text, so "play" is not satisfied by a longer name that
  // contains it.
  for (const char* name : {"\"play\"", "\"actor_sk\"", "\"title_sk\"", "\"sceneLayer\"", "\"car01\"", "\"titleLayer\""}) {
    EXPECT_GE(log.count(name), 1) << name;
  }
  EXPECT_EQ(look(scene).startButton(), nullptr);
  // Lets the street's delayed steps run without their nodes. With no start button to press,
  // addOneGuest is then called directly.
  game.stepSeconds(kStreetShownSeconds);
  // Without a scene layer the hall is still reached on time.
  scene->addOneGuest();
  game.stepSeconds(kIntoHallSeconds);
  EXPECT_EQ(look(scene).view(), P051::kHall);
  EXPECT_TRUE(look(scene).rootEnabled());
}

TEST_F(RestaurantTest, TheStreetsDelayedStepsDieWithTheScene) {
  ASSERT_NE(enterRestaurant(game), nullptr);
  // Left before the title comes (1 s) and the buttons pop in (2 s).
  ASSERT_NE(game.enterScene(GAME_P031), nullptr);
  // Long enough for both delayed steps to have fired, had they outlived the scene.
  game.stepSeconds(kStreetShownSeconds);
  EXPECT_FALSE(game.wasSoundAsked("P051:027"));
}

}  // namespace
