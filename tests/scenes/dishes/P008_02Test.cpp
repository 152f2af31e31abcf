/*
 * Plays the snail dish's egg step from outside, through a game harness and simulated touches, and
 * checks the shuffle behind the bowl's garnish as a plain function. A scene test enters the step,
 * waits for the egg tray, drops an egg or lets it go, and then steps the clock until a sound, an
 * animation or a landing shows how far the egg has come. The fixture shares one harness between
 * the scene, the finger helper and the scene registered to follow, so the hand-over has somewhere
 * to go. The hint test builds its own harness because it needs another frame size.
 */
#include "scenes/dishes/P008_02.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Random.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/EggCracking.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "SnailFingers.h"

using test_support::GameHarness;
using test_support::ScopedSceneRegistration;

namespace {

TEST(SnailBowl, TheGarnishIsEightOfEachMixedByTheListShuffle) {
  // Each case gives the draws for places 1 to 15 of a list that starts as eight of first, then
  // eight of second. The last case has one garnish twice, so no order of swaps can change it.
  struct Case {
    int first, second;
    std::vector<int> draws;
    std::vector<int> kinds;
  };
  // With every draw 0 each entry swaps with the first: the first second-kind entry ends up in front.
  const Case cases[] = {
      {1, 4, std::vector<int>(15, 0), {4, 1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4}},
      // Draws at or above the count so far take their remainder: i swaps with i (no change) here.
      {0, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5, 5}},
      {2, 2, std::vector<int>(15, 7), std::vector<int>(16, 2)},
  };
  for (const Case& c : cases) {
    // Scripted draws make the result exact. With every draw 0, place 8 sends the first 4 to the
    // front and takes a 1 for it; places 9 to 15 then only swap one 4 for another.
    engine::Random::scriptRand(c.draws);
    EXPECT_EQ(P008_02::bowlGarnish(c.first, c.second), c.kinds) << c.first << "," << c.second;
    EXPECT_EQ(engine::Random::scriptedRandLeft(), 0u) << "the shuffle draws fifteen times";
  }
  // A failed EXPECT lets the test run on, and the script is static state that outlives it. Setting
  // an empty one leaves no draws over for the tests that follow.
  engine::Random::scriptRand({});
}

// The snail's egg step through the real switch, with the seasoning step standing in after it.
class P008_02Test : public ::testing::Test {
 public:
  // Enters the step and waits until the egg tray is in and its eggs can be taken.
  P008_02* enterStep() {
    // The cast gives null when another kind of scene came up, and a failed wait for the tray gives
    // null too, so callers assert on the result before they use it.
    auto* scene = dynamic_cast<P008_02*>(game.enterScene(GAME_P008_02));
    return fingers.waitForEggTray(scene) ? scene : nullptr;
  }

  VoSkeletonAnimation* egg(P008_02* scene, size_t index) { return SnailFingers::egg(scene, index); }
  engine::Vec2 dropPoint(P008_02* scene) { return SnailFingers::dropPoint(scene); }
  void takeTo(P008_02* scene, size_t index, const engine::Vec2& to) { fingers.takeEggTo(scene, index, to); }

  // Members are built in this order and destroyed in reverse. The registration and the finger
  // helper come after the harness so that both begin and end while it exists; the helper is handed
  // the harness directly.
  GameHarness game;
  ScopedSceneRegistration seasoningStep{GAME_P008_03, &test_support::StandInScene<GAME_P008_03>::create,
                                        &test_support::StandInScene<GAME_P008_03>::preload};
  SnailFingers fingers{game};
};

// Kinds count from zero and the pictures from one: kind 1 shows garnish_small02, kind 4
// garnish_small05. Both kinds are stored before the scene is entered.
TEST_F(P008_02Test, TheBowlShowsEightPiecesOfEachGarnishChosenBefore) {
  GameSaveData::getInstance()->setP008FoodKind1(1);
  GameSaveData::getInstance()->setP008FoodKind2(4);
  P008_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getPhase(), P008_02::Phase::Eggs);
  VoSprite* bowl = scene->getBowl();
  EXPECT_LT(bowl->getPosition().distance(bowl->getSavedPosition()), 1.f) << "the bowl has slid in";
  // Counting by file name leaves the order open, because the shuffle is not scripted here.
  std::map<std::string, int> pictures;
  for (int k = 0; k < P008_02::kBowlPieces; ++k) {
    auto* piece = dynamic_cast<VoSprite*>(bowl->getChildByName("garnish_" + std::to_string(k)));
    ASSERT_NE(piece, nullptr) << k;
    ++pictures[piece->getSpriteFileName()];
    EXPECT_LE(std::abs(piece->getRotation()), 90.f);
  }
  EXPECT_EQ(pictures, (std::map<std::string, int>{{"game/p008_snail/food/garnish_small02_good.png", 8},
                                                  {"game/p008_snail/food/garnish_small05_good.png", 8}}));
  EXPECT_FALSE(scene->getEggs().getCrackPoint()->isVisible());
  EXPECT_FALSE(scene->getEggs().getKnockPoint()->isVisible());
}

TEST_F(P008_02Test, AnEggLetGoOutsideTheDropAreaFliesHomeWithItsShadow) {
  P008_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  VoSkeletonAnimation* first = egg(scene, 0);
  // Read before the take: holding the egg raises its depth, and the flight home has to restore
  // exactly this value.
  const int depth = first->getLocalZOrder();
  const engine::Vec2 away = first->getPositionWorld() + engine::Vec2(-150.f, 0.f);
  game.clearAsked();
  takeTo(scene, 0, away);
  EXPECT_TRUE(game.wasSoundAsked("Common:grab_item"));
  EXPECT_FALSE(scene->getEggs().getShadow(0)->isVisible());
  EXPECT_GT(first->getLocalZOrder(), depth) << "the held egg is drawn above everything";
  // The egg is drawn beside the finger, not under it.
  EXPECT_LT(first->getPositionWorld().distance(away + engine::Vec2(-20.f, 20.f)), 1.f);
  game.touchEnd(0, away);
  // The flight home fits into 0.4 s. After it the position, depth, shadow and enabled state are
  // all back, so the egg can be taken again.
  game.stepSeconds(0.4f);
  EXPECT_LT(first->getPosition().distance(first->getSavedPosition()), 1.f);
  EXPECT_EQ(first->getLocalZOrder(), depth);
  EXPECT_TRUE(scene->getEggs().getShadow(0)->isVisible());
  EXPECT_TRUE(first->isEnabled());
  EXPECT_FALSE(scene->getEggs().isEggDone(0));
}

TEST_F(P008_02Test, ADroppedEggCracksIntoTheBowlAndTheOthersWaitForIt) {
  P008_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  EggCracking& eggs = scene->getEggs();
  VoSkeletonAnimation* third = egg(scene, 2);

  // The drop ends the touch at once, with the finger still down.
  game.clearAsked();
  takeTo(scene, 2, dropPoint(scene));
  EXPECT_FALSE(third->isTouching());
  game.step();
  EXPECT_FALSE(eggs.canTakeEgg());
  EXPECT_EQ(third->getParent(), scene->getBowl()->getParent()) << "on its way the egg moves onto the stage";

  // Another egg is refused while this one is on its way.
  VoSkeletonAnimation* first = egg(scene, 0);
  const engine::Vec2 firstHome = first->getPosition();
  // The finger is still down although the egg has let go of it. Lifting it lets the drag below
  // begin as a new touch on the first egg.
  game.touchEnd(0, dropPoint(scene));
  game.step();
  game.drag({first->getPositionWorld(), dropPoint(scene)}, 0.2f);
  game.step();
  EXPECT_LT(first->getPosition().distance(firstHome), 1.f);
  EXPECT_TRUE(eggs.getShadow(0)->isVisible());

  // Sounds serve as milestones, which leaves the exact timing open within each limit: by sfx_06
  // the knock's animation plays, by sfx_07 the egg has become a child of the bowl.
  ASSERT_TRUE(game.stepUntil([&] { return game.wasSoundAsked("P008:sfx_06"); }, 1.f));
  EXPECT_STREQ(third->getAnimationName(0), "aniAction01");
  ASSERT_TRUE(game.stepUntil([&] { return game.wasSoundAsked("P008:sfx_07"); }, 1.f));
  EXPECT_EQ(third->getParent(), scene->getBowl());
  EXPECT_EQ(third->getLocalZOrder(), eggs.getBowlCover()->getLocalZOrder() - 1) << "under the bowl's cover";
  // The pour is queued on the knock's track.
  auto pouring = [&] {
    // The track can be empty at a given frame, so the entry and its animation are tested before
    // the name is read.
    const engine::skel::TrackEntry* entry = third->getCurrent(0);
    return entry && entry->animation && entry->animation->getName() == "aniAction02";
  };
  ASSERT_TRUE(game.stepUntil(pouring, 2.f));

  // It comes to rest at the third resting place, and stays there, off.
  ASSERT_TRUE(game.stepUntil([&] { return eggs.isEggDone(2); }, 3.f));
  EXPECT_LT(third->getPositionWorld().distance(CookingStep::worldPositionOf(eggs.landingPointOf(2))), 1.f);
  EXPECT_EQ(third->getUserRef(), nullptr) << "a landed egg holds nothing of itself";
  // The tray opens again for the next egg while the landed one stays off. One egg of three is not
  // enough to complete the step.
  EXPECT_TRUE(eggs.canTakeEgg());
  EXPECT_FALSE(third->isEnabled());
  EXPECT_FALSE(scene->isCompelteEgg());
}

// On a wide frame the layout stands off the window's origin: the hint still starts at its start
// node and ends on the drop area.
TEST(P008_02WideTest, TheHintFingerRunsFromItsStartToTheDropArea) {
  GameHarness::Options wide;
  wide.frameSize = engine::Size(2160.f, 1080.f);
  GameHarness game(wide);
  SnailFingers fingers{game};
  auto* scene = dynamic_cast<P008_02*>(game.enterScene(GAME_P008_02));
  ASSERT_TRUE(fingers.waitForEggTray(scene));
  // A precondition of the test: with the layout at x = 0, its coordinates and the world's would
  // agree across the screen, and mixing them up would go unnoticed.
  ASSERT_NE(scene->sceneJson->getPositionX(), 0.f) << "the layout stands off the origin";
  engine::Node* start = scene->sceneJson->getSubNode("finger_start_pos");
  engine::Node* area = scene->getEggs().getDropArea();
  game.stepSeconds(1.05f);
  ASSERT_NE(scene->fingerTip, nullptr);
  EXPECT_LT(CookingStep::worldPositionOf(scene->fingerTip).distance(CookingStep::worldPositionOf(start)), 1.f);
  // Full opacity together with a running action marks the start of the finger's journey, so the
  // travel time below is measured from here.
  ASSERT_TRUE(game.stepUntil([&] { return scene->fingerTip->getNumberOfRunningActions() > 0 && scene->fingerTip->getOpacity() == 255; }, 1.f));
  const float length = CookingStep::worldPositionOf(start).distance(CookingStep::worldPositionOf(area));
  // The finger covers 500 points a second: a path of 400 points would take 0.8 s. The extra 0.02 s
  // lets the last frame of the move finish.
  game.stepSeconds(length / 500.f + 0.02f);
  EXPECT_LT(CookingStep::worldPositionOf(scene->fingerTip).distance(CookingStep::worldPositionOf(area)), 2.f);
}

TEST_F(P008_02Test, WhenTheThirdEggHasLandedTheStepIsGreatAndHandsOver) {
  P008_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  // Cleared after the scene is entered, so the 100 checked below is what this step itself added.
  GameSaveData::getInstance()->setScore(0);
  EggCracking& eggs = scene->getEggs();
  // Any order; each lands at its own place.
  fingers.crackEggs(scene, {1, 2, 0});
  // The place belongs to the egg's index, not to the order of landing: egg 1 lands first and still
  // lies at place 1.
  for (size_t index = 0; index < 3; ++index) {
    EXPECT_LT(egg(scene, index)->getPositionWorld().distance(CookingStep::worldPositionOf(eggs.landingPointOf(index))),
              1.f)
        << index;
  }
  EXPECT_TRUE(scene->isCompelteEgg());
  EXPECT_EQ(scene->getPhase(), P008_02::Phase::Done);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 100);
  EXPECT_FALSE(scene->sceneJson->isEnabled());
  ASSERT_NE(scene->backButton, nullptr);
  EXPECT_FALSE(scene->backButton->isEnabled());
  game.pressBack();
  game.step(2);
  EXPECT_NE(game.lastSceneAsked(), GAME_P051) << "no way back once the step hands over";
  // Together with the wait below this brackets the delay: 1.5 s on, the next scene is not yet
  // asked for, and it must be running within 3 s more.
  game.stepSeconds(1.5f);
  EXPECT_NE(game.lastSceneAsked(), GAME_P008_03);
  ASSERT_NE(game.waitForScene(GAME_P008_03, 3.f), nullptr);
}

}  // namespace
