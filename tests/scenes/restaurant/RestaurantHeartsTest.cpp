#include <gtest/gtest.h>

#include <string>

#include "RestaurantSupport.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoLayer.h"
#include "scenes/restaurant/GiftLayer.h"
#include "scenes/restaurant/HeartLevel.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/ThinkBubble.h"
#include "scenes/restaurant/UILayer.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

namespace {

using restaurant_test::findModel;
using restaurant_test::look;
using restaurant_test::releaseFood;
using restaurant_test::serveTheSaladOnSeat2;
using test_support::GameHarness;

GameSaveData& save() { return *GameSaveData::getInstance(); }

// The child comes back with the salad for the guest on seat 2 (third floor), who eats it there.
TEST(RestaurantHearts, AServedGuestEatsDropsItsHeartAndLeavesOnATapOrThroughItsBubbleAtTheTopLevel) {
  for (const restaurant_test::HeartLevelCase& c : restaurant_test::kHeartLevelCases) {
    SCOPED_TRACE(c.what);
    GameHarness game;
    engine::UserDefault::getInstance()->setIntegerForKey("heartLevel", c.heartLevel);
    P051* scene = serveTheSaladOnSeat2(game);
    ASSERT_NE(scene, nullptr);
    Model* guest = findModel(scene, 6);
    ASSERT_NE(guest, nullptr);
    ASSERT_TRUE(game.stepUntil([guest] { return guest->getHeart() != nullptr; }, 60.f));
    VoSkeletonAnimation* heart = guest->getHeart();
    engine::Node* place = look(scene).node("heartPos_03");
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(heart->getParent(), place->getParent());
    EXPECT_EQ(heart->isVisible(), c.heartCounts);
    EXPECT_EQ(game.wasSoundAsked("P051:026"), true);
    engine::Node* plate = look(scene).node("plate_f3_01Layer");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(VoBase::convertToVoBase(plate)->getUserString(), "dirty");
    ASSERT_NE(guest->getBubble(), nullptr);
    EXPECT_EQ(guest->getBubble()->isVisible(), !c.heartCounts);

    if (c.heartCounts) {
      game.stepSeconds(1.f);
      game.tapAt(GameHarness::worldPoint(heart));
      game.step();
      EXPECT_TRUE(guest->getIsLeaving());
      EXPECT_EQ(save().getGuestEat()[2], -1);
      // The heart flies to the counter, and the guest walks off and is gone.
      game.stepSeconds(3.f);
      EXPECT_EQ(game.savedInt("heartCount"), 1);
      EXPECT_EQ(findModel(scene, 6), nullptr);
    } else {
      // The hidden heart takes no tap; the bubble is the way out.
      game.tapAt(GameHarness::worldPoint(heart));
      game.stepSeconds(1.f);
      EXPECT_FALSE(guest->getIsLeaving());
    }
    releaseFood();
  }
}

TEST(RestaurantHearts, TheHeartThatFillsTheCounterBringsTheLevelGiftWhoseCloseHandsItOver) {
  GameHarness game;
  // One heart short of the first level.
  engine::UserDefault::getInstance()->setIntegerForKey("heartCount", HeartLevel::target(0) - 1);
  P051* scene = serveTheSaladOnSeat2(game);
  ASSERT_NE(scene, nullptr);
  Model* guest = findModel(scene, 6);
  ASSERT_NE(guest, nullptr);
  ASSERT_TRUE(game.stepUntil([guest] { return guest->getHeart() != nullptr; }, 60.f));
  game.stepSeconds(1.f);
  game.tapAt(GameHarness::worldPoint(guest->getHeart()));
  ASSERT_TRUE(game.stepUntil([scene] { return look(scene).giftLayer() != nullptr; }, 5.f));
  EXPECT_TRUE(look(scene).giftLayer()->isLevelUp());
  EXPECT_EQ(game.savedInt("heartLevel"), 1);
  ASSERT_NE(look(scene).display(), nullptr);
  // The gift item slides away while the pop-up stands.
  game.stepSeconds(1.f);
  EXPECT_FLOAT_EQ(look(scene).display()->getGiftItem()->getPositionX(), look(scene).display()->getHiddenX());
  // Closed early, it still hands the gift over: its spot remembers the level and the item returns.
  look(scene).giftLayer()->close(GiftLayer::kClosePlain);
  game.stepSeconds(2.f);
  EXPECT_EQ(game.savedInt("showLevel01"), 1);
  EXPECT_NE(look(scene).display()->getGiftItem()->getPositionX(), look(scene).display()->getHiddenX());
  releaseFood();
}

}  // namespace
