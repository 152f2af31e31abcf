#pragma once

#include "engine/base/Types.h"

namespace engine {

// A 4x4 matrix in column-major order (m[column * 4 + row]), as GL takes it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  Mat4() = default;
  // The 3D form of a 2D affine transform.
  explicit Mat4(const AffineTransform& t);

  Mat4 operator*(const Mat4& o) const;
  bool operator==(const Mat4& o) const;
  // The same product as `*this * o`, shorter when `o` is the 3D form of a 2D affine transform
  // (as every node's own transform is): the terms it leaves out are those multiplied by zero.
  Mat4 multipliedByAffine(const Mat4& o) const;
  // The same product written into `out` (which must not be `o`), for callers that keep the
  // result in place of a temporary; `o` is taken as the 3D form of a 2D affine transform, which
  // the caller has checked.
  void multiplyAffineInto(const Mat4& o, Mat4& out) const {
    // Column by column, four rows at once: each lane sums the same products in the same order
    // as the scalar form, so the values are the same to the bit.
    using Column = float __attribute__((vector_size(16)));
    Column c0, c1, c2, c3;
    __builtin_memcpy(&c0, m, sizeof(c0));
    __builtin_memcpy(&c1, m + 4, sizeof(c1));
    __builtin_memcpy(&c2, m + 8, sizeof(c2));
    __builtin_memcpy(&c3, m + 12, sizeof(c3));
    const float* b = o.m;
    const Column r0 = c0 * b[0] + c1 * b[1];
    const Column r1 = c0 * b[4] + c1 * b[5];
    const Column r3 = c0 * b[12] + c1 * b[13] + c3;
    __builtin_memcpy(out.m, &r0, sizeof(r0));
    __builtin_memcpy(out.m + 4, &r1, sizeof(r1));
    __builtin_memcpy(out.m + 8, &c2, sizeof(c2));
    __builtin_memcpy(out.m + 12, &r3, sizeof(r3));
  }
  // Whether the matrix is the 3D form of a 2D affine transform.
  bool isAffine2D() const {
    return m[2] == 0.f && m[3] == 0.f && m[6] == 0.f && m[7] == 0.f && m[8] == 0.f && m[9] == 0.f &&
           m[10] == 1.f && m[11] == 0.f && m[14] == 0.f && m[15] == 1.f;
  }
  // Transforms a point (w = 1), dividing by w.
  Vec3 transformPoint(const Vec3& p) const;
  Vec2 transformPoint(const Vec2& p) const;
  Vec4 transformVector(const Vec4& v) const;
  // The inverse, or the identity when the matrix is singular.
  Mat4 getInversed() const;
  bool isIdentity() const { return *this == IDENTITY; }
  // The 2D part of the matrix.
  AffineTransform toAffine() const;

  static Mat4 createTranslation(float x, float y, float z);
  static Mat4 createScale(float x, float y, float z);
  static Mat4 createRotationZ(float radians);
  static Mat4 createRotation(const Vec3& axis, float radians);
  static Mat4 createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float zFar);
  static Mat4 createPerspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Mat4 createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up);

  static const Mat4 IDENTITY;
};

}  // namespace engine
