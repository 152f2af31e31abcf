/*
 * Checks how a node's position, anchor, scale, rotation and skew combine into its transform, and
 * how points move between node, parent and world space. The parameterised test runs one body over
 * a table of settings, comparing the matrix and affine forms with a hand-worked point and then the
 * model view built during a visit. The remaining tests build small node trees and check the
 * conversion helpers, the bounding box, and positions or anchors given as fractions. Expected
 * values follow from y pointing up and positive angles turning clockwise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// One row of the table: the node's settings, a point in its own space, and where that point must
// land in the parent. Fields are filled by position, so a reordering here silently changes the
// rows below.
struct TransformCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
  std::string name;
  Vec2 position;
  Vec2 anchor;
  Size size;
  float scaleX, scaleY;
  float rotationX, rotationY;
  float skewX, skewY;
  // When set, the position places the node's corner instead of its anchor.
  bool ignoreAnchor;
  Vec2 local;
  Vec2 expectedInParent;
};

class NodeTransformTest : public ::testing::TestWithParam<TransformCase> {
 protected:
  TestHarness harness;
};

TEST_P(NodeTransformTest, MapsNodePointIntoParentAndBack) {
  const TransformCase& c = GetParam();
  Node* node = Node::create();
  node->setContentSize(c.size);
  node->setAnchorPoint(c.anchor);
  node->setPosition(c.position);
  node->setScale(c.scaleX, c.scaleY);
  // The two rotation axes are set apart so that a row can turn one alone; equal angles give an
  // ordinary rotation.
  node->setRotationSkewX(c.rotationX);
  node->setRotationSkewY(c.rotationY);
  node->setSkewX(c.skewX);
  node->setSkewY(c.skewY);
  node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);

  const Vec2 inParent = node->getNodeToParentTransform().transformPoint(c.local);
  EXPECT_NEAR(inParent.x, c.expectedInParent.x, 1e-3f);
  EXPECT_NEAR(inParent.y, c.expectedInParent.y, 1e-3f);
  // The affine form is a separate accessor and has to give the same point as the matrix.
  const Vec2 viaAffine = node->getNodeToParentAffineTransform().apply(c.local);
  EXPECT_NEAR(viaAffine.x, c.expectedInParent.x, 1e-3f);
  EXPECT_NEAR(viaAffine.y, c.expectedInParent.y, 1e-3f);
  const Vec2 back = node->getParentToNodeTransform().transformPoint(inParent);
  EXPECT_NEAR(back.x, c.local.x, 1e-3f);
  EXPECT_NEAR(back.y, c.local.y, 1e-3f);
  // Without a parent the node's world is its parent's space.
  const Vec2 world = node->convertToWorldSpace(c.local);
  EXPECT_NEAR(world.x, c.expectedInParent.x, 1e-3f);
  EXPECT_NEAR(world.y, c.expectedInParent.y, 1e-3f);

  // A 2D node's matrix keeps the identity's values outside its 2D part.
  const Mat4& own = node->getNodeToParentTransform();
  // The 2D part is entries 0, 1, 4 and 5 for the axes, and 12 and 13 for the translation. These
  // ten are the rest.
  for (int i : {2, 3, 6, 7, 8, 9, 10, 11, 14, 15}) EXPECT_EQ(own.m[i], Mat4::IDENTITY.m[i]) << "entry " << i;
  // Visited under a parent's model view, flat or in perspective, the node's is the product of the
  // two, value for value.
  const Mat4 flat = Mat4::createTranslation(7.f, -3.f, 0.f) * Mat4::createRotationZ(0.5f) *
                    Mat4::createScale(2.f, 3.f, 1.f);
  const Mat4 deep = Mat4::createPerspective(60.f, 1.5f, 1.f, 100.f) * Mat4::createTranslation(5.f, 2.f, -40.f);
  for (const Mat4& parent : {flat, deep}) {
    // The node stays unchanged between the two visits and the flags are 0, so a model view left
    // over from the flat parent would fail under the deep one.
    node->visit(nullptr, parent, 0);
    const Mat4 expected = parent * own;
    // Compared without a tolerance, so a shortened multiplication must round exactly as the full
    // product does.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(node->getModelViewTransform().m[i], expected.m[i]) << "entry " << i;
  }
}

const Size kBox(100.f, 50.f);

// Points scale, turn and skew about the anchor, which then lands on the position.
// ScaleAboutAnchor: the corner is (-50, -25) from the anchor, doubles to (-100, -50), and from
// (100, 100) reaches (0, 50). ScaledRotatedTranslated: (0, 5) scales to (0, 10), turns clockwise
// to (10, 0), and moves by (10, 20) to (20, 20). A skew of 45 degrees adds one coordinate to the
// other, as tan 45 is 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransformTest,
    ::testing::Values(
        TransformCase{"Identity", {0, 0}, {0, 0}, kBox, 1, 1, 0, 0, 0, 0, false, {10, 20}, {10, 20}},
        TransformCase{"Translation", {100, 200}, {0, 0}, kBox, 1, 1, 0, 0, 0, 0, false, {10, 20}, {110, 220}},
        TransformCase{"AnchorSitsAtPosition", {100, 100}, {0.5f, 0.5f}, kBox, 1, 1, 0, 0, 0, 0, false,
                      {50, 25}, {100, 100}},
        TransformCase{"AnchorMovesCorner", {100, 100}, {0.5f, 0.5f}, kBox, 1, 1, 0, 0, 0, 0, false,
                      {0, 0}, {50, 75}},
        TransformCase{"IgnoredAnchorPutsCornerAtPosition", {100, 100}, {0.5f, 0.5f}, kBox, 1, 1, 0, 0,
                      0, 0, true, {0, 0}, {100, 100}},
        TransformCase{"ScaleAboutAnchor", {100, 100}, {0.5f, 0.5f}, kBox, 2, 2, 0, 0, 0, 0, false,
                      {0, 0}, {0, 50}},
        TransformCase{"ScalePerAxis", {0, 0}, {0, 0}, kBox, 2, 3, 0, 0, 0, 0, false, {10, 10}, {20, 30}},
        TransformCase{"RotationIsClockwiseXAxis", {0, 0}, {0, 0}, kBox, 1, 1, 90, 90, 0, 0, false,
                      {10, 0}, {0, -10}},
        TransformCase{"RotationIsClockwiseYAxis", {0, 0}, {0, 0}, kBox, 1, 1, 90, 90, 0, 0, false,
                      {0, 10}, {10, 0}},
        TransformCase{"RotationAboutAnchor", {200, 200}, {0.5f, 0.5f}, {100, 100}, 1, 1, 90, 90, 0, 0,
                      false, {100, 50}, {200, 150}},
        TransformCase{"RotationSkewXTurnsOnlyTheYAxis", {0, 0}, {0, 0}, kBox, 1, 1, 90, 0, 0, 0, false,
                      {0, 10}, {10, 0}},
        TransformCase{"RotationSkewXKeepsTheXAxis", {0, 0}, {0, 0}, kBox, 1, 1, 90, 0, 0, 0, false,
                      {10, 0}, {10, 0}},
        TransformCase{"RotationSkewYTurnsOnlyTheXAxis", {0, 0}, {0, 0}, kBox, 1, 1, 0, 90, 0, 0, false,
                      {10, 0}, {0, -10}},
        TransformCase{"SkewXLeansTheYAxis", {0, 0}, {0, 0}, kBox, 1, 1, 0, 0, 45, 0, false, {0, 10},
                      {10, 10}},
        TransformCase{"SkewYLeansTheXAxis", {0, 0}, {0, 0}, kBox, 1, 1, 0, 0, 0, 45, false, {10, 0},
                      {10, 10}},
        TransformCase{"SkewAboutAnchor", {100, 100}, {0.5f, 0.5f}, {100, 100}, 1, 1, 0, 0, 45, 0, false,
                      {50, 50}, {100, 100}},
        TransformCase{"ScaledRotatedTranslated", {10, 20}, {0, 0}, kBox, 2, 2, 90, 90, 0, 0, false,
                      {0, 5}, {20, 20}}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return info.param.name; });

class NodeConversionTest : public ::testing::Test {
 protected:
  TestHarness harness;
};

TEST_F(NodeConversionTest, WorldConversionsFollowTheParentChain) {
  Node* parent = Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2.f);
  Node* child = Node::create();
  child->setContentSize(Size(20, 20));
  child->setPosition(10, 10);
  parent->addChild(child);

  // The parent's scale applies to the child's offset as well: 100 + 2 * 10 = 120.
  const Vec2 world = child->convertToWorldSpace(Vec2(0, 0));
  EXPECT_NEAR(world.x, 120.f, 1e-4f);
  EXPECT_NEAR(world.y, 120.f, 1e-4f);
  // The way back subtracts the parent's position, halves, then subtracts the child's: (140 - 100)
  // / 2 - 10 = 10, and (160 - 100) / 2 - 10 = 20.
  const Vec2 local = child->convertToNodeSpace(Vec2(140, 160));
  EXPECT_NEAR(local.x, 10.f, 1e-4f);
  EXPECT_NEAR(local.y, 20.f, 1e-4f);
  const AffineTransform t = child->getNodeToWorldAffineTransform();
  // The child has no scale of its own, so the 2 comes from the parent.
  EXPECT_NEAR(t.a, 2.f, 1e-5f);
  EXPECT_NEAR(t.tx, 120.f, 1e-4f);
  const Vec2 viaInverse = child->getWorldToNodeTransform().transformPoint(Vec2(120, 120));
  EXPECT_NEAR(viaInverse.x, 0.f, 1e-4f);
  EXPECT_NEAR(viaInverse.y, 0.f, 1e-4f);
}

TEST_F(NodeConversionTest, AnchorRelativeFormsMeasureFromTheAnchor) {
  Node* parent = Node::create();
  parent->setPosition(100, 100);
  Node* child = Node::create();
  child->setContentSize(Size(20, 40));
  child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  child->setPosition(50, 50);
  parent->addChild(child);

  // The anchor sits at the child's position, so its world point is 100 + 50 whatever the size.
  const Vec2 anchorInWorld = child->convertToWorldSpaceAR(Vec2::ZERO);
  EXPECT_NEAR(anchorInWorld.x, 150.f, 1e-4f);
  EXPECT_NEAR(anchorInWorld.y, 150.f, 1e-4f);
  const Vec2 ar = child->convertToNodeSpaceAR(Vec2(155, 160));
  EXPECT_NEAR(ar.x, 5.f, 1e-4f);
  EXPECT_NEAR(ar.y, 10.f, 1e-4f);
  // The same point measured from the corner is larger by the anchor's offset, half of 20 x 40: (5
  // + 10, 10 + 20).
  const Vec2 plain = child->convertToNodeSpace(Vec2(155, 160));
  EXPECT_NEAR(plain.x, 15.f, 1e-4f);
  EXPECT_NEAR(plain.y, 30.f, 1e-4f);
}

TEST_F(NodeConversionTest, TouchConversionUsesTheTouchLocation) {
  Node* node = Node::create();
  node->setContentSize(Size(100, 100));
  node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  node->setPosition(300, 300);
  Touch touch;
  touch.setTouchInfo(0, Vec2(260, 310), Vec2(0, 0));
  // The node's corner is at 300 - 50 = 250, which gives (10, 60). The touch's y is used as given,
  // without turning it over.
  const Vec2 p = node->convertTouchToNodeSpace(&touch);
  EXPECT_NEAR(p.x, 10.f, 1e-4f);
  EXPECT_NEAR(p.y, 60.f, 1e-4f);
  const Vec2 ar = node->convertTouchToNodeSpaceAR(&touch);
  EXPECT_NEAR(ar.x, -40.f, 1e-4f);
  EXPECT_NEAR(ar.y, 10.f, 1e-4f);
  // A null touch is accepted and gives the zero point.
  EXPECT_EQ(node->convertTouchToNodeSpace(nullptr), Vec2::ZERO);
}

TEST_F(NodeConversionTest, BoundingBoxIsTheTransformedContentInParentSpace) {
  Node* node = Node::create();
  node->setContentSize(Size(100, 50));
  node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  node->setPosition(100, 100);
  Rect box = node->getBoundingBox();
  EXPECT_TRUE(box.equals(Rect(50, 75, 100, 50)));
  node->setRotation(90);
  box = node->getBoundingBox();
  // A quarter turn about the centre swaps the sides, so the corner moves to (100 - 25, 100 - 50).
  // The tolerance absorbs rounding in the sine and cosine.
  EXPECT_NEAR(box.origin.x, 75.f, 1e-3f);
  EXPECT_NEAR(box.origin.y, 50.f, 1e-3f);
  EXPECT_NEAR(box.size.width, 50.f, 1e-3f);
  EXPECT_NEAR(box.size.height, 100.f, 1e-3f);
  // Undone first, so that the scaled box is not swapped as well: 200 x 100 about (100, 100) starts
  // at (0, 50).
  node->setRotation(0);
  node->setScale(2.f);
  box = node->getBoundingBox();
  EXPECT_TRUE(box.equals(Rect(0, 50, 200, 100)));
}

TEST_F(NodeConversionTest, ChangingContentSizeKeepsTheAnchorAsAFraction) {
  Node* node = Node::create();
  node->setAnchorPoint(Vec2(0.5f, 1.f));
  // The size arrives after the anchor, so the anchor in points must be worked out again: half of
  // 40 and the whole of 20.
  node->setContentSize(Size(40, 20));
  EXPECT_EQ(node->getAnchorPointInPoints(), Vec2(20, 20));
  node->setPosition(0, 0);
  const Vec2 corner = node->convertToWorldSpace(Vec2(0, 0));
  EXPECT_NEAR(corner.x, -20.f, 1e-4f);
  EXPECT_NEAR(corner.y, -20.f, 1e-4f);
}

TEST_F(NodeConversionTest, NormalizedPositionIsAFractionOfTheParentSize) {
  Node* parent = Node::create();
  parent->setContentSize(Size(200, 100));
  Node* child = Node::create();
  parent->addChild(child);
  child->setNormalizedPosition(Vec2(0.25f, 0.5f));
  // 0.25 * 200 and 0.5 * 100 both give 50. The position is read with no visit in between, so it
  // must already be resolved against the parent.
  EXPECT_EQ(child->getPosition(), Vec2(50, 50));
}

}  // namespace
