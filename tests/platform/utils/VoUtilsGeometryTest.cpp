/*
 * Checks the VoUtils helpers for angles, rectangles and node trees with small values that can be
 * worked out by hand. Node tests build a tree without a running scene, then compare world boxes,
 * anchors, searches and values gathered over the ancestors. The last test covers lists of heap
 * points, where both the list and its points must be released.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Node.h"
#include "platform/VoUtils.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

// Nodes made here are autoreleased; no frame runs, so the pool is drained after each test.
class VoUtilsGeometryTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::AutoreleasePool::getInstance()->clear(); }
};

TEST_F(VoUtilsGeometryTest, DirectionBetweenTwoPoints) {
  struct Case {
    Vec2 p1, p2;
    float radians;
  };
  // The angle is that of p1 seen from p2, counter-clockwise from the x axis and kept from 0 up to
  // two pi: (0, -1) gives 4.712389, not -1.5707964. Two equal points give pi.
  const Case cases[] = {
      {{1, 0}, {0, 0}, 0.f},          {{0, 1}, {0, 0}, 1.5707964f}, {{-1, 0}, {0, 0}, 3.1415927f},
      {{0, -1}, {0, 0}, 4.712389f},   {{-1, -1}, {0, 0}, 3.926991f}, {{0, 0}, {0, 0}, 3.1415927f},
      {{1, 1}, {0, 0}, 0.7853982f},   {{1, -1}, {0, 0}, 5.497787f},  {{-1, 1}, {0, 0}, 2.3561945f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(VoUtils::twoPointRadianNormal(c.p1, c.p2), c.radians, 1e-5f)
        << c.p1.x << "," << c.p1.y;
    // The tolerance is wider because the unit is smaller: 1e-5 radians are about 0.0006 degrees.
    EXPECT_NEAR(VoUtils::twoPointDegreeNormal(c.p1, c.p2), c.radians * 57.29578f, 1e-3f);
  }
  EXPECT_FLOAT_EQ(VoUtils::twoPointRadian(Vec2(5, 2), Vec2(1, 2)), 0.f);
  EXPECT_FLOAT_EQ(VoUtils::twoPointRadian(Vec2(1, 5), Vec2(1, 2)), 1.5707964f);
  EXPECT_FLOAT_EQ(VoUtils::radianToDegree(1.f), 57.29578f);
  EXPECT_FLOAT_EQ(VoUtils::degreeToRadian(180.f), 180.f * 0.017453292f);
}

TEST_F(VoUtilsGeometryTest, SubDegreeFolds) {
  struct Case {
    float a, b, expected;
  };
  // A difference above 180 is taken the other way round: 350 - 10 = 340 becomes 360 - 340 = 20,
  // and 200 becomes 160. The order of the two angles does not matter.
  const Case cases[] = {{10, 350, 20}, {350, 10, 20}, {30, 50, 20}, {200, 0, 160}, {90, 0, 90}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(VoUtils::subDegree(c.a, c.b), c.expected) << c.a << "-" << c.b;
}

TEST_F(VoUtilsGeometryTest, ZoomRectAboutItsCentre) {
  Rect r(0, 0, 100, 50);
  VoUtils::zoomRect(r, 2.f);
  // The centre (50, 25) stays put while the size doubles to 200 x 100, so the corner moves to (50
  // - 100, 25 - 50).
  EXPECT_EQ(r, Rect(-50, -25, 200, 100));
  Rect same(3, 4, 10, 20);
  VoUtils::zoomRect(same, 1.f);
  EXPECT_EQ(same, Rect(3, 4, 10, 20));
}

TEST_F(VoUtilsGeometryTest, WorldBoxesTakeEveryAncestorsTransformAndCombine) {
  Node* root = Node::create();
  Node* parent = Node::create();
  parent->setPosition(Vec2(100, 0));
  parent->setScale(2.f);
  root->addChild(parent);
  Node* a = Node::create();
  a->setContentSize(engine::Size(10, 10));
  a->setPosition(Vec2(0, 0));
  parent->addChild(a);
  Node* b = Node::create();
  b->setContentSize(engine::Size(10, 10));
  b->setPosition(Vec2(20, 20));
  parent->addChild(b);

  // The parent's scale doubles the 10 x 10 box and its position moves it to x = 100.
  EXPECT_EQ(VoUtils::calculateAABBInWorld(a), Rect(100, 0, 20, 20));
  // Node b lands at 100 + 20 x 2 = 140 and 20 x 2 = 40, ending at (160, 60), so both boxes
  // together span 60 x 60 from (100, 0). The closing nullptr ends the list of nodes.
  EXPECT_EQ(VoUtils::combineAABBInWorld(a, b, nullptr), Rect(100, 0, 60, 60));
  EXPECT_EQ(VoUtils::combineAABBInWorld(a, nullptr), Rect(100, 0, 20, 20));
  // A null first node leaves nothing to combine, which gives the zero rectangle.
  EXPECT_EQ(VoUtils::combineAABBInWorld(static_cast<Node*>(nullptr), nullptr), Rect::ZERO);
  EXPECT_EQ(VoUtils::combineAABBInWorld(Rect(0, 0, 1, 1), b), Rect(0, 0, 160, 60));
  EXPECT_EQ(VoUtils::calculateAABBInWorld(root), root->getBoundingBox()) << "no parent: its own box";
}

TEST_F(VoUtilsGeometryTest, AnchorMovesKeepTheNodeInPlace) {
  Node* node = Node::create();
  node->setContentSize(engine::Size(200, 100));
  node->setAnchorPoint(Vec2(0.5f, 0.5f));
  node->setPosition(Vec2(100, 100));
  VoUtils::setNodeAnchorPoint(node, Vec2(0, 0));
  // With the centre at (100, 100), the lower left corner of a 200 x 100 node is at (0, 50), which
  // becomes the position.
  EXPECT_EQ(node->getPosition(), Vec2(0, 50));
  EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 0));

  Node* parent = Node::create();
  Node* turned = Node::create();
  turned->setContentSize(engine::Size(100, 100));
  turned->setAnchorPoint(Vec2(0.5f, 0.5f));
  turned->setPosition(Vec2(50, 50));
  turned->setRotation(90.f);
  parent->addChild(turned);
  // The position itself has to change with the anchor, so a corner in world space is compared
  // instead; the rotation makes a plain unrotated shift give the wrong place.
  const Vec2 cornerBefore = turned->convertToWorldSpace(Vec2(0, 0));
  VoUtils::setNodeAnchorPoint2(turned, Vec2(0, 0));
  const Vec2 cornerAfter = turned->convertToWorldSpace(Vec2(0, 0));
  EXPECT_NEAR(cornerAfter.x, cornerBefore.x, 1e-3f);
  EXPECT_NEAR(cornerAfter.y, cornerBefore.y, 1e-3f);

  Node* orphan = Node::create();
  orphan->setPosition(Vec2(5, 5));
  VoUtils::setNodeAnchorPoint2(orphan, Vec2(1, 1));
  // Without a parent the anchor still changes and the position stays.
  EXPECT_EQ(orphan->getPosition(), Vec2(5, 5));
  EXPECT_EQ(orphan->getAnchorPoint(), Vec2(1, 1));
}

TEST_F(VoUtilsGeometryTest, TreeSearchesLookAtDirectChildrenFirst) {
  Node* root = Node::create();
  Node* first = Node::create();
  Node* second = Node::create();
  root->addChild(first);
  root->addChild(second);
  Node* deepUnderFirst = Node::create();
  Node* deeper = Node::create();
  first->addChild(deepUnderFirst);
  deepUnderFirst->addChild(deeper);
  Node* underSecond = Node::create();
  second->addChild(underSecond);

  // One match lies three levels down under the first child, the other two levels down under the
  // second. The deeper one is found, so depth does not decide between branches.
  deeper->setTag(7);
  underSecond->setTag(7);
  EXPECT_EQ(VoUtils::findChildByTag(root, 7), deeper) << "all under the first child before the second";
  second->setTag(7);
  EXPECT_EQ(VoUtils::findChildByTag(root, 7), second) << "a direct child before any deeper node";
  EXPECT_EQ(VoUtils::findChildByTag(root, 99), nullptr);

  deeper->setName("btn_deep");
  underSecond->setName("btn_second");
  EXPECT_EQ(VoUtils::findChildByNameStartWith(root, "btn_"), deeper);
  second->setName("btn");
  // The prefix may be the whole name. btn_deep matches as well, but the direct child is looked at
  // first.
  EXPECT_EQ(VoUtils::findChildByNameStartWith(root, "btn"), second);
  EXPECT_EQ(VoUtils::findChildByNameStartWith(root, "none"), nullptr);
}

TEST_F(VoUtilsGeometryTest, WorldScaleRotationAndVisibilityAddUpOverTheAncestors) {
  Node* parent = Node::create();
  parent->setScale(0.5f);
  parent->setRotation(15.f);
  Node* child = Node::create();
  child->setScale(2.f);
  child->setRotation(30.f);
  parent->addChild(child);
  // Scales multiply, 0.5 x 2 = 1, while rotations add, 15 + 30 = 45.
  EXPECT_EQ(VoUtils::getNodeToWorldScale(child), Vec2(1, 1));
  EXPECT_FLOAT_EQ(VoUtils::getNodeToWorldRotation(child), 45.f);
  child->setRotationSkewY(10.f);
  // setRotation turned both axes, so the parent adds 15 to each: x is 15 + 30 = 45 and y is 15 +
  // 10 = 25.
  EXPECT_EQ(VoUtils::getNodeToWorldRotationXY(child), Vec2(45, 25));

  // A null node counts as visible.
  EXPECT_TRUE(VoUtils::isVisibleInParent(nullptr));
  EXPECT_TRUE(VoUtils::isVisibleInParent(child));
  parent->setVisible(false);
  // The child's own flag is untouched; one hidden ancestor is enough.
  EXPECT_FALSE(VoUtils::isVisibleInParent(child));
}

TEST_F(VoUtilsGeometryTest, PointListsCopyTheirPointsAndFreeThemWithTheList) {
  VoUtils::releaseCcpArray(nullptr);
  // The list and its points are all on the heap, as the release calls at the end take over both.
  auto* list = new std::vector<Vec2*>{new Vec2(1, 2), new Vec2(3, 4)};
  std::vector<Vec2*>* copy = VoUtils::cloneCcpArray(list);
  ASSERT_EQ(copy->size(), 2u);
  EXPECT_NE((*copy)[0], (*list)[0]) << "points are copies";
  EXPECT_EQ(*(*copy)[1], Vec2(3, 4));
  // Clearing empties the list but leaves it usable, as the push below shows.
  VoUtils::clearCcpArray(list);
  EXPECT_TRUE(list->empty());
  list->push_back(new Vec2(5, 6));
  EXPECT_EQ(list->size(), 1u);
  // List and copy share no points, so each needs its own release.
  VoUtils::releaseCcpArray(list);
  VoUtils::releaseCcpArray(copy);
}

}  // namespace
