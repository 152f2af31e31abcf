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
#include "RestaurantSupport.h"
#include "shell/GameSaveData.h"
#include "support/LogCapture.h"

namespace {

using engine::Vec2;
using restaurant_test::enterRestaurant;
using restaurant_test::look;
using restaurant_test::holdAndMove;
using restaurant_test::kFloorPoint;
using restaurant_test::kIntoHallSeconds;
using restaurant_test::kStreetShownSeconds;
using restaurant_test::pressStartIntoHall;
using restaurant_test::rootY;
using test_support::GameHarness;
using test_support::LogCapture;
using test_support::ScopedSceneRegistration;

GameSaveData& save() { return *GameSaveData::getInstance(); }

int indexOfSound(const GameHarness& game, const std::string& key) {
  const auto& asked = game.soundsAsked();
  for (size_t i = 0; i < asked.size(); ++i) {
    if (asked[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

class RestaurantTest : public ::testing::Test {
 public:
  RestaurantTest() { restaurant_test::presetChefAndNobodyToCome(); }

  // A quick drag (well under half a second) or a slow one (over it) of the floors by dy.
  void quickDrag(float dy) { game.drag({kFloorPoint, kFloorPoint + Vec2(0.f, dy)}, 0.2f); }
  void slowDrag(float dy) { game.drag({kFloorPoint, kFloorPoint + Vec2(0.f, dy)}, 0.7f); }
  // Lets a released drag settle.
  void settle() { game.stepSeconds(0.5f); }

  GameHarness game;
};

// ----- the street -----

TEST_F(RestaurantTest, AStartButtonWhosePictureIsCutIsThePlaceholderPictureAndStillStarts) {
  LogCapture log;
  ASSERT_TRUE(game.useCutFile("game/p051_scene/play.png"));
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(look(scene).startButton(), nullptr);
  EXPECT_EQ(log.count("game/p051_scene/play.png cannot be loaded; the placeholder base/none.png is drawn instead"), 1);
  EXPECT_GT(look(scene).startButton()->getContentSize().width, 0.f);
  game.stepSeconds(kStreetShownSeconds);
  ASSERT_TRUE(game.tapNode("startButton"));
  EXPECT_TRUE(game.wasSoundAsked("P051:030"));
  game.stepSeconds(kIntoHallSeconds);
  EXPECT_EQ(look(scene).view(), P051::kHall);
}

TEST_F(RestaurantTest, AFreshVisitBuildsTheStreetAndPopsTheStartButtonInAfterTheTitle) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(look(scene).view(), P051::kStreet);
  EXPECT_TRUE(look(scene).streetShown());
  EXPECT_TRUE(save().getP051SceneCanMove());
  EXPECT_FALSE(save().getP051TouchedOneItem());
  // The menu board shows one of the ten dishes.
  ASSERT_NE(look(scene).menuBoard(), nullptr);
  ASSERT_NE(look(scene).portrait(), nullptr);
  const std::string menu = look(scene).menuBoard()->getSpriteFileName();
  EXPECT_EQ(menu.rfind("game/p051_scene/food/p0", 0), 0u) << menu;
  ASSERT_NE(look(scene).startButton(), nullptr);
  EXPECT_FALSE(look(scene).startButton()->isVisible());
  game.stepSeconds(kStreetShownSeconds);
  EXPECT_TRUE(look(scene).startButton()->isVisible());
  EXPECT_TRUE(look(scene).title()->isVisible());
  EXPECT_TRUE(game.wasSoundAsked("P051:027"));
  EXPECT_FALSE(game.wasSoundAsked("Title:title"));
}

TEST_F(RestaurantTest, BackFromTheRestaurantItselfTheStreetStandsAtOnceWithoutASound) {
  ASSERT_NE(enterRestaurant(game), nullptr);
  game.stepSeconds(kStreetShownSeconds);
  game.clearAsked();
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(look(scene).startButton()->isVisible());
  EXPECT_TRUE(look(scene).title()->isVisible());
  EXPECT_TRUE(look(scene).actor()->isVisible());
  EXPECT_EQ(look(scene).node("wingLeft")->getOpacity(), 255);
  game.stepSeconds(kStreetShownSeconds);
  EXPECT_FALSE(game.wasSoundAsked("P051:027"));
  EXPECT_FALSE(game.wasSoundAsked("Title:title"));
}

TEST_F(RestaurantTest, AfterTheOpeningStoryTheTitleTunePlaysBeforeTheStreetsOwnSound) {
  ASSERT_NE(game.enterScene(GAME_P054), nullptr);
  game.clearAsked();
  ASSERT_NE(enterRestaurant(game), nullptr);
  game.stepSeconds(kStreetShownSeconds);
  const int title = indexOfSound(game, "Title:title");
  const int street = indexOfSound(game, "P051:027");
  ASSERT_GE(title, 0);
  ASSERT_GE(street, 0);
  EXPECT_LT(title, street);
}

TEST_F(RestaurantTest, StartScrollsFromTheStreetIntoTheHallWithTheLayersInParallax) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(kStreetShownSeconds);
  ASSERT_TRUE(game.tapNode("startButton"));
  EXPECT_TRUE(game.wasSoundAsked("P051:030"));
  EXPECT_FALSE(look(scene).rootEnabled());
  game.stepSeconds(1.25f);
  const float halfway = look(scene).sceneLayer()->getPositionX();
  EXPECT_LT(halfway, 0.f);
  EXPECT_GT(halfway, -P051::kStreetWidth);
  EXPECT_EQ(look(scene).view(), P051::kStreet);
  game.stepSeconds(kIntoHallSeconds - 1.25f);
  EXPECT_EQ(look(scene).view(), P051::kHall);
  EXPECT_TRUE(look(scene).rootEnabled());
  EXPECT_FLOAT_EQ(look(scene).sceneLayer()->getPositionX(), -1363.f);
  EXPECT_FLOAT_EQ(look(scene).tree()->getPositionX(), -1363.f);
  EXPECT_NEAR(look(scene).skyLayer()->getPositionX(), -454.33334f, 1e-3f);
  EXPECT_NEAR(look(scene).farLayer()->getPositionX(), -908.6667f, 1e-3f);
  EXPECT_FALSE(look(scene).startButton()->isVisible());
}

TEST_F(RestaurantTest, APressThatSlidesOffTheStartButtonStartsNothing) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(kStreetShownSeconds);
  const Vec2 button = game.worldPoint("startButton");
  game.drag({button, button + Vec2(0.f, 300.f)}, 0.3f);
  game.stepSeconds(kIntoHallSeconds);
  EXPECT_FALSE(game.wasSoundAsked("P051:030"));
  EXPECT_EQ(look(scene).view(), P051::kStreet);
  EXPECT_TRUE(look(scene).startButton()->isVisible());
  // The button is as ready as before: a real press still starts.
  ASSERT_TRUE(game.tapNode("startButton"));
  game.stepSeconds(kIntoHallSeconds);
  EXPECT_EQ(look(scene).view(), P051::kHall);
}

TEST_F(RestaurantTest, TheStreetShowsThePlatformsSignInButtonUntilStart) {
  ASSERT_NE(enterRestaurant(game), nullptr);
  EXPECT_NE(JavaBridge::lastRequest(115), nullptr);
  game.stepSeconds(kStreetShownSeconds);
  EXPECT_EQ(JavaBridge::lastRequest(116), nullptr);
  game.tapNode("startButton");
  EXPECT_NE(JavaBridge::lastRequest(116), nullptr);
}

TEST_F(RestaurantTest, OnTheOppoChannelTheMoreGamesButtonShowsUntilTheFirstStartOfTheProcess) {
  VoUtils::s_pomelChannel.clear();
  JavaBridge::setAnswer(126, "OPPO");
  P051::moreButtonUsed = false;
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(look(scene).moreButton(), nullptr);
  game.stepSeconds(kStreetShownSeconds);
  game.tapAt(GameHarness::worldPoint(look(scene).moreButton()));
  EXPECT_NE(JavaBridge::lastRequest(7000), nullptr);
  game.stepSeconds(1.f);
  game.tapNode("startButton");
  EXPECT_FALSE(look(scene).moreButton()->isVisible());
  EXPECT_TRUE(P051::moreButtonUsed);
  P051* again = enterRestaurant(game);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(look(again).moreButton(), nullptr);
  P051::moreButtonUsed = false;
  VoUtils::s_pomelChannel.clear();
}

TEST_F(RestaurantTest, AnArrivalWithAGuestSendsTheStreetsTitleAndToolbarAwayOnlyOnAStreetVisit) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(kStreetShownSeconds);
  const float titleY = look(scene).title()->getPositionY();
  JavaBridge::clearRequests();
  scene->street().FirstSceneAniOut();
  game.stepSeconds(0.6f);
  EXPECT_FLOAT_EQ(look(scene).title()->getPositionY(), titleY + 768.f);
  EXPECT_NE(JavaBridge::lastRequest(20), nullptr) << "the more-games button leaves with the toolbar";

  // A visit that starts in a room never showed the street, so nothing moves.
  save().setRoomIdxIntoGame(P051::kSecondFloor);
  P051* room = enterRestaurant(game);
  ASSERT_NE(room, nullptr);
  const float roomTitleY = look(room).title()->getPositionY();
  JavaBridge::clearRequests();
  room->street().FirstSceneAniOut();
  game.stepSeconds(0.6f);
  EXPECT_FLOAT_EQ(look(room).title()->getPositionY(), roomTitleY);
  EXPECT_EQ(JavaBridge::lastRequest(20), nullptr);
}

TEST_F(RestaurantTest, TheEmptyNodeNameStandsAtTheOriginWithoutALookup) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  LogCapture log;
  EXPECT_EQ(scene->getNodePosition(""), Vec2::ZERO);
  EXPECT_EQ(scene->getNodePosition("wait01_pos"), look(scene).node("wait01_pos")->getPosition());
  EXPECT_EQ(log.count("no node"), 0);
  EXPECT_EQ(scene->getNodePosition("no_such_pos"), Vec2::ZERO);
  EXPECT_EQ(log.count("\"no_such_pos\""), 1);
}

TEST_F(RestaurantTest, TheFloorsCannotBeDraggedInTheStreet) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(kStreetShownSeconds);
  const float before = rootY(scene);
  quickDrag(-200.f);
  settle();
  EXPECT_FLOAT_EQ(rootY(scene), before);
  EXPECT_EQ(look(scene).view(), P051::kStreet);
  EXPECT_FALSE(game.wasSoundAsked("P051:017"));
}

// ----- the floors -----

TEST_F(RestaurantTest, AQuickShortDragGoesUpAFloorWithTheDragSoundAndASlowLongerOneSpringsBackSilently) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  pressStartIntoHall(game);
  ASSERT_EQ(look(scene).view(), P051::kHall);
  const float base = look(scene).floorBaseY();

  slowDrag(-300.f);
  settle();
  EXPECT_EQ(look(scene).view(), P051::kHall);
  EXPECT_FLOAT_EQ(rootY(scene), base);
  EXPECT_FALSE(game.wasSoundAsked("P051:017"));

  quickDrag(-60.f);
  settle();
  EXPECT_EQ(look(scene).view(), P051::kSecondFloor);
  EXPECT_FLOAT_EQ(rootY(scene), base - 832.f);
  EXPECT_TRUE(game.wasSoundAsked("P051:017"));

  // Up again to the third floor and back down to the hall, one floor at a time.
  quickDrag(-60.f);
  settle();
  EXPECT_EQ(look(scene).view(), P051::kThirdFloor);
  EXPECT_FLOAT_EQ(rootY(scene), base - 1664.f);
  quickDrag(60.f);
  settle();
  quickDrag(60.f);
  settle();
  EXPECT_EQ(look(scene).view(), P051::kHall);
  EXPECT_FLOAT_EQ(rootY(scene), base);
}

TEST_F(RestaurantTest, TheRootStopsAboveTheHallAndBelowTheThirdFloorButNotOnTheSecond) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  pressStartIntoHall(game);
  const float base = look(scene).floorBaseY();

  holdAndMove(game, Vec2(681.f, 200.f), Vec2(681.f, 600.f), 0.3f);
  EXPECT_FLOAT_EQ(rootY(scene), base + 128.f);
  game.touchEnd(0, Vec2(681.f, 600.f));
  settle();
  EXPECT_EQ(look(scene).view(), P051::kHall);

  quickDrag(-60.f);
  settle();
  holdAndMove(game, Vec2(681.f, 200.f), Vec2(681.f, 600.f), 0.3f);
  EXPECT_FLOAT_EQ(rootY(scene), base - 832.f + 400.f);
  game.touchEnd(0, Vec2(681.f, 600.f));
  settle();
  EXPECT_EQ(look(scene).view(), P051::kHall);

  quickDrag(-60.f);
  settle();
  quickDrag(-60.f);
  settle();
  ASSERT_EQ(look(scene).view(), P051::kThirdFloor);
  holdAndMove(game, Vec2(681.f, 700.f), Vec2(681.f, 100.f), 0.3f);
  EXPECT_FLOAT_EQ(rootY(scene), base - 1792.f);
  game.touchEnd(0, Vec2(681.f, 100.f));
  settle();
  EXPECT_EQ(look(scene).view(), P051::kThirdFloor);
  EXPECT_FLOAT_EQ(rootY(scene), base - 1664.f);
}

TEST_F(RestaurantTest, TheFloorsStayWhileAnItemHoldsTheTouch) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  pressStartIntoHall(game);
  // What a table cloth, a guest or a prop does when it takes a finger.
  save().setP051TouchedOneItem(true);
  save().setP051SceneCanMove(false);
  quickDrag(-200.f);
  settle();
  EXPECT_EQ(look(scene).view(), P051::kHall);
  EXPECT_FLOAT_EQ(rootY(scene), look(scene).floorBaseY());
  EXPECT_FALSE(game.wasSoundAsked("P051:017"));
  // Given back, the floors move again.
  save().setP051TouchedOneItem(false);
  save().setP051SceneCanMove(true);
  quickDrag(-60.f);
  settle();
  EXPECT_EQ(look(scene).view(), P051::kSecondFloor);
}

TEST_F(RestaurantTest, ASpringBackUsesUpTheReleaseSoALaterWalkToAFloorIsSilent) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  pressStartIntoHall(game);
  slowDrag(-300.f);
  settle();
  ASSERT_EQ(look(scene).view(), P051::kHall);
  // A guest walking to its seat takes the view along; no finger caused it.
  scene->floors().autoMoveFloor(P051::kThirdFloor, true, 0.5f);
  game.stepSeconds(0.7f);
  EXPECT_EQ(look(scene).view(), P051::kThirdFloor);
  EXPECT_FALSE(game.wasSoundAsked("P051:017"));
}

TEST_F(RestaurantTest, EveryChangeOfFloorCountsOnceTowardsEachProblemAndASpringBackDoesNot) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  pressStartIntoHall(game);
  // The water is shown on the third floor and counts towards going; the other two are hidden.
  save().setP012ShowIdx(3);
  save().setP012Hide(0);
  save().setP012Show(4);
  slowDrag(-300.f);
  settle();
  EXPECT_EQ(save().getP020Hide(), 12);
  quickDrag(-60.f);
  settle();
  quickDrag(-60.f);
  settle();
  EXPECT_EQ(save().getP020Hide(), 14);
  EXPECT_EQ(save().getP020Show(), 0);
  EXPECT_EQ(save().getP012Hide(), 0);
  EXPECT_EQ(save().getP012Show(), 6);
  EXPECT_EQ(save().getP013Hide(), 2);
  EXPECT_EQ(save().getP013Show(), 0);
}

// ----- the floor rules -----

TEST(RestaurantFloorRules, AReleaseSettlesByTheThresholdFromTheFloorsTarget) {
  struct Case {
    int view;
    float y;
    int expected;
  };
  const float t = -448.f;
  const float th = 50.f;
  for (const Case& c : std::vector<Case>{{P051::kHall, t - th, P051::kSecondFloor},
                                         {P051::kHall, t - th + 1.f, P051::kHall},
                                         {P051::kHall, t + 500.f, P051::kHall},
                                         {P051::kSecondFloor, t - th, P051::kThirdFloor},
                                         {P051::kSecondFloor, t + th, P051::kHall},
                                         {P051::kSecondFloor, t + th - 1.f, P051::kSecondFloor},
                                         {P051::kSecondFloor, t - th + 1.f, P051::kSecondFloor},
                                         {P051::kThirdFloor, t + th, P051::kSecondFloor},
                                         {P051::kThirdFloor, t - 500.f, P051::kThirdFloor},
                                         {P051::kStreet, t - 500.f, P051::kStreet}}) {
    SCOPED_TRACE(testing::Message() << "view " << c.view << " y " << c.y);
    EXPECT_EQ(RestaurantFloors::floorAfterDrag(c.view, c.y, t, th), c.expected);
  }
}

TEST(RestaurantFloorRules, TheDragStopsOnlyAboveTheHallAndAtOrBelowTheThirdFloorsOvershoot) {
  struct Case {
    int view;
    float y;
    float expected;
  };
  const float base = 384.f;
  for (const Case& c : std::vector<Case>{{P051::kHall, base + 129.f, base + 128.f},
                                         {P051::kHall, base + 128.f, base + 128.f},
                                         {P051::kHall, base - 2000.f, base - 2000.f},
                                         {P051::kSecondFloor, base + 900.f, base + 900.f},
                                         {P051::kSecondFloor, base - 3000.f, base - 3000.f},
                                         {P051::kThirdFloor, base - 1792.f, base - 1792.f},
                                         {P051::kThirdFloor, base - 2500.f, base - 1792.f},
                                         {P051::kThirdFloor, base + 400.f, base + 400.f}}) {
    SCOPED_TRACE(testing::Message() << "view " << c.view << " y " << c.y);
    EXPECT_FLOAT_EQ(RestaurantFloors::clampFloorDrag(c.view, c.y, base), c.expected);
  }
}

// ----- coming back to the restaurant -----

// The restaurant with its problem step recorded, entered under its own number.
class RecordingRestaurant : public P051 {
 public:
  static inline std::vector<int> problemViews;
  static inline std::string document = P051::kDocument;

  static engine::Node* create(void* data) { return PBase::createSceneNode<RecordingRestaurant>(data); }
  void initSceneJson(const char*) override { P051::initSceneJson(document.c_str()); }

 protected:
  void updateProblemsForView(int view) override { problemViews.push_back(view); }
};

class RestaurantReturnTest : public RestaurantTest {
 public:
  void SetUp() override {
    RecordingRestaurant::problemViews.clear();
    RecordingRestaurant::document = P051::kDocument;
  }
  ScopedSceneRegistration restaurant{GAME_P051, &RecordingRestaurant::create, &P051::asyncLoadSceneResource};
};

TEST_F(RestaurantReturnTest, AVisitOpensTheRoomItWasLeftFromAndTheFloorsGetProblemsOnlyForTheViewShown) {
  struct Case {
    int room;
    int seat;
    int view;
  };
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
    EXPECT_FLOAT_EQ(rootY(scene), look(scene).floorBaseY() - P051::kFloorHeight * static_cast<float>(c.view - 1));
    EXPECT_FLOAT_EQ(look(scene).sceneLayer()->getPositionX(), -1363.f);
    EXPECT_EQ(RecordingRestaurant::problemViews, std::vector<int>{c.view});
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
  EXPECT_EQ(RecordingRestaurant::problemViews, (std::vector<int>{P051::kHall, P051::kSecondFloor}));
}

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
  EXPECT_EQ(dynamic_cast<P051*>(root), nullptr);
  EXPECT_GE(log.count("no_such_restaurant.json"), 1);
  EXPECT_GE(log.count("restaurant was not built"), 1);
}

TEST_F(RestaurantReturnTest, MissingNodesAreLoggedByNameAndTheRestOfTheSceneStillRuns) {
  LogCapture log;
  // Another scene's document: none of the restaurant's nodes are there.
  RecordingRestaurant::document = "game/json/infoDialog.json";
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  for (const char* name : {"\"play\"", "\"actor_sk\"", "\"title_sk\"", "\"sceneLayer\"", "\"car01\"", "\"titleLayer\""}) {
    EXPECT_GE(log.count(name), 1) << name;
  }
  EXPECT_EQ(look(scene).startButton(), nullptr);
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
  game.stepSeconds(kStreetShownSeconds);
  EXPECT_FALSE(game.wasSoundAsked("P051:027"));
}

}  // namespace
