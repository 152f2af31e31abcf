/*
 * Follows the serving step from the choice of a cup to the finished drink. The first scene tests
 * stay on the belt: dragging it, tapping a cup, lifting one and letting it go. The later ones go
 * on through the stages, which must be reached in order: pouring, the milkshake machine,
 * ornaments, then straws, with Next leading on from the cup, the ornaments and the straws. The
 * blender's fruit kind, stored in the save data before the step is entered, sets the colour of the
 * pour. What comes out is a Food object in the save data, which the fixture releases.
 */
#include "scenes/dishes/P005_04.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/DrinkRules.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "DrinkFingers.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using namespace drink_fingers;

namespace {

TEST(P005_04KindsTest, EachDrinkKindPoursAndFillsWithItsOwnAnimations) {
  struct Case {
    int kind;
    const char* pour;
    const char* fill;
    const char* idle;
  };
  // Kinds 0 to 4 have names of their own; 5 and -1 lie just past each end and fall back to kind 0.
  // The idle name is derived from the pour name by changing its front part, so aniPour_red gives
  // aniIdle_red.
  for (const Case& c : {Case{0, "aniPour_red", "aniJuice1", "aniIdle_red"},
                        Case{1, "aniPour_green", "aniJuice2", "aniIdle_green"},
                        Case{2, "aniPour_blue", "aniJuice3", "aniIdle_blue"},
                        Case{3, "aniPour_yellow", "aniJuice4", "aniIdle_yellow"},
                        Case{4, "aniPour_chocolate", "aniJuice5", "aniIdle_chocolate"},
                        // A kind the blender step cannot have left counts as the first.
                        Case{5, "aniPour_red", "aniJuice1", "aniIdle_red"},
                        Case{-1, "aniPour_red", "aniJuice1", "aniIdle_red"}}) {
    EXPECT_EQ(DrinkRules::getJuicerCupAniName(c.kind), c.pour) << c.kind;
    EXPECT_EQ(DrinkRules::getCupAniName(c.kind), c.fill) << c.kind;
    EXPECT_EQ(DrinkRules::idleNameOf(DrinkRules::getJuicerCupAniName(c.kind)), c.idle) << c.kind;
  }
}

// The serving step playing through the real switch, with the dish result standing in after it.
class P005_04Test : public ::testing::Test {
 public:
  // The restaurant lets go of a dish handed over; here the test does.
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the harness still exists here.
    // In a test that hands no drink over, the cast gives null and nothing is released.
    if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) food->releaseFood();
  }
  P005_04* enterStep() { return enterServingStep(game); }

  // Gives the views' positions from left to right. A view that leaves at one end comes back at the
  // other, so its index says nothing about its place in the row.
  std::array<float, 3> sortedViewXs(P005_04* scene) {
    std::array<float, 3> xs = {scene->getBelt().getBeltView(0)->getPositionX(), scene->getBelt().getBeltView(1)->getPositionX(),
                               scene->getBelt().getBeltView(2)->getPositionX()};
    std::sort(xs.begin(), xs.end());
    return xs;
  }

  GameHarness game;
  ScopedSceneRegistration result{GAME_P021, &test_support::StandInScene<GAME_P021>::create,
                                 &test_support::StandInScene<GAME_P021>::preload};
};

TEST_F(P005_04Test, LongDragsBothWaysKeepTheThreeBeltViewsSideBySide) {
  P005_04* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  const float width = scene->getBelt().getBeltView(1)->getContentSize().width;
  const Vec2 start = game.worldPoint("touchLayer");
  // Runs the same drag leftwards and then rightwards, so views have to wrap round at both ends of
  // the row.
  for (float step : {-40.f, 40.f}) {
    SCOPED_TRACE(step);
    Vec2 finger = start;
    game.touchBegin(0, finger);
    game.step();
    for (int move = 0; move < 110; ++move) {
      finger.x += step;
      // The finger stays on screen: it lifts and comes down again, the belt goes on.
      if (finger.x < 100.f || finger.x > 1263.f) {
        game.touchEnd(0, finger);
        // The belt glides on after a lift; these 20 frames let it move before the finger comes
        // down again at the start point.
        game.step(20);
        finger = start;
        game.touchBegin(0, finger);
        game.step();
        // Nothing was dragged on this pass, so the spacing checks wait for the next real move.
        continue;
      }
      game.touchMove(0, finger);
      game.step();
      // Read afresh after each move, since a single move can send a view to the other end.
      const std::array<float, 3> xs = sortedViewXs(scene);
      ASSERT_NEAR(xs[1] - xs[0], width, 0.5f) << "move " << move;
      ASSERT_NEAR(xs[2] - xs[1], width, 0.5f) << "move " << move;
      ASSERT_LE(xs[0], 0.f) << "the row covers the screen's left edge";
      // Comes down to the rightmost view starting at 0 or further right. With xs[0] at or below 0
      // and views one width apart, no gap can open between them.
      ASSERT_GE(xs[2] + width, width) << "and its right edge";
    }
    EXPECT_EQ(scene->getBelt().getBeltDirection(), step < 0.f ? -1 : 1);
    // The glide: every view exactly 50 points further, in the last direction.
    const float before = scene->getBelt().getBeltView(1)->getPositionX();
    game.touchEnd(0, finger);
    game.stepSeconds(0.4f);
    EXPECT_NEAR(scene->getBelt().getBeltView(1)->getPositionX() - before, step < 0.f ? -50.f : 50.f, 0.01f);
  }
  // A step without any sideways change counts as rightward (below the cups, where a step upwards
  // lifts nothing).
  const Vec2 belowCups(start.x, CookingStep::worldPositionOf(scene->getBelt().getTouchLayer()).y + 12.f);
  game.touchBegin(0, belowCups);
  game.step();
  game.touchMove(0, belowCups + Vec2(-30.f, 0.f));
  game.step();
  EXPECT_EQ(scene->getBelt().getBeltDirection(), -1);
  // The x is the same as in the move before and only y rises by 20. The direction was -1 until
  // now, so the 1 below can come only from this move.
  game.touchMove(0, belowCups + Vec2(-30.f, 20.f));
  game.step();
  EXPECT_EQ(scene->getBelt().getBeltDirection(), 1);
  game.touchEnd(0, belowCups + Vec2(-30.f, 20.f));
  game.step();
}

TEST_F(P005_04Test, ATapChoosesACupThatHidesInEveryViewAndAnotherChoiceReplacesIt) {
  P005_04* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  game.clearAsked();
  tapBeltCup(game, scene, 3);
  VoLayer* chosen = scene->getBelt().getChosenCup();
  ASSERT_NE(chosen, nullptr);
  // Cups are numbered from 1 in the helpers and from 0 in the list, so cup 3 is entry 2.
  EXPECT_EQ(chosen, scene->getBelt().getPositionCups()[2]);
  EXPECT_TRUE(game.wasSoundAsked("Common:grab_glass"));
  EXPECT_TRUE(chosen->isVisible());
  for (const char* part : {"cup_f", "cup_b", "shadow"}) EXPECT_TRUE(chosen->getChildByName(part)->isVisible()) << part;
  // The child named cup is the drink's own skeleton, which stays hidden until the jug pours; the
  // glass consists of the three parts checked above.
  EXPECT_FALSE(chosen->getChildByName("cup")->isVisible());
  for (int view = 0; view < 3; ++view) {
    // The belt shows each cup once in each of its three views, so a choice has to hide three
    // copies. Otherwise the chosen cup would turn up again as the belt is dragged.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(beltCup(scene, view, n)->isVisible(), n != 3) << view << " " << n;
  }
  EXPECT_FALSE(scene->getBelt().arePreviewsAllowed());
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isVisible(); }, 2.f));

  // A lifted cup over the drop area previews nothing now, but dropped there it is chosen.
  const Vec2 trigger = GameHarness::worldPoint(scene->getBelt().getCupPosition()->getChildByName("trigger"));
  game.clearAsked();
  liftBeltCupTo(game, scene, 5, trigger);
  EXPECT_TRUE(game.wasSoundAsked("P005:012"));
  EXPECT_EQ(scene->getBelt().getChosenCup(), scene->getBelt().getPositionCups()[4]);
  EXPECT_FALSE(scene->getBelt().getPositionCups()[2]->isVisible());
  // Leaves time for the former cup to fade back in. The opacity check below needs the fade
  // finished, as visibility alone would already hold halfway through.
  game.stepSeconds(1.1f);
  for (int view = 0; view < 3; ++view) {
    EXPECT_TRUE(beltCup(scene, view, 3)->isVisible()) << "the former choice is back in view " << view;
    EXPECT_EQ(beltCup(scene, view, 3)->getOpacity(), 255);
    EXPECT_FALSE(beltCup(scene, view, 5)->isVisible());
  }
}

TEST_F(P005_04Test, BeforeTheFirstChoiceALiftedCupPreviewsItselfAndADropElsewhereSendsItBack) {
  P005_04* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  engine::Node* cup = beltCup(scene, 1, 2);
  const Vec2 home = GameHarness::worldPoint(cup);
  const Vec2 trigger = GameHarness::worldPoint(scene->getBelt().getCupPosition()->getChildByName("trigger"));
  game.clearAsked();
  game.touchBegin(0, home);
  game.step();
  // An upward step lifts the cup off the belt, where a sideways one would drag the belt.
  game.touchMove(0, home + Vec2(0.f, 30.f));
  game.step(3);
  EXPECT_TRUE(game.wasSoundAsked("Common:grab_glass"));
  EXPECT_FALSE(cup->isVisible()) << "its copy flies instead";
  game.touchMove(0, trigger);
  game.step(2);
  // A second move, one point long, is made with the finger already inside the drop area, so the
  // preview is checked after a move that starts and ends there.
  game.touchMove(0, trigger + Vec2(0.f, 1.f));
  game.step(2);
  // The preview is given as an index from 0, so 1 stands for cup number 2.
  EXPECT_EQ(scene->getBelt().getPreviewedCup(), 1);
  EXPECT_TRUE(scene->getBelt().getPositionCups()[1]->isVisible());
  EXPECT_FALSE(scene->getBelt().getPositionCups()[1]->getChildByName("cup")->isVisible());
  // Away from the drop area and let go: it flies home and nothing is chosen.
  game.touchMove(0, {200.f, 650.f});
  game.step(2);
  game.touchEnd(0, {200.f, 650.f});
  game.step();
  EXPECT_TRUE(game.wasSoundAsked("Common:006"));
  // Holds during the flight only: the belt takes touches again 0.3 s later, when the cup is back
  // in its place.
  EXPECT_FALSE(scene->getBelt().isBeltTouchAllowed()) << "no belt touch while it flies home";
  EXPECT_FALSE(scene->getBelt().getPositionCups()[1]->isVisible()) << "the preview is hidden";
  game.stepSeconds(0.3f);
  EXPECT_TRUE(scene->getBelt().isBeltTouchAllowed());
  EXPECT_TRUE(cup->isVisible());
  EXPECT_EQ(scene->getBelt().getChosenCup(), nullptr);
  EXPECT_LT(GameHarness::worldPoint(cup).distance(home), 1.f);
}

TEST_F(P005_04Test, TheJugPoursAtOnceOverTheCupAndASwipeOfSeventyFiveStartsTheMachine) {
  // Set before the step is entered, because the jug already idles in its colour when the scene is
  // handed over. Kind 3 is yellow.
  GameSaveData::getInstance()->setP005FoodKind1(3);
  P005_04* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  VoLayer* jug = scene->getPour().getJug();
  auto* jugSkeleton = dynamic_cast<VoSkeletonAnimation*>(jug->getChildByName("cup"));
  EXPECT_STREQ(jugSkeleton->getAnimationName(0), "aniIdle_yellow");
  EXPECT_FALSE(jug->isEnabled());
  tapBeltCup(game, scene, 1);
  ASSERT_TRUE(pressNext(game, scene));
  EXPECT_EQ(scene->getStage(), P005_04::Stage::Pouring);
  EXPECT_FALSE(scene->getBelt().isBeltTouchAllowed());
  // Called directly and not through the button, so it shows that the step itself refuses to move
  // on, whatever the button's state.
  scene->nextSetp();
  EXPECT_EQ(scene->getStage(), P005_04::Stage::Pouring) << "Next does nothing while pouring";

  game.clearAsked();
  // Touching the jug sooner would do nothing, since it is disabled until its entrance has ended.
  ASSERT_TRUE(game.stepUntil([&] { return jug->isEnabled(); }, 6.f)) << "the jug's entrance ends by enabling it";
  EXPECT_TRUE(game.wasSoundAsked("P005:012"));
  const Vec2 area = game.worldPoint("juicer_cup_trigger");
  game.clearAsked();
  game.touchBegin(0, GameHarness::worldPoint(jug));
  game.step();
  EXPECT_TRUE(game.wasSoundAsked("P005:013"));
  game.touchMove(0, area);
  game.step(2);
  // The touch ended by itself: the finger moving on does not carry the jug.
  game.touchMove(0, area + Vec2(-300.f, -200.f));
  game.step();
  EXPECT_GT(GameHarness::worldPoint(jug).distance(area + Vec2(-300.f, -200.f)), 100.f);
  game.touchEnd(0, area + Vec2(-300.f, -200.f));
  // The jug becomes a child of the chosen cup for the pour, so its scale and place are relative to
  // that cup from here on. The pour's timing starts at this frame.
  ASSERT_TRUE(game.stepUntil([&] { return jug->getParent() == scene->getBelt().getChosenCup(); }, 2.f));
  const int64_t pourAt = game.now();
  EXPECT_FLOAT_EQ(jug->getScaleX(), MilkshakePour::kJugInCupScale);
  EXPECT_STREQ(jugSkeleton->getAnimationName(0), "aniPour_yellow");
  // Both the jug and the glass have a child named cup; this one is the drink in the glass, hidden
  // until the pour has run for half a second.
  auto* drink = dynamic_cast<VoSkeletonAnimation*>(scene->getBelt().getChosenCup()->getChildByName("cup"));
  ASSERT_TRUE(game.stepUntil([&] { return drink->isVisible(); }, 1.f));
  EXPECT_NEAR(static_cast<float>(game.now() - pourAt) / 1000.f, 0.5f, 0.05f) << "the cup fills half a second in";
  EXPECT_STREQ(drink->getAnimationName(0), "aniJuice4");
  EXPECT_TRUE(game.wasSoundAsked("P005:014"));

  // Both conditions are needed: the machine's stage alone does not mean that a swipe is accepted
  // yet.
  ASSERT_TRUE(game.stepUntil(
      [&] { return scene->getStage() == P005_04::Stage::Milkshake && scene->getPour().isSwipeAllowed(); }, 6.f));
  EXPECT_GE(static_cast<float>(game.now() - pourAt) / 1000.f, 0.5f + 1.2f + 0.5f) << "the jug left after both its animations";
  EXPECT_FALSE(jug->isVisible());
  scene->nextSetp();
  EXPECT_EQ(scene->getStage(), P005_04::Stage::Milkshake) << "nor while the machine runs";

  // Short of 75 points: nothing; exactly 75 downwards: the machine runs.
  const Vec2 top(400.f, 600.f);
  game.clearAsked();
  // The finger travels about 84 points here, as the root of 40 * 40 + 74 * 74, but only 74 of them
  // downwards. So it is the downward part that must reach 75, not the length of the path.
  game.drag({top, top + Vec2(40.f, -74.f)}, 0.1f);
  EXPECT_FALSE(game.wasSoundAsked("P005:015"));
  EXPECT_TRUE(scene->getPour().isSwipeAllowed());
  game.drag({top, top + Vec2(0.f, -75.f), top + Vec2(0.f, -76.f)}, 0.1f);
  EXPECT_TRUE(game.wasSoundAsked("P005:015"));
  EXPECT_TRUE(scene->getPour().isSwipeDone());
  EXPECT_FALSE(scene->getPour().isSwipeAllowed()) << "only one swipe is ever taken";
  VoSkeletonAnimation* machine = scene->getPour().getMilkMachine();
  EXPECT_EQ(machine, game.findNode("ani_milkmachine_01"));
  EXPECT_STREQ(machine->getAnimationName(0), "aniPut01");
  auto* topping = dynamic_cast<VoSkeletonAnimation*>(scene->getBelt().getChosenCup()->getChildByName("ani_milkshake"));
  EXPECT_TRUE(topping->isVisible());
  EXPECT_STREQ(topping->getAnimationName(0), "aniPut01");
  ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == P005_04::Stage::Ornaments; }, 3.f));
  // The machine has faded out completely by the time the ornaments' stage begins.
  EXPECT_EQ(machine->getOpacity(), 0);
}

TEST_F(P005_04Test, OneOrnamentAndOneStrawGoOnTheCupAndTheThirdNextHandsTheDrinkOver) {
  GameSaveData* save = GameSaveData::getInstance();
  save->setP005FoodKind1(2);
  save->setScore(0);
  P005_04* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  tapBeltCup(game, scene, 4);
  // The chosen cup stays the same node through the later stages, so ornament, straw and topping
  // are looked up below it.
  VoLayer* cup = scene->getBelt().getChosenCup();
  ASSERT_TRUE(pourAndTopTheDrink(game, scene));
  EXPECT_FALSE(scene->nextButton->isVisible());

  // A tap jumps the ornament onto the cup.
  const std::vector<VoSprite*>& ornaments = scene->getOrnaments().getOrnamentItems();
  engine::Node* onCup = cup->getChildByName("ornaLayer");
  game.clearAsked();
  tapBoardItem(game, ornaments, 2);
  EXPECT_TRUE(game.wasSoundAsked("Common:take"));
  EXPECT_FALSE(ornaments[1]->isVisible());
  game.stepSeconds(0.6f);
  EXPECT_TRUE(onCup->getChildByName("orna_02")->isVisible());
  ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isVisible(); }, 1.f));

  // Dragged out to the left and dropped on the cup: it replaces the first.
  const Vec2 drop = GameHarness::worldPoint(scene->getBelt().getCupPosition()->getChildByName("trigger_2"));
  // Read just before the drag, so the touch starts where the item lies now.
  const Vec2 from = GameHarness::worldPoint(ornaments[3]);
  game.drag({from, from + Vec2(-30.f, 0.f), from + Vec2(-60.f, 0.f), drop, drop + Vec2(1.f, 0.f)}, 0.3f);
  EXPECT_TRUE(onCup->getChildByName("orna_04")->isVisible());
  EXPECT_FALSE(onCup->getChildByName("orna_02")->isVisible());
  // The replacement on the cup shows at once, but the item that was swapped out needs about a
  // second to fade back in and be enabled.
  game.stepSeconds(1.1f);
  EXPECT_TRUE(ornaments[1]->isVisible()) << "the first fades back into its list";
  EXPECT_TRUE(ornaments[1]->isEnabled());
  EXPECT_FALSE(ornaments[3]->isVisible());

  // Dropped beside the cup: back to the list.
  const Vec2 from5 = GameHarness::worldPoint(ornaments[4]);
  game.drag({from5, from5 + Vec2(-30.f, 0.f), from5 + Vec2(-60.f, 0.f), {200.f, 650.f}, {201.f, 650.f}}, 0.3f);
  game.stepSeconds(0.3f);
  EXPECT_TRUE(ornaments[4]->isVisible());
  EXPECT_TRUE(ornaments[4]->isEnabled());
  EXPECT_FALSE(onCup->getChildByName("orna_05")->isVisible());

  // Next: the straws.
  ASSERT_TRUE(pressNext(game, scene));
  EXPECT_EQ(scene->getStage(), P005_04::Stage::Straws);
  // The straw board is enabled some time after Next, so a tap made earlier would be lost.
  ASSERT_TRUE(game.stepUntil([&] { return scene->getOrnaments().getStrawBoard()->isEnabled(); }, 5.f));
  tapBoardItem(game, scene->getOrnaments().getStrawItems(), 6);
  game.stepSeconds(0.6f);
  EXPECT_TRUE(cup->getChildByName("strawLayer")->getChildByName("straw_06")->isVisible());

  // The third Next hands the drink over.
  game.clearAsked();
  ASSERT_TRUE(pressNext(game, scene));
  const int64_t handedAt = game.now();
  // The drink is already in the save data as soon as Next has been pressed, well before the scene
  // changes.
  auto* food = dynamic_cast<Food*>(save->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_DRINK);
  engine::Node* dish = food->getP021Food(nullptr);
  ASSERT_NE(dish, nullptr);
  // The dish is handed over hidden, while its ornament, straw and topping are already marked
  // visible inside it.
  EXPECT_FALSE(dish->isVisible());
  auto* fill = dynamic_cast<VoSkeletonAnimation*>(dish->getChildByName("cup"));
  ASSERT_NE(fill, nullptr);
  // The fill's name travels with the dish as a user string. Kind 2 gives aniJuice3, and the time
  // scale of 50 makes the fill run fifty times as fast when it plays.
  EXPECT_EQ(fill->getUserString(), "aniJuice3");
  EXPECT_FLOAT_EQ(fill->getTimeScale(), 50.f);
  auto* topping = dynamic_cast<VoSkeletonAnimation*>(dish->getChildByName("ani_milkshake"));
  ASSERT_NE(topping, nullptr);
  EXPECT_TRUE(topping->isVisible());
  EXPECT_STREQ(topping->getAnimationName(0), "aniPut03");
  EXPECT_TRUE(dish->getChildByName("ornaLayer")->getChildByName("orna_04")->isVisible());
  EXPECT_TRUE(dish->getChildByName("strawLayer")->getChildByName("straw_06")->isVisible());
  EXPECT_EQ(save->getScore(), 100);
  // Entry 2 of the five is set, since the list counts from 0 and variant 3 is its third place.
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_DRINK), (std::vector<int>{0, 0, 1, 0, 0})) << "variant kind + 1 of the drink";
  EXPECT_FALSE(scene->backButton->isEnabled());
  EXPECT_EQ(scene->getStage(), P005_04::Stage::Straws);
  // Changes to the scene afterwards do not reach the drink handed over.
  cup->getChildByName("strawLayer")->getChildByName("straw_06")->setVisible(false);
  // Hiding the straw in the scene leaves it visible here, so the dish has nodes of its own and
  // does not share the cup's.
  EXPECT_TRUE(dish->getChildByName("strawLayer")->getChildByName("straw_06")->isVisible());

  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() != GAME_NONE; }, 6.f));
  EXPECT_EQ(game.lastSceneAsked(), GAME_P021);
  // Measured from the hand-over, the result scene is asked for no sooner than 3.95 s later; the 6
  // s limit of the wait sets the other bound.
  EXPECT_GE(game.scenesAsked().back().atMilliseconds - handedAt, 3950);
}

}  // namespace
