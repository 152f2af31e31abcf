#pragma once

#include <cmath>
#include <cstdint>

#include "engine/base/Mat4.h"
#include "engine/base/Types.h"

namespace engine {

// Flags handed down while visiting, telling children that a parent's transform changed.
enum : uint32_t { FLAGS_TRANSFORM_DIRTY = 1u << 0, FLAGS_CONTENT_SIZE_DIRTY = 1u << 1 };

// A node's transform to its parent, made again only after one of its inputs changed, and what
// changed since the last visit, which that visit hands down to the children as flags.
class TransformCache {
 public:
  // A transform input changed: the matrix is made again when next asked for, and the next visit
  // tells the children.
  void invalidate() {
    stale_ = true;
    updated_ = true;
  }
  void markContentSizeChanged() { contentSizeChanged_ = true; }
  bool isCurrent() const { return !stale_; }
  const Mat4& matrix() const { return matrix_; }

  // Makes the matrix from the node's inputs: Translate(position) * RotateSkew * Scale * Skew *
  // Translate(-anchor), so the node turns, scales and skews about its anchor point, which sits at
  // `position` in the parent. Rotations and skews are in degrees, clockwise.
  // The inputs are the node's own, by reference: inlined, each is read where the node keeps it when
  // it is needed, as the node itself would.
  const Mat4& compose(const Vec2& position, const Vec2& anchorInPoints, const bool& ignoreAnchorForPosition,
                      const float& scaleX, const float& scaleY, const float& rotationSkewX,
                      const float& rotationSkewY, const float& skewX, const float& skewY);

  // The flags a visit hands down: the parent's, with this node's changes since the last visit.
  uint32_t visitFlags(uint32_t parentFlags) const {
    uint32_t flags = parentFlags;
    if (updated_) flags |= FLAGS_TRANSFORM_DIRTY;
    if (contentSizeChanged_) flags |= FLAGS_CONTENT_SIZE_DIRTY;
    return flags;
  }
  // The visit has handed the changes down.
  void clearChanges() {
    updated_ = false;
    contentSizeChanged_ = false;
  }

 private:
  static void sineCosineOfClockwise(float degrees, float& sine, float& cosine);

  Mat4 matrix_;
  bool stale_ = true;
  bool updated_ = true;
  bool contentSizeChanged_ = true;
};

// The sine and cosine of a clockwise turn in degrees. Turns that run for a long time (a rotation
// repeated forever) grow without bound, and far from zero the sine takes the maths library's slow
// argument reduction: a whole number of turns is taken off first, exactly, since fmod is exact.
inline void TransformCache::sineCosineOfClockwise(float degrees, float& sine, float& cosine) {
  if (!(std::fabs(degrees) < 360.f)) degrees = std::fmod(degrees, 360.f);
  ::sincosf(-degreesToRadians(degrees), &sine, &cosine);
}

// Inline into the node function that asks for it: the frame makes the matrix of every moving node,
// and the inputs are then read where the node keeps them instead of being handed over.
[[gnu::always_inline]] inline const Mat4& TransformCache::compose(
    const Vec2& position, const Vec2& anchorInPoints, const bool& ignoreAnchorForPosition, const float& scaleX,
    const float& scaleY, const float& rotationSkewX, const float& rotationSkewY, const float& skewX,
    const float& skewY) {
  float x = position.x;
  float y = position.y;
  if (ignoreAnchorForPosition) {
    x += anchorInPoints.x;
    y += anchorInPoints.y;
  }
  // Columns of the 2x2 part: image of the x axis, image of the y axis.
  float a = scaleX, b = 0.f;
  float c = 0.f, d = scaleY;
  if (rotationSkewX != 0.f || rotationSkewY != 0.f) {
    // Clockwise degrees: the y axis turns by the x rotation and the x axis by the y rotation.
    float sx, cx;
    sineCosineOfClockwise(rotationSkewX, sx, cx);
    float sy = sx, cy = cx;
    if (rotationSkewY != rotationSkewX) sineCosineOfClockwise(rotationSkewY, sy, cy);
    a = cy * scaleX;
    b = sy * scaleX;
    c = -sx * scaleY;
    d = cx * scaleY;
  }
  if (skewX != 0.f || skewY != 0.f) {
    const float tanX = std::tan(degreesToRadians(skewX));
    const float tanY = std::tan(degreesToRadians(skewY));
    // M * [1 tanX; tanY 1]
    const float na = a + c * tanY, nb = b + d * tanY;
    const float nc = a * tanX + c, nd = b * tanX + d;
    a = na; b = nb; c = nc; d = nd;
  }
  x -= a * anchorInPoints.x + c * anchorInPoints.y;
  y -= b * anchorInPoints.x + d * anchorInPoints.y;

  // Only these six entries are ever written: the others keep the identity's values.
  float* m = matrix_.m;
  m[0] = a; m[1] = b;
  m[4] = c; m[5] = d;
  m[12] = x; m[13] = y;
  stale_ = false;
  return matrix_;
}

}  // namespace engine
