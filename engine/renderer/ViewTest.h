#pragma once

#include <cmath>
#include <cstddef>

#include "engine/base/Types.h"
#include "engine/renderer/RenderTypes.h"

namespace engine {

// The view test under one projection: which edges of the view (left, right, bottom, top, near,
// far) every vertex so far lies beyond; the first vertex inside every edge ends the test, and it
// is usually the first one.
struct ViewTest {
  const float* p;
  bool orthographic;

  // The vertex in clip space, (x, y, z) and w.
  void clip(const Vec3& v, float& x, float& y, float& z, float& w) const {
    if (orthographic) [[likely]] {
      // The terms left out are products with zero: the same values as the full product.
      x = p[0] * v.x + p[12];
      y = p[5] * v.y + p[13];
      z = p[10] * v.z + p[14];
      w = 1.f;
    } else {
      x = p[0] * v.x + p[4] * v.y + p[8] * v.z + p[12];
      y = p[1] * v.x + p[5] * v.y + p[9] * v.z + p[13];
      z = p[2] * v.x + p[6] * v.y + p[10] * v.z + p[14];
      w = p[3] * v.x + p[7] * v.y + p[11] * v.z + p[15];
    }
  }

  // Beyond an edge means x < -w or x > w, that is |x| > w (NaN lies beyond none).
  bool within(const Vec3& v) const {
    float x, y, z, w;
    clip(v, x, y, z, w);
    return !(std::fabs(x) > w) && !(std::fabs(y) > w) && !(std::fabs(z) > w);
  }

  bool anyInside(const V3F_C4B_T2F* vertices, size_t count) const {
    unsigned beyondAll = 0x3F;
    for (size_t i = 0; i < count && beyondAll; ++i) {
      float x, y, z, w;
      clip(vertices[i].vertices, x, y, z, w);
      const unsigned beyond = (x < -w ? 1u : 0u) | (x > w ? 2u : 0u) | (y < -w ? 4u : 0u) | (y > w ? 8u : 0u) |
                              (z < -w ? 16u : 0u) | (z > w ? 32u : 0u);
      beyondAll &= beyond;
    }
    return beyondAll == 0;
  }

  // A quad is nearly always seen whole or in part by its first corner, which settles it at once.
  bool quadVisible(const V3F_C4B_T2F_Quad& quad) const { return within(quad.tl.vertices) || anyInside(&quad.tl, 4); }
};

}  // namespace engine
