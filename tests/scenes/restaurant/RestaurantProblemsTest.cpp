// The restaurant's problems as the player moves between floors and the heart a finished mini-game
// leaves: playthroughs through the real switch.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "RestaurantPlaythrough.h"
#include "RestaurantSupport.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoSprite.h"
#include "shell/ParticleSystemQuadEx.h"
#include "platform/JavaBridge.h"
#include "scenes/restaurant/Chef.h"
#include "scenes/restaurant/GiftLayer.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/UILayer.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/PLoader.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using engine::Vec2;
using restaurant_test::dragFloorsBy;
using restaurant_test::anchorOf;
using restaurant_test::findMiniGameHeart;
using restaurant_test::look;
using restaurant_test::enterRestaurant;
using restaurant_test::kIntoHallSeconds;
using test_support::GameHarness;
using test_support::LogCapture;

GameSaveData& save() { return *GameSaveData::getInstance(); }
engine::UserDefault& settings() { return *engine::UserDefault::getInstance(); }

// How far to drag the floors to go up a floor (the root sinks) or down one.
constexpr float kUp = -60.f;
constexpr float kDown = 60.f;

engine::Node* icon(engine::Node* problem, const char* name) { return problem->getChildByName(name); }

// Looks at direct children only, since a child's position is given in its parent's coordinates,
// and allows 0.01 of float error.
bool hasParticleAt(engine::Node* parent, const Vec2& at) {
  for (engine::Node* child : parent->getChildren()) {
    if (dynamic_cast<ParticleSystemQuadEx*>(child) && child->getPosition().fuzzyEquals(at, 0.01f)) return true;
  }
  return false;
}

using ProblemsTest = restaurant_test::RestaurantVisit;

// ----- problems while moving between floors -----

TEST(RestaurantProblems, APuddleIsPlacedOnTheFloorOutOfViewAndTheHallLeavesItToTheDraw) {
  struct Case {
    const char* what;
    int from;
    float drag;
    int draw;  // -1: the floor decides, no draw is taken
    int puddleFloor;
  };
  // A puddle goes where the player cannot see it after the move: on the third floor when the
  // second comes into view, and on the second when the third does. From the hall both are out of
  // view, so a draw decides. A draw of 0 picks the second floor; 1 << 30 is half of the 2^31
  // values rand() can give, so it yields exactly one half and picks the third.
  const Case cases[] = {
      {"moving from the hall to the second floor", P051::kHall, kUp, -1, P051::kThirdFloor},
      {"moving from the second floor to the third", P051::kSecondFloor, kUp, -1, P051::kSecondFloor},
      {"moving into the hall with a draw below one half", P051::kSecondFloor, kDown, 0, P051::kSecondFloor},
      {"moving into the hall with a draw of one half", P051::kSecondFloor, kDown, 1 << 30, P051::kThirdFloor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness game;
    restaurant_test::presetChefAndNobodyToCome();
    save().setRoomIdxIntoGame(c.from);
    P051* scene = enterRestaurant(game);
    ASSERT_NE(scene, nullptr);
    game.stepSeconds(kIntoHallSeconds);
    ASSERT_EQ(save().getP012ShowIdx(), -1);
    // A count of 25 makes a puddle due. It is set only after the entry, so that the drag below
    // places the puddle and not the entry itself.
    save().setP012Hide(25);
    // Every draw of the move (its sound's too) gives the same number.
    if (c.draw >= 0) engine::Random::scriptRand(std::vector<int>(16, c.draw));
    dragFloorsBy(game, c.drag);
    // Drops what is left of the 16 scripted numbers, so that nothing after the move draws from
    // them.
    engine::Random::scriptRand({});
    EXPECT_EQ(save().getP012ShowIdx(), c.puddleFloor);
    // The two floors have a puddle sprite each; the saved index says which one shows, and the
    // other must stay hidden.
    VoSprite* shown = c.puddleFloor == P051::kSecondFloor ? look(scene).puddle(P051::kSecondFloor) : look(scene).puddle(P051::kThirdFloor);
    VoSprite* other = c.puddleFloor == P051::kSecondFloor ? look(scene).puddle(P051::kThirdFloor) : look(scene).puddle(P051::kSecondFloor);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(other->isVisible());
    // A new puddle shows without its icon.
    EXPECT_FALSE(icon(shown, "waterIcon")->isVisible());
  }
}

TEST_F(ProblemsTest, APuddleStaysWhileInViewPopsItsIconOnceThereAndDriesOnlyOutOfView) {
  // Set before the entry this time, so entering on the second floor already lays the puddle on the
  // third.
  save().setP012Hide(25);
  P051* scene = enterIn(P051::kSecondFloor);
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(save().getP012ShowIdx(), P051::kThirdFloor);
  engine::Node* waterIcon = icon(look(scene).puddle(P051::kThirdFloor), "waterIcon");
  // It may go now, but not while the player looks at it.
  save().setP012Show(25);
  dragFloorsBy(game, kUp);
  ASSERT_EQ(look(scene).view(), P051::kThirdFloor);
  EXPECT_EQ(save().getP012ShowIdx(), P051::kThirdFloor);
  EXPECT_TRUE(look(scene).puddle(P051::kThirdFloor)->isVisible());
  EXPECT_TRUE(waterIcon->isVisible());
  EXPECT_EQ(waterIcon->getTag(), 1);
  // The other floor's puddle sprite pops nothing.
  EXPECT_FALSE(icon(look(scene).puddle(P051::kSecondFloor), "waterIcon")->isVisible());

  // Moving down puts the third floor out of view, and only then does the Show count of 25 take the
  // puddle away, its icon with it.
  dragFloorsBy(game, kDown);
  ASSERT_EQ(look(scene).view(), P051::kSecondFloor);
  EXPECT_EQ(save().getP012ShowIdx(), -1);
  EXPECT_FALSE(look(scene).puddle(P051::kThirdFloor)->isVisible());
  EXPECT_FALSE(waterIcon->isVisible());
}

TEST_F(ProblemsTest, TheDirtComesOnlyOnceThePlayerLeavesTheHallStaysThereInViewAndGoesWhenLeftAgain) {
  save().setP013Hide(25);
  P051* scene = enterIn(P051::kHall);
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(look(scene).view(), P051::kHall);
  // The dirt belongs to the hall, which is in view, so a count that is already due has to wait.
  EXPECT_EQ(save().getP013ShowIdx(), -1);
  EXPECT_FALSE(look(scene).dirt()->isVisible());
  engine::Node* dirtIcon = icon(look(scene).dirt(), "p013_icon");

  // Leaving the hall lays the dirt unseen. Its icon stays hidden until the player comes back to
  // it.
  dragFloorsBy(game, kUp);
  EXPECT_EQ(save().getP013ShowIdx(), P051::kHall);
  EXPECT_TRUE(look(scene).dirt()->isVisible());
  EXPECT_FALSE(dirtIcon->isVisible());

  // From here on the dirt is due to go, yet the return to the hall must keep it, since it vanishes
  // only out of view.
  save().setP013Show(25);
  dragFloorsBy(game, kDown);
  ASSERT_EQ(look(scene).view(), P051::kHall);
  EXPECT_EQ(save().getP013ShowIdx(), P051::kHall);
  EXPECT_TRUE(look(scene).dirt()->isVisible());
  EXPECT_TRUE(dirtIcon->isVisible());

  dragFloorsBy(game, kUp);
  EXPECT_EQ(save().getP013ShowIdx(), -1);
  EXPECT_FALSE(look(scene).dirt()->isVisible());
}

TEST_F(ProblemsTest, ALampBreaksInFrontOfThePlayerStaysBrokenThereAndComesOnAgainOnlyOutOfView) {
  // The lamp turns the rule for coming round: puddle and dirt appear where the player is not
  // looking, while a lamp breaks on the floor just reached. For going, the rule is the same, out
  // of view only.
  save().setP020Hide(25);
  P051* scene = enterIn(P051::kHall);
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(look(scene).lamp(P051::kSecondFloor), nullptr);
  ASSERT_NE(look(scene).lamp(P051::kThirdFloor), nullptr);
  // Not in the hall: the lamps hang upstairs.
  EXPECT_EQ(save().getP020ShowIdx(), -1);
  engine::Node* lampIcon = look(scene).node("p011_f2_icon");
  ASSERT_NE(lampIcon, nullptr);
  game.clearAsked();

  dragFloorsBy(game, kUp);
  ASSERT_EQ(look(scene).view(), P051::kSecondFloor);
  EXPECT_EQ(save().getP020ShowIdx(), P051::kSecondFloor);
  EXPECT_STREQ(look(scene).lamp(P051::kSecondFloor)->getAnimationName(5), "aniBroken");
  // Track 1 carries aniOn while a lamp burns, so an empty name there means that the light is out.
  // The broken state sits on track 5.
  EXPECT_STREQ(look(scene).lamp(P051::kSecondFloor)->getPlayingAnimationName(1), "");
  EXPECT_TRUE(game.wasSoundAsked("P051:023"));
  // Its repair icon pops in a moment later.
  game.stepSeconds(0.5f);
  EXPECT_TRUE(lampIcon->isVisible());
  // The other floor's lamp burns on.
  EXPECT_STREQ(look(scene).lamp(P051::kThirdFloor)->getPlayingAnimationName(1), "aniOn");

  // It may be mended now, but a floor drag that springs back leaves it broken in view.
  save().setP020Show(25);
  // Sixty units change the floor, ten do not, so the view stays while the floors still go through
  // a drag and its release.
  dragFloorsBy(game, -10.f);
  ASSERT_EQ(look(scene).view(), P051::kSecondFloor);
  EXPECT_EQ(save().getP020ShowIdx(), P051::kSecondFloor);
  EXPECT_TRUE(lampIcon->isVisible());

  dragFloorsBy(game, kUp);
  ASSERT_EQ(look(scene).view(), P051::kThirdFloor);
  EXPECT_EQ(save().getP020ShowIdx(), -1);
  EXPECT_STREQ(look(scene).lamp(P051::kSecondFloor)->getPlayingAnimationName(1), "aniOn");
  EXPECT_FALSE(lampIcon->isVisible());
  // The third floor's lamp does not break in its place: the count starts again.
  EXPECT_STREQ(look(scene).lamp(P051::kThirdFloor)->getPlayingAnimationName(1), "aniOn");
}

TEST_F(ProblemsTest, AFloorWithoutItsLampIsLoggedAndGetsNoBrokenLampItCouldNotShow) {
  // The layout is edited before the entry because the scene is built from it. Without
  // light_near_f2 the second floor has no lamp to find.
  ASSERT_TRUE(game.useEditedDocument(P051::kLayoutDocument, [](nlohmann::json& document) {
    GameHarness::removeDocumentNode(document, "light_near_f2");
  }));
  LogCapture log;
  save().setP020Hide(25);
  P051* scene = enterIn(P051::kHall);
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(look(scene).lamp(P051::kSecondFloor), nullptr);
  dragFloorsBy(game, kUp);
  ASSERT_EQ(look(scene).view(), P051::kSecondFloor);
  // The index stays at -1 and the count is not used up, which is why the third floor's lamp can
  // break on the very next move.
  EXPECT_EQ(save().getP020ShowIdx(), -1);
  EXPECT_GE(log.count("floor 2 has no lamp"), 1);
  // The floor above still has its lamp, and it breaks there.
  dragFloorsBy(game, kUp);
  EXPECT_EQ(save().getP020ShowIdx(), P051::kThirdFloor);
  EXPECT_STREQ(look(scene).lamp(P051::kThirdFloor)->getAnimationName(5), "aniBroken");
}

// ----- back from a mini-game -----

TEST(RestaurantProblems, AFinishedMiniGameTakesItsProblemAwayAndLeavesAHeartThatTheDisplayTakes) {
  // The previous game and the node describe the mini-game that was played, and the room is the
  // view the player returns to. anchorIsParent is true for the lamp, whose heart drops at the
  // lamp's parent instead of at the lamp itself.
  struct Case {
    const char* what;
    GameNumber previous;
    const char* node;
    int room;
    bool anchorIsParent;
    int heartLevel;
  };
  // Level 23 is the top level here: the heart is still created at its anchor, but it stays hidden,
  // the display does not take it and heartCount remains 0. At level 0 the same cleaning ends with
  // a count of 1.
  const Case cases[] = {
      {"the lamp repair", GAME_P011, "light_near_f2", P051::kSecondFloor, true, 0},
      {"the table arrangement", GAME_P012, "f3_water", P051::kThirdFloor, false, 0},
      {"the cleaning", GAME_P013, "dirty", P051::kHall, false, 0},
      {"the cleaning at the top level", GAME_P013, "dirty", P051::kHall, false, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness game;
    restaurant_test::presetChefAndNobodyToCome();
    settings().setIntegerForKey("heartLevel", c.heartLevel);
    // The three problems stand at once in each case, whichever game was played; otherwise a
    // clearing that went too far would go unnoticed.
    save().setP020ShowIdx(P051::kSecondFloor);
    save().setP012ShowIdx(P051::kThirdFloor);
    save().setP013ShowIdx(P051::kHall);
    // These four values describe the way back and must be in place before the entry, which uses
    // them up: afterwards the done flag is false and the node name empty.
    save().setPreGameNumber(c.previous);
    save().setIsMiniGameDone(true);
    save().setMiniGameNode(c.node);
    save().setRoomIdxIntoGame(c.room);
    P051* scene = enterRestaurant(game);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(look(scene).view(), c.room);
    EXPECT_FALSE(save().getIsMiniGameDone());
    EXPECT_EQ(save().getMiniGameNode(), "");
    // Only the played family's problem is gone.
    EXPECT_EQ(save().getP020ShowIdx(), c.previous == GAME_P011 ? -1 : P051::kSecondFloor);
    EXPECT_EQ(save().getP012ShowIdx(), c.previous == GAME_P012 ? -1 : P051::kThirdFloor);
    EXPECT_EQ(save().getP013ShowIdx(), c.previous == GAME_P013 ? -1 : P051::kHall);
    if (c.previous == GAME_P012) {
      EXPECT_FALSE(look(scene).puddle(P051::kThirdFloor)->isVisible());
    }
    if (c.previous == GAME_P013) {
      EXPECT_FALSE(look(scene).dirt()->isVisible());
    }

    engine::Node* node = look(scene).node(c.node);
    ASSERT_NE(node, nullptr);
    engine::Node* anchor = c.anchorIsParent ? node->getParent() : node;
    // The anchor expected by the table is compared with the one from anchorOf, which goes by
    // "light" in the node's name, so the shared helper is checked along the way.
    ASSERT_EQ(anchor, anchorOf(scene, c.node));
    VoSkeletonAnimation* heart = findMiniGameHeart(scene);
    ASSERT_NE(heart, nullptr);
    // The heart is a sibling of its anchor and not its child, so equal positions mean the same
    // spot. The 999 added to the anchor's order draws it above the anchor.
    EXPECT_EQ(heart->getParent(), anchor->getParent());
    EXPECT_TRUE(heart->getPosition().fuzzyEquals(anchor->getPosition(), 0.01f));
    EXPECT_EQ(heart->getLocalZOrder(), anchor->getLocalZOrder() + 999);
    EXPECT_EQ(heart->isVisible(), c.heartLevel < 23);
    EXPECT_TRUE(hasParticleAt(anchor->getParent(), anchor->getPosition()));

    // Once it has come, the display takes it (while hearts still count).
    engine::RefPtr<VoSkeletonAnimation> held(heart);
    // The reference held above keeps the skeleton alive should the scene let go of it, so its
    // parent can still be read after this step.
    game.stepSeconds(0.6f);
    if (c.heartLevel < 23) {
      EXPECT_EQ(heart->getParent(), look(scene).display()->getGiftItem()->getParent());
    } else {
      EXPECT_EQ(heart->getParent(), anchor->getParent());
    }
    game.stepSeconds(1.f);
    EXPECT_EQ(game.savedInt("heartCount"), c.heartLevel < 23 ? 1 : 0);
  }
}

TEST_F(ProblemsTest, WithTheRecipeBooksTopLevelTooTheHeartDropsAtOnceAndTheGiftPopUpASecondLater) {
  save().setMaxLvInP053(true);
  save().setPreGameNumber(GAME_P013);
  save().setIsMiniGameDone(true);
  save().setMiniGameNode("dirty");
  save().setRoomIdxIntoGame(P051::kHall);
  // Entered directly and not through enterIn, which would step through the hall's arrival, longer
  // than the pop-up's delay, and so miss the moment without a gift layer.
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(findMiniGameHeart(scene), nullptr);
  // Null and not merely hidden: the layer is created only when the second is over. The 1.1 seconds
  // below step just past it.
  EXPECT_EQ(look(scene).giftLayer(), nullptr);
  game.stepSeconds(1.1f);
  ASSERT_NE(look(scene).giftLayer(), nullptr);
  EXPECT_TRUE(look(scene).giftLayer()->isVisible());
}

TEST_F(ProblemsTest, AMiniGameNodeThatNamesNoNodeDropsNoHeartAndIsClearedAllTheSame) {
  // Capturing starts before the entry, because the unknown name is reported on the way in.
  LogCapture log;
  save().setPreGameNumber(GAME_P012);
  save().setIsMiniGameDone(true);
  save().setMiniGameNode("f9_water");
  P051* scene = enterIn(P051::kSecondFloor);
  ASSERT_NE(scene, nullptr);
  // The name is cleared although no node was found, so a later entry does not try it again.
  EXPECT_EQ(save().getMiniGameNode(), "");
  EXPECT_EQ(findMiniGameHeart(scene), nullptr);
  EXPECT_EQ(game.savedInt("heartCount"), 0);
  EXPECT_GE(log.count("f9_water"), 1);
}

}  // namespace
