/*
 * Provides the small value types that geometry and colour code passes around: vectors, sizes,
 * rectangles, colours in bytes or floats, and 2D affine transforms. They own no resources, so
 * copies are independent. Short arithmetic is inline here, while the longer operations and the
 * named constants are defined in Types.cpp. Operators compare exactly, and separate methods
 * compare points, sizes and rectangles with a tolerance. Conversions that could lose information
 * or hide a change of meaning are mostly explicit, but a size turns into a vector on its own.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

// A point or a vector in 2D.
struct Vec2 {
  float x = 0.f;
  float y = 0.f;

  constexpr Vec2() = default;
  constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison: results of different calculations may differ in the last bit, and a NaN
  // component makes a vector unequal even to itself.
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

  float length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when only comparing lengths; the limit must then be squared as well, so
  // 25 for a length of 5.
  constexpr float lengthSquared() const { return x * x + y * y; }
  float distance(const Vec2& o) const { return (*this - o).length(); }
  constexpr float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
  constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
  // The z part of the 3D cross product: positive when `o` lies counterclockwise from this vector
  // with y up, as (1,0) and (0,1) give 1, and zero when they are parallel.
  constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
  // Unit vector in the same direction; the zero vector stays zero.
  Vec2 getNormalized() const;
  // Angle of the vector from the x axis, in radians.
  float getAngle() const { return std::atan2(y, x); }
  // Signed angle from this vector to the other, in radians.
  float getAngle(const Vec2& other) const;
  constexpr Vec2 getMidpoint(const Vec2& o) const { return {(x + o.x) * 0.5f, (y + o.y) * 0.5f}; }
  // Tests each axis apart, so the accepted area is a square with its edges included: with a
  // variance of 1, (0,0) and (1,1) match although they are 1.41 apart.
  bool fuzzyEquals(const Vec2& o, float variance) const {
    return std::fabs(x - o.x) <= variance && std::fabs(y - o.y) <= variance;
  }
  bool isZero() const { return x == 0.f && y == 0.f; }

  // Declared here but defined outside, since a class is still incomplete inside its own body and
  // cannot hold an initialised constant of its own type there.
  static const Vec2 ZERO;
  static const Vec2 ONE;
  static const Vec2 ANCHOR_MIDDLE;
  static const Vec2 ANCHOR_BOTTOM_LEFT;
  static const Vec2 ANCHOR_TOP_LEFT;
  static const Vec2 ANCHOR_BOTTOM_RIGHT;
  static const Vec2 ANCHOR_TOP_RIGHT;
  static const Vec2 ANCHOR_MIDDLE_LEFT;
  static const Vec2 ANCHOR_MIDDLE_RIGHT;
  static const Vec2 ANCHOR_MIDDLE_TOP;
  static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// Lets the factor stand on the left, which a member operator cannot do.
inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

struct Vec3 {
  float x = 0.f, y = 0.f, z = 0.f;
  constexpr Vec3() = default;
  constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
  constexpr float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  // Follows the right-hand rule, so swapping the operands flips the sign: (1,0,0) with (0,1,0)
  // gives (0,0,1).
  constexpr Vec3 cross(const Vec3& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  float length() const { return std::sqrt(dot(*this)); }
  Vec3 getNormalized() const {
    float l = length();
    // A zero vector is returned unchanged, since dividing by its length would give NaN.
    return l > 0.f ? Vec3{x / l, y / l, z / l} : *this;
  }
};

// `w` starts at 0, which a translation matrix does not move; a point needs w = 1 set explicitly.
struct Vec4 {
  float x = 0.f, y = 0.f, z = 0.f, w = 0.f;
  constexpr Vec4() = default;
  constexpr Vec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
  constexpr bool operator==(const Vec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

struct Size {
  float width = 0.f;
  float height = 0.f;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  // Explicit, unlike the conversion back to Vec2, so a position does not become a size unnoticed.
  explicit constexpr Size(const Vec2& v) : width(v.x), height(v.y) {}

  constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
  constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr Size operator/(float s) const { return {width / s, height / s}; }
  constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  constexpr bool operator!=(const Size& o) const { return !(*this == o); }
  constexpr operator Vec2() const { return {width, height}; }
  // The tolerance is absolute, so it matters for small values: from 16 upward neighbouring floats
  // are already more than 1e-6 apart, and only equal ones pass.
  bool equals(const Size& o) const {
    return std::fabs(width - o.width) < 1e-6f && std::fabs(height - o.height) < 1e-6f;
  }

  static const Size ZERO;
};

// Stored as a corner and a size, with the far edges computed on demand. The size should not be
// negative: a width of -5 puts getMaxX below getMinX, and containsPoint then accepts nothing.
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

  constexpr float getMinX() const { return origin.x; }
  constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
  constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
  bool equals(const Rect& o) const { return origin.fuzzyEquals(o.origin, 1e-6f) && size.equals(o.size); }

  // Edges count as inside.
  bool containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  bool intersectsRect(const Rect& r) const {
    // Two rectangles are apart when one ends before the other begins on either axis. Strict
    // comparisons make touching count: {0,0,10,10} and {10,0,5,5} intersect.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  // The smallest rectangle that holds both.
  Rect unionWithRect(const Rect& r) const;
  // The overlap of both, or a zero rectangle when they do not overlap.
  Rect intersection(const Rect& r) const;
  // When gathering bounds, start from the first real rectangle, because a default one pulls the
  // origin into the result.
  void merge(const Rect& r) { *this = unionWithRect(r); }

  static const Rect ZERO;
};

// Color3B's constructors take these by reference, so a declaration is enough here; their bodies
// need the full types.
struct Color4B;
struct Color4F;

struct Color3B {
  uint8_t r = 0, g = 0, b = 0;
  constexpr Color3B() = default;
  constexpr Color3B(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}
  // Drops alpha without multiplying it into the colour, so a transparent red still becomes full
  // red.
  explicit Color3B(const Color4B& c);
  explicit Color3B(const Color4F& c);
  constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

  static const Color3B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

// The default has alpha 0 and is therefore transparent, unlike BLACK with its alpha of 255.
struct Color4B {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa) : r(ar), g(ag), b(ab), a(aa) {}
  constexpr Color4B(const Color3B& c, uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
  explicit Color4B(const Color4F& c);
  constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

  static const Color4B WHITE, BLACK, RED, GREEN, BLUE;
};

// Components are not limited to 0..1 here; values outside it are kept until a conversion to bytes
// clamps them.
struct Color4F {
  float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
  constexpr Color4F() = default;
  constexpr Color4F(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
  // Alpha is already a fraction and is not divided, unlike the channels. Converting back to bytes
  // restores the same channels: 127 becomes about 0.498, then 127 again.
  explicit constexpr Color4F(const Color3B& c, float aa = 1.f)
      : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(aa) {}
  explicit constexpr Color4F(const Color4B& c)
      : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
  constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }

  static const Color4F WHITE, BLACK, RED, GREEN, BLUE;
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  // The defaults form the identity. (a, b) is where the unit x vector lands and (c, d) where the
  // unit y vector lands, both before the offset is added.
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
  float tx = 0.f, ty = 0.f;

  Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The axis-aligned bounds of the transformed rectangle.
  Rect applyRect(const Rect& r) const;
  // This transform followed by `other` (apply this first, then other).
  AffineTransform concat(const AffineTransform& other) const;
  // Gives the identity when the determinant is zero, so a caller that must tell a singular
  // transform apart has to check a*d - b*c itself.
  AffineTransform invert() const;
  // These three return a changed copy whose new step acts on a point before the existing ones, the
  // opposite of `concat`. Calling translate(10,0) and then scale(2,2) on the identity sends (1,0)
  // to 2 + 10 = 12.
  AffineTransform translate(float x, float y) const;
  AffineTransform rotate(float radians) const;
  AffineTransform scale(float sx, float sy) const;

  static const AffineTransform IDENTITY;
};

// Text forms used by property lists and layout documents: "{x,y}", "{w,h}", "{{x,y},{w,h}}".
// A malformed text gives zero.
Vec2 PointFromString(const std::string& text);
Size SizeFromString(const std::string& text);
// Needs four numbers; with three the result is the whole zero rectangle, not a partly filled one.
Rect RectFromString(const std::string& text);

inline float degreesToRadians(float d) { return d * 0.01745329252f; }
inline float radiansToDegrees(float r) { return r * 57.29577951f; }

}  // namespace engine
