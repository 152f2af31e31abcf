/*
 * Plays the freezer step in simulated time, with scripted touches on a harness. The fixture hands
 * a scene over once the ice box takes touches, so the tests start from a settled layout. One test
 * probes where a drop counts, first missing the slot twice and then landing barely inside it. The
 * other follows the chain a good drop sets off: door, ticking clock, ring, score, and the request
 * for the blender step. Sounds are read from the harness's record, which is cleared before each
 * part that checks them.
 */
#include "scenes/dishes/P005_02.h"

#include <gtest/gtest.h>

#include <string>

#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/KitchenClock.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

using test_support::GameHarness;
using test_support::ScopedSceneRegistration;

namespace {

// The freezer step playing through the real switch, with the blender step standing in after it.
class P005_02Test : public ::testing::Test {
 public:
  // Returns null when the scene is of another type, has no ice box, or does not enable the box
  // within 5 s. Callers assert on the result before using it.
  P005_02* enterStep() {
    auto* scene = dynamic_cast<P005_02*>(game.enterScene(GAME_P005_02));
    if (!scene || !scene->getIceBox()) return nullptr;
    if (!game.stepUntil([&] { return scene->getIceBox()->isEnabled(); }, 5.f)) return nullptr;
    return scene;
  }

  GameHarness game;
  // Declared after the harness, so it is constructed after it and destroyed before it.
  ScopedSceneRegistration blenderStep{GAME_P005_03, &test_support::StandInScene<GAME_P005_03>::create,
                                      &test_support::StandInScene<GAME_P005_03>::preload};
};

TEST_F(P005_02Test, TheIceBoxDropIsJudgedAtTheFingerAndAMissCanBeTriedAgain) {
  P005_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  VoLayer* box = scene->getIceBox();
  VoSprite* marker = scene->getSlotMarker();
  EXPECT_EQ(scene->getPhase(), P005_02::Phase::Waiting);
  EXPECT_LT(box->getPosition().distance(box->getSavedPosition()), 1.f) << "it slid in to its place";
  EXPECT_FALSE(marker->isVisible());

  // Twice beside the slot: it flies home each time and can be taken again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    game.clearAsked();
    game.touchBegin(0, GameHarness::worldPoint(box));
    game.step();
    EXPECT_TRUE(game.wasSoundAsked("Common:grab_item"));
    EXPECT_TRUE(marker->isVisible()) << "the slot blinks while the box is held";
    EXPECT_FALSE(game.findNode("icebox_shadow")->isVisible());
    game.touchMove(0, {600.f, 650.f});
    game.step();
    game.touchEnd(0, {600.f, 650.f});
    game.step();
    // Gives the flight home its time. The checks below need the box at rest and enabled again, or
    // the next attempt would grab nothing.
    game.stepSeconds(0.3f);
    EXPECT_LT(box->getPosition().distance(box->getSavedPosition()), 1.f);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(game.findNode("icebox_shadow")->isVisible());
    EXPECT_EQ(scene->getPhase(), P005_02::Phase::Waiting);
  }

  // The finger just inside the slot's left edge: the box's picture lies mostly outside it.
  const engine::Rect slot = marker->getBoundingBox();
  // The bounding box is in the coordinates of the marker's parent, so the parent has to convert
  // the point; converting through the marker itself would add its offset twice.
  const engine::Vec2 finger = marker->getParent()->convertToWorldSpace(
      engine::Vec2(slot.getMinX() + 5.f, slot.getMidY()));
  game.clearAsked();
  game.drag({GameHarness::worldPoint(box), finger}, 0.2f);
  EXPECT_TRUE(game.wasSoundAsked("P005:003"));
  EXPECT_EQ(scene->getPhase(), P005_02::Phase::Freezing);
  EXPECT_FALSE(box->isEnabled()) << "the box takes no touch while it freezes";
  game.stepSeconds(0.4f);
  EXPECT_FALSE(marker->isVisible());
  EXPECT_LT(box->getLocalZOrder(), scene->getFreezer()->getLocalZOrder());
}

TEST_F(P005_02Test, TheClockTicksOneRoundTheTickStopsAsTheRingStartsAndTheStepScoresGreat) {
  P005_02* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  GameSaveData* save = GameSaveData::getInstance();
  // The save data is a shared singleton, so the score is compared with its value before the drop
  // and not with a fixed total.
  const int before = save->getScore();
  VoSprite* marker = scene->getSlotMarker();
  game.clearAsked();
  game.drag({GameHarness::worldPoint(scene->getIceBox()), GameHarness::worldPoint(marker)}, 0.2f);

  ASSERT_TRUE(game.stepUntil([&] { return game.wasSoundAsked(KitchenClock::kTickSound); }, 3.f));
  EXPECT_TRUE(game.wasSoundAsked("P005:004")) << "the door shut first";
  EXPECT_TRUE(game.wasSoundAsked("P005:005"));
  // Taken on the frame the tick is first asked for, so the time up to the ring measures the
  // clock's run without the drop and the door before it.
  const int64_t tickAt = game.now();
  VoSkeletonAnimation* clock = scene->getClockSkeleton();
  EXPECT_STREQ(clock->getAnimationName(0), "aniRun");
  EXPECT_TRUE(Common::sound.isPlaying(KitchenClock::kTickSound));
  // A touch on the box while the clock runs does nothing.
  game.drag({GameHarness::worldPoint(scene->getIceBox()), {600.f, 650.f}}, 0.2f);
  EXPECT_EQ(scene->getPhase(), P005_02::Phase::Freezing);

  ASSERT_TRUE(game.stepUntil([&] { return game.wasSoundAsked(KitchenClock::kRingSound); }, 5.f));
  EXPECT_FALSE(Common::sound.isPlaying(KitchenClock::kTickSound)) << "the tick stops as the ring starts";
  EXPECT_NEAR(static_cast<float>(game.now() - tickAt) / 1000.f, scene->getClock()->runSeconds(), 0.3f)
      << "one run of the clock";
  EXPECT_STREQ(clock->getAnimationName(0), "aniFinish");
  // The score is still unchanged at the ring; the 100 points are there once the phase is Done.
  EXPECT_EQ(save->getScore(), before);

  ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P005_02::Phase::Done; }, 5.f));
  const int64_t doneAt = game.now();
  EXPECT_EQ(save->getScore(), before + 100);
  auto* picture = dynamic_cast<VoSprite*>(game.findNode("icebox"));
  EXPECT_EQ(std::string(picture->getSpriteFileName()), P005_02::kFrozenImage);
  EXPECT_FALSE(scene->backButton->isEnabled()) << "no way back once the hand-over began";
  game.pressBack();
  // The last request may still be the one that entered this step, so the wait passes over that as
  // well as over none. A request for a wrong scene ends the wait too and then fails the check
  // below.
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() != GAME_NONE && game.lastSceneAsked() != GAME_P005_02; },
                             5.f));
  EXPECT_EQ(game.lastSceneAsked(), GAME_P005_03);
  // Bounds the pause from below at 2.9 s; the 5 s limit of the wait bounds it from above.
  EXPECT_GE(game.scenesAsked().back().atMilliseconds - doneAt, 2900);
  EXPECT_NE(game.waitForScene(GAME_P005_03, 10.f), nullptr);
}

}  // namespace
