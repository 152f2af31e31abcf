/*
 * Checks a step in which a carrot, a lemon and an onion are cut against the clock: first the
 * grading and chip-angle rules as tables, then the real scene under simulated touches. The carrot
 * and lemon are cut by taps, while the onion first needs its head and two lines drawn downward and
 * then goes back to taps. The knife moves by itself between cuts, so each touch has to wait until
 * it is ready on the right vegetable. Onion slices throw chips that are Box2D bodies, and one test
 * drives their world directly to examine collisions.
 */
#include "scenes/dishes/P007_01.h"
#include "scenes/dishes/LiverRules.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/Random.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/SimpleBox2d.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "LiverFingers.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// Reads the physics body from the node's user data with an unchecked cast, so it may be given chip
// nodes only. A null node, or one with no body attached, gives null.
b2Body* bodyOf(engine::Node* node) { return node ? static_cast<b2Body*>(node->getUserData()) : nullptr; }

TEST(LiverCuttingRulesTest, WholeSecondsFromTheFirstKnifeTouchGiveTheGrade) {
  struct Case {
    int64_t seconds;
    int grade;
  };
  // Both limits belong to the better grade: 25 seconds is still grade 0 and 30 still grade 1, with
  // the next whole second falling to the grade below.
  for (const Case& c : std::vector<Case>{{0, 0}, {25, 0}, {26, 1}, {30, 1}, {31, 2}, {120, 2}}) {
    EXPECT_EQ(LiverRules::gradeForSeconds(c.seconds), c.grade) << c.seconds;
  }
}

TEST(LiverCuttingRulesTest, AChipFliesWithin15DegreesOfStraightUpOrDown) {
  struct Case {
    int degrees;
    bool taken;
  };
  // The accepted ranges, 75 to 105 and 255 to 285, include their ends. Sideways angles such as 0
  // and 180 are refused.
  for (const Case& c : std::vector<Case>{{74, false}, {75, true}, {90, true}, {105, true}, {106, false},
                                         {254, false}, {255, true}, {270, true}, {285, true}, {286, false},
                                         {0, false}, {180, false}}) {
    EXPECT_EQ(LiverRules::isChipAngle(c.degrees), c.taken) << c.degrees;
  }
}

// The cutting step through the real switch, with the pot standing in after it.
class P007_01Test : public ::testing::Test {
 public:
  // Returns as soon as the scene is entered, without waiting for the knife, so a test has to call
  // knifeReadyOn before its first cut.
  P007_01* enter() {
    scene = dynamic_cast<P007_01*>(game.enterScene(GAME_P007_01));
    return scene;
  }
  bool knifeReadyOn(VoLayer* food) { return liver_fingers::knifeReadyOn(game, scene, food); }
  Vec2 knifePoint() { return liver_fingers::knifePoint(scene); }
  void tapKnife(int count) { liver_fingers::tapKnife(game, scene, count); }
  void drawKnifeDown(float by) { liver_fingers::drawKnifeDown(game, scene, by); }
  // Brings a test to the onion. The tap counts equal the number of marks, four and three, and the
  // wait after each set lets the next vegetable arrive. A failed wait ends this helper but not its
  // caller.
  void cutCarrotAndLemon() {
    ASSERT_TRUE(knifeReadyOn(scene->getCarrot()));
    tapKnife(4);
    ASSERT_TRUE(knifeReadyOn(scene->getLemon()));
    tapKnife(3);
    ASSERT_TRUE(knifeReadyOn(scene->getOnion()));
  }
  int chipsIn(engine::Node* layer) { return static_cast<int>(layer->getChildrenCount()); }

  GameHarness game;
  ScopedSceneRegistration pot{GAME_P007_02, &StandInScene<GAME_P007_02>::create, &StandInScene<GAME_P007_02>::preload};
  P007_01* scene = nullptr;
};

TEST_F(P007_01Test, EachTapButTheLastNarrowsTheClipAndTheLastFadesTheVegetable) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(knifeReadyOn(scene->getCarrot()));
  VoLayer* carrot = scene->getCarrot();
  engine::Node* pile = game.findNode("layer_carrotShow");
  ASSERT_NE(pile, nullptr);
  EXPECT_EQ(scene->getStartTime(), 0) << "the clock waits for the knife";
  for (int tap = 1; tap <= 4; ++tap) {
    SCOPED_TRACE(tap);
    tapKnife(1);
    EXPECT_NE(scene->getStartTime(), 0);
    game.stepSeconds(0.2f);
    // Every tap shows the slice of its number.
    EXPECT_TRUE(pile->getChildByName(tap == 1 ? "01" : tap == 2 ? "02" : tap == 3 ? "03" : "04")->isVisible());
    if (tap < 4) {
      // The clip keeps what lies left of the mark just cut.
      ASSERT_TRUE(carrot->isClipAreaEnabled());
      // The width goes 240, 180, 120 over the first three taps. The fourth has no narrower clip to
      // set and fades the carrot instead.
      EXPECT_FLOAT_EQ(carrot->getClipRect().size.width, 240.f - 60.f * static_cast<float>(tap - 1));
      EXPECT_FLOAT_EQ(carrot->getClipRect().size.height, 80.f);
      EXPECT_EQ(carrot->getOpacity(), 255);
    }
  }
  EXPECT_EQ(carrot->getOpacity(), 0) << "the last tap fades the carrot out";
  // The pile slides away and the lemon comes in.
  ASSERT_TRUE(knifeReadyOn(scene->getLemon()));
  // Looked up again by name, since the earlier pointer must not be used once the node has left the
  // scene.
  EXPECT_EQ(game.findNode("layer_carrotShow"), nullptr) << "the pile has gone";
  // Four taps have left this at one, so it moves on with the vegetables and not with the taps.
  EXPECT_EQ(scene->getCutCounter(), 1u);
  const Vec2 firstMark = CookingStep::worldPositionOf(scene->getLemon()->getChildByName("cut1"));
  EXPECT_LT(scene->getKnife()->getPosition().distance(firstMark), 1.f);
  // A vegetable with three marks takes three taps.
  tapKnife(3);
  game.stepSeconds(0.3f);
  EXPECT_EQ(scene->getLemon()->getOpacity(), 0);
  EXPECT_TRUE(knifeReadyOn(scene->getOnion()));
}

TEST_F(P007_01Test, TheOnionsHeadAndLinesFollowTheKnifeDownTheirSpanAndALetGoIsFinished) {
  ASSERT_NE(enter(), nullptr);
  cutCarrotAndLemon();
  VoLayer* onion = scene->getOnion();
  EXPECT_EQ(scene->getOnionState(), P007_01::kOnionWhole);
  EXPECT_FLOAT_EQ(onion->getRotation(), 90.f);
  // The knife's starting height, from which the movements below are measured.
  const float top = scene->getKnife()->getPositionY();

  // Drawn upward nothing moves; the span is the head's width (60) below its mark.
  Vec2 at = knifePoint();
  game.clearAsked();
  game.touchBegin(0, at);
  game.step();
  EXPECT_TRUE(game.wasSoundAsked("P007:008"));
  game.touchMove(0, at + Vec2(0.f, 20.f));
  game.step();
  EXPECT_FLOAT_EQ(scene->getKnife()->getPositionY(), top);
  // Movement is taken from the finger's previous place, not from where it first touched. Going
  // from 20 above to 10 below is 30 points down, and the refused upward part is not held against
  // it.
  game.touchMove(0, at + Vec2(0.f, -10.f));
  game.step();
  EXPECT_NEAR(scene->getKnife()->getPositionY(), top - 30.f, 0.01f) << "back down past the start, then 10 more";
  // Down to the lower end the touch ends there and the head comes off.
  game.touchMove(0, at + Vec2(0.f, -45.f));
  game.step();
  // The knife had gone 30 points and this move adds 35, which passes the 60-point span. The cut is
  // therefore complete with the finger still down, and lifting it afterwards changes nothing.
  EXPECT_FALSE(scene->getKnife()->isTouching());
  EXPECT_FALSE(scene->isDragUnfinished());
  game.touchEnd(0, at + Vec2(0.f, -45.f));
  ASSERT_TRUE(game.stepUntil([&] { return scene->getOnionState() == P007_01::kOnionStanding; }, 3.f));
  ASSERT_TRUE(knifeReadyOn(onion));
  EXPECT_FLOAT_EQ(onion->getRotation(), 0.f);
  // The knife waits at the first guide's upper end.
  engine::Node* guide = onion->getChildByName("linecut_01");
  EXPECT_NEAR(scene->getKnife()->getPositionY(), CookingStep::worldPositionOf(guide).y + 200.f, 0.5f);

  // The first line drawn all the way; the second let go half way and cut by the knife itself.
  drawKnifeDown(210.f);
  // A guide is 200 points long, so drawing 210 runs past its end and finishes the line within the
  // touch.
  EXPECT_TRUE(onion->getChildByName("onion_line01")->isVisible());
  ASSERT_TRUE(knifeReadyOn(onion));
  engine::Node* second = onion->getChildByName("linecut_02");
  EXPECT_NEAR(scene->getKnife()->getPositionX(), CookingStep::worldPositionOf(second).x, 0.5f);
  drawKnifeDown(80.f);
  // Only 80 of the 200 points were drawn, so the knife has to finish the line alone, and the line
  // is not shown until it gets there.
  EXPECT_TRUE(scene->isDragUnfinished());
  EXPECT_FALSE(onion->getChildByName("onion_line02")->isVisible()) << "the knife still travels";
  // 120 points left at 600 points a second.
  game.stepSeconds(0.25f);
  // The remaining 120 points take 0.2 s, which fits in the quarter second just stepped.
  EXPECT_TRUE(onion->getChildByName("onion_line02")->isVisible());
  EXPECT_EQ(scene->getOnionState(), P007_01::kOnionSlicing);
  EXPECT_EQ(scene->getCutMode(onion), P007_01::CutMode::Tap);
}

TEST_F(P007_01Test, EachOnionSliceThrowsEightChipsThatStopAtTheEdgesOfTheirBand) {
  ASSERT_NE(enter(), nullptr);
  cutCarrotAndLemon();
  // More than the head's 60-point span, so this one stroke takes the head off.
  drawKnifeDown(80.f);
  for (int line = 0; line < 2; ++line) {
    // Compares with >= because the state may already have moved past standing, which relies on the
    // order of the state values.
    ASSERT_TRUE(game.stepUntil([&] { return scene->getOnionState() >= P007_01::kOnionStanding; }, 3.f));
    ASSERT_TRUE(knifeReadyOn(scene->getOnion()));
    drawKnifeDown(210.f);
  }
  ASSERT_TRUE(game.stepUntil([&] { return scene->getOnionState() == P007_01::kOnionSlicing; }, 3.f));
  ASSERT_TRUE(knifeReadyOn(scene->getOnion()));
  ASSERT_NE(scene->getWorld(), nullptr);
  engine::Node* chips = scene->getChipLayer();
  // The first chip's angle is drawn until it lies within 15 degrees of straight up or down: 10
  // and 74 are drawn again, 75 is taken; the others take 285 at once.
  engine::Random::scriptRand({10, 74, 75, 285, 285, 285, 285, 285, 285, 285});
  // The first chip uses three of the ten numbers and the other seven one each. None left over
  // means that exactly eight chips drew an angle, and that refused ones were drawn again.
  tapKnife(1);
  game.stepSeconds(0.2f);
  EXPECT_EQ(engine::Random::scriptedRandLeft(), 0u);
  EXPECT_EQ(chipsIn(chips), 8);
  for (engine::Node* chip : chips->getChildren()) {
    b2Body* body = bodyOf(chip);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsFixedRotation());
    EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.9f);
  }
  // Two more taps add sixteen chips to the first eight, and the third slice completes the onion.
  tapKnife(2);
  game.stepSeconds(0.2f);
  EXPECT_EQ(chipsIn(chips), 24);
  EXPECT_EQ(scene->getOnionState(), P007_01::kOnionDone);
  // The chips settle inside their band.
  game.stepSeconds(3.f);
  const engine::Rect band = chips->getBoundingBox();
  for (engine::Node* chip : chips->getChildren()) {
    EXPECT_TRUE(band.containsPoint(CookingStep::worldPositionOf(chip)));
  }
}

TEST_F(P007_01Test, AChipStopsAtAWallButNotAtAnotherChip) {
  ASSERT_NE(enter(), nullptr);
  // No vegetable is cut in this test, so the physics world is set up by hand before any body can
  // be added.
  scene->initBox2dWorld();
  SimpleBox2d* world = scene->getWorld();
  ASSERT_NE(world, nullptr);
  engine::Node* band = scene->getChipLayer();
  // Places the sprite first and adds its body afterwards, so the body starts from the shifted
  // position. Rotation is fixed, as it is for the chips thrown by a real slice.
  auto chipAt = [&](const Vec2& offset, const b2Vec2& velocity) {
    VoSprite* chip = VoSprite::create(P007_01::kChipImage, true);
    band->addChild(chip);
    chip->setPositionFromNode(band);
    chip->setPosition(chip->getPosition() + offset);
    b2Body* body = world->addBodyByPlist(chip, 2, P007_01::kChipShapeFile, P007_01::kChipShape, 0.f);
    body->SetFixedRotation(true);
    body->SetLinearVelocity(velocity);
    return body;
  };
  // One chip runs into a resting one in the middle of the band; a third runs into its right wall.
  b2Body* left = chipAt(Vec2(-60.f, 0.f), b2Vec2(3.f, 0.f));
  b2Body* right = chipAt(Vec2(0.f, 0.f), b2Vec2(0.f, 0.f));
  b2Body* runner = chipAt(Vec2(170.f, 0.f), b2Vec2(4.f, 0.f));
  // Sixty steps make one second. At 32 points a unit the chips start 1.875 units apart, which
  // speed 3 covers in about 0.63 s, so the collision falls well inside it.
  for (int n = 0; n < 60; ++n) world->update(1.f / 60.f);
  EXPECT_GT(right->GetLinearVelocity().x, 0.5f) << "the chip it ran into goes on";
  // A collision passes speed from one chip to the other, so their sum stays near the starting 3.
  // Had the contact stopped them as a wall does, it would be near zero.
  EXPECT_GT(left->GetLinearVelocity().x + right->GetLinearVelocity().x, 2.f) << "chips do not stop each other";
  EXPECT_FLOAT_EQ(runner->GetLinearVelocity().Length(), 0.f) << "the wall stopped it";
  // Shows that the runner did move right before it stopped, so its zero speed comes from the wall.
  EXPECT_GT(runner->GetPosition().x * 32.f, CookingStep::worldPositionOf(band).x + 170.f);
}

TEST_F(P007_01Test, TheClockStartsAtTheFirstKnifeTouchAndTheStepHandsOverThreeSecondsAfterTheKnifeIsHome) {
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(knifeReadyOn(scene->getCarrot()));
  // Forty seconds of looking count for nothing.
  game.stepSeconds(40.f);
  // This fixture does not reset the score, so the gain is measured from here. Had the forty
  // seconds been counted, the grade would have been the lowest.
  const int before = GameSaveData::getInstance()->getScore();
  game.clearAsked();
  // The helper's own fatal failures would merely return from it; this wrapper makes them end the
  // test as well.
  ASSERT_NO_FATAL_FAILURE(liver_fingers::cutEverything(game, scene));
  const int64_t finishedAt = game.now();
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), before + 100) << "a quick cutting is perfect";
  EXPECT_LT(scene->getKnife()->getPosition().distance(scene->getKnife()->getSavedPosition()), 0.5f);
  ASSERT_NE(scene->backButton, nullptr);
  EXPECT_FALSE(scene->backButton->isEnabled()) << "no way back once the hand-over began";
  // Pressing back now must have no effect, which the count of exactly one requested scene confirms
  // below.
  game.pressBack();
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() != GAME_NONE; }, 5.f));
  ASSERT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_EQ(game.scenesAsked()[0].number, GAME_P007_02);
  // The end of cutting is read a little after the knife came home, so the three-second pause is
  // checked with 100 milliseconds to spare.
  EXPECT_GE(game.scenesAsked()[0].atMilliseconds - finishedAt, 2900);
  EXPECT_NE(game.waitForScene(GAME_P007_02, 10.f), nullptr);
}

}  // namespace
