#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class VoSkeletonAnimation;

// The hit tests of touch handlers: a point or touch in a node's box or in a circle, two nodes
// overlapping or near, a point in a skeleton's bounding slot, the polygons of a shape file and a
// debugging overlay of a collide rectangle. Null nodes give false or the zero rectangle.
class GameHitTests {
 public:
  // The node's collide rectangle (framework nodes: their content rectangle; others: their box),
  // in world space, or in the space node's space when one is given, shrunk about its centre by the
  // factors (1 keeps a side whole).
  static engine::Rect getCollideRectInNode(engine::Node* node, engine::Node* space,
                                           const engine::Size& factors);
  // Whether the node's box in its parent's space holds the point, edges included. The size is
  // not used.
  static bool isPointInsideNode(const engine::Vec2& point, engine::Node* node,
                                const engine::Size& unused = engine::Size::ZERO);
  // The same for a touch.
  static bool isTouchInsideNode(engine::Touch* touch, engine::Node* node,
                                const engine::Size& unused = engine::Size::ZERO);
  // In the node's box and within the radius of its content's centre.
  static bool isTouchInsideNode(engine::Touch* touch, engine::Node* node, float radius,
                                const engine::Size& unused);
  // Whether the collide rectangles of the two nodes, each shrunk by its factors, meet (touching
  // edges count).
  static bool isNodeIntersectOtherNode(engine::Node* a, engine::Node* b, const engine::Size& factorsA,
                                       const engine::Size& factorsB);
  // Whether the two nodes' positions, both in A's parent's space, are closer than the distance.
  static bool isNodeCloseToOtherNode(engine::Node* a, engine::Node* b, float distance);
  // Their squared distance when closer than the distance, else -1.
  static float getNodeCloseToOtherNode(engine::Node* a, engine::Node* b, float distance);
  // Whether A's position lies in B's collide rectangle shrunk by the factors.
  static bool isNodeInsideOtherNode(engine::Node* a, engine::Node* b, const engine::Size& factors);
  // Turned rectangles are not compared: always false.
  static bool isCollideForRotateRect(engine::Node* a, engine::Node* b);
  // Whether the touch lies in the node's own content rectangle.
  static bool TouchInNode(engine::Node* node, engine::Touch* touch);
  // Whether the world point lies within the radius of the node's position (never for a negative
  // radius).
  static bool isPointInsideCircle(const engine::Vec2& worldPoint, engine::Node* node, float radius);
  static bool isTouchInsideCircle(engine::Touch* touch, engine::Node* node, float radius);
  // A see-through overlay of the node's collide rectangle in the space (default: its parent), for
  // debugging; one per space node, made on first use.
  static void createLayerColor(engine::Node* node, engine::Node* space, const engine::Size& factors);
  // Appends the points of every polygon of every fixture of every body of a shape file, one list
  // per polygon; a file that cannot be read adds nothing.
  static void getPhysicalVec2WithFile(const char* file, std::vector<std::vector<engine::Vec2>>& out);
  // Whether the point (in the skeleton node's space) lies in the bounding polygon the named slot
  // shows now; false for a missing slot or one that shows no bounding box.
  static bool isClickInSkeleton(VoSkeletonAnimation* skeleton, const engine::Vec2& point, const char* slotName);
};
