#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace engine::skel {

class BoundingBoxAttachment;
class Skeleton;

// The world polygons of the bounding boxes a skeleton shows now, for hit tests.
class SkeletonBounds {
 public:
  // Collects one polygon per slot showing a bounding box, in slot order.
  void update(const Skeleton& skeleton, bool updateAabb = true);
  // Even-odd test against every polygon; the box it hit, or null.
  const BoundingBoxAttachment* containsPoint(float x, float y) const;
  // The polygon of that box (x, y pairs), or null when the box is not shown.
  const std::vector<float>* getPolygon(const BoundingBoxAttachment* box) const;
  // The box around all polygons (zero when there are none).
  Rect getAabb() const { return aabb_; }
  size_t getPolygonCount() const { return count_; }

  // Even-odd rule over the polygon's edges.
  static bool polygonContainsPoint(const std::vector<float>& polygon, float x, float y);

 private:
  std::vector<const BoundingBoxAttachment*> boxes_;
  std::vector<std::vector<float>> polygons_;  // reused between updates
  size_t count_ = 0;
  Rect aabb_;
};

}  // namespace engine::skel
