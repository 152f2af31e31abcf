#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
class ParticleSystemQuad;
}  // namespace engine

// The framework's geometry: a node's place, scale and turn in the world, angles between points,
// bounding boxes, anchors, child searches, particle effects at a node and owned point lists.
class VoGeometry {
 public:
  // Whether the node and every ancestor are visible; true for a null node.
  static bool isVisibleInParent(engine::Node* node);
  // The products of the x scales and of the y scales of the node and its ancestors.
  static engine::Vec2 getNodeToWorldScale(engine::Node* node);
  // The sum of the rotations (x rotation skews, degrees) of the node and its ancestors.
  static float getNodeToWorldRotation(engine::Node* node);
  // The sums of the x and of the y rotation skews of the node and its ancestors.
  static engine::Vec2 getNodeToWorldRotationXY(engine::Node* node);

  // --- angles ---
  static float radianToDegree(float radians);
  static float degreeToRadian(float degrees);
  // The slope angle from p2 to p1, in (-pi/2, pi/2].
  static float twoPointRadian(const engine::Vec2& p1, const engine::Vec2& p2);
  // The direction from p2 to p1, counter-clockwise from +x, in [0, 2 pi).
  static float twoPointRadianNormal(const engine::Vec2& p1, const engine::Vec2& p2);
  static float twoPointDegreeNormal(const engine::Vec2& p1, const engine::Vec2& p2);
  // a - b folded into 0..180 the way the pens compare stroke directions.
  static float subDegree(float a, float b);

  // --- rectangles, bounding boxes and nodes ---
  // Scales the rectangle about its centre.
  static void zoomRect(engine::Rect& rect, float factor);
  // The node's bounding box in world space.
  static engine::Rect calculateAABBInWorld(engine::Node* node);
  // The union of the rectangle and the node's world bounding box.
  static engine::Rect combineAABBInWorld(const engine::Rect& rect, engine::Node* node);
  // The union of the world boxes of the nodes given, ended by a null.
  static engine::Rect combineAABBInWorld(engine::Node* node, ...);
  // Sets the anchor and moves the node by the anchor's change times content size and scale.
  static void setNodeAnchorPoint(engine::Node* node, const engine::Vec2& anchor);
  // Sets the anchor so that the node stays in place on screen, under rotation and skew too.
  static void setNodeAnchorPoint2(engine::Node* node, const engine::Vec2& anchor);
  // A direct child with the tag, else the first found deeper, child by child; or null.
  static engine::Node* findChildByTag(engine::Node* node, int tag);
  // A direct child whose name starts with the prefix, else the first found deeper; or null.
  static engine::Node* findChildByNameStartWith(engine::Node* node, const char* prefix);
  // Starts a particle effect from a particle property list on the parent (at its centre, or at
  // the position), named after the file; null when the parent is null or the file does not load.
  static engine::ParticleSystemQuad* playParticle(const char* file, engine::Node* parent,
                                                  int zOrder = 0, bool autoRemove = true,
                                                  bool atCentre = false,
                                                  const engine::Vec2& position = engine::Vec2::ZERO,
                                                  float scale = 1.f, float rotation = 0.f);
  // Where playParticle puts an effect asked at a node's centre. The framework, which knows its
  // nodes' content rectangles, installs its own; the default is half the content size.
  using ContentCentreFinder = engine::Vec2 (*)(engine::Node* node);
  static void setContentCentreFinder(ContentCentreFinder finder);

  // --- point lists (the list owns its points) ---
  static std::vector<engine::Vec2*>* cloneCcpArray(const std::vector<engine::Vec2*>* list);
  static void clearCcpArray(std::vector<engine::Vec2*>* list);
  static void releaseCcpArray(std::vector<engine::Vec2*>* list);
};
