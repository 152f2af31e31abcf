/*
 * Checks the pot step of the liver dish, first the random filling of the chip panel as a plain
 * rule, then the step played with simulated touches. The fixture's helpers share one finger
 * position: a touch starts with take, is steered by bringTo, puff or stamp, and ends with release.
 * Scene tests first call enter, and those about seasoning pour the chips next, because the board
 * with the tools is disabled until then. Progress is read from the single seasoning bar that
 * shakers and brushes both fill, and the last test carries on through the lid and the clock to the
 * score and the next scene.
 */
#include "scenes/dishes/P007_02.h"
#include "scenes/dishes/LiverRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Random.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressDefault.h"
#include "scenes/dishes/SeasoningShaker.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// Tallies how many slots hold each kind. Negative entries mark slots left empty and are skipped; a
// kind above 2 would index past the array, so the input must hold nothing higher.
std::array<int, 3> countKinds(const std::vector<int>& kinds) {
  std::array<int, 3> counts{};
  for (int k : kinds) {
    if (k >= 0) ++counts[static_cast<size_t>(k)];
  }
  return counts;
}

// The round parentheses pick the constructor that takes a count and a value; braces would be read
// as a list of two elements.
std::vector<int> repeated(int value, int times) { return std::vector<int>(static_cast<size_t>(times), value); }

TEST(LiverChipFillingTest, LimitsAreDrawnInKindOrderAndAFullKindIsDrawnAgainUntilAllAreFull) {
  // Limits 9, 9, 9; nine carrots, a tenth carrot marks it full; the same for lemon and onion. The
  // draw that finds the onion full marks the last kind: the slots left stay empty.
  std::vector<int> draws{0, 0, 0};
  // Each kind is drawn ten times: nine draws fill slots and the tenth only discovers that the kind
  // is full. With the three limits that makes 3 + 3 * 10 = 33 draws.
  for (int kind = 0; kind < 3; ++kind) {
    std::vector<int> nine = repeated(kind, 10);
    draws.insert(draws.end(), nine.begin(), nine.end());
  }
  engine::Random::scriptRand(draws);
  const std::vector<int> kinds = LiverRules::chipKinds(30);
  // Nothing left over proves that exactly the 33 scripted draws were used, so the filling stops as
  // soon as the last kind is full.
  EXPECT_EQ(engine::Random::scriptedRandLeft(), 0u);
  EXPECT_EQ(countKinds(kinds), (std::array<int, 3>{9, 9, 9}));
  EXPECT_EQ(kinds[8], 0);
  EXPECT_EQ(kinds[9], 1) << "the tenth slot got the kind drawn after the full carrot";
  // 30 slots less 3 * 9 chips leaves three slots at -1.
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), -1), 3);

  // A limit of 12 takes twelve of that kind; without slots only the limits are drawn.
  engine::Random::scriptRand(std::vector<int>{3, 0, 0, 1, 1, 1});
  // The first three draws are the limits and the other three fill the slots, all with kind 1,
  // which stays well under its limit.
  EXPECT_EQ(countKinds(LiverRules::chipKinds(3)), (std::array<int, 3>{0, 3, 0}));
  engine::Random::scriptRand(std::vector<int>{3, 3, 3, 7});
  EXPECT_TRUE(LiverRules::chipKinds(0).empty());
  // Three of the four scripted numbers go to the limits, so only the 7 remains.
  EXPECT_EQ(engine::Random::scriptedRandLeft(), 1u);
  // Replaces the script that still holds the 7, so that it does not linger after this test.
  engine::Random::scriptRand({});
}

// The bounds are three kinds at their lowest limit, 3 * 9 = 27, and at their highest, 3 * 12 = 36.
// The draws are not scripted here, so fifty rounds sample different limits.
TEST(LiverChipFillingTest, ThirtySixSlotsHoldTwentySevenToThirtySixChipsAndNoKindPassesTwelve) {
  for (int round = 0; round < 50; ++round) {
    const std::array<int, 3> counts = countKinds(LiverRules::chipKinds(36));
    const int total = counts[0] + counts[1] + counts[2];
    EXPECT_GE(total, 27);
    EXPECT_LE(total, 36);
    for (int count : counts) EXPECT_LE(count, 12);
  }
}

// The pot step through the real switch, with the frying standing in after it.
class P007_02Test : public ::testing::Test {
 public:
  // Returns null both when the scene is of another class and when the chip task does not start
  // within five seconds. In the second case the scene member is set all the same, so a test has to
  // check the returned pointer and not the member.
  P007_02* enter() {
    scene = dynamic_cast<P007_02*>(game.enterScene(GAME_P007_02));
    if (scene && !game.stepUntil([&] { return scene->getTask() == P007_02::kChipTask; }, 5.f)) return nullptr;
    return scene;
  }
  Vec2 bowl() { return CookingStep::worldPositionOf(scene->getBowlCenter()); }
  // Drops the panel 150 points above the bowl, inside the range the pot accepts, and waits for the
  // seasoning phase. A failed ASSERT leaves only this method, so the calling test would still run
  // on.
  void pourChips() {
    game.drag({GameHarness::worldPoint(scene->getChipPanel()), bowl() + Vec2(0.f, 150.f)}, 0.3f);
    ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P007_02::Phase::Seasoning; }, 5.f));
  }
  // Gives null when the board has no child of that name or the child is not a VoLayer. Only usable
  // once enter has set the scene.
  VoLayer* tool(const char* name) { return dynamic_cast<VoLayer*>(scene->getSeasoningBoard()->getChildByName(name)); }
  // Takes the tool and lifts it off the board; its working point then follows the finger.
  void take(engine::Node* touchNode) {
    // The finger position is kept in the fixture because bringTo and release continue the same
    // touch from it. The touch stays down when this method returns.
    finger = GameHarness::worldPoint(touchNode);
    game.touchBegin(0, finger);
    game.step();
    finger += Vec2(-40.f, 0.f);
    game.touchMove(0, finger);
    game.stepSeconds(0.3f);
  }
  // Moves the finger so that the working point comes over the world point.
  void bringTo(engine::Node* workingPoint, const Vec2& to) {
    // Shifts the finger by the gap between the working point and the target, so the grip offset on
    // the tool does not matter. With the tip at (300, 200) and the target at (340, 220) the finger
    // moves by (40, 20). The gap is measured afresh on each call, so a second call with the same
    // target takes up whatever the first left.
    finger += to - CookingStep::worldPositionOf(workingPoint);
    game.touchMove(0, finger);
    game.step();
  }
  // Ends the touch where the finger last was, then lets 0.4 s pass before the caller looks at the
  // result.
  void release() {
    game.touchEnd(0, finger);
    game.step();
    game.stepSeconds(0.4f);
  }
  float total() { return scene->getSeasoning().getProgress(); }
  // Puffs the salt over the bowl `count` times, each after its particle has ended.
  void puff(engine::Node* mouth, int count, float atX) {
    for (int n = 0; n < count; ++n) {
      // Even puffs go 30 points left of atX and odd ones 30 points right, so within one call no
      // two puffs in a row fall on the same spot. The repeated call closes any gap the tool still
      // has to the target.
      bringTo(mouth, bowl() + Vec2(atX + (n % 2 ? 30.f : -30.f), 0.f));
      bringTo(mouth, bowl() + Vec2(atX + (n % 2 ? 30.f : -30.f), 0.f));
      game.stepSeconds(0.5f);
    }
  }
  void stamp(engine::Node* tip, int count, float wait = 0.12f) {
    for (int n = 0; n < count; ++n) {
      // The side comes from the fixture's running counter and not from n. Several calls with a
      // count of 1 therefore still alternate between +4 and -4, where n would put each of them on
      // the same spot.
      const Vec2 at = bowl() + Vec2(++stamps % 2 ? 4.f : -4.f, 20.f);
      bringTo(tip, at);
      bringTo(tip, at);
      // A wait of 0 leaves the clock right after the stamp, for checks on what is refused in that
      // moment.
      if (wait > 0.f) game.stepSeconds(wait);
    }
  }

  // Declared before the scene registration, so the harness is built first and destroyed last, and
  // the registration lives wholly within its lifetime.
  GameHarness game;
  ScopedSceneRegistration frying{GAME_P007_03, &StandInScene<GAME_P007_03>::create, &StandInScene<GAME_P007_03>::preload};
  P007_02* scene = nullptr;
  Vec2 finger;
  int stamps = 0;
};

// Brackets the accepted distance from both sides: a drop 250 points from the bowl centre is
// refused and one at 190 is taken. The refused drop must leave the task unchanged, while the
// accepted one clears it to -1 until the pour is over.
TEST_F(P007_02Test, ThePanelGoesInOnlyNearTheBowlCentreAndItsPourSwapsTheBoards) {
  ASSERT_NE(enter(), nullptr);
  VoLayer* panel = scene->getChipPanel();
  const int chips = static_cast<int>(panel->getChildrenCount());
  EXPECT_GE(chips, 27);
  EXPECT_LE(chips, 36);
  EXPECT_FALSE(scene->getPotContents()->isVisible());
  EXPECT_FALSE(scene->getSeasoningBoard()->isEnabled());

  // Let go 250 points away it flies home and may be taken again.
  const Vec2 home = panel->getSavedPosition();
  game.drag({GameHarness::worldPoint(panel), bowl() + Vec2(250.f, 0.f)}, 0.3f);
  game.stepSeconds(0.3f);
  EXPECT_LT(panel->getPosition().distance(home), 1.f);
  EXPECT_EQ(scene->getTask(), P007_02::kChipTask);

  // Forgets the sounds of the refused drag, so the pour's sound can only come from the drop below.
  game.clearAsked();
  game.drag({GameHarness::worldPoint(panel), bowl() + Vec2(0.f, 190.f)}, 0.3f);
  game.step();
  EXPECT_EQ(scene->getTask(), -1);
  EXPECT_TRUE(game.wasSoundAsked("P007:002"));
  EXPECT_TRUE(scene->getPotContents()->isVisible());
  EXPECT_STREQ(scene->getPotContents()->getAnimationName(0), "aniPut");
  EXPECT_EQ(scene->getPhase(), P007_02::Phase::Pouring);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P007_02::Phase::Seasoning; }, 5.f));
  EXPECT_TRUE(scene->getSeasoningBoard()->isEnabled());
  // The chip board has to be back at its saved place by the time the seasoning board is usable.
  EXPECT_LT(scene->getChipBoard()->getPosition().distance(scene->getChipBoard()->getSavedPosition()), 1.f);
}

// A puff adds 6, so 16 puffs give 96 and the 17th gives 102. The bar is not cut off at 100; it
// refuses further salt only once it is full.
TEST_F(P007_02Test, ShakersFillTheBarAtTheSeventeenthPuffAndAddNothingOnceItIsFull) {
  ASSERT_NE(enter(), nullptr);
  pourChips();
  VoLayer* salt = tool("layer_salt");
  engine::Node* mouth = salt->getChildByName("bottle_salt")->getChildByName("collision_pos");
  take(salt);
  // Outside the 200 points nothing counts.
  bringTo(mouth, bowl() + Vec2(205.f, 0.f));
  bringTo(mouth, bowl() + Vec2(215.f, 0.f));
  game.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(total(), 0.f);
  puff(mouth, 16, 0.f);
  EXPECT_FLOAT_EQ(total(), 96.f);
  EXPECT_FALSE(scene->nextButton->isVisible());
  puff(mouth, 1, 0.f);
  EXPECT_FLOAT_EQ(total(), 102.f);
  puff(mouth, 2, 0.f);
  EXPECT_FLOAT_EQ(total(), 102.f) << "a full bar takes no more salt";
  EXPECT_TRUE(salt->isTouching()) << "a full bar does not end the touch";
  release();
  // Next was still hidden at 96; it shows after the bar is full and the salt has been let go.
  EXPECT_TRUE(scene->nextButton->isVisible());
  EXPECT_TRUE(salt->isEnabled()) << "the tools stay usable until Next";
  EXPECT_TRUE(tool("layer_wine")->getChildByName("brush_wine") != nullptr);
}

// A stamp adds 2: 49 stamps give 98, the 50th gives 100, the 51st is still taken and gives 102,
// and the 52nd is refused. The second half shows that brushes and shakers look at one common time
// of the last stroke.
TEST_F(P007_02Test, BrushesAddTwoUpToAndAtAHundredAndShareTheLastStrokeTimeWithTheShakers) {
  ASSERT_NE(enter(), nullptr);
  pourChips();
  auto* brush = dynamic_cast<VoSprite*>(tool("layer_wine")->getChildByName("brush_wine"));
  engine::Node* tip = brush->getChildByName("collision_pos");
  take(brush);
  stamp(tip, 49);
  EXPECT_FLOAT_EQ(total(), 98.f);
  stamp(tip, 1);
  EXPECT_FLOAT_EQ(total(), 100.f);
  stamp(tip, 1);
  EXPECT_FLOAT_EQ(total(), 102.f) << "a stamp at exactly 100 still counts";
  stamp(tip, 1);
  EXPECT_FLOAT_EQ(total(), 102.f);
  release();

  // A puff right after a stamp is refused; the salt in hand a moment later pours again (though the
  // full bar takes no more).
  scene->getSeasoning().setProgress(90.f);
  take(brush);
  stamp(tip, 1, 0.f);
  const float afterStamp = total();
  EXPECT_FLOAT_EQ(afterStamp, 92.f);
  SeasoningShaker* shaker = nullptr;
  // Finds the salt shaker by the name of the node it is touched on. The pointer is only borrowed,
  // since the scene's list keeps the shaker.
  for (const auto& s : scene->getShakers()) {
    if (s->getTouchNode()->nodeInstance()->getName() == "layer_salt") shaker = s.get();
  }
  ASSERT_NE(shaker, nullptr);
  const Vec2 elsewhere = bowl() + Vec2(60.f, -60.f);
  // The puff is called directly because the one finger is still holding the brush. Hardly any time
  // has passed since the stamp, so it must add nothing.
  shaker->doBottlePickle(elsewhere, shaker->getTouchNode(), nullptr);
  EXPECT_FLOAT_EQ(total(), afterStamp) << "the stamp's time is the shaker's too";
  // After 0.15 s the same puff is accepted, and 92 + 6 makes 98.
  game.stepSeconds(0.15f);
  shaker->doBottlePickle(elsewhere, shaker->getTouchNode(), nullptr);
  EXPECT_FLOAT_EQ(total(), afterStamp + 6.f);
  release();
}

// Follows the step from Next to the following scene. The order checked is lid dropped, liver
// swapped under it while the clock runs, clock ringing, lid home again, then score and scene
// change.
TEST_F(P007_02Test, NextBringsTheLidWhichCoversThePotForOneRoundOfTheClockAndTheStepIsGreat) {
  ASSERT_NE(enter(), nullptr);
  pourChips();
  // From 98 a single stamp reaches 100, which is enough to bring the Next button.
  scene->getSeasoning().setProgress(98.f);
  auto* brush = dynamic_cast<VoSprite*>(tool("layer_soy")->getChildByName("brush_soy"));
  take(brush);
  stamp(brush->getChildByName("collision_pos"), 1);
  release();
  // Being visible is not enough for a tap to work, so the wait also asks for the button to be
  // enabled.
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isVisible() && scene->nextButton->isEnabled(); }, 5.f));
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  ASSERT_TRUE(game.stepUntil([&] { return scene->getTask() == P007_02::kLidTask; }, 3.f));
  EXPECT_FALSE(scene->getSeasoningBoard()->isEnabled());
  EXPECT_EQ(scene->getPhase(), P007_02::Phase::Lid);

  // Dropped outside the pot's place the lid flies home.
  VoSprite* lid = scene->getLid();
  game.drag({GameHarness::worldPoint(lid), Vec2(1200.f, 650.f)}, 0.2f);
  game.stepSeconds(0.4f);
  EXPECT_LT(lid->getPosition().distance(lid->getSavedPosition()), 1.f);
  EXPECT_EQ(scene->getTask(), P007_02::kLidTask);

  // The score lives in a shared instance, so the test compares the gain and not the absolute
  // value.
  const int before = GameSaveData::getInstance()->getScore();
  game.clearAsked();
  game.drag({GameHarness::worldPoint(lid), bowl()}, 0.2f);
  game.step();
  EXPECT_TRUE(game.wasSoundAsked("P007:003"));
  ASSERT_TRUE(game.stepUntil([&] { return game.wasSoundAsked("P007:004"); }, 3.f));
  // Wrapping one side in std::string makes this a comparison of the text and not of two pointers.
  EXPECT_EQ(scene->getLiver()->getSpriteFileName(), std::string(P007_02::kCookedLiver));
  EXPECT_FALSE(scene->getPotContents()->isVisible());
  EXPECT_STREQ(scene->getClockSkeleton()->getAnimationName(0), "aniRun");
  EXPECT_LT(CookingStep::worldPositionOf(lid).distance(bowl()), 1.f);
  // One round of the clock rings it; once the ring is over the lid comes off.
  ASSERT_TRUE(game.stepUntil([&] { return game.wasSoundAsked("P007:005"); }, 4.f));
  EXPECT_STREQ(scene->getClockSkeleton()->getAnimationName(0), "aniFinish");
  EXPECT_LT(CookingStep::worldPositionOf(lid).distance(bowl()), 1.f);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getPhase() == P007_02::Phase::Finished; }, 4.f));
  // Taken at the first step that shows the finished phase; the next scene may not be asked for
  // sooner than 2900 ms after it.
  const int64_t finishedAt = game.now();
  EXPECT_LT(lid->getPosition().distance(lid->getSavedPosition()), 1.f);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), before + 100);
  EXPECT_FALSE(scene->backButton->isEnabled());
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() != GAME_NONE; }, 5.f));
  EXPECT_EQ(game.lastSceneAsked(), GAME_P007_03);
  EXPECT_GE(game.scenesAsked().back().atMilliseconds - finishedAt, 2900);
}

}  // namespace
