/*
 * Checks how the restaurant lays its four plates when the scene is built from the save data: which
 * plate is marked dirty, which of its layers show and which picture of eaten food lies on it. The
 * save data outlives a scene, so one test plays a meal and then enters the restaurant a second
 * time, while the other writes the leftovers into the save data before a single entry. Each case
 * creates its own GameHarness before it touches settings or save data.
 */
#include <gtest/gtest.h>

#include <string>

#include "RestaurantSupport.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoSprite.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/ThinkBubble.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using restaurant_test::enterRestaurant;
using restaurant_test::look;
using restaurant_test::findModel;
using test_support::GameHarness;

GameSaveData& save() { return *GameSaveData::getInstance(); }

// The dirty mark sits in the user string of the plate's VoBase side, while the picture layers are
// reached through its engine node.
VoBase* plateOf(P051* scene, int seat) { return VoBase::convertToVoBase(look(scene).plate(seat)); }

// A missing child counts as not shown, so false does not tell an absent layer from a hidden one.
bool childShows(engine::Node* plate, const char* name) {
  engine::Node* child = plate->getChildByName(name);
  return child && child->isVisible();
}

// Counts by name over the children, because getChildByName returns a single match and would hide a
// picture laid twice.
int ateFoodsOn(engine::Node* plate) {
  int count = 0;
  for (engine::Node* child : plate->getChildren()) count += child->getName() == "ateFood" ? 1 : 0;
  return count;
}

TEST(RestaurantPlates, AGuestThatAteBeforeTheSceneWasLeftHasItsHeartWithoutTheJumpAndADirtyPlateAfterTheRebuild) {
  for (const restaurant_test::HeartLevelCase& c : restaurant_test::kHeartLevelCases) {
    SCOPED_TRACE(c.what);
    GameHarness game;
    engine::UserDefault::getInstance()->setIntegerForKey("heartLevel", c.heartLevel);
    P051* scene = restaurant_test::serveTheSaladOnSeat2(game);
    ASSERT_NE(scene, nullptr);
    Model* guest = findModel(scene, 6);
    ASSERT_NE(guest, nullptr);
    ASSERT_TRUE(game.stepUntil([guest] { return guest->getHeart() != nullptr; }, 60.f));
    restaurant_test::releaseFood();

    // Off to another scene and back: the restaurant is built anew from the save data.
    game.clearAsked();
    // Scene, guest and heart are looked up again after this entry, since the earlier pointers
    // belong to the scene that was left.
    scene = enterRestaurant(game);
    ASSERT_NE(scene, nullptr);
    game.stepSeconds(1.f);
    guest = findModel(scene, 6);
    ASSERT_NE(guest, nullptr);
    VoSkeletonAnimation* heart = guest->getHeart();
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->getParent(), look(scene).node("heartPos_03")->getParent());
    // Exactly one of the two shows: the heart while hearts still count, the bubble once they no
    // longer do.
    EXPECT_EQ(heart->isVisible(), c.heartCounts);
    // The sounds asked were cleared before the second entry, so a request found here could only
    // come from the rebuild.
    EXPECT_FALSE(game.wasSoundAsked("P051:026"));
    ASSERT_NE(guest->getBubble(), nullptr);
    EXPECT_EQ(guest->getBubble()->isVisible(), !c.heartCounts);
    EXPECT_EQ(plateOf(scene, 2)->getUserString(), "dirty");
    // The other seats' plates are clean.
    for (int seat : {0, 1, 3}) EXPECT_NE(plateOf(scene, seat)->getUserString(), "dirty") << seat;

    if (c.heartCounts) {
      // The rebuilt heart still sends its guest off.
      game.tapAt(GameHarness::worldPoint(heart));
      game.step();
      EXPECT_TRUE(guest->getIsLeaving());
    }
  }
}

TEST(RestaurantPlates, AnEmptySeatWhoseGuestLeftADishBehindHasADirtyPlateShowingWhatWasEaten) {
  struct Case {
    const char* what;
    std::string picture;
    int dish;
    bool eatenShown;
    bool plateShown;
    bool dirtyPlateShown;
    bool logged;
  };
  // Dishes count from zero and the plate's places from one: dish 0 lies at p001 and dish 4 at
  // p005. Dish 10 finds no place, so nothing is laid and the seat is logged. The word "have"
  // records a dish without a picture and is no error, whereas an unreadable path is logged; in
  // both the dirty layer shows instead.
  const Case cases[] = {
      {"a drink, which stands without a plate", "game/p051_scene/eaten/drink_00.png", 4, true, false, false, false},
      {"a dish eaten bite by bite", "game/p051_scene/eaten/eating_00.png", 0, true, true, false, false},
      {"a dish the plate has no place for", "game/p051_scene/eaten/eating_00.png", 10, false, true, false, true},
      {"no picture saved", "have", 1, false, true, true, false},
      {"a picture that can no longer be read", "game/p051_scene/eaten/gone.png", 2, false, true, true, true},
  };
  constexpr int kSeat = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness game;
    restaurant_test::presetChefAndNobodyToCome();
    // Index 1 of both lists is kSeat. An empty picture with dish -1 means that the seat left
    // nothing behind.
    save().setAteFoods({"", c.picture, "", ""});
    save().setAteFoodIdxs({-1, c.dish, -1, -1});
    test_support::LogCapture log;
    P051* scene = enterRestaurant(game);
    ASSERT_NE(scene, nullptr);
    engine::Node* plate = look(scene).plate(kSeat);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plateOf(scene, kSeat)->getUserString(), "dirty");
    EXPECT_FALSE(childShows(plate, "cleanLayer"));
    EXPECT_EQ(childShows(plate, "dirtyLayer"), c.dirtyPlateShown);
    EXPECT_EQ(childShows(plate, "plate"), c.plateShown);
    EXPECT_EQ(ateFoodsOn(plate), c.eatenShown ? 1 : 0);
    if (c.eatenShown) {
      auto* eaten = dynamic_cast<VoSprite*>(plate->getChildByName("ateFood"));
      ASSERT_NE(eaten, nullptr);
      EXPECT_EQ(eaten->getSpriteFileName(), c.picture);
      engine::Node* slot = plate->getChildByName(c.dish == 4 ? "p005" : "p001");
      EXPECT_EQ(eaten->getPosition(), slot->getPosition());
      // The picture takes its drawing order from the slot as well as its position.
      EXPECT_EQ(eaten->getLocalZOrder(), slot->getLocalZOrder());
      // Laid again, the plate still holds one picture.
      scene->plates().updatePlateLayer(kSeat, "dirty");
      EXPECT_EQ(ateFoodsOn(plate), 1);
      scene->plates().updatePlateLayer(kSeat, "eating");
      EXPECT_EQ(ateFoodsOn(plate), 0);
    }
    EXPECT_EQ(log.count("seat 1") > 0, c.logged);
    // Seats that left nothing behind keep their clean plates.
    for (int seat : {0, 2, 3}) EXPECT_NE(plateOf(scene, seat)->getUserString(), "dirty") << seat;
  }
}

}  // namespace
