/*
 * Plays the restaurant's street from the entry, over the start button, to the scroll into the
 * hall, and checks what is shown, heard and asked of the platform on the way. How the street opens
 * depends on the scene left before: a fresh visit pops its parts in, a return from the restaurant
 * itself finds them standing, and the opening story adds the title tune. Tests step
 * kStreetShownSeconds before they use the start button and kIntoHallSeconds before they expect the
 * hall. Static state such as P051::moreButtonUsed outlives a test, so whoever changes it puts it
 * back.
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

using engine::Vec2;
using restaurant_test::enterRestaurant;
using restaurant_test::look;
using restaurant_test::kIntoHallSeconds;
using restaurant_test::kStreetShownSeconds;
using RestaurantTest = restaurant_test::RestaurantVisit;
using restaurant_test::rootY;
using test_support::GameHarness;
using test_support::LogCapture;

GameSaveData& save() { return *GameSaveData::getInstance(); }

// ----- the street -----

TEST_F(RestaurantTest, AStartButtonWhosePictureIsCutIsThePlaceholderPictureAndStillStarts) {
  LogCapture log;
  // The file is cut before the entry, since the button loads its picture while the scene is built.
  ASSERT_TRUE(game.useCutFile("game/p051_scene/play.png"));
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(look(scene).startButton(), nullptr);
  EXPECT_EQ(log.count("game/p051_scene/play.png cannot be loaded; the placeholder base/none.png is drawn instead"), 1);
  // A button without a size could not be hit by the tap below.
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
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check: 0 on a match, npos otherwise.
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
  // This first visit makes the restaurant its own previous scene. The sounds it asks for are
  // cleared before the second entry, or they would be found by the checks at the end.
  ASSERT_NE(enterRestaurant(game), nullptr);
  game.stepSeconds(kStreetShownSeconds);
  game.clearAsked();
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(look(scene).startButton()->isVisible());
  EXPECT_TRUE(look(scene).title()->isVisible());
  EXPECT_TRUE(look(scene).actor()->isVisible());
  EXPECT_EQ(look(scene).node("wingLeft")->getOpacity(), 255);
  // The street already stood without a step; this wait gives a delayed sound the time to show up.
  game.stepSeconds(kStreetShownSeconds);
  EXPECT_FALSE(game.wasSoundAsked("P051:027"));
  EXPECT_FALSE(game.wasSoundAsked("Title:title"));
}

TEST_F(RestaurantTest, AfterTheOpeningStoryTheTitleTunePlaysBeforeTheStreetsOwnSound) {
  ASSERT_NE(game.enterScene(GAME_P054), nullptr);
  game.clearAsked();
  ASSERT_NE(enterRestaurant(game), nullptr);
  game.stepSeconds(kStreetShownSeconds);
  const int title = restaurant_test::indexOfSound(game, "Title:title");
  const int street = restaurant_test::indexOfSound(game, "P051:027");
  // A sound that was not asked has index -1, and a missing title would then pass as earlier than
  // the street's sound, so both are required first.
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
  // The scroll is still under way at 1.25 seconds: the layer lies between 0 and -kStreetWidth, and
  // the view changes only at the end.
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
  // The scene layer and the tree travel the full 1363, the far layer two thirds of it (908.667)
  // and the sky one third (454.333), so that distant things move more slowly.
  EXPECT_NEAR(look(scene).skyLayer()->getPositionX(), -454.33334f, 1e-3f);
  EXPECT_NEAR(look(scene).farLayer()->getPositionX(), -908.6667f, 1e-3f);
  EXPECT_FALSE(look(scene).startButton()->isVisible());
}

TEST_F(RestaurantTest, APressThatSlidesOffTheStartButtonStartsNothing) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(kStreetShownSeconds);
  const Vec2 button = game.worldPoint("startButton");
  // The press begins on the button and is released 300 units away from it, which must not count as
  // a tap.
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
  // Request 115 goes out with the entry; 116 must still be missing while the street stands and
  // follows only on start.
  EXPECT_EQ(JavaBridge::lastRequest(116), nullptr);
  game.tapNode("startButton");
  EXPECT_NE(JavaBridge::lastRequest(116), nullptr);
}

TEST_F(RestaurantTest, OnTheOppoChannelTheMoreGamesButtonShowsUntilTheFirstStartOfTheProcess) {
  // The channel and the used flag are static, so they are reset here as well as at the end of the
  // test.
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
  // After the first start the button is not merely hidden: a new scene does not create it at all.
  EXPECT_EQ(look(again).moreButton(), nullptr);
  P051::moreButtonUsed = false;
  VoUtils::s_pomelChannel.clear();
}

TEST_F(RestaurantTest, AnArrivalWithAGuestSendsTheStreetsTitleAndToolbarAwayOnlyOnAStreetVisit) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(kStreetShownSeconds);
  const float titleY = look(scene).title()->getPositionY();
  // Cleared so that an earlier request 20 cannot satisfy the check below.
  JavaBridge::clearRequests();
  // Called directly, because nobody comes in this fixture and no arrival would trigger it.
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
  // Started only after the entry, so that messages from building the scene are not counted.
  LogCapture log;
  EXPECT_EQ(scene->getNodePosition(""), Vec2::ZERO);
  EXPECT_EQ(scene->getNodePosition("wait01_pos"), look(scene).node("wait01_pos")->getPosition());
  // An empty name and an unknown one both give the origin; only the log tells them apart. This is
  // therefore checked before the unknown name is looked up.
  EXPECT_EQ(log.count("no node"), 0);
  EXPECT_EQ(scene->getNodePosition("no_such_pos"), Vec2::ZERO);
  EXPECT_EQ(log.count("\"no_such_pos\""), 1);
}

TEST_F(RestaurantTest, TheFloorsCannotBeDraggedInTheStreet) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(kStreetShownSeconds);
  const float before = rootY(scene);
  // Far more than the 60 units that change a floor indoors, so a street that stays still is not
  // just a drag too short.
  quickDrag(-200.f);
  settle();
  EXPECT_FLOAT_EQ(rootY(scene), before);
  EXPECT_EQ(look(scene).view(), P051::kStreet);
  EXPECT_FALSE(game.wasSoundAsked("P051:017"));
}

}  // namespace
