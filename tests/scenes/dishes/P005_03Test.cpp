/*
 * Checks the blender step twice over: first its rules as plain functions, then the scene that
 * applies them while a finger holds the button. The scene tests share one order: a fruit is
 * dropped into the jug, pieces and ice fall in a Box2D world, the lid closes, and then the button
 * can be held. Holding raises the speed, fills the bar and moves the juice, and a full bar leads
 * to the score and the serving step. Speed changes come on half-second ticks, while the bar fills
 * by frames, so the waits are chosen to land between ticks.
 */
#include "scenes/dishes/P005_03.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Random.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressVertical.h"
#include "gameplay/QeClippingNode.h"
#include "gameplay/SimpleBox2d.h"
#include "gameplay/TipArrowSprite.h"
#include "scenes/dishes/BlenderRules.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "DrinkFingers.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using namespace drink_fingers;

namespace {

// Reads the node's user data as its physics body. The cast is unchecked, so pass only nodes whose
// user data holds a b2Body; a null node or empty user data gives null.
b2Body* bodyOf(engine::Node* node) { return node ? static_cast<b2Body*>(node->getUserData()) : nullptr; }

// ----- the blender's rules -----

TEST(BlenderRulesTest, TheSpeedOfAHoldGrowsByItsTicksAndPicksTheLevel) {
  struct Case {
    int heldTicks;
    float speed;
    int level;
  };
  // Each tick adds 0.5 up to a top of 6: 7 ticks give 3.5, 12 give 6, and 40 still give 6. Level 2
  // starts at a speed of 2 and level 3 at 4, which is why 3 and 4 ticks, and 7 and 8, are tested
  // side by side.
  for (const Case& c : {Case{1, 0.5f, 1}, Case{3, 1.5f, 1}, Case{4, 2.f, 2}, Case{7, 3.5f, 2}, Case{8, 4.f, 3},
                        Case{11, 5.5f, 3}, Case{12, 6.f, 3}, Case{40, 6.f, 3}}) {
    EXPECT_FLOAT_EQ(BlenderRules::addV(static_cast<float>(c.heldTicks)), c.speed) << c.heldTicks;
    EXPECT_EQ(BlenderRules::levelOf(true, c.speed), c.level) << c.heldTicks;
  }
}

TEST(BlenderRulesTest, AfterAReleaseTheSpeedFallsByOneTwoThreeToIdle) {
  struct Case {
    float from;
    std::vector<float> speeds;
    std::vector<int> levels;
  };
  // The amount taken off grows with the tick: 6 - 1 = 5, 5 - 2 = 3, 3 - 3 = 0. From 1.5 the second
  // tick would give 0.5 - 2 = -1.5, which stops at 0.
  for (const Case& c : {Case{6.f, {5.f, 3.f, 0.f}, {3, 2, 0}}, Case{1.5f, {0.5f, 0.f}, {1, 0}},
                        Case{0.f, {0.f}, {0}}}) {
    float speed = c.from;
    for (size_t tick = 0; tick < c.speeds.size(); ++tick) {
      // Each result feeds the next call, and the tick number counts from 1 at the release.
      speed = BlenderRules::subV(speed, static_cast<float>(tick + 1));
      EXPECT_FLOAT_EQ(speed, c.speeds[tick]) << c.from << " tick " << tick + 1;
      EXPECT_EQ(BlenderRules::levelOf(false, speed), c.levels[tick]) << c.from << " tick " << tick + 1;
    }
  }
}

TEST(BlenderRulesTest, TheJuiceStripDriftsRisesToItsTargetAndWrapsBehindTheOther) {
  const float width = 240.f;
  // Rises only while at or below the target.
  BlenderRules::Strip strip = BlenderRules::juiceTick({0.f, -10.f, width, -10.f}, -10.f, width);
  // One tick moves the strip 2 points left and, here, 1 point up, from -10 to -9. The second tick
  // starts above the target of -10, so the height stays at -9.
  EXPECT_FLOAT_EQ(strip.firstX, -2.f);
  EXPECT_FLOAT_EQ(strip.firstY, -9.f);
  strip = BlenderRules::juiceTick(strip, -10.f, width);
  EXPECT_FLOAT_EQ(strip.firstY, -9.f);
  // The first gone a whole width left joins the second's right end.
  strip = BlenderRules::juiceTick({-width + 1.f, 0.f, 1.f, 5.f}, -100.f, width);
  // The first layer goes from -239 to -241, past a whole width of 240, while the second goes from
  // 1 to -1. The first is put at -1 + 240 - 1 = 238, overlapping the second by a point, and takes
  // over its height of 5.
  EXPECT_FLOAT_EQ(strip.firstX, -1.f + width - 1.f);
  EXPECT_FLOAT_EQ(strip.firstY, 5.f);
  EXPECT_FLOAT_EQ(BlenderRules::juiceTargetY(0.5f, 300.f, 300.f), -75.f);
}

TEST(BlenderRulesTest, TheBlendingIsGradedByItsSecondsFromTheFirstPress) {
  struct Case {
    float seconds;
    int grade;
  };
  // The limits belong to the slower grade: 10 s is already grade 1 and 15 s grade 2. A full bar
  // needs about 8.3 s of holding, so grade 0 leaves under 2 s for pauses.
  for (const Case& c : {Case{8.4f, 0}, Case{9.99f, 0}, Case{10.f, 1}, Case{14.99f, 1}, Case{15.f, 2}}) {
    EXPECT_EQ(BlenderRules::gradeOf(c.seconds), c.grade) << c.seconds;
  }
}

// ----- the step -----

// The blender step playing through the real switch, with the serving step standing in after it.
class P005_03Test : public ::testing::Test {
 public:
  P005_03* enterStep() { return enterBlenderStep(game); }
  // Brings the step to where the button can be pressed. Null means that either the scene was not
  // entered or the lid did not close, so callers assert before going on.
  P005_03* enterReadyStep(const char* fruit = "garnish01") {
    P005_03* scene = enterStep();
    if (!scene || !dropFruitAndWaitForTheLid(game, scene, fruit)) return nullptr;
    return scene;
  }

  GameHarness game;
  ScopedSceneRegistration servingStep{GAME_P005_04, &test_support::StandInScene<GAME_P005_04>::create,
                                      &test_support::StandInScene<GAME_P005_04>::preload};
};

TEST_F(P005_03Test, TheFruitDropIsDecidedByTheMarkOfTheLastMove) {
  P005_03* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  const Vec2 jug = game.worldPoint("food_touch_layer");
  auto* fruit = dynamic_cast<VoLayer*>(game.findNode("garnish03"));

  // Over the jug, then away: the last move decides, and the fruit goes home.
  game.clearAsked();
  // The last argument is the point of the lift. Here the lift is over the jug and the last move is
  // not; the drag further down turns this round, so judging by the lift would fail both.
  dragFruit(game, "garnish03", {jug, jug + Vec2(2.f, 0.f), {300.f, 600.f}}, jug);
  EXPECT_TRUE(game.wasSoundAsked("Common:take"));
  game.stepSeconds(0.3f);
  EXPECT_TRUE(fruit->isVisible());
  EXPECT_TRUE(fruit->isEnabled());
  EXPECT_EQ(fruit->getUserRef(), nullptr) << "its copy is gone";
  EXPECT_EQ(scene->getFruitKind(), -1);

  // Last move over the jug, lifted far from it: dropped.
  game.clearAsked();
  // Set to another kind first, so that the 2 read below must come from this drop.
  GameSaveData::getInstance()->setP005FoodKind1(0);
  dragFruit(game, "garnish03", {{300.f, 600.f}, jug, jug + Vec2(2.f, 0.f)}, {300.f, 600.f});
  game.stepSeconds(0.2f);
  // Fruit kinds count from 0 while the names count from 1, so garnish03 is kind 2.
  EXPECT_EQ(scene->getFruitKind(), 2);
  EXPECT_EQ(GameSaveData::getInstance()->getP005FoodKind1(), 2);
  EXPECT_EQ(soundCount(game, "P005:006"), 2) << "once as it lands, once as it falls in pieces";
  EXPECT_FALSE(fruit->isVisible()) << "the used fruit stays away from the board";
  EXPECT_FALSE(scene->getSideBoard()->isEnabled());
  ASSERT_EQ(scene->getJug().getPieces().size(), 5u);

  // A second fruit cannot be had: the board has gone.
  game.stepSeconds(0.6f);
  EXPECT_GT(scene->getSideBoard()->getPositionWorld().x, scene->visibleRect.getMaxX());
}

TEST_F(P005_03Test, PiecesStartWithTheirRandomVelocityAndIceFallsAtRestUnderHeavyGravity) {
  P005_03* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  SimpleBox2d* world = scene->getJug().getWorld();
  ASSERT_NE(world, nullptr);
  EXPECT_FLOAT_EQ(world->getWorld()->GetGravity().y, -100.f);
  EXPECT_FALSE(world->getWorld()->GetAllowSleeping());

  const Vec2 jug = game.worldPoint("food_touch_layer");
  dragFruit(game, "garnish01", {jug, jug + Vec2(2.f, 0.f)}, jug);
  // The angles of the five pieces, two draws each, used as whole radians; before them the two
  // sounds of the landing draw their files.
  const std::vector<int> draws = {1, 2, 3, 359, 180, 0, 90, 45, 7, 300};
  // The two leading zeros are used up by the sounds. Without them each piece would get angles
  // shifted by two draws. The script is set after the drag, so draws made during the drag cannot
  // eat into it.
  std::vector<int> script = {0, 0};
  script.insert(script.end(), draws.begin(), draws.end());
  engine::Random::scriptRand(script);
  ASSERT_TRUE(game.stepUntil([&] { return scene->getJug().getPieces().size() == 5u; }, 1.f));
  // Seen after the world's first step of that frame: a frame of gravity, then the damping.
  const float frame = 1.f / 60.f;
  // Box2D adds gravity to the velocity first and then divides by 1 + time step * damping, here 1 /
  // 1.015, or about 0.985. The expected values below follow that order.
  const float damped = 1.f / (1.f + frame * 0.9f);
  for (size_t i = 0; i < 5; ++i) {
    b2Body* body = bodyOf(scene->getJug().getPieces()[i]);
    ASSERT_NE(body, nullptr);
    // Piece i takes draws 2i and 2i + 1, the first for the sine and the second for the cosine.
    // Piece 2 gets 180 and 0, so its upward speed is (10 * 1 - 1.667) * 0.985, about 8.21.
    const float a = static_cast<float>(draws[2 * i]);
    const float b = static_cast<float>(draws[2 * i + 1]);
    EXPECT_NEAR(body->GetLinearVelocity().x, 10.f * std::sin(a) * damped, 1e-3f) << i;
    EXPECT_NEAR(body->GetLinearVelocity().y, (10.f * std::cos(b) - 100.f * frame) * damped, 1e-3f) << i;
    EXPECT_TRUE(body->IsFixedRotation());
    EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.9f);
  }
  // The script was set through a static call and does not end with the fixture, so it is emptied
  // here, before the ice falls.
  engine::Random::scriptRand({});

  const int64_t piecesAt = game.now();
  game.clearAsked();
  ASSERT_TRUE(game.stepUntil([&] { return scene->getJug().getPieces().size() == 10u; }, 2.f));
  EXPECT_NEAR(static_cast<float>(game.now() - piecesAt) / 1000.f, 1.f, 0.05f);
  EXPECT_TRUE(game.wasSoundAsked("P005:016"));
  // Indices 5 to 9 are the ice, added behind the five fruit pieces. Starting at rest, each has
  // after one frame only gravity's share: -1.667 * 0.985, about -1.64.
  for (size_t i = 5; i < 10; ++i) {
    b2Body* body = bodyOf(scene->getJug().getPieces()[i]);
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 0.f) << i;
    EXPECT_NEAR(body->GetLinearVelocity().y, -100.f * frame * damped, 1e-3f) << i;
  }
  EXPECT_TRUE(scene->getProgressBar()->isVisible());
}

TEST_F(P005_03Test, TheLidGoesOnThenTheButtonTakesAPressAndTheContentsHangOnTheJugsBone) {
  P005_03* scene = enterStep();
  ASSERT_NE(scene, nullptr);
  EXPECT_FALSE(scene->getLid()->isEnabled()) << "the lid never takes a touch";
  game.clearAsked();
  ASSERT_TRUE(dropFruitAndWaitForTheLid(game, scene, "garnish04"));
  EXPECT_TRUE(game.wasSoundAsked("P005:007"));
  EXPECT_FALSE(scene->getLid()->isEnabled());
  ASSERT_NE(scene->getArrow(), nullptr);
  game.stepSeconds(1.2f);
  EXPECT_TRUE(scene->getArrow()->isVisible()) << "the button's arrow hint starts a second after the lid";

  QeClippingNode* clipping = scene->getJug().getClipping();
  ASSERT_NE(clipping, nullptr);
  VoSkeletonAnimation* jug = scene->getJug().getJugSkeleton();
  const float height = scene->getJug().getJugShape()->getContentSize().height;
  game.step();
  // The bone's position is in the skeleton's own space. The offset is added there and the sum
  // converted, so both sides are compared in world points whatever the parents are.
  const Vec2 expected = jug->convertToWorldSpace(jug->getBonePosition("bone6") + Vec2(-14.f, height / 2.f));
  EXPECT_LT(CookingStep::worldPositionOf(clipping).distance(expected), 0.5f);
  EXPECT_FLOAT_EQ(clipping->getRotation(), 0.f);
  EXPECT_FLOAT_EQ(clipping->getScaleX(), 1.f);
  for (VoSprite* piece : scene->getJug().getPieces()) EXPECT_EQ(piece->getParent(), scene->getJug().getPiecesLayer());
  // The juice strip waits just below the jug's bottom, two pictures wide.
  VoLayer* first = scene->getJug().getFirstJuiceLayer();
  VoLayer* second = scene->getJug().getSecondJuiceLayer();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(first->getPositionY(), -300.f);
  // One strip width of 240 to the right, so the two layers meet without a gap.
  EXPECT_FLOAT_EQ(second->getPositionX(), 240.f);
  EXPECT_FALSE(scene->isBlendScheduled());
}

TEST_F(P005_03Test, AHoldRaisesTheLevelLoopsPileUpAndAfterTheReleaseTheyFade) {
  P005_03* scene = enterReadyStep();
  ASSERT_NE(scene, nullptr);
  VoSkeletonAnimation* jug = scene->getJug().getJugSkeleton();
  game.clearAsked();
  // The false leaves finger 1 down, so the hold goes on through the waits below until the test
  // lifts that finger itself.
  holdButton(game, scene, 0.55f, false);
  EXPECT_TRUE(scene->isBlendScheduled());
  EXPECT_TRUE(game.wasSoundAsked("P005:008"));
  EXPECT_TRUE(scene->isHolding());
  EXPECT_EQ(scene->getCurrentLevel(), 1);
  EXPECT_STREQ(jug->getAnimationName(0), "aniLevel1");
  EXPECT_STREQ(scene->getLid()->getAnimationName(0), "aniLevel1");
  EXPECT_TRUE(Common::sound.isPlaying("P005:009"));
  // Kept only to compare addresses: setting the animation again would put a new entry on the
  // track.
  const auto* levelOneEntry = jug->getCurrent(0);
  game.stepSeconds(1.f);
  EXPECT_EQ(jug->getCurrent(0), levelOneEntry) << "the same level plays on, not restarted";

  // Tick 4 (2 s): level 2; tick 8 (4 s): level 3 with every loop sounding.
  game.stepSeconds(0.6f);
  // About 2.15 s have been held, so the fourth tick has passed: 4 * 0.5 = 2, the start of level 2.
  // Two seconds later it is the eighth, with 8 * 0.5 = 4.
  EXPECT_EQ(scene->getCurrentLevel(), 2);
  EXPECT_TRUE(Common::sound.isPlaying("P005:009")) << "the lower loop keeps playing";
  EXPECT_TRUE(Common::sound.isPlaying("P005:010"));
  EXPECT_FALSE(scene->getShakeNode()->isVisible());
  game.stepSeconds(2.f);
  EXPECT_EQ(scene->getCurrentLevel(), 3);
  EXPECT_FLOAT_EQ(scene->getBlendSpeed(), 4.f);
  EXPECT_TRUE(scene->getShakeNode()->isVisible());
  for (const char* loop : {"P005:009", "P005:010", "P005:011"}) EXPECT_TRUE(Common::sound.isPlaying(loop)) << loop;
  game.stepSeconds(4.f);
  EXPECT_FLOAT_EQ(scene->getBlendSpeed(), 6.f) << "never past its top";

  // Let go at the top speed: 5, 3, then idle; the loops fade out over a second each.
  game.touchEnd(1, GameHarness::worldPoint(scene->getButton()));
  game.step();
  EXPECT_FALSE(scene->getShakeNode()->isVisible());
  const float filled = scene->getProgressBar()->getCurRate();
  // The release falls somewhere between two ticks, so the test waits for the first drop in speed
  // instead of a fixed time. From there, steps of 0.5 s land on the following ticks.
  ASSERT_TRUE(game.stepUntil([&] { return scene->getBlendSpeed() < 6.f; }, 0.6f));
  EXPECT_FLOAT_EQ(scene->getBlendSpeed(), 5.f);
  EXPECT_EQ(scene->getCurrentLevel(), 3);
  game.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(scene->getBlendSpeed(), 3.f);
  EXPECT_EQ(scene->getCurrentLevel(), 2);
  EXPECT_STREQ(jug->getAnimationName(0), "aniLevel2");
  game.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(scene->getBlendSpeed(), 0.f);
  EXPECT_EQ(scene->getCurrentLevel(), 0);
  EXPECT_STREQ(jug->getAnimationName(0), "aniIdle");
  EXPECT_STREQ(scene->getBlender()->getAnimationName(0), "aniIdle");
  game.stepSeconds(1.2f);
  for (const char* loop : {"P005:009", "P005:010", "P005:011"}) EXPECT_FALSE(Common::sound.isPlaying(loop)) << loop;
  EXPECT_FLOAT_EQ(scene->getProgressBar()->getCurRate(), filled) << "the bar fills only while held";
  EXPECT_FALSE(scene->isComplete());

  // A new hold starts again from the first tick's speed.
  holdButton(game, scene, 0.55f, false);
  EXPECT_FLOAT_EQ(scene->getBlendSpeed(), 0.5f);
  EXPECT_EQ(scene->getCurrentLevel(), 1);
  game.touchEnd(1, GameHarness::worldPoint(scene->getButton()));
  game.step();
}

TEST_F(P005_03Test, ATapShorterThanATickLeavesTheSpeedAndTheBar) {
  P005_03* scene = enterReadyStep();
  ASSERT_NE(scene, nullptr);
  // Let the tick clock run from a first press, then tap between two ticks.
  holdButton(game, scene, 0.05f);
  // The first tick comes at 0.5 s and the next at 1 s. The tap below lasts from about 0.65 s to
  // 0.75 s, so no tick sees the button held.
  game.stepSeconds(0.6f);
  const float rate = scene->getProgressBar()->getCurRate();
  holdButton(game, scene, 0.1f);
  game.stepSeconds(1.f);
  EXPECT_FLOAT_EQ(scene->getBlendSpeed(), 0.f);
  // The bar gains 0.2 of 100 in a frame, so 0.1 s at 60 frames a second allows at most 6 * 0.002 =
  // 0.012.
  EXPECT_LE(scene->getProgressBar()->getCurRate() - rate, 0.1f * 0.2f / 100.f * 60.f);
}

// Runs the blender fixture once for each frame length, given in seconds.
class P005_03StripTest : public P005_03Test, public ::testing::WithParamInterface<float> {};

TEST_P(P005_03StripTest, TheJuiceStripDriftsTwoHundredPointsASecondWhateverTheFrameRate) {
  const float dt = GetParam();
  P005_03* scene = enterReadyStep();
  ASSERT_NE(scene, nullptr);
  VoLayer* first = scene->getJug().getFirstJuiceLayer();
  VoLayer* second = scene->getJug().getSecondJuiceLayer();
  ASSERT_NE(first, nullptr);
  const Vec2 button = GameHarness::worldPoint(scene->getButton());
  game.touchBegin(1, button);
  // Plays one frame with the button down before the starting positions are read, so the measured
  // second lies wholly inside the hold.
  game.step(1, dt);
  // One second of frames from here, whatever their length.
  const Vec2 firstBefore = first->getPosition();
  const Vec2 secondBefore = second->getPosition();
  game.stepSeconds(1.f, dt);
  // The tolerance is one tick of 2 points, since a tick may fall just inside or outside the
  // second; for the height it is 1 point. A drift of 200 also stays short of the 240 at which a
  // layer would jump to the other end.
  EXPECT_NEAR(first->getPositionX(), firstBefore.x - 200.f, 2.01f);
  EXPECT_NEAR(second->getPositionX(), secondBefore.x - 200.f, 2.01f);
  EXPECT_NEAR(first->getPositionY(), firstBefore.y + 100.f, 1.01f) << "rising 100 points a second below its target";
  game.touchEnd(1, button);
  game.step(1, dt);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, P005_03StripTest, ::testing::Values(1.f / 60.f, 1.f / 30.f));

TEST_F(P005_03Test, PiecesAndIceStayInTheJugAsItsInsideSinksWithItsNode) {
  P005_03* scene = enterReadyStep();
  ASSERT_NE(scene, nullptr);
  VoSprite* jugBody = scene->getJug().getJugBodyNode();
  b2Body* ground = scene->getJug().getWorld()->getBodyGround();
  // Holds the jug node's world height after the first second, which is the starting point for
  // measuring how far it sinks.
  float groundAtOne = 0.f;
  const Vec2 button = GameHarness::worldPoint(scene->getButton());
  game.touchBegin(1, button);
  for (int second = 0; second < 6; ++second) {
    game.stepSeconds(1.f);
    const Vec2 centre = jugBody->getPositionWorld();
    if (second == 0) groundAtOne = centre.y;
    // The physics world counts 32 points to its unit, so body positions are multiplied by 32
    // before they are compared with the node.
    EXPECT_NEAR(ground->GetPosition().x * 32.f, centre.x, 0.5f);
    EXPECT_NEAR(ground->GetPosition().y * 32.f, centre.y, 0.5f);
    for (VoSprite* piece : scene->getJug().getPieces()) {
      const Vec2 at = piece->getPositionWorld() - centre;
      EXPECT_LT(std::fabs(at.x), 100.f) << "second " << second;
      EXPECT_GT(at.y, -130.f) << "second " << second;
      EXPECT_LT(at.y, 330.f) << "second " << second;
    }
  }
  // Each restarted move loses its first frame, so a little under 15 points a second.
  EXPECT_NEAR(groundAtOne - jugBody->getPositionWorld().y, 5.f * 15.f, 3.f) << "15 points a second while held";
  game.touchEnd(1, button);
  game.step();
}

TEST_F(P005_03Test, AFullBarGradesTheTimeFromTheFirstPressAndHandsOver) {
  P005_03* scene = enterReadyStep();
  ASSERT_NE(scene, nullptr);
  GameSaveData* save = GameSaveData::getInstance();
  save->setScore(0);
  const Vec2 button = GameHarness::worldPoint(scene->getButton());
  game.touchBegin(1, button);
  ASSERT_TRUE(game.stepUntil([&] { return scene->isComplete(); }, 12.f));
  const int64_t doneAt = game.now();
  const float seconds = static_cast<float>(doneAt - scene->getFirstPressTime()) / 1000.f;
  // The bar needs 500 frames at 60 a second, about 8.33 s. That is under the 10 s limit, so the
  // score below is the full 100.
  EXPECT_NEAR(seconds, 500.f / 60.f, 0.6f) << "a full bar takes 500 frames of holding";
  EXPECT_EQ(save->getScore(), 100);
  EXPECT_FALSE(scene->getButton()->isEnabled());
  EXPECT_EQ(scene->getArrow(), nullptr);
  EXPECT_STREQ(scene->getJug().getJugSkeleton()->getAnimationName(0), "aniIdle");
  EXPECT_FALSE(scene->backButton->isEnabled()) << "no way back once the hand-over began";
  game.touchEnd(1, button);
  game.clearAsked();
  // Longer than the loops' fade of one second, so none of them may still sound afterwards.
  game.stepSeconds(1.2f);
  for (const char* loop : {"P005:009", "P005:010", "P005:011"}) EXPECT_FALSE(Common::sound.isPlaying(loop)) << loop;
  ASSERT_TRUE(game.stepUntil([&] { return game.lastSceneAsked() != GAME_NONE; }, 4.f));
  EXPECT_EQ(game.lastSceneAsked(), GAME_P005_04);
  EXPECT_GE(game.scenesAsked().back().atMilliseconds - doneAt, 2950);
  EXPECT_NE(game.waitForScene(GAME_P005_04, 10.f), nullptr);
}

}  // namespace
