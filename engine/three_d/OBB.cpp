/*
 * Keeps a box as centre, unit axes and half-extents, so that a transform can turn it without
 * growing it as an axis-aligned box would.
 */
#include "engine/three_d/OBB.h"

#include <cmath>

namespace engine {

namespace {

Vec3 transformDirection(const Mat4& m, const Vec3& v) {
  // A w of 0 keeps the matrix's translation out of directions.
  const Vec4 r = m.transformVector(Vec4(v.x, v.y, v.z, 0.f));
  return Vec3(r.x, r.y, r.z);
}

}  // namespace

OBB::OBB(const AABB& box) {
  // An empty box gives the default one, with unit axes, instead of huge negative extents.
  if (box.isEmpty()) return;
  center = box.getCenter();
  extents = (box.max - box.min) * 0.5f;
}

void OBB::transform(const Mat4& matrix) {
  center = matrix.transformPoint(center);
  Vec3* axes[3] = {&xAxis, &yAxis, &zAxis};
  float* halfs[3] = {&extents.x, &extents.y, &extents.z};
  for (int i = 0; i < 3; ++i) {
    // Scaling an axis of half-extent 2 by 3 gives a vector of length 6, split below into a unit
    // axis and the new half-extent 6.
    const Vec3 scaled = transformDirection(matrix, *axes[i] * *halfs[i]);
    const float length = scaled.length();
    // A flat box keeps a usable axis: the transformed unit axis.
    *axes[i] = length > 0.f ? scaled * (1.f / length) : transformDirection(matrix, *axes[i]).getNormalized();
    *halfs[i] = length;
  }
}

void OBB::getCorners(Vec3* c) const {
  const Vec3 x = xAxis * extents.x, y = yAxis * extents.y, z = zAxis * extents.z;
  c[0] = center - x + y + z;
  c[1] = center - x - y + z;
  c[2] = center + x - y + z;
  c[3] = center + x + y + z;
  c[4] = center + x + y - z;
  c[5] = center + x - y - z;
  c[6] = center - x - y - z;
  c[7] = center - x + y - z;
}

}  // namespace engine
