#pragma once

#include "engine/base/Types.h"
#include "engine/three_d/AABB.h"
#include "engine/three_d/OBB.h"

namespace engine {

// A half-line from an origin along a direction (kept normalised).
struct Ray {
  Vec3 origin;
  Vec3 direction{0.f, 0.f, -1.f};

  Ray() = default;
  Ray(const Vec3& from, const Vec3& dir) : origin(from), direction(dir.getNormalized()) {}

  // Whether the ray meets the box; `distance` (optional) gets how far along it first does
  // (0 when it starts inside).
  bool intersects(const AABB& box, float* distance = nullptr) const;
  bool intersects(const OBB& box, float* distance = nullptr) const;
};

}  // namespace engine
