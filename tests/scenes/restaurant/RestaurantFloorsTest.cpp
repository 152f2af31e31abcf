/*
 * Drives the restaurant's floor switching with simulated drags, then checks the two rules behind
 * it as plain functions. The scene tests press start to reach the hall, drag, let the view settle,
 * and compare the current view, the root's height, the drag sound and the save counters. The root
 * sits one storey of 832 lower for each floor gained, so expected heights are offsets from the
 * hall's base. The table tests call the release rule and the drag limit directly, without a scene,
 * to pin their exact edges. Scene and tests share the save data singleton, through which some
 * tests block dragging or preset the counters.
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
using restaurant_test::holdAndMove;
using restaurant_test::pressStartIntoHall;
using RestaurantTest = restaurant_test::RestaurantVisit;
using restaurant_test::rootY;
using test_support::LogCapture;

GameSaveData& save() { return *GameSaveData::getInstance(); }

// ----- the floors -----

TEST_F(RestaurantTest, AQuickShortDragGoesUpAFloorWithTheDragSoundAndASlowLongerOneSpringsBackSilently) {
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  pressStartIntoHall(game);
  ASSERT_EQ(look(scene).view(), P051::kHall);
  // Read once while the view is in the hall; the later heights are derived from it: base - 832 for
  // the second floor and base - 1664, twice that, for the third.
  const float base = look(scene).floorBaseY();

  // A negative drag pulls the root down, towards the upper floors. This one covers five times the
  // distance of the quick drag below and still springs back, so distance alone does not decide.
  slowDrag(-300.f);
  settle();
  EXPECT_EQ(look(scene).view(), P051::kHall);
  EXPECT_FLOAT_EQ(rootY(scene), base);
  // Has to be checked before the quick drag, which asks for this same sound.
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

  // The finger travels 400 up but the root follows only to 128 above its base. It is still down
  // when the height is read; after the release the root would already be heading back to its
  // floor.
  holdAndMove(game, Vec2(681.f, 200.f), Vec2(681.f, 600.f), 0.3f);
  EXPECT_FLOAT_EQ(rootY(scene), base + 128.f);
  game.touchEnd(0, Vec2(681.f, 600.f));
  settle();
  EXPECT_EQ(look(scene).view(), P051::kHall);

  quickDrag(-60.f);
  settle();
  // The same 400 is followed in full from the second floor, to base - 432, because there is a
  // floor below to move to. Letting go there ends in the hall.
  holdAndMove(game, Vec2(681.f, 200.f), Vec2(681.f, 600.f), 0.3f);
  EXPECT_FLOAT_EQ(rootY(scene), base - 832.f + 400.f);
  game.touchEnd(0, Vec2(681.f, 600.f));
  settle();
  EXPECT_EQ(look(scene).view(), P051::kHall);

  // Two drags are needed, since the release above left the view in the hall.
  quickDrag(-60.f);
  settle();
  quickDrag(-60.f);
  settle();
  ASSERT_EQ(look(scene).view(), P051::kThirdFloor);
  // Following the finger for the whole 600 would put the root at base - 2264; it stops at base -
  // 1792, which is 128 past the third floor's resting height of base - 1664.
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
  // Longer than the quick drag of 60 that changes the floor further down, so it is the two flags
  // that hold the view here.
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
  // This release changes no floor. If it stayed pending, the automatic walk below would be taken
  // for the result of a drag and ask for the sound.
  slowDrag(-300.f);
  settle();
  ASSERT_EQ(look(scene).view(), P051::kHall);
  // A guest walking to its seat takes the view along; no finger caused it.
  scene->floors().autoMoveFloor(P051::kThirdFloor, true, 0.5f);
  // Outlasts the 0.5 given to autoMoveFloor, so the view has arrived when it is read.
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
  // Two changes of floor have happened, hall to second and second to third. The hidden problems
  // gain on their hide counters (12 to 14 for P020), while the shown one gains on its show counter
  // (4 to 6 for P012); the opposite counter of each stays at 0.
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
  // The threshold itself already counts: from the hall, y = -498 is exactly 50 below the target
  // and goes up, while -497 stays. The hall has no floor below it and the third none above, so
  // even an offset of 500 keeps them, and the street is not left by a drag.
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
  // With a base of 384 the hall's upper limit is 512, so 513 is cut to 512 and 512 passes
  // unchanged. The third floor's lower limit is -1408, so -2116 is cut to that. The second floor
  // is not limited in either direction.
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

}  // namespace
