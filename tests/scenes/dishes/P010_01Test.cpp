#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TartFingers.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Random.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/P010_01.h"
#include "scenes/dishes/TartRules.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// ----- rules without a scene -----

TEST(TartMixingRulesTest, TheStepIsGradedOnWholeSeconds) {
  struct Case {
    int64_t milliseconds;
    int grade;
    int points;
  };
  // Both sides of each border are listed: 22999 ms is 22 whole seconds and still grade 0, 23000 ms
  // is 23 and grade 1. From 30 seconds on the grade stays at 2, however long the step takes.
  for (const Case& c : std::vector<Case>{{0, 0, 100},
                                         {22999, 0, 100},
                                         {23000, 1, 90},
                                         {29999, 1, 90},
                                         {30000, 2, 80},
                                         {600000, 2, 80}}) {
    const SCORE_TYPE grade = TartRules::butterGrade(c.milliseconds);
    EXPECT_EQ(grade, c.grade) << c.milliseconds;
    EXPECT_EQ(TartRules::butterPoints(grade), c.points) << c.milliseconds;
  }
}

TEST(TartMixingRulesTest, OnlySidewaysMovementOfMoreThanAPointRubsTheButter) {
  struct Case {
    Vec2 delta;
    bool rubs;
  };
  // The vertical part has no say: {-1.5, 60} rubs, while {1, 40} does not, because exactly one
  // point sideways is not enough.
  for (const Case& c : std::vector<Case>{{{0.f, 40.f}, false},
                                         {{1.f, 40.f}, false},
                                         {{-1.f, -3.f}, false},
                                         {{1.5f, 0.f}, true},
                                         {{-1.5f, 60.f}, true},
                                         {{30.f, 0.f}, true}}) {
    EXPECT_EQ(TartRules::isRubbing(c.delta), c.rubs) << c.delta.x << "," << c.delta.y;
  }
}

TEST(TartMixingRulesTest, FourteenTicksThinTheButterAndEverySecondTickShowsAPiece) {
  int counter = 0;
  float scaleY = 1.f;
  int ticks = 0;
  int pieces = 0;
  // A tick takes 0.05 off the scale. Thirteen ticks leave about 0.35, which is still above the
  // limit, and the fourteenth brings it to about 0.3 and ends the loop.
  while (scaleY > TartRules::kButterDoneScale) {
    // The call changes both arguments, and its bool adds one when a piece is due. From a counter
    // of 0 that is at ticks 2, 4 and so on to 14, seven in all.
    pieces += TartRules::tickButter(counter, scaleY);
    ++ticks;
  }
  EXPECT_EQ(ticks, 14);
  EXPECT_EQ(pieces, 7);
  // A done butter thins no more, while the counter goes on.
  const float done = scaleY;
  // The counter stands at an even tick after fourteen, so the fifteenth shows nothing and the
  // sixteenth shows a piece.
  EXPECT_FALSE(TartRules::tickButter(counter, scaleY));
  EXPECT_TRUE(TartRules::tickButter(counter, scaleY));
  EXPECT_FLOAT_EQ(scaleY, done);
  // A wobble is five ticks: two or three pieces, by the counter carried over.
  for (const auto& [carried, expected] : std::vector<std::pair<int, int>>{{0, 2}, {1, 3}}) {
    int c = carried;
    float s = 1.f;
    int shown = 0;
    // With 0 carried over, pieces come at ticks 2 and 4; with 1 carried over, at ticks 1, 3 and 5.
    // Either way five ticks take 0.25 off the scale.
    for (int i = 0; i < 5; ++i) shown += TartRules::tickButter(c, s);
    EXPECT_EQ(shown, expected) << carried;
    EXPECT_NEAR(s, 0.75f, 1e-5f);
  }
}

// ----- the step, through the switch -----

class P010_01Test : public ::testing::Test {
 public:
  // The save data outlives a test, and the tests below compare the score with fixed totals, so it
  // has to start at 0.
  void SetUp() override { GameSaveData::getInstance()->setScore(0); }

  VoBase* base(const char* name) { return dynamic_cast<VoBase*>(game.findNode(name)); }
  bool isOn(const char* name) { return tart_fingers::isOn(game, name); }
  // Into the step, until both sacks have arrived and are on.
  P010_01* enter() {
    scene = dynamic_cast<P010_01*>(game.enterScene(GAME_P010_01));
    // Both sacks being on also means that the step's clock is running, since it starts when the
    // sugar sack arrives.
    if (!scene || !game.stepUntil([&] { return isOn("flour_sack") && isOn("sugar_sack"); }, 10.f)) return nullptr;
    return scene;
  }
  // A sack picked up where it stands and moved in six steps to the point (not let go).
  void carry(const char* name, const Vec2& to) { tart_fingers::carry(game, name, to); }
  Vec2 intoTheBowl() { return game.worldPoint("areaIn"); }
  // Gives the time of the first request for the key, on the same simulated clock as game.now(), or
  // -1 if it was not asked for.
  int64_t soundAt(const std::string& key) {
    for (const auto& asked : game.soundsAsked()) {
      if (asked.key == key) return asked.atMilliseconds;
    }
    return -1;
  }
  // Counts repeated requests, which wasSoundAsked() cannot tell from a single one.
  int sounds(const std::string& key) {
    int n = 0;
    for (const auto& asked : game.soundsAsked()) n += asked.key == key;
    return n;
  }
  bool pourBoth() { return tart_fingers::pourSacks(game, scene); }

  bool crackTheEgg() { return tart_fingers::crackTheEgg(game); }
  VoSprite* butter() { return rubbing.butter(); }
  void grabButter() { rubbing.grab(); }
  void rub(const Vec2& by) { rubbing.rub(by); }
  int piecesShown() {
    int n = 0;
    for (engine::Node* child : game.findNode("bowl_side")->getChildren()) {
      // rfind() from position 0 is a prefix test. The cast leaves out children that are not
      // sprites, because the prefix alone would also match the name "butter_plist".
      n += dynamic_cast<VoSprite*>(child) && child->getName().rfind("butter_", 0) == 0 && child->isVisible();
    }
    return n;
  }
  void rubToTheEnd() { rubbing.rubToTheEnd(); }

  GameHarness game;
  // Built from game, so it has to stay below it: members are constructed in the order they are
  // declared.
  tart_fingers::ButterFinger rubbing{game};
  ScopedSceneRegistration next{GAME_P010_02, &StandInScene<GAME_P010_02>::create,
                               &StandInScene<GAME_P010_02>::preload};
  P010_01* scene = nullptr;
};

TEST_F(P010_01Test, TheButterPiecesAreAllHiddenAndShuffledByTheSeededSource) {
  auto order = [&](uint32_t seed) {
    // The seed is set before the scene is entered, because the shuffle has already happened when
    // enterScene() returns.
    engine::Random::seed(seed);
    scene = dynamic_cast<P010_01*>(game.enterScene(GAME_P010_01));
    std::vector<std::string> names;
    if (!scene) return names;
    for (VoSprite* piece : scene->getButterPieces()) {
      EXPECT_FALSE(piece->isVisible());
      names.push_back(piece->getName());
    }
    return names;
  };
  // Entered each time from the step itself, so that the draws before the shuffle are the same.
  order(1);
  const std::vector<std::string> first = order(7);
  ASSERT_EQ(first.size(), 6u) << "every butter_NN of the bowl until one is missing";
  EXPECT_NE(order(8), first);
  // Seed 7 gives its order again after seed 8 was used in between, so the order follows from the
  // seed and not from how often the step was entered.
  EXPECT_EQ(order(7), first);
}

TEST_F(P010_01Test, TheClockStartsWhenTheSugarSackHasArrived) {
  // The scene is entered directly here, because enter() would wait until both sacks are on and
  // miss the moment between the two arrivals.
  scene = dynamic_cast<P010_01*>(game.enterScene(GAME_P010_01));
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(game.stepUntil([&] { return game.findNode("shadow02")->isVisible(); }, 10.f)) << "the flour is in";
  // A start time of 0 means that the clock has not started yet.
  EXPECT_EQ(scene->getStartTime(), 0) << "the sugar sack comes 0.3 s after the flour";
  EXPECT_FALSE(base("flour_sack")->isEnabled());
  EXPECT_FALSE(base("sugar_sack")->isEnabled());
  ASSERT_TRUE(game.stepUntil([&] { return isOn("sugar_sack"); }, 2.f));
  EXPECT_NEAR(static_cast<double>(scene->getStartTime()), static_cast<double>(game.now()), 20.0);
  EXPECT_TRUE(game.findNode("shadow01")->isVisible());
  EXPECT_TRUE(game.findNode("shadow02")->isVisible());
}

TEST_F(P010_01Test, ASackDroppedOutsideTheBowlGoesBackAndCanBeTakenAgain) {
  ASSERT_NE(enter(), nullptr);
  auto* flour = dynamic_cast<VoSkeletonAnimation*>(game.findNode("flour_sack"));
  const Vec2 home = flour->getSavedPosition();
  // Touches are given in world coordinates while a node's position is relative to its parent, so
  // the start point is converted before the offset is added.
  const Vec2 away = CookingStep::worldPositionOf(flour) + Vec2(0.f, 350.f);
  carry("flour_sack", away);
  EXPECT_FALSE(scene->isPowderTouchable());
  // While held, the sack is drawn in front of its neighbours; its saved depth has to come back
  // when it lands.
  EXPECT_EQ(flour->getLocalZOrder(), 1000);
  EXPECT_FALSE(game.findNode("shadow02")->isVisible());
  game.touchEnd(0, away);
  game.stepSeconds(0.3f);
  EXPECT_TRUE(scene->isPowderTouchable());
  EXPECT_EQ(flour->getPosition(), home);
  EXPECT_FLOAT_EQ(flour->getScale(), flour->getSavedScaleX());
  EXPECT_EQ(flour->getLocalZOrder(), flour->getSavedZOrder());
  EXPECT_TRUE(game.findNode("shadow02")->isVisible());
  // Both sacks still have to be poured: a drop outside the bowl uses up none of them.
  EXPECT_EQ(scene->getPowderLeft(), 2);
  EXPECT_FALSE(game.wasSoundAsked("P010:001"));
}

TEST_F(P010_01Test, WhileOneSackPoursTheOtherIsRefusedAndTheLastStartedAnimationNamesTheCompletedOne) {
  ASSERT_NE(enter(), nullptr);
  auto* flour = dynamic_cast<VoSkeletonAnimation*>(game.findNode("flour_sack"));
  auto* sugar = dynamic_cast<VoSkeletonAnimation*>(game.findNode("sugar_sack"));
  engine::Node* heap = game.findNode("bowl_flour");
  // Taken before the first pour, because both later checks measure the heap's growth from this
  // scale.
  const float heapScale = heap->getScaleY();
  carry("flour_sack", intoTheBowl());
  // The drop ends the touch at once: the sack pours without the finger being lifted.
  game.step(2);
  EXPECT_EQ(scene->getPowderLeft(), 1);
  const int64_t dropped = game.now();
  game.touchEnd(0, intoTheBowl());
  game.step();

  // The other sack cannot be taken while the first one pours.
  const Vec2 sugarHome = sugar->getPosition();
  // The finger goes through the whole movement, so an unchanged position shows that the sack
  // refused the touch.
  carry("sugar_sack", Vec2(300.f, 600.f));
  game.touchEnd(0, Vec2(300.f, 600.f));
  game.step();
  EXPECT_EQ(sugar->getPosition(), sugarHome);
  EXPECT_FALSE(scene->isPowderTouchable());

  // Each sack's sound comes when "aniUse" has played, though "aniUseidle" is queued behind it.
  ASSERT_TRUE(game.stepUntil([&] { return game.wasSoundAsked("P010:001"); }, 3.f));
  // The drop time was read two steps after the finger reached the bowl, and the tolerance has to
  // cover that delay too.
  EXPECT_NEAR(static_cast<double>(soundAt("P010:001") - dropped), 1100.0, 50.0);
  // When the sound is asked for, the track still names "aniUse": the queued animation has not
  // started, so the name tells which one has completed.
  EXPECT_STREQ(flour->getAnimationName(0), "aniUse");
  ASSERT_TRUE(game.stepUntil([&] { return std::string(flour->getAnimationName(0)) == "aniUseback"; }, 3.f));
  EXPECT_EQ(sounds("P010:001"), 1) << "the idle and back animations play no sound";
  EXPECT_FALSE(game.wasSoundAsked("P010:002"));
  EXPECT_NEAR(heap->getScaleY(), heapScale * 1.25f, 1e-3f);

  // When it has poured and gone, the sugar sack can be taken.
  ASSERT_TRUE(game.stepUntil([&] { return scene->isPowderTouchable(); }, 3.f));
  EXPECT_GT(flour->getPositionX(), 1363.f);
  carry("sugar_sack", intoTheBowl());
  game.touchEnd(0, intoTheBowl());
  ASSERT_TRUE(game.stepUntil([&] { return game.wasSoundAsked("P010:002"); }, 3.f));
  ASSERT_TRUE(game.stepUntil([&] { return isOn("egg_sk"); }, 5.f)) << "then the plate brings the egg";
  EXPECT_EQ(scene->getPowderLeft(), 0);
  // The growth compounds: two pours make the heap 1.5625 times as high, not 1.5 times.
  EXPECT_NEAR(heap->getScaleY(), heapScale * 1.25f * 1.25f, 1e-3f);
  EXPECT_TRUE(game.findNode("egg_shadow")->isVisible());
}

TEST_F(P010_01Test, TheEggDroppedElsewhereComesBackAndInTheBowlItBringsTheButter) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(pourBoth());
  auto* egg = dynamic_cast<VoSkeletonAnimation*>(game.findNode("egg_sk"));
  const Vec2 home = egg->getSavedPosition();
  const int depth = egg->getLocalZOrder();
  const Vec2 away = CookingStep::worldPositionOf(egg) + Vec2(0.f, 300.f);
  carry("egg_sk", away);
  EXPECT_FALSE(game.findNode("egg_shadow")->isVisible());
  EXPECT_EQ(egg->getLocalZOrder(), depth) << "the egg keeps its depth while held";
  game.touchEnd(0, away);
  game.stepSeconds(0.4f);
  EXPECT_EQ(egg->getPosition(), home);
  EXPECT_TRUE(egg->isEnabled());
  EXPECT_TRUE(game.findNode("egg_shadow")->isVisible());

  // Forgets the earlier sounds, so that the two found below must come from cracking the egg.
  game.clearAsked();
  const Vec2 bowlAt = game.findNode("bowl_side")->getPosition();
  ASSERT_TRUE(crackTheEgg());
  EXPECT_EQ(egg->getParent(), game.findNode("bowl_side"));
  // One below the cover, so the bowl's front is drawn over the egg.
  EXPECT_EQ(egg->getLocalZOrder(), game.findNode("bowl_side_cover")->getLocalZOrder() - 1);
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_06"));
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_07"));
  EXPECT_GT(game.findNode("plate_side")->getPositionX(), 1363.f);
  // Shows that the bowl really moved; without it the next check would also pass for a bowl that
  // had stood at "bowl_pos" from the start.
  EXPECT_NE(game.findNode("bowl_side")->getPosition(), bowlAt);
  EXPECT_EQ(game.findNode("bowl_side")->getPosition(), game.findNode("bowl_pos")->getPosition());
  EXPECT_EQ(butter()->getPosition(), butter()->getSavedPosition());
}

TEST_F(P010_01Test, OnlySidewaysRubbingWobblesTheButterAndEachWobbleShowsItsPieces) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(pourBoth());
  ASSERT_TRUE(crackTheEgg());
  grabButter();
  EXPECT_FALSE(butter()->isEnabled()) << "no second finger on the butter";
  for (int i = 0; i < 6; ++i) rub({0.f, i % 2 == 0 ? 40.f : -40.f});
  // Exactly one point sideways is the largest movement that still does not rub.
  rub({1.f, 30.f});
  EXPECT_EQ(butter()->getActionByTag(P010_01::kWobbleTag), nullptr);
  EXPECT_FLOAT_EQ(butter()->getScaleY(), 1.f);
  EXPECT_FALSE(game.wasSoundAsked("P010:003"));
  EXPECT_EQ(butter()->getPosition(), butter()->getSavedPosition()) << "the butter wobbles in place";

  // One wobble: five ticks, moves meanwhile ignored; the counter shows a piece every second tick.
  rub({20.f, 0.f});
  EXPECT_NE(butter()->getActionByTag(P010_01::kWobbleTag), nullptr);
  EXPECT_TRUE(game.wasSoundAsked("P010:003"));
  EXPECT_NE(game.findNode("bowl_side")->getChildByName("butter_plist"), nullptr);
  // If these moves counted, the butter would be thinner than the 0.75 that a single wobble leaves.
  for (int i = 0; i < 5; ++i) rub({i % 2 == 0 ? -20.f : 20.f, 0.f});
  game.stepSeconds(0.5f);
  EXPECT_NEAR(butter()->getScaleY(), 0.75f, 1e-4f);
  EXPECT_EQ(piecesShown(), 2);
  // Of the five ticks, the second and fourth showed pieces, and the fifth is carried into the next
  // wobble.
  EXPECT_EQ(scene->getButterTick(), 1);
  rub({-20.f, 0.f});
  game.stepSeconds(0.55f);
  EXPECT_NEAR(butter()->getScaleY(), 0.5f, 1e-4f);
  EXPECT_EQ(piecesShown(), 5) << "three this time: the counter carried one tick over";

  // Let go early, the butter stands upright and waits for the finger again.
  rubbing.letGo();
  EXPECT_FLOAT_EQ(butter()->getRotation(), butter()->getSavedRotation());
  EXPECT_TRUE(butter()->isEnabled());
  EXPECT_NE(game.lastSceneAsked(), GAME_P010_02);
}

TEST_F(P010_01Test, TheThinButterEndsTheTouchLeavesAndTheStepIsGradedOnceOnWholeSeconds) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(pourBoth());
  ASSERT_TRUE(crackTheEgg());
  grabButter();
  rubToTheEnd();
  EXPECT_LE(butter()->getScaleY(), TartRules::kButterDoneScale);
  // The third wobble reaches the limit at its fourth tick, but its fifth still counts and makes a
  // seventh piece due. With no piece left to show, that tick must pass without harm.
  EXPECT_EQ(piecesShown(), 6) << "seven pieces were due, six lay in the bowl";
  EXPECT_TRUE(scene->getButterPieces().empty());
  // Past thin the next move ends the touch and the butter leaves upwards.
  rub({30.f, 0.f});
  game.step(2);
  EXPECT_EQ(game.findNode("bowl_side")->getChildByName("butter_plist"), nullptr);
  ASSERT_TRUE(game.stepUntil([&] { return GameSaveData::getInstance()->getScore() > 0; }, 2.f));
  EXPECT_GT(butter()->getPositionY(), 768.f);
  const int64_t took = game.now() - scene->getStartTime();
  // Guards the score check below: a run of 23 seconds or more would not earn 100.
  ASSERT_LT(took, 23000);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 100);
  EXPECT_FALSE(scene->backButton && scene->backButton->isEnabled()) << "leaving, the back key is off";
  const int64_t ended = game.now();
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() == GAME_P010_02; }, 5.f));
  // The wait is measured from the moment the points arrive, so the wide tolerance covers the steps
  // around it.
  EXPECT_NEAR(static_cast<double>(game.now() - ended), 3000.0, 600.0);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 100) << "graded once";
}

TEST_F(P010_01Test, AStepPastThirtySecondsIsGood) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(pourBoth());
  ASSERT_TRUE(crackTheEgg());
  // Steps only what is missing to thirty seconds: if the helpers have used 6.5, then 23.5 more.
  // The rubbing comes on top, so the step ends past the border.
  game.stepSeconds(30.f - static_cast<float>(game.now() - scene->getStartTime()) / 1000.f);
  grabButter();
  rubToTheEnd();
  // Thin butter does not end the step by itself; the next move does, so this extra one is needed.
  rub({30.f, 0.f});
  ASSERT_TRUE(game.stepUntil([&] { return GameSaveData::getInstance()->getScore() > 0; }, 3.f));
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 80);
}

}  // namespace
