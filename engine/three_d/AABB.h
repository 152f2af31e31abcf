#pragma once

#include "engine/base/Mat4.h"
#include "engine/base/Types.h"

namespace engine {

// An axis-aligned box in 3D, by its minimum and maximum corners. A reset box is empty and takes
// the first point or box merged into it.
struct AABB {
  Vec3 min{1e30f, 1e30f, 1e30f};
  Vec3 max{-1e30f, -1e30f, -1e30f};

  AABB() = default;
  AABB(const Vec3& minCorner, const Vec3& maxCorner) : min(minCorner), max(maxCorner) {}

  bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
  void reset() { *this = AABB(); }
  Vec3 getCenter() const { return (min + max) * 0.5f; }
  // Grows the box to hold the point.
  void updateMinMax(const Vec3& point);
  // Grows the box to hold another (an empty one changes nothing).
  void merge(const AABB& other);
  // The eight corners: the front face (z = max) from top-left anticlockwise, then the back face
  // from top-right: 0 (min.x, max.y, max.z), 1 (min.x, min.y, max.z), 2 (max.x, min.y, max.z),
  // 3 (max.x, max.y, max.z), 4 (max.x, max.y, min.z), 5 (max.x, min.y, min.z),
  // 6 (min.x, min.y, min.z), 7 (min.x, max.y, min.z).
  void getCorners(Vec3* corners) const;
  // The box around the transformed corners.
  void transform(const Mat4& matrix);
};

}  // namespace engine
