/*
 * Checks the GameUtils helpers by their effect on live nodes, sounds, stored settings, skeletons
 * and drawn pixels. Most tests use a fixture that starts a scene on the pack's files and steps
 * simulated time, so an animation is started, run past its computed end and then read back. A
 * second fixture draws with GL and is skipped where there is none. Much of the state is global:
 * the search paths, the sound records, the random source, the stored settings and the shader
 * cache. Tests that change it clear, reseed or restore it around their own steps, and the order of
 * those steps matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/testing/GraphicsHarness.h"
#include "engine/testing/TestHarness.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/UnionData.h"
#include "platform/JavaBridge.h"
#include "platform/ResourceFolders.h"
#include "shell/Common.h"
#include "shell/ParticleSystemQuadEx.h"
#include "support/LogCapture.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// Both points handed to setTouchInfo are the same, so the touch shows no movement. It is returned
// by value, and tests pass its address only for the length of a call.
engine::Touch touchAt(const Vec2& point) {
  engine::Touch touch;
  touch.setTouchInfo(0, point, point);
  return touch;
}

// A plain node of a given box: content w x h, anchor at its lower-left corner, at `position`.
Node* box(Node* parent, const Vec2& position, const Size& size, float scale = 1.f) {
  Node* n = Node::create();
  n->setContentSize(size);
  // With the anchor at zero the box covers position to position + size x scale in the parent's
  // space, which is what the coordinates in the tests are worked out from.
  n->setAnchorPoint(Vec2::ZERO);
  n->setPosition(position);
  n->setScale(scale);
  // The parent holds the node from here on; the returned pointer is borrowed.
  parent->addChild(n);
  return n;
}

// A running scene on the pack's files; the sound controller starts without records.
class GameUtilsTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The paths must be saved before ResourceFolders::use changes them, since TearDown puts this
    // copy back.
    savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
    ResourceFolders::use("", POMEL_PACK_DIR, POMEL_RESOURCES_DIR);
    // Sound records outlive a test. One left over would satisfy a later check that a key has been
    // played.
    Common::sound.clearAllExcept(std::vector<std::string>{});
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    harness.step();
  }
  void TearDown() override {
    Common::sound.clearAllExcept(std::vector<std::string>{});
    engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
  }
  // 10 ms frames, which keeps the 0.05 s margins around expected times several frames wide.
  void run(float seconds) { harness.stepSeconds(seconds, 1.f / 100.f); }

  engine::TestHarness harness;
  engine::Scene* scene = nullptr;
  std::vector<std::string> savedPaths;
};

// The box covers 100..140 by 50..70. The same points are tried as plain points and as touches, and
// the answers have to agree.
TEST_F(GameUtilsTest, PointAndCircleHitTests) {
  Node* n = box(scene, Vec2(100, 50), Size(40, 20));
  struct Case {
    Vec2 point;
    bool inBox;
  };
  for (const Case& c : std::vector<Case>{{Vec2(100, 50), true},
                                         {Vec2(140, 70), true},  // edges count
                                         {Vec2(120, 60), true},
                                         {Vec2(140.5f, 60), false},
                                         {Vec2(99, 60), false}}) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(GameUtils::isPointInsideNode(c.point, n), c.inBox);
    EXPECT_EQ(GameUtils::isPointInsideNode(c.point, n, Size(0.1f, 0.1f)), c.inBox) << "the size is not used";
    engine::Touch touch = touchAt(c.point);
    EXPECT_EQ(GameUtils::isTouchInsideNode(&touch, n), c.inBox);
  }
  struct CircleCase {
    Vec2 point;
    float radius;
    bool inside;
  };
  // The circle is centred on the node's position, (100, 50), not on the middle of its box. From
  // there (130, 90) is 30 across and 40 up, exactly 50 away, so the rim counts; (131, 90) is about
  // 50.6 away. Radius 0 accepts only the centre and a negative radius accepts nothing.
  for (const CircleCase& c : std::vector<CircleCase>{{Vec2(100, 50), -1.f, false},
                                                     {Vec2(100, 50), 0.f, true},
                                                     {Vec2(100.5f, 50), 0.f, false},
                                                     {Vec2(130, 90), 50.f, true},
                                                     {Vec2(131, 90), 50.f, false}}) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " r " << c.radius);
    EXPECT_EQ(GameUtils::isPointInsideCircle(c.point, n, c.radius), c.inside);
    engine::Touch touch = touchAt(c.point);
    EXPECT_EQ(GameUtils::isTouchInsideCircle(&touch, n, c.radius), c.inside);
  }
  // With a radius the box's corners fall outside the circle about the content's centre.
  engine::Touch corner = touchAt(Vec2(101, 51));
  engine::Touch centre = touchAt(Vec2(121, 61));
  // This centre is (120, 60), unlike in the circle tests above. (101, 51) lies about 21 away and
  // (121, 61) about 1.4, against a radius of 10.
  EXPECT_FALSE(GameUtils::isTouchInsideNode(&corner, n, 10.f, Size::ZERO));
  EXPECT_TRUE(GameUtils::isTouchInsideNode(&centre, n, 10.f, Size::ZERO));
  // A null node contains no point, and the helpers answer false without reading it.
  EXPECT_FALSE(GameUtils::isPointInsideNode(Vec2::ZERO, nullptr));
  EXPECT_FALSE(GameUtils::isPointInsideCircle(Vec2::ZERO, nullptr, 10.f));
}

TEST_F(GameUtilsTest, OverlapTestsAnswerRightUnderAScaledParent) {
  // On screen A spans x 100..250 and B 300..350: they do not meet, whatever B's parent's scale.
  Node* half = box(scene, Vec2::ZERO, Size(2000, 2000), 0.5f);
  Node* a = box(scene, Vec2(100, 100), Size(150, 50));
  // Under the half-scaled parent, x 600 and width 100 come out as 300..350 on screen. Comparing
  // the raw local numbers of the two nodes would mix two spaces.
  Node* b = box(half, Vec2(600, 200), Size(100, 100));
  EXPECT_FALSE(GameUtils::isNodeIntersectOtherNode(a, b, Size(1, 1), Size(1, 1)));
  a->setPosition(Vec2(160, 100));  // now A spans 160..310
  EXPECT_TRUE(GameUtils::isNodeIntersectOtherNode(a, b, Size(1, 1), Size(1, 1)));
  // Shrunk to a fifth about its centre A spans 220..250 again.
  EXPECT_FALSE(GameUtils::isNodeIntersectOtherNode(a, b, Size(0.2f, 1), Size(1, 1)));

  // The rectangle in the scaled space keeps its centre and is in that space's units.
  const Rect inHalf = GameUtils::getCollideRectInNode(a, half, Size(0.5f, 0.5f));
  // A stands at 160..310 by 100..150, so its centre is (235, 125) on screen and (470, 250) in the
  // half-scaled space. The size is 150 x 50, halved by the factors and doubled by the change of
  // space, so 150 x 50 again.
  EXPECT_NEAR(inHalf.getMidX(), 470.f, 1e-3);
  EXPECT_NEAR(inHalf.getMidY(), 250.f, 1e-3);
  EXPECT_NEAR(inHalf.size.width, 150.f, 1e-3);
  EXPECT_NEAR(inHalf.size.height, 50.f, 1e-3);
  EXPECT_EQ(GameUtils::getCollideRectInNode(nullptr, half, Size(1, 1)), Rect::ZERO);
}

TEST_F(GameUtilsTest, ChangingParentKeepsThePlaceOnScreenAndTheRunningActions) {
  Node* from = box(scene, Vec2(100, 100), Size(10, 10));
  Node* to = box(scene, Vec2(300, 0), Size(10, 10), 2.f);
  Node* n = box(from, Vec2(50, 20), Size(5, 5));
  n->setName("cup");
  n->setLocalZOrder(7);
  // An action in progress has to survive the move. Taking a node out of its parent with cleanup
  // would stop it.
  n->runAction(engine::MoveBy::create(1.f, Vec2(100, 0)));
  GameUtils::layerChange(n, to, 0.f);
  EXPECT_EQ(n->getParent(), to);
  // The node stood at (100, 100) + (50, 20) = (150, 120) on screen. Under the new parent, at x 300
  // and scale 2, that is (-75, 60), so the local position does change.
  EXPECT_EQ(to->convertToWorldSpace(n->getPosition()), Vec2(150, 120));
  EXPECT_EQ(n->getName(), "cup");
  EXPECT_EQ(n->getLocalZOrder(), 7);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);

  // Later, from where it stands then.
  Node* m = box(from, Vec2(0, 0), Size(5, 5));
  m->runAction(engine::MoveTo::create(0.2f, Vec2(40, 0)));
  GameUtils::layerChange(m, to, 0.5f);
  // At 0.4 s the MoveTo has finished but the delay of 0.5 s has not, so the node is still under
  // its first parent.
  run(0.4f);
  EXPECT_EQ(m->getParent(), from);
  run(0.2f);
  EXPECT_EQ(m->getParent(), to);
  // The place is taken when the change happens and not when it was asked for: (140, 100), after
  // the move by 40, instead of (100, 100).
  EXPECT_EQ(to->convertToWorldSpace(m->getPosition()), Vec2(140, 100));

  Vec2 turned;
  // The result comes back through the last argument. A positive angle turns counterclockwise: the
  // point 10 to the right of the centre ends up 10 above it.
  GameUtils::GetRotatePos(Vec2(20, 10), Vec2(10, 10), 90.f, turned);
  EXPECT_NEAR(turned.x, 10.f, 1e-4);
  EXPECT_NEAR(turned.y, 20.f, 1e-4);
}

TEST_F(GameUtilsTest, ASlideInPlaysItsSoundAfterTheDelayAndEndsOnTheTarget) {
  Node* board = box(scene, Vec2(1500, 300), Size(300, 400));
  GameUtils::moveInSlaverLayer(board, Vec2(1200, 300), 0.5f, 0.5f, nullptr);
  // The slide waits 0.5 s. No record may exist at 0.4 s, and one must at 0.6 s, where the sound is
  // still inside a wait of its own.
  run(0.4f);
  EXPECT_EQ(Common::sound.playRecords.count("Common:itemIn"), 0u);
  run(0.2f);
  ASSERT_EQ(Common::sound.playRecords.count("Common:itemIn"), 1u);
  EXPECT_EQ(Common::sound.playRecords.at("Common:itemIn")->state, 1) << "waiting its 0.3 s";
  // The clock is at 1.1 s, past the 0.5 s delay and the 0.5 s slide.
  run(0.5f);
  EXPECT_EQ(board->getPosition(), Vec2(1200, 300));
  int ends = 0;
  GameUtils::moveOutSlaverLayer(board, Vec2(1500, 300), 0.f, 0.5f, engine::CallFunc::create([&ends] { ++ends; }));
  run(0.6f);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(board->getPosition(), Vec2(1500, 300));
  // A null board is ignored; the step passes by returning.
  GameUtils::moveInSlaverLayer(nullptr, Vec2::ZERO, 0.f, 0.5f, nullptr);
}

TEST_F(GameUtilsTest, ABurstBesideANodeIsUnscaledByTheParentAndStaysWhereItStarted) {
  Node* parent = box(scene, Vec2::ZERO, Size(100, 100), 2.f);
  Node* n = box(parent, Vec2(30, 40), Size(10, 10));
  // The burst becomes a sibling of the node. Its place is the node's position plus the offset,
  // (30, 40) + (5, 5), and scale 0.5 cancels the parent's scale of 2, so the burst keeps its own
  // size on screen.
  ParticleSystemQuadEx* burst = GameUtils::playParticle(n, "particles/correct01.plist", Vec2(5, 5), 12, false);
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->getParent(), parent);
  EXPECT_EQ(burst->getLocalZOrder(), 12);
  EXPECT_FLOAT_EQ(burst->getScale(), 0.5f);
  EXPECT_EQ(burst->getPosition(), Vec2(35, 45));
  EXPECT_TRUE(burst->isAutoRemoveOnFinish());
  // The node moves off after the start. The burst is not its child and must not follow.
  n->setPosition(Vec2(80, 80));
  run(0.1f);
  EXPECT_EQ(burst->getPosition(), Vec2(35, 45));

  // This form takes a screen point and makes the burst a child. The node is at (80, 80) under
  // scale 2, so at (160, 160) on screen, and (180, 180) becomes (20, 20) / 2 = (10, 10) inside it.
  ParticleSystemQuadEx* inside = GameUtils::playParticleToNode(n, "particles/correct01.plist", Vec2(180, 180), false, 3);
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->getParent(), n);
  EXPECT_EQ(inside->getPosition(), Vec2(10, 10));

  EXPECT_EQ(GameUtils::playParticle(n, "particles/missing.plist", Vec2::ZERO, 0, false), nullptr);
  EXPECT_EQ(GameUtils::playParticleToNode(n, "particles/missing.plist", Vec2::ZERO, false, 0), nullptr);
  // Only the burst from the successful call is there: a missing file leaves no half-made child
  // behind.
  EXPECT_EQ(n->getChildrenCount(), 1u);
}

TEST_F(GameUtilsTest, ANamedParticleIsStartedOnceAndRestartedByName) {
  Node* n = box(scene, Vec2::ZERO, Size(100, 100));
  GameUtils::onPlayParticle(n, "step01", Vec2(10, 10), "smoke", 4);
  ASSERT_EQ(n->getChildrenCount(), 1u);
  auto* smoke = dynamic_cast<engine::ParticleSystem*>(n->getChildByName("smoke"));
  ASSERT_NE(smoke, nullptr);
  // A named particle must not remove itself when it finishes, because the next call looks it up by
  // name to start it again.
  EXPECT_FALSE(smoke->isAutoRemoveOnFinish());
  EXPECT_EQ(Common::sound.playRecords.count("Effect:step01"), 1u) << "the named particle plays its sound";
  GameUtils::pauseParticle(n, "smoke");
  EXPECT_FALSE(smoke->isActive());
  // Pausing ends the emission but keeps the child and its name, which the restart below depends
  // on.
  EXPECT_EQ(n->getChildByName("smoke"), smoke);
  // The same name finds the existing particle, moves it and starts it again; the child count stays
  // at 1.
  GameUtils::onPlayParticle(n, "step01", Vec2(20, 30), "smoke", 4);
  EXPECT_EQ(n->getChildrenCount(), 1u);
  EXPECT_TRUE(smoke->isActive());
  EXPECT_EQ(smoke->getPosition(), Vec2(20, 30));
  GameUtils::removeParticle(n, "smoke");
  EXPECT_EQ(n->getChildrenCount(), 0u);
  // Removing a name that is already gone and pausing on a null node both do nothing.
  GameUtils::removeParticle(n, "smoke");
  GameUtils::pauseParticle(nullptr, "smoke");
}

TEST_F(GameUtilsTest, TheFingerStrokesThreeTimesAtItsSpeedAndStopsTransparent) {
  Node* finger = box(scene, Vec2::ZERO, Size(10, 10));
  // From (0, 0) to (300, 400) is 500 points, which at 500 points a second makes one second of
  // glide.
  GameUtils::playFingerTip(finger, Vec2(0, 0), Vec2(300, 400), 0.f, 1.f, false, 0, 500.f);
  EXPECT_TRUE(finger->isVisible());
  EXPECT_EQ(finger->getOpacity(), 0);
  EXPECT_NE(finger->getActionByTag(GameUtils::kFingerTipTag), nullptr);
  run(0.1f + 1.f);  // in, one second of move
  EXPECT_NEAR(finger->getPositionX(), 300.f, 1.f);
  // A stroke is 0.1 s in, 1 s of glide and 0.1 s out, so three take 3.6 s. The clock is at 3.55 s
  // here and at 3.65 s after the next step.
  run(0.1f + 1.2f * 2 - 0.05f);
  EXPECT_NE(finger->getActionByTag(GameUtils::kFingerTipTag), nullptr) << "the third stroke";
  run(0.1f);
  EXPECT_EQ(finger->getActionByTag(GameUtils::kFingerTipTag), nullptr);

  GameUtils::playFingerTipRound(finger, Vec2(0, 0), Vec2(300, 400), 0.f, 1.f, true, 1, 500.f);
  run(1.15f);
  EXPECT_GT(finger->getOpacity(), 0);
  GameUtils::stopFingerTip(finger);
  // The opacity is checked without a step in between, so the stop has to clear it at once and not
  // by a fade.
  EXPECT_EQ(finger->getOpacity(), 0);

  // A pending start stopped in time never shows the finger.
  GameUtils::playFingerTip(finger, Vec2(0, 0), Vec2(300, 400), 2.f, 1.f, true, 0, 500.f);
  // The wait runs under a tag of its own, and a stop has to cancel that tag as well as the
  // stroke's.
  EXPECT_NE(finger->getActionByTag(GameUtils::kFingerTipDelayTag), nullptr);
  run(1.f);
  GameUtils::stopFingerTip(finger);
  // Three more seconds pass the rest of the 2 s delay, so a start that was not cancelled would
  // show the finger.
  run(3.f);
  EXPECT_EQ(finger->getOpacity(), 0);
  EXPECT_EQ(finger->getNumberOfRunningActions(), 0u);
  GameUtils::stopFingerTip(nullptr);
}

TEST_F(GameUtilsTest, TheFingerOverSeveralStartsBeginsEachCycleAtAFreshlyShuffledFirstOne) {
  Node* finger = box(scene, Vec2::ZERO, Size(10, 10));
  std::vector<VoSprite*> starts;
  for (float x : {0.f, 100.f, 200.f}) {
    VoSprite* start = VoSprite::create();
    start->setPosition(Vec2(x, 0.f));
    start->saveCurrentPosition();
    // Where it stands now does not count: the hint goes from where it was saved.
    start->setPosition(Vec2(x, 300.f));
    scene->addChild(start);
    starts.push_back(start);
  }
  const Vec2 target(100.f, 500.f);
  const auto startSeen = [&] { return finger->getPosition(); };
  // Accepts only the saved places, at y 0. Had the hint used the current positions, y would be
  // 300.
  const auto onAStart = [](const Vec2& p) {
    return std::fabs(p.y) < 0.5f && (std::fabs(p.x) < 0.5f || std::fabs(p.x - 100.f) < 0.5f || std::fabs(p.x - 200.f) < 0.5f);
  };

  // Seeding makes the shuffle repeatable, so the same call can be compared with itself further
  // down.
  engine::Random::seed(7);
  GameUtils::playFingerTipFromNodes(finger, starts, target, 3.f, 3.f, true, 3);
  // The finger is put on its first start at once, still transparent, although the stroke waits 3
  // s. Only the delay tag is set during that time.
  const Vec2 first = startSeen();
  EXPECT_TRUE(onAStart(first)) << first.x << "," << first.y;
  EXPECT_TRUE(finger->isVisible());
  EXPECT_EQ(finger->getOpacity(), 0);
  EXPECT_NE(finger->getActionByTag(GameUtils::kFingerTipDelayTag), nullptr);
  EXPECT_EQ(finger->getActionByTag(GameUtils::kFingerTipTag), nullptr);
  // The same seed, the same first start.
  engine::Random::seed(7);
  GameUtils::playFingerTipFromNodes(finger, starts, target, 3.f, 3.f, true, 3);
  EXPECT_EQ(startSeen(), first);

  // Three strokes of a glide timed from the first start at 500 points a second, then a pause.
  const float glide = first.distance(target) / 500.f;
  // A stroke adds 0.1 s in and 0.1 s out to the glide, and the pause is 3 s. From x 100 the glide
  // is 1 s and the cycle 6.6 s; from x 0 or 200 the distance is about 510 and the cycle about 6.66
  // s.
  const float cycle = 3.f * (0.2f + glide) + 3.f;
  // 0.05 s past the delay, halfway through the fade in, when the finger must not have moved yet.
  run(3.05f);
  EXPECT_NE(finger->getActionByTag(GameUtils::kFingerTipTag), nullptr);
  EXPECT_EQ(startSeen(), first);
  // The rest of the fade in, the whole glide and 0.02 s of the fade out, so the finger rests on
  // the target.
  run(0.05f + glide + 0.02f);
  EXPECT_NEAR(finger->getPositionX(), target.x, 1.f);
  EXPECT_NEAR(finger->getPositionY(), target.y, 1.f);
  std::set<float> cycleStarts{first.x};
  for (int c = 1; c <= 8; ++c) {
    // From the end of one cycle's first glide to 0.05 s into the next cycle. The step at the
    // loop's end returns to the same phase, so the two steps together are one cycle.
    run(cycle - (0.05f + glide + 0.02f));
    const Vec2 at = startSeen();
    EXPECT_TRUE(onAStart(at)) << "cycle " << c << ": " << at.x << "," << at.y;
    cycleStarts.insert(at.x);
    run(0.05f + glide + 0.02f);
  }
  // Two different starts among the nine cycles seen are enough to show that the order is shuffled
  // again and not fixed by the first draw.
  EXPECT_GE(cycleStarts.size(), 2u);

  GameUtils::stopFingerTip(finger);
  EXPECT_EQ(finger->getOpacity(), 0);
  EXPECT_EQ(finger->getActionByTag(GameUtils::kFingerTipTag), nullptr);
  // Nothing without a finger or a start.
  GameUtils::playFingerTipFromNodes(nullptr, starts, target, 0.f, 1.f, true, 3);
  // An empty list of starts is refused like a null finger, and neither leaves an action behind.
  GameUtils::playFingerTipFromNodes(finger, {}, target, 0.f, 1.f, true, 3);
  EXPECT_EQ(finger->getNumberOfRunningActions(), 0u);
}

// Points so far apart that their distance overflows give no glide time: every form of the hint
// is skipped with a line, an earlier hint stopped, and the finger stays transparent.
TEST_F(GameUtilsTest, AHintBetweenPointsTooFarApartIsSkippedWithALine) {
  const float inf = std::numeric_limits<float>::infinity();
  // Each coordinate is finite, but squaring 1e30 exceeds what a float can hold, so the distance
  // becomes infinite.
  const Vec2 far(1e30f, -1e30f);
  const struct {
    const char* what;
    Vec2 from, to;
  } cases[] = {{"overflowing distance", Vec2(0, 0), far},
               {"an endless point", Vec2(inf, 0), Vec2(0, 0)},
               {"a NaN point", Vec2(0, std::nanf("")), Vec2(10, 10)}};
  Node* finger = box(scene, Vec2::ZERO, Size(10, 10));
  VoSprite* start = VoSprite::create();
  scene->addChild(start);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The three forms of the hint get the same pair of points. The third reads its start from the
    // saved position, so the sprite is moved and saved first.
    const std::function<void()> hints[] = {
        [&] { GameUtils::playFingerTip(finger, c.from, c.to, 0.f, 1.f, true, 0, 500.f); },
        [&] { GameUtils::playFingerTipRound(finger, c.from, c.to, 0.f, 1.f, false, 2, 500.f); },
        [&] {
          start->setPosition(c.from);
          start->saveCurrentPosition();
          GameUtils::playFingerTipFromNodes(finger, {start}, c.to, 0.f, 1.f, true, 3);
        },
    };
    for (const auto& hint : hints) {
      // A good hint is started first and run past its fade in, so that the refused one has
      // something visible to stop.
      GameUtils::playFingerTip(finger, Vec2(0, 0), Vec2(300, 400), 0.f, 1.f, true, 0, 500.f);
      run(0.2f);
      ASSERT_GT(finger->getOpacity(), 0);
      // The capture begins after the good hint, so the count covers the refused call alone.
      test_support::LogCapture log;
      hint();
      EXPECT_EQ(log.count("too far apart"), 1);
      EXPECT_EQ(finger->getNumberOfRunningActions(), 0u);
      // A second more gives any wrongly started stroke time to show the finger.
      run(1.f);
      EXPECT_EQ(finger->getOpacity(), 0);
    }
  }
}

TEST_F(GameUtilsTest, PlaySoundLeavesASoundingKeyAloneAndRandomPicksStayInRange) {
  GameUtils::playSound("Common:button");
  ASSERT_EQ(Common::sound.playRecords.count("Common:button"), 1u);
  const int first = Common::sound.playRecords.at("Common:button")->audioId;
  // Only while the sound is reported as playing can the second call be compared. An unchanged
  // audio id then means that it was not started again.
  if (Common::sound.isPlaying("Common:button")) {
    GameUtils::playSound("Common:button");
    EXPECT_EQ(Common::sound.playRecords.at("Common:button")->audioId, first);
  }
  for (int i = 0; i < 200; ++i) {
    // Each coordinate has a size from 10 up to 19 and may have either sign; the upper limit itself
    // is not reached.
    const Vec2 p = GameUtils::randomPostion(10, 20);
    for (float v : {p.x, p.y}) {
      EXPECT_GE(std::abs(v), 10.f);
      EXPECT_LE(std::abs(v), 19.f);
    }
  }
  std::vector<int> list = {1, 2, 3, 4, 5, 6};
  GameUtils::MakeRandomVector(list);
  // The order is random, so the sorted copy is compared: the shuffle may neither lose nor repeat
  // an entry.
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  std::vector<int> one = {7};
  GameUtils::MakeRandomVector(one);
  EXPECT_EQ(one, std::vector<int>{7});
}

TEST_F(GameUtilsTest, TheShuffleDrawsFromTheScriptableRandSoOneSeedRepeatsIt) {
  // Entry i swaps with entry rand() mod (i + 1): 1 % 2 keeps "b", 0 % 3 swaps "c" with "a",
  // 7 % 4 swaps "d" with the last.
  engine::Random::scriptRand({1, 0, 7});
  std::vector<std::string> names = {"a", "b", "c", "d"};
  GameUtils::MakeRandomVector(names);
  EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a", "d"}));
  // Four entries take three draws, one for each entry after the first.
  EXPECT_EQ(engine::Random::scriptedRandLeft(), 0u);
  // A list too short to shuffle draws nothing.
  engine::Random::scriptRand({3});
  std::vector<int> none;
  GameUtils::MakeRandomVector(none);
  std::vector<int> one = {7};
  GameUtils::MakeRandomVector(one);
  // The scripted 3 is still unused, so lists of no or one entry leave the random sequence of later
  // code unchanged.
  EXPECT_EQ(engine::Random::scriptedRandLeft(), 1u);
  // Drops the unused 3 so that no later draw picks it up.
  engine::Random::scriptRand({});
  // The shuffled text lists take the same draws.
  engine::Random::scriptRand({1, 0, 7});
  // The same three draws move the same places as above: 3 and 1 change sides, while 2 and 4 stay.
  EXPECT_EQ(GameUtils::getListByString("1,2,3,4", true), (std::vector<int>{3, 2, 1, 4}));
  engine::Random::seed(42);
  std::vector<int> first = {1, 2, 3, 4, 5, 6, 7, 8};
  GameUtils::MakeRandomVector(first);
  // Seeding again right before the second shuffle is what makes the two comparable, since the
  // first has used up draws.
  engine::Random::seed(42);
  std::vector<int> again = {1, 2, 3, 4, 5, 6, 7, 8};
  GameUtils::MakeRandomVector(again);
  EXPECT_EQ(first, again);
}

TEST_F(GameUtilsTest, IntListsKeepTheirTextFormsAndEditsStayInsideTheList) {
  // There are two text forms: the stored one uses commas, while getStringFromVector writes a bar
  // after each number, the last included. The reader must not turn that last bar into an extra
  // entry.
  GameUtils::saveListByKey("helperList", {1, 2, 3});
  EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("helperList", ""), "1,2,3");
  EXPECT_EQ(GameUtils::getStringFromVector({1, 2, 3}), "1|2|3|");
  EXPECT_EQ(GameUtils::getVectorFromString("1|2|3|"), (std::vector<int>{1, 2, 3}));
  struct Case {
    const char* name;
    std::function<void()> edit;
    std::vector<int> after;
  };
  // The rows edit one stored list in turn, and each result builds on the row before, so they
  // cannot be reordered or run alone. The first adds 5 to the 2 at index 1 and gives 7.
  // Out-of-range positions differ by call: an update ignores them, an insert at -1 appends, and a
  // removal takes the nearest end.
  const std::vector<Case> cases = {
      {"add to an entry", [] { GameUtils::updateListByKey("helperList", 1, 5, true); }, {1, 7, 3}},
      {"set an entry", [] { GameUtils::updateListByKey("helperList", 0, 9, false); }, {9, 7, 3}},
      {"an index past the end changes nothing", [] { GameUtils::updateListByKey("helperList", 3, 1, false); },
       {9, 7, 3}},
      {"insert", [] { GameUtils::addDataToListByKey("helperList", 4, 1); }, {9, 4, 7, 3}},
      {"a negative position appends", [] { GameUtils::addDataToListByKey("helperList", 8, -1); }, {9, 4, 7, 3, 8}},
      {"a negative index removes the first", [] { GameUtils::removeDataFromListByKey("helperList", -1); },
       {4, 7, 3, 8}},
      {"an index past the end removes the last", [] { GameUtils::removeDataFromListByKey("helperList", 9); },
       {4, 7, 3}},
      {"remove at", [] { GameUtils::removeDataFromListByKey("helperList", 1); }, {4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.edit();
    EXPECT_EQ(GameUtils::getListByKey("helperList"), c.after);
  }
  EXPECT_TRUE(GameUtils::getListByKey("noSuchList").empty());
  GameUtils::updateListByKey("noSuchList", 0, 1, false);
  // Getting the default back proves that updating an unknown list did not create its key.
  EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("noSuchList", "absent"), "absent");
}

TEST_F(GameUtilsTest, NearnessAndInsideTestsCompareInOneSpace) {
  Node* half = box(scene, Vec2::ZERO, Size(2000, 2000), 0.5f);
  Node* a = box(scene, Vec2(100, 100), Size(10, 10));
  Node* b = box(half, Vec2(260, 200), Size(100, 100));  // on screen at (130, 100), 50 x 50
  // The corners are 30 apart on screen, (100, 100) and (130, 100). The limit itself does not
  // count: 31 is close and 30 is not.
  EXPECT_TRUE(GameUtils::isNodeCloseToOtherNode(a, b, 31.f));
  EXPECT_FALSE(GameUtils::isNodeCloseToOtherNode(a, b, 30.f));
  // The result is the squared distance, 30 x 30 = 900, or -1 when the node is not within the
  // limit, so callers have to test the sign first.
  EXPECT_FLOAT_EQ(GameUtils::getNodeCloseToOtherNode(a, b, 31.f), 900.f);
  EXPECT_FLOAT_EQ(GameUtils::getNodeCloseToOtherNode(a, b, 30.f), -1.f);
  EXPECT_FALSE(GameUtils::isNodeInsideOtherNode(a, b, Size(1, 1)));
  a->setPosition(Vec2(140, 120));
  // Now a covers 140..150 by 120..130, inside b's 130..180 by 100..150.
  EXPECT_TRUE(GameUtils::isNodeInsideOtherNode(a, b, Size(1, 1)));
  // The factors shrink b about its centre (155, 125) to 150..160 by 120..130, and a then lies
  // beside it.
  EXPECT_FALSE(GameUtils::isNodeInsideOtherNode(a, b, Size(0.2f, 0.2f)));
  EXPECT_FALSE(GameUtils::isCollideForRotateRect(a, b));
  engine::Touch inside = touchAt(Vec2(145, 125));
  engine::Touch outside = touchAt(Vec2(151, 125));
  EXPECT_TRUE(GameUtils::TouchInNode(a, &inside));
  EXPECT_FALSE(GameUtils::TouchInNode(a, &outside));
}

TEST_F(GameUtilsTest, TheSecondNamedParticleFormOnlyMovesAnExistingOne) {
  Node* parent = box(scene, Vec2::ZERO, Size(100, 100));
  parent->setRotation(30.f);
  Node* n = box(parent, Vec2::ZERO, Size(100, 100));
  GameUtils::onPlayParticle2(n, "step01", Vec2(10, 10), "spark", 2);
  auto* spark = dynamic_cast<engine::ParticleSystem*>(n->getChildByName("spark"));
  ASSERT_NE(spark, nullptr);
  EXPECT_TRUE(spark->isAutoRemoveOnFinish());
  // The particle turns against the parent's 30 degrees, so that it stands upright on screen.
  EXPECT_FLOAT_EQ(spark->getRotation(), -30.f);
  spark->stopSystem();
  // No frame runs between the stop and this call. The particle removes itself when finished, so
  // stepping here could take away the one to be moved.
  GameUtils::onPlayParticle2(n, "step01", Vec2(40, 50), "spark", 2);
  EXPECT_EQ(n->getChildrenCount(), 1u);
  EXPECT_FALSE(spark->isActive()) << "only moved, not restarted";
  EXPECT_EQ(spark->getPosition(), Vec2(40, 50));
  GameUtils::updateParticlePostion(n, Vec2(1, 2), "spark");
  EXPECT_EQ(spark->getPosition(), Vec2(1, 2));
  // The result may be negative, but its size stays below the argument.
  for (int i = 0; i < 50; ++i) EXPECT_LT(std::abs(GameUtils::randomInt(5)), 5);
}

TEST_F(GameUtilsTest, BoardChangesSelectionNudgesOverlaysAndTheCountIn) {
  Node* board = box(scene, Vec2(1200, 300), Size(300, 400));
  int between = 0;
  int ends = 0;
  // The board goes out to the second point, runs the first action there and comes back to the
  // first point. The position is checked inside that action because the board is on its way back
  // when the test next looks.
  GameUtils::changeBoardKind(board, Vec2(1200, 300), Vec2(1500, 300), engine::CallFunc::create([&] {
                               ++between;
                               EXPECT_EQ(board->getPosition(), Vec2(1500, 300));
                             }),
                             engine::CallFunc::create([&ends] { ++ends; }));
  run(0.6f);
  EXPECT_EQ(between, 1);
  run(1.f);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(board->getPosition(), Vec2(1200, 300));

  std::vector<VoSprite*> items;
  for (int i = 0; i < 3; ++i) {
    VoSprite* item = VoSprite::create();
    item->setPosition(Vec2(100.f * static_cast<float>(i), 50));
    item->saveCurrentPosition();
    // Moved away after saving, so the final places below can only come from the saved positions.
    item->setPosition(Vec2(0, 0));
    scene->addChild(item);
    items.push_back(item);
  }
  GameUtils::moveOutSelectItem(1, items);
  run(0.4f);
  // The chosen item ends 50 to the right of its saved x, 100 to 150, while the others return to
  // theirs.
  EXPECT_EQ(items[0]->getPosition(), Vec2(0, 50));
  EXPECT_EQ(items[1]->getPosition(), Vec2(150, 50));
  EXPECT_EQ(items[2]->getPosition(), Vec2(200, 50));

  Node* space = box(scene, Vec2::ZERO, Size(1000, 1000));
  space->setTag(7);
  Node* target = box(space, Vec2(10, 20), Size(30, 40));
  GameUtils::createLayerColor(target, nullptr, Size(1, 1));
  GameUtils::createLayerColor(target, nullptr, Size(0.5f, 0.5f));
  // The overlay's tag is 100000 plus the tag of its space, here 7, which is how a second call can
  // find the first overlay.
  Node* overlay = space->getChildByTag(100007);
  ASSERT_NE(overlay, nullptr);
  // The two children are the target and one overlay. Its size, 30 x 40 halved, shows that the
  // second call's factors won.
  EXPECT_EQ(space->getChildrenCount(), 2u) << "one overlay per space";
  EXPECT_EQ(overlay->getContentSize(), Size(15, 20));

  bool counted = false;
  GameUtils::playBeginNum(scene, [&counted] { counted = true; });
  // The count-in lasts about 5 s: the callback must not have run at 4.9 s and must have run at 5.1
  // s.
  run(4.9f);
  EXPECT_FALSE(counted);
  run(0.2f);
  EXPECT_TRUE(counted);
}

TEST_F(GameUtilsTest, ASlotImageNeedsASlotThatShowsSomething) {
  engine::FileUtils::getInstance()->addSearchPath(std::string(POMEL_FIXTURES_DIR) + "/skeleton", true);
  VoSkeletonAnimation* hero = VoSkeletonAnimation::createWithFile("hero.json", "hero.atlas");
  ASSERT_NE(hero, nullptr);
  scene->addChild(hero);
  // Requests are kept in static state, so earlier ones are cleared before looking for a complaint.
  JavaBridge::clearRequests();
  GameUtils::setSlotTexture(hero, "bodySlot", "particles/step01.png");
  EXPECT_EQ(JavaBridge::lastRequest(7), nullptr) << "no complaint for a slot that shows its attachment";

  GameUtils::setSlotTexture(hero, "noSuchSlot", "particles/step01.png");
  // Asserted, not just expected, because the next line reads through the pointer.
  ASSERT_NE(JavaBridge::lastRequest(7), nullptr);
  EXPECT_NE(JavaBridge::lastRequest(7)->data.find("slot: [noSuchSlot]"), std::string::npos);

  // The slot still exists but shows nothing, which is a different complaint from the one about an
  // unknown slot.
  hero->findSlot("armSlot")->setAttachment(nullptr);
  GameUtils::setSlotTexture(hero, "armSlot", "particles/step01.png");
  EXPECT_NE(JavaBridge::lastRequest(7)->data.find("spRegionAttachment : [armSlot]"), std::string::npos);
}

TEST_F(GameUtilsTest, ShapeFilePolygonsComeBackAsPointLists) {
  std::vector<std::vector<Vec2>> polygons;
  GameUtils::getPhysicalVec2WithFile((std::string(POMEL_FIXTURES_DIR) + "/gameplay/game/box2d/shapes.plist").c_str(),
                                     polygons);
  ASSERT_GE(polygons.size(), 3u);
  const std::vector<Vec2> first = {Vec2(0, 0), Vec2(32, 0), Vec2(32, 64)};
  const auto at = std::find(polygons.begin(), polygons.end(), first);
  ASSERT_NE(at, polygons.end());
  // Makes sure that a polygon follows before at[1] reads it.
  ASSERT_NE(at + 1, polygons.end());
  EXPECT_EQ(at[1], (std::vector<Vec2>{Vec2(0, 0), Vec2(-32, 0), Vec2(-32, -32), Vec2(0, -32)})) << "file order";
  const size_t before = polygons.size();
  GameUtils::getPhysicalVec2WithFile("game/box2d/no_such_file.plist", polygons);
  // Polygons are appended to the caller's list, and a file that cannot be read leaves the earlier
  // ones in place.
  EXPECT_EQ(polygons.size(), before);
}

TEST_F(GameUtilsTest, AZoomHoldsTheTargetStillAndTheZoomOutPutsEverythingBack) {
  struct Case {
    Vec2 target;  // in the layer's content
    Vec2 factors;
    bool eased;
  };
  for (const Case& c : std::vector<Case>{{Vec2(150, 25), Vec2(2, 3), false},
                                         {Vec2(0, 100), Vec2(0.5f, 2), true},
                                         {Vec2(100, 50), Vec2(1.5f, 1.5f), true}}) {
    SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y << " eased " << c.eased);
    // The parent is offset and scaled, and the layer's anchor is off centre, so a helper that
    // mixed up local and screen space would miss the expected places.
    Node* parent = box(scene, Vec2(40, 30), Size(10, 10), 0.5f);
    VoLayer* layer = VoLayer::create();
    layer->setContentSize(Size(200, 100));
    layer->setAnchorPoint(Vec2(0.2f, 0.4f));
    layer->setPosition(Vec2(300, 200));
    layer->setScale(2.f);
    parent->addChild(layer);
    Node* target = box(layer, c.target, Size(1, 1));
    // Both screen points are taken before the zoom starts: the corner must stay put while the
    // anchor changes, and the target must stay put through the whole zoom.
    const Vec2 targetOnScreen = layer->convertToWorldSpace(c.target);
    const Vec2 cornerOnScreen = layer->convertToWorldSpace(Vec2::ZERO);
    bool running = false;
    // Due after 0.1 s, so it would have run by the first check if the zoom in had left earlier
    // actions alone.
    layer->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                              engine::CallFunc::create([&] { running = true; })));
    int zoomedIn = 0;
    int zoomedOut = 0;

    GameUtils::nodeZoomIn(layer, target, engine::CallFunc::create([&] { ++zoomedIn; }), c.factors, c.eased);
    // The anchor moves to the target as a share of the content size: (150, 25) in 200 x 100 gives
    // (0.75, 0.25).
    EXPECT_NEAR(layer->getAnchorPoint().x, c.target.x / 200.f, 1e-4f);
    EXPECT_NEAR(layer->getAnchorPoint().y, c.target.y / 100.f, 1e-4f);
    EXPECT_NEAR(layer->convertToWorldSpace(Vec2::ZERO).distance(cornerOnScreen), 0.f, 1e-3f) << "no jump";
    // The old anchor is parked in the node's user data until the zoom out. This cast is valid only
    // because nodeZoomIn has just stored a UnionData there.
    auto* kept = static_cast<UnionData*>(layer->getUserData());
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->isVec2());
    EXPECT_EQ(kept->getVec2(), Vec2(0.2f, 0.4f));
    run(0.3f);
    EXPECT_FALSE(running) << "the node's earlier actions are stopped";
    EXPECT_EQ(zoomedIn, 0);
    run(0.3f);
    EXPECT_EQ(zoomedIn, 1);
    // The factors multiply the scale the layer already has: (2, 3) on a scale of 2 ends at 4 by 6.
    EXPECT_NEAR(layer->getScaleX(), 2.f * c.factors.x, 1e-4f);
    EXPECT_NEAR(layer->getScaleY(), 2.f * c.factors.y, 1e-4f);
    EXPECT_NEAR(layer->convertToWorldSpace(c.target).distance(targetOnScreen), 0.f, 1e-3f) << "zoomed about it";

    GameUtils::nodeZoomOut(layer, engine::CallFunc::create([&] { ++zoomedOut; }), c.eased);
    engine::Action* first = layer->getActionByTag(GameUtils::kZoomOutTag);
    ASSERT_NE(first, nullptr);
    // Asked for while the first zoom out still runs, so it is dropped together with its callback.
    // Had that callback run, the counter would stand at 10 or more and not at 1.
    GameUtils::nodeZoomOut(layer, engine::CallFunc::create([&] { zoomedOut += 10; }), c.eased);
    EXPECT_EQ(layer->getActionByTag(GameUtils::kZoomOutTag), first) << "a running zoom out is not restarted";
    run(0.6f);
    EXPECT_EQ(zoomedOut, 1);
    EXPECT_NEAR(layer->getScaleX(), 2.f, 1e-4f);
    EXPECT_NEAR(layer->getScaleY(), 2.f, 1e-4f);
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.2f, 0.4f));
    EXPECT_EQ(layer->getPosition(), Vec2(300, 200));
    EXPECT_EQ(layer->getUserData(), nullptr) << "the kept anchor is let go";
    // The reference that owned the kept anchor has to go with the pointer, otherwise the node
    // would hold on to it.
    EXPECT_EQ(layer->getUserRef(), nullptr);
    // Takes the row's nodes out of the scene before the next row builds its own.
    parent->removeFromParent();
  }
}

TEST_F(GameUtilsTest, AZoomOutWithoutAKeptAnchorCentresTheAnchorAndLeavesForeignUserDataAlone) {
  int foreign = 7;
  VoLayer* layer = VoLayer::create();
  layer->setContentSize(Size(100, 100));
  layer->setAnchorPoint(Vec2(0.1f, 0.9f));
  layer->setPosition(Vec2(50, 60));
  layer->saveCurrentProperties();
  // The place saved just before, (50, 60), is where the zoom out has to return, not this one.
  layer->setPosition(Vec2(0, 0));
  // User data that points to an int must be recognised as foreign: reading it as a UnionData would
  // be undefined, and clearing it would lose another owner's data.
  layer->setUserData(&foreign);
  scene->addChild(layer);
  GameUtils::nodeZoomOut(layer, nullptr, false);
  run(0.6f);
  EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(layer->getPosition(), Vec2(50, 60));
  EXPECT_EQ(layer->getUserData(), &foreign);
}

TEST_F(GameUtilsTest, ANodeDestroyedMidZoomTakesItsKeptAnchorAlong) {
  VoLayer* layer = VoLayer::create();
  layer->setContentSize(Size(100, 100));
  scene->addChild(layer);
  Node* target = box(layer, Vec2(10, 10), Size(1, 1));
  GameUtils::nodeZoomIn(layer, target, nullptr, Vec2(2, 2), false);
  engine::Ref* holder = layer->getUserRef();
  ASSERT_NE(holder, nullptr);
  // An extra reference keeps the holder readable after the others are gone. A count of 1 then
  // means that only the test's own reference is left.
  holder->retain();
  GameUtils::nodeZoomIn(layer, target, nullptr, Vec2(2, 2), false);
  EXPECT_EQ(holder->getReferenceCount(), 1u) << "a second zoom in lets the first anchor go";
  holder->release();
  holder = layer->getUserRef();
  ASSERT_NE(holder, nullptr);
  holder->retain();
  layer->removeFromParent();
  // create() leaves the layer autoreleased, so removing it from the parent is not enough; the step
  // lets the pool drain and the node die before the count is read.
  harness.step();
  EXPECT_EQ(holder->getReferenceCount(), 1u) << "the node took its reference along";
  holder->release();
}

TEST_F(GameUtilsTest, AClickCountsOnlyInsideTheBoundingBoxTheSlotShows) {
  engine::FileUtils::getInstance()->addSearchPath(std::string(POMEL_FIXTURES_DIR) + "/skeleton", true);
  VoSkeletonAnimation* hero = VoSkeletonAnimation::createWithFile("hero.json", "hero.atlas");
  ASSERT_NE(hero, nullptr);
  scene->addChild(hero);
  ASSERT_TRUE(hero->setAttachment("armSlot", "armBox"));
  // The box runs 0..20 up the arm from (10, 50) and -5..5 across it.
  struct Case {
    const char* slot;
    Vec2 point;
    bool hit;
  };
  // (14, 52) is 4 across and 2 up the arm, so inside. (10, 75) is 25 up, past the end at 20, and
  // (16, 60) is 6 across, past the limit of 5. A slot without a bounding box and an unknown slot
  // never hit.
  for (const Case& c : std::vector<Case>{{"armSlot", Vec2(10, 60), true},
                                         {"armSlot", Vec2(14, 52), true},
                                         {"armSlot", Vec2(10, 75), false},
                                         {"armSlot", Vec2(16, 60), false},
                                         {"bodySlot", Vec2(10, 20), false},
                                         {"noSuchSlot", Vec2(10, 60), false}}) {
    SCOPED_TRACE(testing::Message() << c.slot << " " << c.point.x << "," << c.point.y);
    EXPECT_EQ(GameUtils::isClickInSkeleton(hero, c.point, c.slot), c.hit);
  }
  hero->findBone("arm")->rotation += 90.f;
  // Changing the bone's rotation is not enough; the world transform has to be computed again
  // before the polygon turns. The point that was 10 up the arm is then 10 across it, outside the
  // 5.
  hero->updateWorldTransform();
  EXPECT_FALSE(GameUtils::isClickInSkeleton(hero, Vec2(10, 60), "armSlot")) << "the polygons follow the pose";
  // With the attachment taken off, even the arm's own base point no longer hits.
  hero->setAttachment("armSlot", nullptr);
  EXPECT_FALSE(GameUtils::isClickInSkeleton(hero, Vec2(10, 50), "armSlot"));
}

// The pixel tests draw for real.
class GameUtilsPixelTest : public ::testing::Test {
 public:
  void SetUp() override {
    if (!gfx.ok()) GTEST_SKIP() << "no headless GL";
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    gfx.step();
  }

  // A 40 x 20 sprite whose left half is opaque red and right half transparent.
  VoSprite* halfSprite() {
    // The buffer starts at zero, so the pixels the loop leaves out, the right half, are fully
    // transparent.
    std::vector<uint8_t> pixels(40 * 20 * 4, 0);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        uint8_t* p = &pixels[static_cast<size_t>((y * 40 + x) * 4)];
        p[0] = 255;
        p[3] = 255;
      }
    }
    engine::Image* image = engine::Image::create();
    image->initWithRawData(pixels.data(), pixels.size(), 40, 20);
    auto* texture = new engine::Texture2D();
    texture->initWithImage(image);
    VoSprite* sprite = VoSprite::createWithTexture(texture);
    // Gives up the creator's reference. This has to come after the sprite is made, which then
    // keeps the texture alive.
    texture->release();
    sprite->setPosition(Vec2(300, 300));
    scene->addChild(sprite);
    return sprite;
  }

  engine::GraphicsHarness gfx;
  engine::Scene* scene = nullptr;
};

TEST_F(GameUtilsPixelTest, OpaquePixelsCellsAndTheVisibilityAfter) {
  VoSprite* sprite = halfSprite();
  // The sprite starts half faded and hidden so that the checks below can tell that the helper
  // changed both.
  sprite->setOpacity(100);
  sprite->setVisible(false);
  std::vector<int> cells = {9, 9, 9};
  GameUtils::initBubble(sprite, 2, 2, cells, true);
  // The old entries are replaced, not added to. Each cell of the 2 x 2 grid gets 0 where the
  // picture is opaque and -1 where it is clear, so left and right alternate.
  EXPECT_EQ(cells, (std::vector<int>{0, -1, 0, -1}));
  EXPECT_EQ(sprite->getOpacity(), 255);
  EXPECT_TRUE(sprite->isVisible());

  struct Case {
    Vec2 pixel;
    bool opaque;
  };
  // Pixels outside the picture, at x -1 or at y 20 of 20, count as not opaque.
  for (const Case& c : std::vector<Case>{{Vec2(5, 5), true}, {Vec2(30, 5), false}, {Vec2(-1, 5), false},
                                         {Vec2(5, 20), false}}) {
    SCOPED_TRACE(testing::Message() << c.pixel.x << "," << c.pixel.y);
    EXPECT_EQ(GameUtils::isOpacityPoint(sprite, c.pixel, Vec2(1, 1), false), c.opaque);
    // With the last argument false the sprite is hidden afterwards, the opposite of the initBubble
    // call above.
    EXPECT_FALSE(sprite->isVisible());
  }
  sprite->setVisible(true);
  engine::Image* image = GameUtils::createImageFromNode(sprite, Vec2(1, 1));
  ASSERT_NE(image, nullptr);
  // Three answers: 1 for clear, 0 for opaque and -1 outside the image. Fractions are cut off, so
  // (10.7, 19.9) reads pixel (10, 19); rounding up would leave the 20 rows.
  EXPECT_EQ(GameUtils::isTransparentPoint(image, Vec2(25, 10), 50), 1);
  EXPECT_EQ(GameUtils::isTransparentPoint(image, Vec2(10.7f, 19.9f), 50), 0);
  EXPECT_EQ(GameUtils::isTransparentPoint(image, Vec2(40, 10), 50), -1);
  // The caller owns the image returned by createImageFromNode.
  image->release();
  EXPECT_EQ(sprite->getPosition(), Vec2(300, 300)) << "the node is put back";
}

TEST_F(GameUtilsPixelTest, TheCollideWidthCountsTheOpaqueRunOfTheMiddleRow) {
  // The texture's middle row is y = 20; the sprite is 40 x 20, opaque on its left half.
  struct Case {
    Vec2 position;
    bool flipped;
    int width;
    int offset;
  };
  // At x 50 the sprite covers 30..70 and its opaque half 30..50: width 20 at offset 0, or offset
  // 20 when flipped. At x 10 the opaque half runs from -10 to 10 and only 10 of it lie on the
  // texture. At x 90, flipped, it runs from 90 to 110 and is cut at 100. At y 35 the sprite covers
  // 25..45 and misses the middle row, which gives 0 and -1.
  for (const Case& c : std::vector<Case>{{Vec2(50, 20), false, 20, 0},
                                         {Vec2(50, 20), true, 20, 20},
                                         {Vec2(10, 20), false, 10, 0},
                                         {Vec2(90, 15), true, 10, 20},
                                         {Vec2(50, 35), false, 0, -1}}) {
    SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << " flipped " << c.flipped);
    VoSprite* sprite = halfSprite();
    sprite->setFlippedX(c.flipped);
    sprite->setPosition(c.position);
    engine::RenderTexture* target = engine::RenderTexture::create(100, 40);
    ASSERT_NE(target, nullptr);
    target->beginWithClear(0.f, 0.f, 0.f, 0.f);
    sprite->visit(engine::Renderer::getInstance(), engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
    target->end();
    // Drawing is queued until the renderer runs, so this has to happen before the pixels are read.
    engine::Renderer::getInstance()->render();
    // A value that no row expects, so an offset that was never written would be noticed.
    int offset = 99;
    EXPECT_EQ(GameUtils::getCollideWidth(target, sprite, offset), c.width);
    EXPECT_EQ(offset, c.offset);
    sprite->removeFromParent();
  }
}

TEST_F(GameUtilsPixelTest, ABlackSilhouetteNeedsItsShaderFileAndIsBuiltOnce) {
  std::vector<engine::LogLine> lines;
  // The sink writes into a local list, so it is taken off again as soon as the call under test is
  // done.
  engine::setLogSink([&](const engine::LogLine& line) { lines.push_back(line); });
  VoSprite* sprite = halfSprite();
  engine::GLProgram* plain = sprite->getGLProgram();
  // The missing file matters only while the program is not cached; an entry already there would
  // hide the failure.
  ASSERT_EQ(engine::GLProgramCache::getInstance()->getGLProgram("shader/black.fsh"), nullptr);
  EXPECT_EQ(GameUtils::changeSpriteToBlack(sprite, 120), sprite);
  engine::setLogSink(nullptr);
  EXPECT_EQ(sprite->getOpacity(), 120);
  // Without the shader file the sprite keeps its program. The opacity is still applied, and the
  // log names the file.
  EXPECT_EQ(sprite->getGLProgram(), plain);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
    return l.text.find("shader/black.fsh") != std::string::npos;
  }));

  const std::string dir = ::testing::TempDir() + "black_shader_pack";
  std::filesystem::create_directories(dir + "/shader");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the shader is loaded from it.
  std::ofstream(dir + "/shader/black.fsh") << R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = vec4(0.0, 0.0, 0.0, v_fragmentColor.a * texture2D(u_texture, v_texCoord).a); }
)";
  const auto paths = engine::FileUtils::getInstance()->getSearchPaths();
  engine::FileUtils::getInstance()->addSearchPath(dir, true);
  // The second try has to find the new file, so the earlier failure must not have been remembered.
  GameUtils::changeSpriteToBlack(sprite, 255);
  engine::GLProgram* black = engine::GLProgramCache::getInstance()->getGLProgram("shader/black.fsh");
  ASSERT_NE(black, nullptr);
  EXPECT_EQ(sprite->getGLProgram(), black);
  VoSprite* second = halfSprite();
  GameUtils::changeSpriteToBlack(second, 255);
  EXPECT_EQ(second->getGLProgram(), black) << "one cached program for every sprite";
  engine::FileUtils::getInstance()->setSearchPaths(paths);

  engine::Image* image = GameUtils::createImageFromNode(sprite, Vec2(1, 1));
  ASSERT_NE(image, nullptr);
  // Byte offset of pixel x 5 with the rows counted from the other end: (20 - 1 - 5) x 40 + 5 =
  // 565, times 4 bytes makes 2260.
  const uint8_t* pixel = image->getData() + (static_cast<size_t>(image->getHeight() - 1 - 5) * 40 + 5) * 4;
  EXPECT_EQ(pixel[0], 0) << "the red half is drawn black";
  // The alpha stays high, which tells a black pixel from one that was not drawn at all, since both
  // have red 0.
  EXPECT_GT(pixel[3], 200);
  EXPECT_EQ(GameUtils::isTransparentPoint(image, Vec2(30, 5), 50), 1) << "the clear half stays clear";
  image->release();
  std::filesystem::remove_all(dir);
}

}  // namespace
