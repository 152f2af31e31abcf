/*
 * Builds, combines, applies and inverts 4x4 float matrices stored column by column: the entry at a
 * row and column is m[column * 4 + row], so a translation sits in m[12] to m[14]. Points are
 * column vectors on the right of the matrix, so in A * B the transform B acts first. The factories
 * start from a default matrix, the identity, and write just the entries that differ.
 */
#include "engine/base/Mat4.h"

#include <cmath>
#include <cstring>

namespace engine {

const Mat4 Mat4::IDENTITY{};

Mat4::Mat4(const AffineTransform& t) {
  m[0] = t.a;  m[1] = t.b;  m[4] = t.c;  m[5] = t.d;
  m[12] = t.tx; m[13] = t.ty;
}

// Order matters: translation by 10 times scale by 2 sends x = 3 to 16, the reverse order to 26.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0.f;
      // Keep k ascending: multipliedByAffine relies on this summing order for matching bits.
      for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  return r;
}

Mat4 Mat4::multipliedByAffine(const Mat4& o) const {
  // Only the right operand is tested; this matrix may hold any values, a projection included.
  if (!o.isAffine2D()) return *this * o;
  // Summed in the order operator* sums: with finite entries the result is the same to the bit,
  // but for the sign of a zero.
  Mat4 r;
  multiplyAffineInto(o, r);
  return r;
}

// Compares bits, not values: 0 and -0 differ, and a NaN equals one with the same bits.
bool Mat4::operator==(const Mat4& o) const { return std::memcmp(m, o.m, sizeof(m)) == 0; }

Vec4 Mat4::transformVector(const Vec4& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
  Vec4 r = transformVector({p.x, p.y, p.z, 1.f});
  // Perspective divide: under createPerspective a point at z = -5 gets w = 5. With w = 0 the
  // undivided coordinates are returned.
  if (r.w != 0.f && r.w != 1.f) return {r.x / r.w, r.y / r.w, r.z / r.w};
  return {r.x, r.y, r.z};
}

// Treats the point as lying on the plane z = 0 and drops the resulting z.
Vec2 Mat4::transformPoint(const Vec2& p) const {
  Vec3 r = transformPoint(Vec3{p.x, p.y, 0.f});
  return {r.x, r.y};
}

// Drops the depth and perspective entries, so only a 2D affine matrix survives the round trip.
AffineTransform Mat4::toAffine() const { return {m[0], m[1], m[4], m[5], m[12], m[13]}; }

// Divides the transposed cofactors by the determinant. For a scale of (2, 4, 1), inv[0] is 4 and
// det is 8, giving 0.5.
Mat4 Mat4::getInversed() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // A singular matrix yields the identity, which callers cannot tell from a real inverse.
  if (det == 0.f) return IDENTITY;
  Mat4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

Mat4 Mat4::createTranslation(float x, float y, float z) {
  Mat4 r;
  r.m[12] = x; r.m[13] = y; r.m[14] = z;
  return r;
}

Mat4 Mat4::createScale(float x, float y, float z) {
  Mat4 r;
  r.m[0] = x; r.m[5] = y; r.m[10] = z;
  return r;
}

Mat4 Mat4::createRotationZ(float radians) {
  Mat4 r;
  float c = std::cos(radians), s = std::sin(radians);
  r.m[0] = c; r.m[1] = s; r.m[4] = -s; r.m[5] = c;
  return r;
}

// The axis may have any nonzero length. For (0, 0, 1) the entries reduce to those of
// createRotationZ.
Mat4 Mat4::createRotation(const Vec3& axisIn, float radians) {
  Vec3 a = axisIn.getNormalized();
  float c = std::cos(radians), s = std::sin(radians), t = 1.f - c;
  Mat4 r;
  r.m[0] = t * a.x * a.x + c;       r.m[1] = t * a.x * a.y + s * a.z; r.m[2] = t * a.x * a.z - s * a.y;
  r.m[4] = t * a.x * a.y - s * a.z; r.m[5] = t * a.y * a.y + c;       r.m[6] = t * a.y * a.z + s * a.x;
  r.m[8] = t * a.x * a.z + s * a.y; r.m[9] = t * a.y * a.z - s * a.x; r.m[10] = t * a.z * a.z + c;
  return r;
}

// Maps the box to -1..1 on each axis, with z = -n going to -1 and z = -f to 1. For l = 0 and rt =
// 800, x = 800 gives 0.0025 * 800 - 1 = 1. Each pair of bounds must differ, or a division by zero
// results.
Mat4 Mat4::createOrthographicOffCenter(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r.m[0] = 2.f / (rt - l);
  r.m[5] = 2.f / (t - b);
  r.m[10] = -2.f / (f - n);
  r.m[12] = -(rt + l) / (rt - l);
  r.m[13] = -(t + b) / (t - b);
  r.m[14] = -(f + n) / (f - n);
  return r;
}

// fovY is the full vertical angle in degrees; 90 gives k = 1.
Mat4 Mat4::createPerspective(float fovY, float aspect, float n, float f) {
  float k = 1.f / std::tan(degreesToRadians(fovY) * 0.5f);
  Mat4 r;
  r.m[0] = k / aspect;
  r.m[5] = k;
  r.m[10] = (f + n) / (n - f);
  r.m[11] = -1.f;
  r.m[14] = 2.f * f * n / (n - f);
  // Clears the identity's 1, so that w is exactly -z.
  r.m[15] = 0.f;
  return r;
}

Mat4 Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
  // Points from the target back to the eye, so the view looks along -z.
  Vec3 z = (eye - target).getNormalized();
  // up must not be parallel to the view direction, or the cross product is zero and gives no x
  // axis.
  Vec3 x = up.cross(z).getNormalized();
  Vec3 y = z.cross(x);
  Mat4 r;
  r.m[0] = x.x; r.m[4] = x.y; r.m[8] = x.z;
  r.m[1] = y.x; r.m[5] = y.y; r.m[9] = y.z;
  r.m[2] = z.x; r.m[6] = z.y; r.m[10] = z.z;
  // Moves the eye to the origin, measured along the new axes.
  r.m[12] = -x.dot(eye); r.m[13] = -y.dot(eye); r.m[14] = -z.dot(eye);
  return r;
}

}  // namespace engine
