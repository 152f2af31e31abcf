/*
 * Checks how VoUtils turns a plist of points and curves into three forms: raw points with handles,
 * evenly spaced positions, and lists of actions that move a node. Most tests read one shared
 * fixture whose five curves cover a normal path, a single point, a return to point 0, a missing
 * point and a reversed order. Positions along a move are compared with the cubic Bezier formula
 * worked out by hand. The action lists come back as raw pointers that the test has to release,
 * after which the autorelease pool is drained to free the nodes and clones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../bridge/BridgeTestSupport.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Node.h"
#include "platform/VoUtils.h"

using engine::Vec2;

namespace {

const std::string kPaths = std::string(POMEL_FIXTURES_DIR) + "/platform/bezier_paths.plist";

// The tolerance absorbs float rounding, for instance from control points at thirds of 100.
void expectNear(const Vec2& actual, const Vec2& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Where an action list leaves a node that runs it to the end, step by step.
std::vector<Vec2> stops(const std::vector<engine::FiniteTimeAction*>& actions) {
  std::vector<Vec2> result;
  engine::Node* node = engine::Node::create();
  // The extra reference keeps the node alive for the whole run and is given back before returning.
  node->retain();
  for (engine::FiniteTimeAction* action : actions) {
    // Running a clone leaves the caller's action unstarted, so the same list can be used again
    // afterwards.
    engine::FiniteTimeAction* run = action->clone();
    run->startWithTarget(node);
    // Progress 1 jumps straight to the end of the action. The next one then starts from the
    // position reached here, so the order of the list matters.
    run->update(1.f);
    result.push_back(node->getPosition());
  }
  node->release();
  return result;
}

// Gives back the one reference per action that the caller holds, then drains the pool. The
// pointers stay in the vectors but must not be used after this.
void releaseAll(std::vector<std::vector<engine::FiniteTimeAction*>>& curves) {
  for (auto& curve : curves) {
    for (engine::FiniteTimeAction* action : curve) action->release();
  }
  engine::AutoreleasePool::getInstance()->clear();
}

}  // namespace

TEST(BezierList, PointEntriesReadAsAnchorAndBothHandles) {
  const auto curves = VoUtils::preReadBezierPlist(kPaths);
  ASSERT_EQ(curves.size(), 5u);
  ASSERT_EQ(curves[0].size(), 3u);
  expectNear(curves[0][0].anchor, Vec2(0, 0), "anchor");
  expectNear(curves[0][0].toPrevious, Vec2(-10, 0), "towards the previous point");
  expectNear(curves[0][0].toNext, Vec2(10, 0), "towards the next point");
  expectNear(curves[0][2].anchor, Vec2(100, 100), "third point");
  // Curve 4 is written "2,1", so its first entry is point 2 at (100, 100).
  ASSERT_EQ(curves[4].size(), 2u);  // listed order, not file order
  expectNear(curves[4][0].anchor, Vec2(100, 100), "2,1 starts at point 2");
  EXPECT_EQ(curves[1].size(), 1u);
}

TEST(BezierList, EvenStraightSegmentIsSampledShortOfItsEnd) {
  // The length estimate stops one sample before the end, so 10 samples measure 90, 100 measure 99.
  for (int samples : {10, 100}) {
    std::vector<Vec2> points;
    VoUtils::getPointVector(points, Vec2(0, 0), Vec2(100.f / 3, 0), Vec2(200.f / 3, 0), Vec2(100, 0), 10.f,
                            samples);
    // Both estimates give nine points: 90 / 10 is 9, and 99 / 10 is cut to 9. The points are then
    // spread over the full 100, so they lie 100 / 9 apart and the last one is near 88.9.
    ASSERT_EQ(points.size(), 9u) << samples;
    for (size_t i = 0; i < points.size(); ++i) {
      expectNear(points[i], Vec2(100.f * static_cast<float>(i) / 9.f, 0), "even spacing");
    }
  }
}

TEST(BezierList, SegmentSamplingEdgeCases) {
  struct Case {
    const char* name;
    float spacing;
    int samples;
    size_t count;
  };
  // A straight segment from (0, 0) to (100, 0) traced at even speed.
  const Case cases[] = {
      {"fewer than two samples count as two: the estimate is half the length", 10.f, 0, 5},
      {"a spacing of zero counts as one", 0.f, 10, 90},
      {"a negative spacing counts as one", -4.f, 10, 90},
      {"a spacing longer than the estimate gives nothing", 95.f, 10, 0},
  };
  for (const Case& c : cases) {
    // A marker point shows that the call appends to the vector and does not clear it first.
    std::vector<Vec2> points{Vec2(-1, -1)};
    VoUtils::getPointVector(points, Vec2(0, 0), Vec2(100.f / 3, 0), Vec2(200.f / 3, 0), Vec2(100, 0),
                            c.spacing, c.samples);
    EXPECT_EQ(points.size(), c.count + 1) << c.name;  // appended after what was there
    EXPECT_EQ(points.front(), Vec2(-1, -1)) << c.name;
  }
}

TEST(BezierList, FilePointsFollowEveryCurveAndEndOnTheLastAnchor) {
  const auto curves = VoUtils::readBezierPonitsFromPlist(kPaths, 5.f, 20);
  ASSERT_EQ(curves.size(), 5u);
  const std::vector<Vec2>& path = curves[0];
  ASSERT_GT(path.size(), 20u);
  expectNear(path.front(), Vec2(0, 0), "starts on the first anchor");
  // Segments are sampled short of their ends, so the final anchor has to be added separately for
  // the path to arrive there.
  expectNear(path.back(), Vec2(100, 100), "ends on the last anchor");
  for (size_t i = 1; i < path.size(); ++i) {
    EXPECT_LT(path[i - 1].distance(path[i]), 8.f) << i;  // about the spacing apart, no jumps
  }
  EXPECT_TRUE(curves[1].empty());  // one point is no path
  EXPECT_TRUE(curves[3].empty());  // names a point the file lacks
}

TEST(BezierList, ActionsPlaceThenMoveWithTheControlsOfThePointList) {
  auto curves = VoUtils::readBezierActionPlist(kPaths, 0.5f, false);
  ASSERT_EQ(curves.size(), 5u);
  // Three points give three actions: one that places the node on the first anchor and a move to
  // each of the other two.
  ASSERT_EQ(curves[0].size(), 3u);
  EXPECT_NE(dynamic_cast<engine::Place*>(curves[0][0]), nullptr);
  EXPECT_NE(dynamic_cast<engine::BezierTo*>(curves[0][1]), nullptr);
  EXPECT_FLOAT_EQ(curves[0][1]->getDuration(), 0.5f);
  const std::vector<Vec2> path = stops(curves[0]);
  expectNear(path[0], Vec2(0, 0), "placed");
  expectNear(path[1], Vec2(100, 0), "first move");
  expectNear(path[2], Vec2(100, 100), "second move");

  // Halfway along "2,1" the move to point 1 uses c(P[0]) and b(P[1]), not point 2's handle.
  ASSERT_EQ(curves[4].size(), 2u);
  engine::Node* node = engine::Node::create();
  node->retain();
  // The move is run without the place action before it, so the node has to be put at its starting
  // point by hand.
  node->setPosition(Vec2(100, 100));
  engine::FiniteTimeAction* move = curves[4][1]->clone();
  move->startWithTarget(node);
  move->update(0.5f);
  // B(0.5) of (100,100), (10,0), (90,0), (100,0).
  expectNear(node->getPosition(), Vec2(0.125f * 100 + 0.375f * 10 + 0.375f * 90 + 0.125f * 100,
                                       0.125f * 100),
             "controls from the point list");
  node->release();

  ASSERT_EQ(curves[1].size(), 1u);  // a single place action
  EXPECT_NE(dynamic_cast<engine::Place*>(curves[1][0]), nullptr);
  EXPECT_TRUE(curves[2].empty());  // a later index 0 has no point before it
  EXPECT_TRUE(curves[3].empty());
  releaseAll(curves);
}

TEST(BezierList, ClosedCurveEndsWithTheMoveBackToTheFirstPoint) {
  auto curves = VoUtils::readBezierActionPlist(kPaths, 1.f, true);
  ASSERT_EQ(curves.size(), 5u);
  // This curve gave an empty list when read as open. Read as closed it has a place action and
  // three moves, the last of them back to index 0.
  ASSERT_EQ(curves[2].size(), 4u);
  const std::vector<Vec2> path = stops(curves[2]);
  expectNear(path[0], Vec2(0, 0), "placed at P0");
  expectNear(path[1], Vec2(100, 0), "to P1");
  expectNear(path[2], Vec2(100, 100), "to P2");
  expectNear(path[3], Vec2(0, 0), "back to P0");
  // The closing move's controls are c(P[2]) = (90, 100) and b(P[0]) = (-10, 0).
  engine::Node* node = engine::Node::create();
  node->retain();
  node->setPosition(Vec2(100, 100));
  engine::FiniteTimeAction* close = curves[2][3]->clone();
  close->startWithTarget(node);
  close->update(0.5f);
  // The expected middle is (42.5, 50). The negative handle of P0 pulls x below the 46.25 that a
  // control at x = 0 would give.
  expectNear(node->getPosition(),
             Vec2(0.125f * 100 + 0.375f * 90 + 0.375f * -10, 0.125f * 100 + 0.375f * 100),
             "closing controls");
  node->release();
  releaseAll(curves);
}

TEST(BezierList, BadFilesGiveEmptyListsWithALogLine) {
  struct Case {
    const char* file;
    const char* logged;
  };
  const std::string dir = std::string(POMEL_FIXTURES_DIR) + "/platform/";
  // The first four files fail as a whole, the last two on a point. Either way the outer list is
  // empty, so one bad point costs the caller every curve of the file.
  const Case cases[] = {
      {"bezier_missing.plist", "is no bezier list"},
      {"bezier_truncated.plist", "is no bezier list"},
      {"bezier_no_curves.plist", "is no bezier list"},
      {"root_array.plist", "is no bezier list"},
      {"bezier_bad_point.plist", "bad point"},
      {"bezier_not_finite.plist", "bad point"},
  };
  for (const Case& c : cases) {
    // A new capture for each file makes sure that the expected line was not logged by an earlier
    // case.
    bridge_test::LogCapture log;
    EXPECT_TRUE(VoUtils::preReadBezierPlist(dir + c.file).empty()) << c.file;
    EXPECT_TRUE(VoUtils::readBezierPonitsFromPlist(dir + c.file, 5.f, 10).empty()) << c.file;
    EXPECT_TRUE(VoUtils::readBezierActionPlist(dir + c.file, 1.f, true).empty()) << c.file;
    EXPECT_TRUE(log.contains(c.logged)) << c.file;
  }
}

TEST(BezierList, PointsFarApartCannotAskForMorePointsThanAListMayMake) {
  const std::string far = std::string(POMEL_FIXTURES_DIR) + "/platform/bezier_far_apart.plist";
  bridge_test::LogCapture log;
  EXPECT_EQ(VoUtils::preReadBezierPlist(far).size(), 1u) << "the points themselves are fine";
  // Too many points make this reader return no curves and log a line, unlike the raw read above,
  // which does no sampling.
  EXPECT_TRUE(VoUtils::readBezierPonitsFromPlist(far, 1.f, 10).empty());
  EXPECT_TRUE(log.contains("points"));
  // Called directly, one segment is cut to the bound instead of filling the memory.
  std::vector<Vec2> points;
  // A length near 3e9 at a spacing of 1e-6 asks for about 3e15 points, far beyond what an int can
  // count.
  VoUtils::getPointVector(points, Vec2(0, 0), Vec2(0, 0), Vec2(3e9f, 0), Vec2(3e9f, 0), 1e-6f, 10);
  // The lower bound shows that the segment is shortened and not dropped.
  EXPECT_GT(points.size(), 1000u);
  EXPECT_LE(points.size(), 200000u);
  // The same list read with a wide spacing is within the bound.
  EXPECT_EQ(VoUtils::readBezierPonitsFromPlist(far, 1e6f, 10).size(), 1u);
}
