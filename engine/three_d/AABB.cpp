/*
 * Grows, merges and transforms boxes by folding points into min and max, relying on a reset box's
 * inverted limits so that the first point sets both corners.
 */
#include "engine/three_d/AABB.h"

#include <algorithm>

namespace engine {

void AABB::updateMinMax(const Vec3& p) {
  min = Vec3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
  max = Vec3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
}

void AABB::merge(const AABB& other) {
  // An empty box's 1e30 limits would otherwise be folded in as real points.
  if (other.isEmpty()) return;
  updateMinMax(other.min);
  updateMinMax(other.max);
}

void AABB::getCorners(Vec3* c) const {
  c[0] = Vec3(min.x, max.y, max.z);
  c[1] = Vec3(min.x, min.y, max.z);
  c[2] = Vec3(max.x, min.y, max.z);
  c[3] = Vec3(max.x, max.y, max.z);
  c[4] = Vec3(max.x, max.y, min.z);
  c[5] = Vec3(max.x, min.y, min.z);
  c[6] = Vec3(min.x, min.y, min.z);
  c[7] = Vec3(min.x, max.y, min.z);
}

void AABB::transform(const Mat4& matrix) {
  if (isEmpty()) return;
  Vec3 corners[8];
  getCorners(corners);
  // The corners must be copied out first, since this wipes the min and max they come from.
  reset();
  for (const Vec3& c : corners) updateMinMax(matrix.transformPoint(c));
}

}  // namespace engine
