#pragma once

#include "engine/base/Mat4.h"
#include "engine/base/Types.h"
#include "engine/three_d/AABB.h"

namespace engine {

// An oriented box: a centre, three unit axes and the half-extent along each.
struct OBB {
  Vec3 center;
  Vec3 xAxis{1.f, 0.f, 0.f};
  Vec3 yAxis{0.f, 1.f, 0.f};
  Vec3 zAxis{0.f, 0.f, 1.f};
  Vec3 extents;

  OBB() = default;
  // The same box as the axis-aligned one.
  explicit OBB(const AABB& box);

  // Moves, turns and scales the box by an affine matrix (non-uniform scale stretches the extents).
  void transform(const Mat4& matrix);
  // The corners in the axis-aligned box's order.
  void getCorners(Vec3* corners) const;
};

}  // namespace engine
