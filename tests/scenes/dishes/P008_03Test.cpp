/*
 * Tests the snail dish's seasoning, stirring and filling step, first its rules as plain functions
 * over tables of cases, then the whole scene driven by simulated fingers. The scene runs a set
 * course: bottles lay spots until the next button shows, the bowl is stirred one way and back, and
 * the spoon carries filling to the shells until the step hands over. Helpers in the fixture bring
 * a test to the stage it needs, while the save data carries the garnishes in and the seasoning,
 * picture and score out. A small extra scene runs the same bottles under other settings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PastryFingers.h"
#include "SeasoningFingers.h"
#include "SnailFillingFingers.h"
#include "document/VoLayerJson.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressDefault.h"
#include "scenes/dishes/P008_03.h"
#include "scenes/dishes/SeasoningBottles.h"
#include "scenes/dishes/SnailRules.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// ----- the rules -----

TEST(SeasoningBottlesRulesTest, ACellIsColumnPlusFortyRowsAndOnlyTheIndexIsBounded) {
  // A 400 x 400 grid node: cells of 10 x 10 points.
  const engine::Size size(400.f, 400.f);
  struct Case {
    Vec2 point;
    int cell;
  };
  // The index is column + 40 * row, both cut toward zero. {395, 395} gives 39 + 40 * 39 = 1599,
  // the last cell; {405, 395} gives 40 + 1560 = 1600, one too many, hence -1. {-25, 15} gives
  // column -2 in row 1, so 40 - 2 = 38, a valid index although the point lies outside the node.
  for (const Case& c : std::vector<Case>{{{5.f, 5.f}, 0},
                                         {{395.f, 5.f}, 39},
                                         {{5.f, 15.f}, 40},
                                         {{395.f, 395.f}, 1599},
                                         // Just left of or below the node: cut toward zero, still the first column or row.
                                         {{-5.f, 15.f}, 40},
                                         {{5.f, -5.f}, 0},
                                         // Right of the node: the next row up.
                                         {{405.f, 5.f}, 40},
                                         {{405.f, 395.f}, -1},
                                         // A whole column left of the node: the row below.
                                         {{-25.f, 15.f}, 38},
                                         {{-25.f, 5.f}, -1},
                                         // Above and below.
                                         {{5.f, 405.f}, -1},
                                         {{5.f, -15.f}, -1}}) {
    EXPECT_EQ(SeasoningBottles::cellOf(c.point, size), c.cell) << c.point.x << ", " << c.point.y;
  }
  // With a width of 0 a column has no width to divide by, so the answer has to be -1 whatever the
  // point is.
  EXPECT_EQ(SeasoningBottles::cellOf({5.f, 5.f}, engine::Size(0.f, 400.f)), -1) << "an empty node has no cells";
}

// Only a strictly higher count may replace the leader: in {5, 6, 7, 7} index 2 keeps its place
// against index 3. Counts that are all zero, or an empty list, give index 0, so a caller cannot
// tell "nothing used" from "bottle 0 used most".
TEST(SeasoningBottlesRulesTest, TheBottleUsedMostWinsAndATieGoesToTheLowerIndex) {
  struct Case {
    std::vector<int> counts;
    int most;
  };
  for (const Case& c : std::vector<Case>{{{30, 30, 30, 30}, 0},
                                         {{10, 20, 20, 5}, 1},
                                         {{0, 0, 0, 1}, 3},
                                         {{5, 6, 7, 7}, 2},
                                         {{0, 0, 0, 0}, 0},
                                         {{}, 0}}) {
    EXPECT_EQ(SeasoningBottles::mostUsed(c.counts), c.most);
  }
}

// The seasoning can decide alone between pictures: garnishes 0 and 4 give picture 2 with seasoning
// 0, picture 0 with seasoning 1 and picture 1 with seasoning 2. The order of the rows matters as
// well, because the first match wins.
TEST(P008_03RulesTest, TheFillingIsTheFirstRowOfTheGarnishesAndSeasoningThatHolds) {
  struct Case {
    int garnish1, garnish2, seasoning, image;
  };
  for (const Case& c : std::vector<Case>{{1, 3, 3, 5},
                                         {1, 4, 0, 2},
                                         {0, 4, 0, 2},
                                         {2, 3, 1, 3},
                                         {0, 5, 1, 4},
                                         {0, 4, 2, 1},
                                         {0, 3, 2, 1},
                                         {0, 4, 1, 0},
                                         {1, 4, 3, 5},
                                         {2, 5, 3, 0},
                                         {0, 3, 0, 0}}) {
    EXPECT_EQ(SnailRules::getSnailEggImageIndex(c.garnish1, c.garnish2, c.seasoning), c.image)
        << c.garnish1 << " " << c.garnish2 << " " << c.seasoning;
  }
}

// Turns against the stage's direction are dropped, not subtracted: at 100 degrees a turn of -10
// leaves 100, not 90. Stirring back counts below zero, so there -10 is progress and +10 is
// ignored.
TEST(P008_03RulesTest, TheCountedAngleGrowsOnlyTheStagesWayAndNeverPassesZero) {
  struct Case {
    P008_03::Stage stage;
    float angle, turn, after;
  };
  for (const Case& c : std::vector<Case>{{SnailRules::kStirOneWay, 0.f, 10.f, 10.f},
                                         {SnailRules::kStirOneWay, 100.f, -10.f, 100.f},
                                         {SnailRules::kStirOneWay, 0.f, -10.f, 0.f},
                                         {SnailRules::kStirBack, 0.f, -10.f, -10.f},
                                         {SnailRules::kStirBack, -100.f, 10.f, -100.f},
                                         {SnailRules::kStirBack, 0.f, 10.f, 0.f}}) {
    EXPECT_FLOAT_EQ(SnailRules::countedAngle(c.stage, c.angle, c.turn), c.after) << c.stage << " " << c.turn;
  }
}

// Both limits belong to the better grade: exactly 6 s is still grade 0 and exactly 8 s still grade
// 1, while 6.01 and 8.01 fall to the next.
TEST(P008_03RulesTest, StirringInSixSecondsIsPerfectInEightGreatLaterGood) {
  struct Case {
    float seconds;
    int grade;
  };
  for (const Case& c : std::vector<Case>{{0.f, 0}, {6.f, 0}, {6.01f, 1}, {8.f, 1}, {8.01f, 2}, {60.f, 2}}) {
    EXPECT_EQ(SnailRules::stirGrade(c.seconds), c.grade) << c.seconds;
  }
}

// ----- the step, through the bottles, the bowl and the spoon -----

class P008_03Test : public ::testing::Test {
 public:
  // The garnishes go into the save data before the scene is entered, as it takes them from there.
  // The call returns only once the first bottle can be taken, or null when the scene or the bottle
  // does not come. Entering again replaces the scene pointer, so earlier pointers into the scene
  // must not be kept.
  P008_03* enter(int garnish1 = 0, int garnish2 = 3) {
    GameSaveData::getInstance()->setP008FoodKind1(garnish1);
    GameSaveData::getInstance()->setP008FoodKind2(garnish2);
    scene = dynamic_cast<P008_03*>(game.enterScene(GAME_P008_03));
    if (!scene) return nullptr;
    auto* bottle = dynamic_cast<VoBase*>(game.findNode("seasoning01_bottle"));
    if (!bottle || !game.stepUntil([&] { return bottle->isEnabled(); }, 10.f)) return nullptr;
    return scene;
  }
  engine::Node* mixture() { return game.findNode("snail01_egg_start"); }
  Vec2 mixtureWorld() { return CookingStep::worldPositionOf(mixture()); }
  // Spots are recognised by their picture's file name, so other children of the mixture do not
  // count. The node is looked up afresh at each call and no pointer outlives a scene change.
  int spotsOn() {
    int n = 0;
    for (engine::Node* child : mixture()->getChildren()) {
      auto* sprite = dynamic_cast<VoSprite*>(child);
      n += sprite && std::string(sprite->getSpriteFileName()).find("_spot.png") != std::string::npos;
    }
    return n;
  }
  // Counts the requests recorded since the last clearAsked, not the sounds playing now.
  int sounds(const std::string& key) {
    int n = 0;
    for (const auto& asked : game.soundsAsked()) n += asked.key == key;
    return n;
  }
  bool nextShown() { return scene->nextButton && scene->nextButton->isVisible(); }
  // Seasons with the bottle until the next button shows, then presses it.
  void seasonAndGoOn(int bottle) {
    bottles.take(bottle);
    // The side changes with each pass so that every pour is a real move of the finger. From an
    // empty start 101 spots are needed, a hundred for the bar and one more for the button; 110
    // merely keeps the loop from running on if the button never shows.
    for (int i = 0; i < 110 && !nextShown(); ++i) bottles.pourAt(mixtureWorld() + Vec2(i % 2 ? 20.f : -20.f, 0.f));
    bottles.release();
    // A failed ASSERT in a helper leaves only the helper, and the calling test goes on; the
    // failure is still recorded.
    ASSERT_TRUE(nextShown());
    game.stepSeconds(1.f);
    game.tapAt(CookingStep::worldPositionOf(scene->nextButton));
    ASSERT_TRUE(game.stepUntil([&] { return scene->getBowl()->isEnabled(); }, 5.f));
  }

  // Both ways of stirring, each in one touch; false when a stage did not end.
  bool stirBothWays() {
    // The first 10 degrees of each touch only find the finger and are not counted, so 1460 yields
    // 1450, just past the 1440 of one stage. The way back needs a new touch and the opposite sign
    // for the same reason.
    pastry_fingers::DialFinger stir = filling_fingers::stirFinger(game, scene->getBowl());
    stir.grab();
    stir.turn(1460.f);
    stir.letGo();
    if (scene->getStage() != SnailRules::kStirBack) return false;
    stir.grab();
    stir.turn(-1460.f);
    stir.letGo();
    return scene->getStage() == SnailRules::kStirred;
  }
  Vec2 shellWorld(int i) { return CookingStep::worldPositionOf(scene->getShell(i)); }
  // The spoon loaded at the filling and brought over the point; then the pour is let run out
  // (with the finger still down) and the finger lifted.
  void spoonInto(const Vec2& point) {
    // The order matters: a spoon that has not been to the filling pours nothing over a shell. The
    // 2 s let the pour finish and the last half second brings the spoon home, so the next call
    // finds it ready to take.
    spoon.take();
    spoon.bringTo(CookingStep::worldPositionOf(game.findNode("snail_egg_complete")));
    spoon.bringTo(point);
    game.stepSeconds(2.f);
    spoon.release();
    game.stepSeconds(0.5f);
  }

  // Built with graphics because the bottles' cells depend on which parts of the outline picture
  // are transparent. It stands first, since the registration and the finger helpers below rely on
  // it until they are destroyed.
  GameHarness game{seasoning_fingers::drawnGame()};
  ScopedSceneRegistration oven{GAME_P008_04, &StandInScene<GAME_P008_04>::create,
                               &StandInScene<GAME_P008_04>::preload};
  P008_03* scene = nullptr;
  filling_fingers::BottleFinger bottles{game};
  filling_fingers::SpoonFinger spoon{game};
};

TEST_F(P008_03Test, EachMoveWithTheSpoutInReachLaysOneSpotWhateverTheDistance) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(game.hasGraphics());
  // 40 columns by 40 rows. A cell off the outline's shape holds -1.
  EXPECT_EQ(scene->getBottles().getCells().size(), 1600u);
  EXPECT_EQ(scene->getBottles().getCells().front(), -1) << "the outline's corner is transparent";
  EXPECT_FALSE(game.findNode("circle_layer")->isVisible());
  bottles.take(2);
  EXPECT_FALSE(bottles.bottle()->isVisible()) << "a clone is drawn in the bottle's place";
  EXPECT_TRUE(game.wasSoundAsked("Common:take"));
  EXPECT_EQ(spotsOn(), 0) << "the lift pours nothing";

  game.clearAsked();
  // Three short moves, then three long ones across the mixture: one spot each.
  bottles.pourAround(mixtureWorld(), 3);
  EXPECT_EQ(spotsOn(), 3);
  for (float x : {-120.f, 120.f, -120.f}) bottles.pourAt(mixtureWorld() + Vec2(x, 0.f));
  EXPECT_EQ(spotsOn(), 6);
  EXPECT_EQ(sounds("Common:spot"), 1) << "the spot's sound is not started again while it plays";
  EXPECT_FLOAT_EQ(scene->getBottles().getTotal(), 6.f);
  // Bottle numbers count from one and the counts from zero, so bottle 2 is entry 1.
  EXPECT_EQ(scene->getBottles().getCounts(), (std::vector<int>{0, 6, 0, 0}));
  // Near the outline's corner, off its shape but inside the grid and in reach: it takes a spot too.
  const Vec2 offShape(293.f, 190.f);
  // The grid measures 340 by 220, so a cell is 8.5 by 5.5 points. The point falls in column 34 and
  // row 34, cell 34 + 40 * 34 = 1394. It holds -1, yet with these settings only the grid's bounds
  // matter.
  ASSERT_EQ(scene->getBottles().getCells()[SeasoningBottles::cellOf(offShape, {340.f, 220.f})], -1);
  bottles.pourAt(game.findNode("circle_layer")->convertToWorldSpace(offShape));
  EXPECT_EQ(spotsOn(), 7);

  // Spots stack in the order laid.
  int z = 499;
  for (engine::Node* child : mixture()->getChildren()) {
    // Spots start at depth 500, and anything lower belongs to the layout. Seven spots therefore
    // end at 506, and the next one would take 507.
    if (!dynamic_cast<VoSprite*>(child) || child->getLocalZOrder() < 500) continue;
    EXPECT_EQ(child->getLocalZOrder(), z + 1);
    z = child->getLocalZOrder();
  }
  EXPECT_EQ(z, 506);
  EXPECT_EQ(scene->getBottles().getNextSpotZOrder(), 507);

  // Out of reach, and in reach but above the grid: nothing is laid or heard.
  Common::sound.stop("Common:spot");
  // The spot's sound is not asked for again while it plays. It is stopped first and the record
  // cleared, so that silence below really means no spot was laid.
  game.clearAsked();
  bottles.pourAt(mixtureWorld() + Vec2(0.f, 200.f));
  bottles.pourAt(mixtureWorld() + Vec2(0.f, 130.f));
  EXPECT_EQ(spotsOn(), 7);
  EXPECT_FALSE(game.wasSoundAsked("Common:spot"));
  EXPECT_FLOAT_EQ(scene->getBottles().getTotal(), 7.f);
}

TEST_F(P008_03Test, TheBarFollowsTheSpotsToAHundredAndLaterSpotsAskForTheNextButton) {
  ASSERT_NE(enter(), nullptr);
  ProgressDefault* bar = scene->getBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  bottles.take(1);
  bottles.pourAround(mixtureWorld(), 50);
  // The bar follows its total with a short animation, hence the wait and the tolerance before its
  // percentage is read.
  game.stepSeconds(0.3f);
  EXPECT_NEAR(bar->getPercentage(), 50.f, 0.5f);
  bottles.pourAround(mixtureWorld(), 50);
  game.stepSeconds(0.3f);
  EXPECT_FLOAT_EQ(scene->getBottles().getTotal(), 100.f);
  EXPECT_FALSE(nextShown()) << "the hundredth spot fills the bar only";
  // The 101st spot. The button needs a total above 100, so reaching 100 is not enough. Pouring
  // stays possible afterwards, and five more spots make 106.
  bottles.pourAt(mixtureWorld());
  EXPECT_TRUE(nextShown());
  bottles.pourAround(mixtureWorld(), 5);
  EXPECT_FLOAT_EQ(scene->getBottles().getTotal(), 106.f) << "no cap: every spot counts";
  EXPECT_EQ(scene->getBottles().getCounts()[0], 106);
}

TEST_F(P008_03Test, ALetGoBottleFliesHomeAndTheHintComesBack) {
  ASSERT_NE(enter(), nullptr);
  auto* bottle = dynamic_cast<VoSprite*>(game.findNode("seasoning03_bottle"));
  // The saved position is the home the bottle returns to, read before the touches move anything.
  const Vec2 home = bottle->getSavedPosition();
  // Lifted before any move: it goes back untouched.
  game.touchBegin(0, CookingStep::worldPositionOf(bottle));
  game.step();
  EXPECT_FALSE(bottle->isEnabled()) << "taken, a bottle takes no second finger";
  game.touchEnd(0, CookingStep::worldPositionOf(bottle));
  game.stepSeconds(0.5f);
  EXPECT_TRUE(bottle->isEnabled());
  EXPECT_EQ(bottle->getPosition(), home);

  bottles.take(3);
  bottles.pourAround(mixtureWorld(), 4);
  // Counted while the bottle is held, so the clone drawn in its place is included. After the
  // release there must be exactly one child less, or clones would pile up with every take.
  const int shown = static_cast<int>(scene->sceneJson->getChildren().size());
  bottles.release();
  EXPECT_EQ(bottle->getPosition(), home);
  EXPECT_FLOAT_EQ(bottle->getRotation(), bottle->getSavedRotation());
  EXPECT_TRUE(bottle->isVisible());
  EXPECT_TRUE(bottle->isEnabled());
  EXPECT_EQ(bottle->getUserRef(), nullptr);
  EXPECT_EQ(static_cast<int>(scene->sceneJson->getChildren().size()), shown - 1) << "the clone is gone";
  game.stepSeconds(3.5f);
  EXPECT_GT(scene->fingerTip->getOpacity(), 0) << "the finger hint runs again";
}

TEST_F(P008_03Test, TheNextButtonHandsOnTheSeasoningUsedMostAndTheFillingsPicture) {
  // Garnishes 0 and 4 with seasoning 2 make filling 1.
  ASSERT_NE(enter(0, 4), nullptr);
  for (int bottle : {1, 2, 3}) {
    bottles.take(bottle);
    bottles.pourAround(mixtureWorld(), 10);
    bottles.release();
  }
  seasonAndGoOn(4);
  EXPECT_EQ(scene->getBottles().getCounts(), (std::vector<int>{10, 10, 10, 71}));
  EXPECT_EQ(GameSaveData::getInstance()->getP008FoodKind4(), 3) << "bottle 4 above all three others";

  // Set to a value no bottle has, so the index checked later must come from this second run and
  // not from the one before.
  GameSaveData::getInstance()->setP008FoodKind4(-1);
  ASSERT_NE(enter(0, 4), nullptr);
  bottles.take(2);
  bottles.pourAround(mixtureWorld(), 30);
  bottles.release();
  // Bottle 3 adds 71 spots to the 30 of bottle 2 and wins with index 2. With garnishes 0 and 4
  // that gives picture 1, which decides the egg's picture as well as the back and cover of the
  // snail.
  seasonAndGoOn(3);
  EXPECT_EQ(GameSaveData::getInstance()->getP008FoodKind4(), 2);
  EXPECT_EQ(GameSaveData::getInstance()->getP008FoodKind3(), 1);
  EXPECT_EQ(scene->getImageIndex(), 1);
  EXPECT_STREQ(dynamic_cast<VoSprite*>(game.findNode("snail_egg_complete"))->getSpriteFileName(),
               "game/p008_snail/egg/snail01_egg.png");
  EXPECT_STREQ(dynamic_cast<VoSprite*>(game.findNode("snail03_back"))->getSpriteFileName(),
               "game/p008_snail/snail/snail_01_back.png");
  EXPECT_STREQ(dynamic_cast<VoSprite*>(game.findNode("snail03_cover"))->getSpriteFileName(),
               "game/p008_snail/snail/snail_01.png");
  EXPECT_FALSE(dynamic_cast<VoBase*>(game.findNode("layer_sidebar"))->isEnabled()) << "the board leaves";
}

TEST_F(P008_03Test, StirringCountsOnlyTheStagesWayFromItsFirstCountedMove) {
  ASSERT_NE(enter(), nullptr);
  seasonAndGoOn(1);
  GameSaveData::getInstance()->setScore(0);
  engine::Node* mixture = game.findNode("snail01_egg_start");
  engine::Node* filling = game.findNode("snail_egg_complete");
  pastry_fingers::DialFinger stir = filling_fingers::stirFinger(game, scene->getBowl());
  // The wrong way first: the mixture turns (after the first move, which only finds the finger),
  // the counted angle stays at 0 and the clock does not start.
  stir.grab();
  // Of the 50 degrees the first 10 only find the finger, so the mixture turns by 40. The stage
  // counts clockwise turns, so nothing is added to the counted angle.
  stir.turn(-50.f);
  EXPECT_FLOAT_EQ(scene->getTurnedAngle(), 0.f);
  EXPECT_NEAR(mixture->getRotation(), -40.f, 0.01f);
  stir.letGo();
  // A player who waits loses nothing: the clock starts with the first counted move.
  game.stepSeconds(3.f);
  stir.grab();
  // A new touch loses its first 10 degrees again: 20 are counted, and the mixture goes from -40 to
  // -20. Later turns in the same touch lose nothing, so the next -50 brings it to -70.
  stir.turn(30.f);
  EXPECT_NEAR(scene->getTurnedAngle(), 20.f, 0.01f);
  EXPECT_NEAR(mixture->getRotation(), -20.f, 0.01f);
  // Backwards within the touch the mixture turns back, the counted angle stays.
  stir.turn(-50.f);
  EXPECT_NEAR(scene->getTurnedAngle(), 20.f, 0.01f);
  EXPECT_NEAR(mixture->getRotation(), -70.f, 0.01f);
  EXPECT_NEAR(filling->getRotation(), mixture->getRotation(), 0.01f) << "the filling turns with it";
  stir.turn(710.f);
  EXPECT_NEAR(scene->getTurnedAngle(), 730.f, 0.01f) << "across the seam twice, clockwise all the way";
  EXPECT_LT(mixture->getOpacity(), 140);
  // The filling gains half its opacity per stage: 730 of 1440 degrees give 730 * 127.5 / 1440 =
  // 64.6, cut to 64.
  EXPECT_EQ(filling->getOpacity(), static_cast<int>(730.f * 127.5f / 1440.f));
  // 730 + 720 = 1450 goes past 1440 and ends the stage. The counted angle starts again at 0, and
  // the rest of this clockwise turn adds nothing, as the second stage counts the other way.
  stir.turn(720.f);
  EXPECT_EQ(scene->getStage(), SnailRules::kStirBack);
  EXPECT_FALSE(mixture->isVisible());
  EXPECT_FLOAT_EQ(scene->getTurnedAngle(), 0.f);
  EXPECT_TRUE(game.wasSoundAsked("P001:002"));
  stir.letGo();

  stir.grab();
  stir.turn(100.f);
  EXPECT_FLOAT_EQ(scene->getTurnedAngle(), 0.f) << "stirring back counts only anticlockwise";
  stir.turn(-730.f);
  EXPECT_NEAR(scene->getTurnedAngle(), -730.f, 0.01f);
  // The second stage continues from the first one's half: 127.5 + 64.6 = 192.1, cut to 192. The
  // last turn brings the angle to -1450 and the filling to full opacity.
  EXPECT_EQ(filling->getOpacity(), 192);
  stir.turn(-720.f);
  EXPECT_EQ(scene->getStage(), SnailRules::kStirred);
  EXPECT_EQ(filling->getOpacity(), 255);
  EXPECT_FALSE(scene->getBowl()->isEnabled());
  stir.letGo();
  // About five seconds fall within the six of the best grade. Had the 3 s pause before the first
  // counted move been timed too, the sum would be near eight and the best grade lost.
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 100) << "about five seconds of counted stirring";

  // Aside goes the bowl, in come the plate and the spoon.
  ASSERT_TRUE(game.stepUntil([&] { return scene->getSpoon()->isEnabled(); }, 5.f));
  EXPECT_EQ(scene->getBowl()->getPosition(), game.findNode("bowl_pos")->getPosition());
  EXPECT_TRUE(game.findNode("step4")->isVisible());
}

TEST_F(P008_03Test, TheSpoonFillsTheFirstEmptyShellInReachAndAPourRunsToItsEnd) {
  ASSERT_NE(enter(0, 4), nullptr);
  seasonAndGoOn(3);
  ASSERT_TRUE(stirBothWays());
  ASSERT_TRUE(game.stepUntil([&] { return scene->getSpoon()->isEnabled(); }, 5.f));
  VoLayer* spoonLayer = scene->getSpoon();
  // The midpoint lies in reach of both shells, so the choice between them rests on their order and
  // on which is already filled.
  const Vec2 between = (shellWorld(0) + shellWorld(1)) * 0.5f;

  // Empty, over the shells: nothing.
  spoon.take();
  EXPECT_FALSE(spoonLayer->isEnabled()) << "in hand the spoon takes no second finger";
  spoon.bringTo(between);
  EXPECT_FALSE(scene->isSpoonBusy());
  // Loaded at the filling, then between two shells in reach of both: the lower-numbered one.
  game.clearAsked();
  spoon.bringTo(CookingStep::worldPositionOf(game.findNode("snail_egg_complete")));
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_17"));
  EXPECT_TRUE(scene->isSpoonLoaded());
  spoon.bringTo(between);
  EXPECT_TRUE(scene->isSpoonBusy());
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_08"));
  // The shell counts as filled from the moment its pour begins, so a second load cannot pick it
  // while the first still runs.
  EXPECT_TRUE(scene->isShellFilled(0));
  EXPECT_FALSE(scene->isShellFilled(1));
  // The finger lifted during the pour: it goes on and the spoon comes home by itself.
  spoon.release();
  game.stepSeconds(0.5f);
  EXPECT_TRUE(scene->isSpoonBusy());
  ASSERT_TRUE(game.stepUntil([&] { return !scene->isSpoonBusy(); }, 3.f));
  game.stepSeconds(0.3f);
  EXPECT_EQ(spoonLayer->getPosition(), spoonLayer->getSavedPosition());
  // Nodes number the shells from one: shell 0 owns snail01_back and snail01_cover. Its cover has
  // faded in completely while that of shell 1 is still invisible.
  EXPECT_FLOAT_EQ(game.findNode("snail01_back")->getScale(), 1.f);
  EXPECT_EQ(game.findNode("snail01_cover")->getOpacity(), 255);
  EXPECT_EQ(game.findNode("snail02_cover")->getOpacity(), 0);

  // Loaded over the filled shell alone: nothing; between the two: the empty one.
  spoon.take();
  spoon.bringTo(CookingStep::worldPositionOf(game.findNode("snail_egg_complete")));
  // Moved 20 points away from shell 1, so only the filled shell is in reach. The spoon keeps its
  // load and can still use it at the next empty shell.
  spoon.bringTo(shellWorld(0) - Vec2(20.f, 0.f));
  EXPECT_FALSE(scene->isSpoonBusy());
  EXPECT_TRUE(scene->isSpoonLoaded());
  spoon.bringTo(between);
  EXPECT_TRUE(scene->isSpoonBusy());
  EXPECT_TRUE(scene->isShellFilled(1));
  game.stepSeconds(2.f);
  spoon.release();
  game.stepSeconds(0.5f);

  GameSaveData::getInstance()->setScore(0);
  spoonInto(shellWorld(2));
  // Done by hand instead of with spoonInto, whose 2.5 s of waiting would already pass the moment
  // two seconds after the last shell at which the score is given.
  spoon.take();
  spoon.bringTo(CookingStep::worldPositionOf(game.findNode("snail_egg_complete")));
  spoon.bringTo(shellWorld(3));
  spoon.release();
  EXPECT_EQ(scene->getStage(), SnailRules::kShellsFilled);
  EXPECT_FALSE(scene->backButton->isEnabled()) << "from the last shell on there is no way back";
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 0) << "the shells count two seconds after the last";
  game.stepSeconds(2.1f);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 100);
  EXPECT_FALSE(scene->sceneJson->isEnabled());
  EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
  // Asked about 2.9 s after the last shell; the switch itself takes over 2 s more.
  ASSERT_NE(game.waitForScene(GAME_P008_04, 10.f), nullptr);
}

TEST_F(P008_03Test, AHandOverDiesWithItsScene) {
  ScopedSceneRegistration restaurant{GAME_P051, &StandInScene<GAME_P051>::create, &StandInScene<GAME_P051>::preload};
  ASSERT_NE(enter(0, 4), nullptr);
  seasonAndGoOn(3);
  ASSERT_TRUE(stirBothWays());
  for (int i = 0; i < P008_03::kShells; ++i) {
    // The finger is lifted while the pour still runs. The spoon becomes enabled again only after
    // it has come home, so each round waits for that before taking it.
    ASSERT_TRUE(game.stepUntil([&] { return scene->getSpoon()->isEnabled(); }, 5.f)) << "shell " << i;
    spoon.take();
    spoon.bringTo(CookingStep::worldPositionOf(game.findNode("snail_egg_complete")));
    spoon.bringTo(shellWorld(i));
    spoon.release();
  }
  ASSERT_EQ(scene->getStage(), SnailRules::kShellsFilled);
  // Left before its hand-over: the step asks for no oven afterwards.
  ASSERT_NE(game.enterScene(GAME_P051), nullptr);
  // Clears the record after the change of scene, so only a late request could show up. The 6 s are
  // well past the roughly 2.9 s after which the step would have asked for the next scene.
  game.clearAsked();
  game.stepSeconds(6.f);
  EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
  EXPECT_EQ(game.runningGameNumber(), GAME_P051);
}

// ----- the bottles' other settings, on the snails' bowl -----

// A step whose bottles lay one spot per cell of the outline's shape, sound before the cell is
// judged and stop counting at a hundred, as a dish with such bottles sets them.
class CappedBottles : public CookingStep {
 public:
  static engine::Node* create(void* data) { return PBase::createSceneNode<CappedBottles>(data); }
  static void preload() {}
  static SeasoningBottleStyle style() {
    // Starts from the snail's settings and changes only what is listed, so everything else, such
    // as the spot pictures, stays as in the snail's step.
    SeasoningBottleStyle style = SeasoningBottleStyle::snailBottles();
    style.soundBeforeCell = true;
    style.onePerCell = true;
    style.firstSpotZOrder = -1;
    style.randomStartScale = true;
    style.randomEndOpacity = true;
    style.countCap = 100.f;
    style.nextButtonPast = 0.f;
    return style;
  }
  GameNumber getGameNumber() override { return GAME_P010_02; }
  // Empty until setUpStep has run. The scene owns the bottles, and they are created with a pointer
  // back to it.
  std::unique_ptr<SeasoningBottles> bottles;

 protected:
  const char* getLayoutDocument() const override { return "game/json/p008_snail_03.json"; }
  void setUpStep() override {
    bottles = std::make_unique<SeasoningBottles>(this, style());
    engine::Node* bowl = findNode("bowl_up");
    // The mixture receives the spots and circle_layer supplies the grid on which their cells are
    // judged. Both are looked up inside the bowl.
    bottles->setTarget(findChild(bowl, "snail01_egg_start"), findChild(bowl, "circle_layer"));
    auto* board = dynamic_cast<VoBase*>(findNode("layer_sidebar"));
    bottles->setHint(board, dynamic_cast<VoBase*>(bowl), 3.f, 3.f, 3, 500.f);
    // Names count from one and indices from zero: seasoning02_bottle gets index 1, where its spots
    // are counted.
    for (int n = 1; n <= 4; ++n) {
      bottles->addBottle(findSprite(("seasoning0" + std::to_string(n) + "_bottle").c_str()), n - 1);
    }
  }
};

TEST(SeasoningBottlesStyleTest, OneSpotPerCellOfTheShapeSoundingFirstAndCountingToTheCap) {
  GameHarness game{seasoning_fingers::drawnGame()};
  ScopedSceneRegistration tart{GAME_P010_02, &CappedBottles::create, &CappedBottles::preload};
  auto* scene = dynamic_cast<CappedBottles*>(game.enterScene(GAME_P010_02));
  ASSERT_NE(scene, nullptr);
  SeasoningBottles& bottles = *scene->bottles;
  engine::Node* grid = game.findNode("circle_layer");
  engine::Node* mixture = game.findNode("snail01_egg_start");
  auto cellPoint = [&](int column, int row) {
    // The middle of a cell on the 340 by 220 grid: column 20, row 20 gives (174.25, 112.75).
    // Aiming at the middle keeps rounding from tipping a point into the neighbouring cell.
    const Vec2 middle((static_cast<float>(column) + 0.5f) * 8.5f, (static_cast<float>(row) + 0.5f) * 5.5f);
    return grid->convertToWorldSpace(middle);
  };
  auto spots = [&] {
    int n = 0;
    // Counts nameless sprites. The layout may hold some of its own, so the checks compare against
    // the number taken before the first pour.
    for (engine::Node* child : mixture->getChildren()) n += child->getName().empty() && dynamic_cast<VoSprite*>(child);
    return n;
  };
  const int before = spots();
  filling_fingers::BottleFinger finger(game);
  finger.take(2);
  // The same cell twice takes one spot.
  finger.pourAt(cellPoint(20, 20));
  finger.pourAt(cellPoint(20, 20));
  EXPECT_EQ(spots() - before, 1);
  EXPECT_FLOAT_EQ(bottles.getTotal(), 1.f);
  // A cell that has taken its spot holds 1, which is what turns the second pour away.
  EXPECT_EQ(bottles.getCells()[static_cast<size_t>(20 + 40 * 20)], 1);
  // Off the outline's shape, in reach: no spot, but the sound was asked first.
  Common::sound.stop("Common:spot");
  game.clearAsked();
  finger.pourAt(grid->convertToWorldSpace(Vec2(293.f, 190.f)));
  EXPECT_EQ(spots() - before, 1);
  EXPECT_TRUE(game.wasSoundAsked("Common:spot"));
  // A hundred and more cells: the total stops at the cap, and the spot that reaches it counts for
  // no bottle.
  for (int row = 15; row < 25; ++row) {
    // Ten rows of twenty cells make 200. Cell (20, 20) is among them and already taken, so 199 new
    // spots join the first one. Spots are still laid after the total has stopped at 100.
    for (int column = 10; column < 30; ++column) finger.pourAt(cellPoint(column, row));
  }
  EXPECT_EQ(spots() - before, 200);
  EXPECT_FLOAT_EQ(bottles.getTotal(), 100.f);
  EXPECT_EQ(bottles.getCounts()[1], 99);
  EXPECT_FALSE(scene->nextButton->isVisible()) << "these bottles leave the next button to the step";
  finger.release();
  game.stepSeconds(4.f);
  // The finger hint may never have been created here, and that counts as unseen.
  EXPECT_EQ(scene->fingerTip ? scene->fingerTip->getOpacity() : 0, 0) << "at the cap no hint comes back";
}

TEST(SeasoningBottlesStyleTest, ASpotNamedByItsBottleTakesTheBottlesName) {
  GameHarness game;
  ScopedSceneRegistration tart{GAME_P010_02, &CappedBottles::create, &CappedBottles::preload};
  SeasoningBottleStyle named = CappedBottles::style();
  named.spotFormat = "game/p010_tart/%s.png";
  named.spotNamedByBottle = true;
  // No step is needed because only the texture name is asked for. When spots are named by bottle,
  // the bottle's own node name fills the format and the index plays no part.
  SeasoningBottles bottles(nullptr, named);
  auto* bottle = dynamic_cast<CappedBottles*>(game.enterScene(GAME_P010_02))->bottles->getBottles().front();
  EXPECT_EQ(bottles.spotTextureOf(bottle, 0), "game/p010_tart/seasoning01_bottle_spot.png");
  SeasoningBottles snail(nullptr, SeasoningBottleStyle::snailBottles());
  // The snail's settings do the opposite: index 2 gives seasoning03 although the bottle passed in
  // is seasoning01_bottle.
  EXPECT_EQ(snail.spotTextureOf(bottle, 2), "game/p008_snail/seasoning/seasoning03_spot.png");
}

}  // namespace
