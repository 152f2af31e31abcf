#include "engine/three_d/Ray.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Slab test of a ray (o + t d, t >= 0) against [lo, hi] on three axes at once.
bool slabs(const float o[3], const float d[3], const float lo[3], const float hi[3], float* distance) {
  float enter = 0.f;
  float leave = 1e30f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float t1 = (lo[i] - o[i]) / d[i];
    float t2 = (hi[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  if (distance) *distance = enter;
  return true;
}

}  // namespace

bool Ray::intersects(const AABB& box, float* distance) const {
  if (box.isEmpty()) return false;
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {direction.x, direction.y, direction.z};
  const float lo[3] = {box.min.x, box.min.y, box.min.z};
  const float hi[3] = {box.max.x, box.max.y, box.max.z};
  return slabs(o, d, lo, hi, distance);
}

bool Ray::intersects(const OBB& box, float* distance) const {
  // In the box's own frame the box is axis-aligned about its centre.
  const Vec3 rel = origin - box.center;
  const float o[3] = {rel.dot(box.xAxis), rel.dot(box.yAxis), rel.dot(box.zAxis)};
  const float d[3] = {direction.dot(box.xAxis), direction.dot(box.yAxis), direction.dot(box.zAxis)};
  const float lo[3] = {-box.extents.x, -box.extents.y, -box.extents.z};
  const float hi[3] = {box.extents.x, box.extents.y, box.extents.z};
  return slabs(o, d, lo, hi, distance);
}

}  // namespace engine
