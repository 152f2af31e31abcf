// The one hand-over of a visit: the entries into the other scenes from the problems, the chef and
// the head-up display, and what the restaurant does while one is under way: playthroughs through
// the real switch.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

using restaurant_test::anchorOf;
using restaurant_test::findMiniGameHeart;
using restaurant_test::look;
using restaurant_test::enterRestaurant;
using restaurant_test::kIntoHallSeconds;
using test_support::GameHarness;
using test_support::LogCapture;

GameSaveData& save() { return *GameSaveData::getInstance(); }
// The isRoleUpdate flag lives here, apart from the room and node in the save data, so tests of an
// untouched state have to look in both places.
engine::UserDefault& settings() { return *engine::UserDefault::getInstance(); }

using ProblemsTest = restaurant_test::RestaurantVisit;

// ----- entries into the other scenes -----

struct ProblemTap {
  const char* what;
  // Serves as the room the problem is placed in, the room the visit opens in and the room the tap
  // is expected to store.
  int room;
  const char* sprite;  // null: the second floor's lamp
  GameNumber scene;
  // The name the tap has to store, and later the anchor whose parent receives the heart. It is
  // separate from the sprite because the lamp is fetched by floor and not by name.
  const char* node;
};

// The problem of the tap standing in its room.
void presetProblem(const ProblemTap& tap) {
  // Each mini-game's problem has its own index of the room it shows in; P013 is handled by the
  // default branch.
  switch (tap.scene) {
    case GAME_P011:
      save().setP020ShowIdx(tap.room);
      break;
    case GAME_P012:
      save().setP012ShowIdx(tap.room);
      break;
    default:
      save().setP013ShowIdx(tap.room);
      break;
  }
}

TEST(RestaurantProblems, ATappedProblemStoresItsRoomAndNodeAndLeavesForItsMiniGameWithEverythingElseDeadThen) {
  const ProblemTap taps[] = {
      {"the puddle on the third floor", P051::kThirdFloor, "f3_water", GAME_P012, "f3_water"},
      {"the puddle on the second floor", P051::kSecondFloor, "f2_water", GAME_P012, "f2_water"},
      {"the dirt in the hall", P051::kHall, "dirty", GAME_P013, "dirty"},
      {"the broken lamp on the second floor", P051::kSecondFloor, nullptr, GAME_P011, "light_near_f2"},
  };
  for (const ProblemTap& t : taps) {
    SCOPED_TRACE(t.what);
    GameHarness game;
    restaurant_test::presetChefAndNobodyToCome();
    settings().setBoolForKey("isRoleUpdate", true);
    presetProblem(t);
    // Makes the visit open in this room. Entering uses the value up, and the check for -1 below
    // proves that a room found after the tap was stored by the tap.
    save().setRoomIdxIntoGame(t.room);
    P051* scene = enterRestaurant(game);
    ASSERT_NE(scene, nullptr);
    game.stepSeconds(kIntoHallSeconds);
    ASSERT_EQ(save().getRoomIdxIntoGame(), -1);
    engine::Node* problem = t.sprite ? look(scene).node(t.sprite) : look(scene).lamp(P051::kSecondFloor);
    ASSERT_NE(problem, nullptr);
    ASSERT_TRUE(problem->isVisible());
    // Taken while the problem still exists; after the round trip the heart is measured against
    // this point in a newly opened scene.
    const engine::Vec2 problemOnScreen = GameHarness::worldPoint(problem);
    // Forgets what entering the restaurant asked for, so the count of exactly one scene below
    // belongs to the tap.
    game.clearAsked();
    JavaBridge::clearRequests();

    game.tapAt(GameHarness::worldPoint(problem));
    game.step();
    EXPECT_EQ(save().getRoomIdxIntoGame(), t.room);
    EXPECT_EQ(save().getMiniGameNode(), t.node);
    ASSERT_EQ(game.scenesAsked().size(), 1u);
    EXPECT_EQ(game.lastSceneAsked(), t.scene);

    // Nothing after it changes what was stored: another tap, every other entry, the back key.
    game.stepSeconds(0.2f);
    game.tapAt(GameHarness::worldPoint(problem));
    // Runs through the whole range of valid entries, 1 to 6, including the one just used. The
    // checks below would notice the staff entry by a cleared isRoleUpdate and the gift entry by
    // its layer.
    for (int type = 1; type <= 6; ++type) scene->gotoOtherScene(static_cast<RestaurantEntry>(type));
    game.pressBack();
    game.step();
    EXPECT_EQ(save().getRoomIdxIntoGame(), t.room);
    EXPECT_EQ(save().getMiniGameNode(), t.node);
    EXPECT_TRUE(game.savedBool("isRoleUpdate"));
    EXPECT_EQ(look(scene).giftLayer(), nullptr);
    EXPECT_EQ(JavaBridge::lastRequest(16), nullptr);
    EXPECT_EQ(game.scenesAsked().size(), 1u);
    // The switch has to finish before the restaurant is entered again for the return half of the
    // trip.
    ASSERT_NE(game.waitForScene(t.scene), nullptr);

    // The mini-game finished, the restaurant opens where the player left it, without the problem
    // and with a heart where it stood.
    save().setIsMiniGameDone(true);
    P051* back = enterRestaurant(game);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(look(back).view(), t.room);
    VoSkeletonAnimation* heart = findMiniGameHeart(back);
    ASSERT_NE(heart, nullptr);
    // Sharing the anchor's parent puts the heart in the same coordinate space as the place where
    // the problem stood.
    EXPECT_EQ(heart->getParent(), anchorOf(back, t.node)->getParent());
    // The child sees it drop where the problem stood, on the screen, for the whole of its arrival.
    heart->retain();
    // Counts the frames in which the heart is visible, inside the 1363 by 768 area and less than
    // 150 from the problem. If it loses its parent early the loop ends, and the total falls short
    // of 30. The retain above keeps the pointer valid even if a step removes the heart from the
    // scene.
    int framesSeenThere = 0;
    for (int frame = 0; frame < 30 && heart->getParent(); ++frame) {
      const engine::Vec2 at = heart->getParent()->convertToWorldSpace(heart->getPosition());
      framesSeenThere += heart->isVisible() && at.x >= 0.f && at.x <= 1363.f && at.y >= 0.f && at.y <= 768.f &&
                         at.distance(problemOnScreen) < 150.f;
      game.step();
    }
    heart->release();
    EXPECT_EQ(framesSeenThere, 30) << "the heart stood elsewhere, away from " << problemOnScreen.x << ", "
                                   << problemOnScreen.y;
    // Only the index belonging to this row's mini-game is read; -1 means the problem is no longer
    // placed in a room.
    EXPECT_EQ(t.scene == GAME_P011 ? save().getP020ShowIdx()
              : t.scene == GAME_P012 ? save().getP012ShowIdx()
                                     : save().getP013ShowIdx(),
              -1);
  }
}

TEST(RestaurantProblems, TheChefAndTheDisplayLeadToTheStaffSceneTheRecipeBookOrTheGiftPopUp) {
  enum Where { kChef, kHead, kBook, kGift };
  struct Case {
    const char* what;
    Where where;
    GameNumber scene;  // GAME_NONE: no switch
    bool roleUpdateCleared;
  };
  const Case cases[] = {
      {"the chef", kChef, GAME_P031, true},
      {"the chef's head on the display", kHead, GAME_P031, true},
      {"the recipe book", kBook, GAME_P053, false},
      {"the gift", kGift, GAME_NONE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness game;
    restaurant_test::presetChefAndNobodyToCome();
    settings().setBoolForKey("isRoleUpdate", true);
    save().setRoomIdxIntoGame(P051::kHall);
    P051* scene = enterRestaurant(game);
    ASSERT_NE(scene, nullptr);
    game.stepSeconds(kIntoHallSeconds);
    ASSERT_NE(look(scene).chef(), nullptr);
    ASSERT_NE(look(scene).display(), nullptr);
    game.clearAsked();
    // The casts give the four branches one common type, which the conditional expression needs.
    engine::Node* target = c.where == kChef   ? static_cast<engine::Node*>(look(scene).chef()->getSkeleton())
                           : c.where == kHead ? static_cast<engine::Node*>(look(scene).display()->getHead())
                           : c.where == kBook ? static_cast<engine::Node*>(look(scene).display()->getBook())
                                              : static_cast<engine::Node*>(look(scene).display()->getGiftItem());
    ASSERT_NE(target, nullptr);
    game.tapAt(GameHarness::worldPoint(target));
    game.step();
    // Both ways to the staff scene clear the flag that was set before entering; the book and the
    // gift leave it set.
    EXPECT_EQ(game.savedBool("isRoleUpdate", true), !c.roleUpdateCleared);
    if (c.scene == GAME_NONE) {
      EXPECT_TRUE(game.scenesAsked().empty());
      // The pop-up is no journey: the view to come back to is not touched.
      EXPECT_EQ(save().getRoomIdxIntoGame(), -1);
      ASSERT_NE(look(scene).giftLayer(), nullptr);
      EXPECT_TRUE(look(scene).giftLayer()->isVisible());
      continue;
    }
    EXPECT_EQ(save().getRoomIdxIntoGame(), P051::kHall);
    EXPECT_EQ(save().getMiniGameNode(), "");
    ASSERT_EQ(game.scenesAsked().size(), 1u);
    EXPECT_EQ(game.lastSceneAsked(), c.scene);
  }
}

TEST_F(ProblemsTest, AnEntryOfNoKnownKindDoesNothing) {
  P051* scene = enterIn(P051::kSecondFloor);
  ASSERT_NE(scene, nullptr);
  game.clearAsked();
  // 0 and 7 lie directly outside the valid range of 1 to 6, and -1 covers a negative value.
  for (int type : {0, 7, -1}) scene->gotoOtherScene(static_cast<RestaurantEntry>(type));
  game.step();
  EXPECT_TRUE(game.scenesAsked().empty());
  EXPECT_EQ(save().getRoomIdxIntoGame(), -1);
  // Nor does it take the one hand-over: a problem is still entered afterwards.
  scene->gotoOtherScene(RestaurantEntry::Puddle);
  game.step();
  EXPECT_EQ(game.lastSceneAsked(), GAME_P012);
  EXPECT_EQ(save().getMiniGameNode(), "f2_water");
}

TEST_F(ProblemsTest, AnEntryWhileAnotherSwitchIsUnderWayStoresNothing) {
  P051* scene = enterIn(P051::kSecondFloor);
  ASSERT_NE(scene, nullptr);
  // Starts a switch directly, without gotoOtherScene, so the entry that follows meets one that the
  // restaurant did not begin itself.
  ASSERT_NE(Loading::gotoScene(GAME_P031, nullptr), nullptr);
  scene->gotoOtherScene(RestaurantEntry::Puddle);
  EXPECT_EQ(save().getRoomIdxIntoGame(), -1);
  EXPECT_EQ(save().getMiniGameNode(), "");
  ASSERT_NE(game.waitForScene(GAME_P031), nullptr);
}

// Takes a scene out of the registry for as long as it lives, so a switch to it is refused.
class ScopedUnregistered {
 public:
  // The loader is looked up in the initialiser list, before the body erases its entry; afterwards
  // the map could no longer supply it. Erasing drops only the pointer held in the map, so the
  // loader survives to be put back.
  explicit ScopedUnregistered(GameNumber number) : number_(number), record_(PLoader::getLoader(number)) {
    PLoader::s_loaderMap->erase(number);
  }
  ~ScopedUnregistered() {
    // Skipped when the number had no loader to begin with, as writing through the index operator
    // would add a null entry.
    if (record_) (*PLoader::s_loaderMap)[number_] = record_;
  }

 private:
  GameNumber number_;
  PLoader* record_;
};

TEST_F(ProblemsTest, ARefusedSwitchLeavesTheRestaurantAsItWasWithItsEntriesOpen) {
  settings().setBoolForKey("isRoleUpdate", true);
  // A recognisable value that differs from the f2_water a puddle would store, so an overwritten
  // node shows up after the refusal.
  save().setMiniGameNode("dirty");
  P051* scene = enterIn(P051::kSecondFloor);
  ASSERT_NE(scene, nullptr);
  game.clearAsked();
  // One entry of each kind: type 1 goes to the staff scene and would clear isRoleUpdate, type 3 is
  // the puddle and would store a node.
  for (auto [type, target] : {std::pair{1, GAME_P031}, std::pair{3, GAME_P012}}) {
    SCOPED_TRACE(type);
    // Lives for one pass of the loop, so the registry is whole again before the next pass and
    // before the successful entry at the end.
    ScopedUnregistered gone(target);
    scene->gotoOtherScene(static_cast<RestaurantEntry>(type));
    EXPECT_EQ(save().getRoomIdxIntoGame(), -1);
    EXPECT_EQ(save().getMiniGameNode(), "dirty");
    EXPECT_TRUE(game.savedBool("isRoleUpdate"));
    // A refused switch must not leave the hand-over marked as taken, or the puddle entry below
    // would be ignored.
    EXPECT_FALSE(look(scene).handingOver());
  }
  game.step();
  EXPECT_TRUE(game.scenesAsked().empty());
  scene->gotoOtherScene(RestaurantEntry::Puddle);
  game.step();
  EXPECT_EQ(game.lastSceneAsked(), GAME_P012);
  EXPECT_EQ(save().getMiniGameNode(), "f2_water");
}

}  // namespace
