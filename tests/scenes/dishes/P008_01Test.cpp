/*
 * Checks the wok step of the snail dish, in which oil and two garnishes go into a wok and are
 * stirred until they are cooked. The first tests pin down the arithmetic of browning, smoke,
 * grades and stroke travel; the rest play the scene through SnailFingers. The scene goes in a
 * fixed order: burner, oil, a garnish from each board, then strokes with the spatula. A garnish
 * breaks into pieces that are physics bodies, and each carries an overlay with the cooked look,
 * whose opacity follows the count of strokes. The eleventh stroke finishes the step, and the time
 * since the first one decides the points.
 */
#include "scenes/dishes/P008_01.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Random.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/TipArrowSprite.h"
#include "scenes/dishes/WokFrying.h"
#include "scenes/dishes/WokStrokes.h"
#include "scenes/dishes/WokWorld.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "SnailFingers.h"

using test_support::GameHarness;
using test_support::ScopedSceneRegistration;

namespace {

// The node's user data holds its physics body. The result is null for a null node as well as for a
// node without a body.
b2Body* bodyOf(engine::Node* node) { return node ? static_cast<b2Body*>(node->getUserData()) : nullptr; }

// Half the width of a body's first shape, in points.
float halfWidthOf(b2Body* body) {
  // A null body or one without a fixture gives 0, so a missing shape fails a width check and does
  // not crash it.
  if (!body || !body->GetFixtureList()) return 0.f;
  // The cast is unchecked, so this may only be used on bodies whose first fixture is a polygon.
  auto* shape = static_cast<b2PolygonShape*>(body->GetFixtureList()->GetShape());
  float right = 0.f;
  // One physics unit is 32 points. The largest x is half the width only for a shape centred on the
  // body's origin.
  for (int i = 0; i < shape->m_count; ++i) right = std::max(right, shape->m_vertices[i].x * 32.f);
  return right;
}

// The opacity is 255 * count / 11 with the fraction dropped: one stroke gives 23.18 and so 23, ten
// give 231.8 and so 231. A count beyond 11 stays at 255.
TEST(WokFryingRules, TheCookedLookIsTheCountsShareOfFullTruncated) {
  const int expected[] = {0, 23, 46, 69, 92, 115, 139, 162, 185, 208, 231, 255};
  for (int count = 0; count <= 11; ++count) {
    EXPECT_EQ(WokStrokes::cookedOpacity(count, 11), expected[count]) << count;
  }
  EXPECT_EQ(WokStrokes::cookedOpacity(12, 11), 255);
}

// Here the opacity is 255 * count / 8, so three strokes give 95.6 and thus 95. Nine would give
// 286, which in a single byte would wrap round to 30 and make the piece nearly raw again; it has
// to stay at 255.
TEST(WokFryingRules, TheHalfLookIsAnEighthAStrokeAndNeverWrapsPastFull) {
  struct Case {
    int count;
    int opacity;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {1, 31}, {3, 95}, {7, 223}, {8, 255}, {9, 255}, {11, 255}}) {
    EXPECT_EQ(WokStrokes::halfCookedOpacity(c.count), c.opacity) << c.count;
  }
}

TEST(WokFryingRules, EveryThirdCountedStrokeSmokes) {
  std::vector<int> smoked;
  // Starts below zero because 0 also divides by three, yet no smoke may rise before a stroke has
  // been counted.
  for (int count = -1; count <= 11; ++count) {
    if (WokStrokes::isSmokeStroke(count, 3)) smoked.push_back(count);
  }
  EXPECT_EQ(smoked, (std::vector<int>{3, 6, 9}));
}

TEST(WokFryingRules, TheGradeTurnsAtSixAndEightSecondsBothIncluded) {
  struct Case {
    int64_t start, end;
    int grade;
    int points;
  };
  // Times are in milliseconds: 1000 to 7000 is exactly 6 s and still the best grade, and one more
  // millisecond drops it. With 9000 to 1000 the order is reversed, and the distance of 8 s counts
  // all the same.
  const Case cases[] = {
      {1000, 1000, 0, 100}, {1000, 7000, 0, 100}, {1000, 7001, 1, 80}, {1000, 9000, 1, 80},
      {1000, 9001, 2, 60},  {9000, 1000, 1, 80},  {0, 60000, 2, 60},
  };
  for (const Case& c : cases) {
    const SCORE_TYPE grade = WokStrokes::gradeOf(WokStrokes::secondsBetween(c.start, c.end));
    EXPECT_EQ(grade, c.grade) << c.start << " to " << c.end;
    EXPECT_EQ(WokStrokes::pointsOf(grade), c.points) << c.start << " to " << c.end;
  }
}

// Travel is added only while the blade is inside, but being ready depends on the sum alone. So 599
// plus 500 outside stays at 599 and is not ready, while 600 remains ready outside.
TEST(WokFryingRules, TravelCountsOnlyInsideAndAReadyStrokeStaysReady) {
  struct Case {
    float collected, travel;
    bool inside;
    float after;
    bool ready;
  };
  const Case cases[] = {
      {0.f, 100.f, true, 100.f, false},   {550.f, 50.f, true, 600.f, true}, {550.f, 49.f, true, 599.f, false},
      {599.f, 500.f, false, 599.f, false}, {600.f, 0.f, false, 600.f, true}, {900.f, 30.f, true, 930.f, true},
  };
  for (const Case& c : cases) {
    float collected = c.collected;
    // The sum is passed by reference and changed by the call, which is why the loop works on a
    // copy of the table's value.
    EXPECT_EQ(WokStrokes::collectStroke(collected, c.travel, c.inside, 600.f), c.ready) << c.collected << "+" << c.travel;
    EXPECT_FLOAT_EQ(collected, c.after);
  }
}

TEST(WokFryingRules, GarnishPiecesAreNamedByTheirPlaceOnTheBoard) {
  // The number is the kind's place among the three on its board, counted from 1: kinds 0 and 3
  // both give 1, kinds 2 and 5 both give 3.
  const int expected[] = {1, 2, 3, 1, 2, 3};
  for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(P008_01::pieceNumberOf(kind), expected[kind]) << kind;
}

// The snail's wok step through the real switch, with the egg step standing in after it.
class P008_01Test : public ::testing::Test {
 public:
  GameHarness game;
  ScopedSceneRegistration eggStep{GAME_P008_02, &test_support::StandInScene<GAME_P008_02>::create,
                                  &test_support::StandInScene<GAME_P008_02>::preload};
  // Built from the harness and therefore declared after it, since members are initialised in the
  // order of their declaration.
  SnailFingers fingers{game};
};

TEST_F(P008_01Test, AMissingOilBottleSkeletonLeavesThePlaceholderAndThePourStillRuns) {
  // The file must be spoilt before the step is entered, as the bottle is loaded on entry.
  ASSERT_TRUE(game.useCutFile("game/skeleton/p008_snail/oilbottle/oilbottle.json"));
  test_support::LogCapture log;
  P008_01* scene = fingers.enterStep();
  ASSERT_NE(scene, nullptr);
  EXPECT_GE(log.count("oilbottle"), 1);
  // Code that uses the bottle has to cope with null here; its layer still holds the placeholder
  // child, which is enough for the drag and the pour.
  EXPECT_EQ(scene->getWok().getBottle(), nullptr);
  EXPECT_NE(scene->getWok().getBottleLayer()->getChildByName("oilbottle"), nullptr);
  fingers.burnerOn(scene);
  fingers.pour(scene);
  EXPECT_TRUE(scene->getWok().getWokOil()->isVisible());
}

// Tests the limit of 220 points around the glow closely from both sides: 225 sends the bottle home
// and 215 pours.
TEST_F(P008_01Test, TheBurnerGoesOnOnceAndTheBottlePoursOnlyOverTheGlow) {
  P008_01* scene = fingers.enterStep();
  ASSERT_NE(scene, nullptr);
  WokFrying& wok = scene->getWok();
  EXPECT_FALSE(wok.getWok()->isVisible() && wok.getWokOil()->isVisible());
  EXPECT_FALSE(wok.getButtonOn()->isVisible());
  // The glow is faded out and not hidden, so it is the opacity that changes from 0 to 255 with the
  // burner.
  EXPECT_EQ(wok.getGlow()->getOpacity(), 0);
  EXPECT_GT(wok.getBottleLayer()->getPositionY(), 768.f) << "the bottle waits above the screen";

  game.clearAsked();
  fingers.burnerOn(scene);
  EXPECT_TRUE(game.wasSoundAsked("Common:switch"));
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_02"));
  EXPECT_TRUE(wok.getButtonOn()->isVisible());
  EXPECT_FALSE(wok.getButtonOff()->isVisible());
  EXPECT_FALSE(wok.getButtonOn()->isEnabled()) << "the burner is never turned off";
  EXPECT_EQ(wok.getGlow()->getOpacity(), 255);

  // Let go farther than 220 from the glow, the bottle flies home.
  VoLayer* bottle = wok.getBottleLayer();
  const engine::Vec2 glow = SnailFingers::glowPoint(scene);
  game.clearAsked();
  game.drag({GameHarness::worldPoint(bottle), glow + engine::Vec2(225.f, 0.f)}, 0.2f);
  EXPECT_TRUE(game.wasSoundAsked("Common:take"));
  EXPECT_FALSE(wok.getWokArrow()->isVisible());
  game.stepSeconds(0.4f);
  EXPECT_LT(bottle->getPosition().distance(bottle->getSavedPosition()), 1.f);
  EXPECT_TRUE(bottle->isEnabled());
  EXPECT_FALSE(wok.getWokOil()->isVisible());

  // Within it the move ends the touch and the oil goes in; the first board follows the oil's start.
  game.touchBegin(0, GameHarness::worldPoint(bottle));
  game.step();
  EXPECT_TRUE(wok.getWokArrow()->isVisible());
  game.touchMove(0, glow + engine::Vec2(215.f, 0.f));
  game.step();
  // The move alone has ended the touch, before the finger is lifted. The touchEnd that follows
  // only tidies up the simulated finger.
  EXPECT_FALSE(bottle->isTouching());
  game.touchEnd(0, glow + engine::Vec2(215.f, 0.f));
  ASSERT_TRUE(game.stepUntil([&] { return game.wasSoundAsked("P004:005"); }, 1.f));
  EXPECT_EQ(wok.getPhase(), WokFrying::Phase::Pouring);
  EXPECT_TRUE(wok.getWokOil()->isVisible());
  EXPECT_STREQ(wok.getWokOil()->getAnimationName(0), "aniStart");
  EXPECT_STREQ(wok.getBottle()->getAnimationName(0), "aniAct_02");
  ASSERT_TRUE(game.stepUntil([&] { return scene->getBoard(0)->isEnabled(); }, 4.f));
  EXPECT_STREQ(wok.getWokOil()->getAnimationName(0), "aniIdle");
  // The second board has to wait until the first has given its garnish.
  EXPECT_FALSE(scene->getBoard(1)->isEnabled());
}

// The limit for a garnish is 162 points from the glow and is measured at the finger: 170 is
// refused and 155 is accepted. A refused one must leave no copy, no pieces and no count behind.
TEST_F(P008_01Test, EachBoardGivesOneGarnishWhosePiecesFryInTheWok) {
  P008_01* scene = fingers.enterStep();
  ASSERT_NE(scene, nullptr);
  fingers.burnerOn(scene);
  fingers.pour(scene);
  const engine::Vec2 glow = SnailFingers::glowPoint(scene);

  // Let go with the finger farther than 162 from the glow, the garnish goes back to its plate and
  // its copy goes.
  VoLayer* garnish = scene->getGarnish(1);
  const engine::Vec2 home = garnish->getSavedPosition();
  fingers.dragGarnish(scene, 1, glow + engine::Vec2(170.f, 0.f));
  game.stepSeconds(0.3f);
  EXPECT_LT(garnish->getPosition().distance(home), 1.f);
  EXPECT_TRUE(garnish->isVisible());
  EXPECT_TRUE(garnish->isEnabled());
  EXPECT_EQ(garnish->getUserRef(), nullptr);
  EXPECT_TRUE(SnailFingers::wokPieces(scene).empty());
  EXPECT_EQ(scene->getGarnishCount(), 0);

  // Within it the garnish's twelve pieces land in the wok, each with its board's shape.
  fingers.dragGarnish(scene, 1, glow + engine::Vec2(155.f, 0.f));
  EXPECT_EQ(GameSaveData::getInstance()->getP008FoodKind1(), 1);
  std::vector<engine::Node*> pieces = SnailFingers::wokPieces(scene);
  ASSERT_EQ(pieces.size(), 12u);
  EXPECT_FALSE(garnish->isVisible()) << "the garnish on the board stays hidden";
  b2Body* first = bodyOf(pieces.front());
  ASSERT_NE(first, nullptr);
  // The filter category tells pieces apart from the other bodies in the wok's physics world.
  EXPECT_EQ(first->GetFixtureList()->GetFilterData().categoryBits, WokWorld::kPieceFilter);
  EXPECT_FLOAT_EQ(first->GetLinearDamping(), 0.9f);
  EXPECT_NEAR(halfWidthOf(first), 8.f, 0.01f) << "kind 1 takes the second shape";
  auto* overlay = dynamic_cast<VoSprite*>(dynamic_cast<VoBase*>(pieces.front())->getUserRef());
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(std::string(overlay->getSpriteFileName()), "game/p008_snail/food/garnish_small02_good.png");
  // The cooked picture lies over the piece from the start but is fully transparent, so browning
  // only has to raise its opacity.
  EXPECT_EQ(overlay->getOpacity(), 0);

  // The second board comes; its garnish is stored as the second kind.
  ASSERT_TRUE(game.stepUntil([&] { return scene->getBoard(1)->isEnabled(); }, 3.f));
  fingers.dragGarnish(scene, 5, glow);
  EXPECT_EQ(GameSaveData::getInstance()->getP008FoodKind2(), 5);
  pieces = SnailFingers::wokPieces(scene);
  ASSERT_EQ(pieces.size(), 24u);
  // Later pieces are added at the end, so the last one belongs to the second garnish.
  auto* last = dynamic_cast<VoSprite*>(pieces.back());
  EXPECT_NEAR(halfWidthOf(bodyOf(last)), 12.f, 0.01f) << "kind 5 takes the sixth shape";
  EXPECT_EQ(std::string(last->getSpriteFileName()), "game/p008_snail/food/garnish_small06_normal.png");
  ASSERT_TRUE(game.stepUntil([&] { return SnailFingers::isSpatulaReady(scene); }, 3.f));
  EXPECT_EQ(scene->getWok().getPhase(), WokFrying::Phase::Frying);

  // Without gravity the pieces slide to rest inside the wok's walls.
  game.stepSeconds(4.f);
  for (engine::Node* piece : SnailFingers::wokPieces(scene)) {
    EXPECT_LT(CookingStep::worldPositionOf(piece).distance(glow), 180.f) << piece->getName();
  }
}

// Goes through the conditions of a counted stroke one by one: the blade inside the circle, at
// least 600 points of collected travel, and a piece under the blade. Travel collected so far must
// survive letting go of the spatula.
TEST_F(P008_01Test, StrokesCountOnlyWithTheBladeInsideAfterEnoughTravelOverAPiece) {
  P008_01* scene = fingers.enterStep();
  ASSERT_NE(scene, nullptr);
  fingers.burnerOn(scene);
  fingers.pour(scene);
  fingers.dropBothGarnishes(scene, 0, 3);
  game.stepSeconds(3.f);
  WokFrying& wok = scene->getWok();
  const engine::Vec2 glow = SnailFingers::glowPoint(scene);

  // With the blade outside the 220 circle nothing is collected, however far it moves.
  fingers.holdSpatula(scene);
  ASSERT_TRUE(wok.getWokWorld()->isBladeHeld());
  // The blade swings between 240 and 340 to the side at a height of 230. Even its nearest point is
  // about 332 from the glow, well outside the circle of 220.
  for (int i = 0; i < 6; ++i) fingers.bladeTo(scene, glow + engine::Vec2(240.f + 100.f * static_cast<float>(i % 2), 230.f));
  EXPECT_FLOAT_EQ(wok.getStrokeDistance(), 0.f);

  // Inside, short moves collect without counting; the collected travel stays over a release.
  fingers.bladeTo(scene, glow + engine::Vec2(100.f, 0.f));
  fingers.bladeTo(scene, glow + engine::Vec2(-100.f, 0.f));
  fingers.bladeTo(scene, glow + engine::Vec2(100.f, 0.f));
  // The two crossings of 200 points each bring in about 400, enough to show that travel is
  // collected and too little for a stroke.
  const float collected = wok.getStrokeDistance();
  EXPECT_GT(collected, 300.f);
  EXPECT_LT(collected, 600.f);
  EXPECT_EQ(wok.getStrokeCount(), 0);
  game.touchEnd(0, fingers.fingerForBladeAt(scene, glow + engine::Vec2(100.f, 0.f)));
  game.step();
  EXPECT_FALSE(wok.getWokWorld()->isBladeHeld());
  // After the release the spatula cannot be taken again at once, so the test waits until it is
  // enabled.
  ASSERT_TRUE(game.stepUntil([&] { return wok.getSpatula()->isEnabled(); }, 2.f));
  EXPECT_FLOAT_EQ(wok.getStrokeDistance(), collected);

  // Once enough is in, a move away from a piece the blade lies on counts and starts over.
  fingers.holdSpatula(scene);
  ASSERT_TRUE(fingers.strokeUntil(scene, 1));
  EXPECT_EQ(wok.getStrokeCount(), 1);
  // The counted stroke has used up the travel, so the sum starts again below the threshold.
  EXPECT_LT(wok.getStrokeDistance(), 600.f);
  EXPECT_GT(wok.getStartTime(), 0);
  game.stepSeconds(0.4f);
  for (engine::Node* piece : SnailFingers::wokPieces(scene)) {
    auto* overlay = dynamic_cast<VoSprite*>(dynamic_cast<VoBase*>(piece)->getUserRef());
    ASSERT_NE(overlay, nullptr);
    // One of eleven shares of 255, cut to 23.
    EXPECT_EQ(overlay->getOpacity(), 23) << "every piece browns by one share";
  }

  // Smoke rises with the third stroke and no other before it.
  game.clearAsked();
  // Asking for the second stroke separately shows that the smoke sound does not come early.
  ASSERT_TRUE(fingers.strokeUntil(scene, 2));
  EXPECT_FALSE(game.wasSoundAsked("P008:sfx_01"));
  ASSERT_TRUE(fingers.strokeUntil(scene, 3));
  EXPECT_TRUE(game.wasSoundAsked("P008:sfx_01"));
  game.touchEnd(0, wok.getSpatula()->getPositionWorld());
  game.step();
  EXPECT_FALSE(wok.isFinished());
}

TEST_F(P008_01Test, TheHalfLookFadesByTheStrokesAndTheGoodLookSwapsEveryPiecesPicture) {
  P008_01* scene = fingers.enterStep();
  ASSERT_NE(scene, nullptr);
  fingers.burnerOn(scene);
  fingers.pour(scene);
  fingers.dropBothGarnishes(scene, 0, 3);
  game.stepSeconds(3.f);
  WokFrying& wok = scene->getWok();
  fingers.holdSpatula(scene);
  ASSERT_TRUE(fingers.strokeUntil(scene, 3));
  // Ends the drag so that no further stroke can change the count of three.
  game.touchEnd(0, wok.getSpatula()->getPositionWorld());
  game.stepSeconds(0.5f);

  const std::vector<engine::Node*> pieces = SnailFingers::wokPieces(scene);
  ASSERT_EQ(pieces.size(), 24u);
  // Switches from the shares of eleven to the shares of eight: the three strokes had given 69 and
  // now have to give 95.
  wok.setFoodToHalf();
  game.stepSeconds(0.3f);
  for (engine::Node* piece : pieces) {
    auto* overlay = dynamic_cast<VoSprite*>(dynamic_cast<VoBase*>(piece)->getUserRef());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getOpacity(), 95) << "three strokes, three eighths";
  }

  wok.setFoodToGood();
  std::map<std::string, int> pictures;
  // Counts the pieces for each picture, so one piece left with its old picture would show up as an
  // extra entry.
  for (engine::Node* piece : pieces) ++pictures[dynamic_cast<VoSprite*>(piece)->getSpriteFileName()];
  EXPECT_EQ(pictures, (std::map<std::string, int>{{"game/p008_snail/food/garnish_small01_good.png", 12},
                                                  {"game/p008_snail/food/garnish_small04_good.png", 12}}));
}

// Checks that the eleventh stroke ends the drag by itself, and that the time since the first
// stroke, not the number of strokes, decides the points.
TEST_F(P008_01Test, TheEleventhStrokeEndsTheDragAndTheStepIsGradedAndHandsOver) {
  P008_01* scene = fingers.enterStep();
  ASSERT_NE(scene, nullptr);
  GameSaveData::getInstance()->setScore(0);
  fingers.burnerOn(scene);
  fingers.pour(scene);
  fingers.dropBothGarnishes(scene, 2, 4);
  game.stepSeconds(2.f);
  WokFrying& wok = scene->getWok();

  // Ten strokes at once, then a wait of seven seconds before the last: great, 80.
  fingers.holdSpatula(scene);
  ASSERT_TRUE(fingers.strokeUntil(scene, 10));
  // The wait pushes the time past the 6 s of the best grade, while the last stroke should still
  // fall within the 8 s of the second, worth 80.
  game.stepSeconds(7.f);
  ASSERT_TRUE(fingers.strokeUntil(scene, 11));
  EXPECT_TRUE(wok.isFinished());
  EXPECT_FALSE(wok.getSpatula()->isTouching()) << "the last stroke ends the drag";
  const float seconds = WokFrying::secondsBetween(wok.getStartTime(), wok.getEndTime());
  EXPECT_GT(seconds, 7.f);
  EXPECT_LE(seconds, 8.f);
  game.touchEnd(0, wok.getSpatula()->getPositionWorld());
  // Lets the scene carry out the finish before the score and the stored kinds are read.
  game.step(2);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 80);
  EXPECT_EQ(GameSaveData::getInstance()->getP008FoodKind1(), 2);
  EXPECT_EQ(GameSaveData::getInstance()->getP008FoodKind2(), 4);
  EXPECT_FALSE(scene->sceneJson->isEnabled());
  ASSERT_NE(scene->backButton, nullptr);
  EXPECT_FALSE(scene->backButton->isEnabled()) << "no way back once the step hands over";
  game.pressBack();
  game.step(2);
  // The back key must not lead out of the step either, since the scene change is already on its
  // way.
  EXPECT_NE(game.lastSceneAsked(), GAME_P051);
  game.stepSeconds(0.4f);
  for (engine::Node* piece : SnailFingers::wokPieces(scene)) {
    auto* overlay = dynamic_cast<VoSprite*>(dynamic_cast<VoBase*>(piece)->getUserRef());
    // Eleven of eleven shares, so the cooked picture now covers the piece completely.
    EXPECT_EQ(overlay->getOpacity(), 255);
  }

  game.stepSeconds(2.f);
  // More than two seconds after the last stroke the next scene is still not asked for, which
  // leaves the cooked food on show; the request has to follow soon after.
  EXPECT_NE(game.lastSceneAsked(), GAME_P008_02);
  ASSERT_NE(game.waitForScene(GAME_P008_02, 3.f), nullptr);
}

}  // namespace
