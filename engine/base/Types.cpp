/*
 * Defines the shared constants and the longer operations of the engine's value types for points,
 * rectangles, colours and 2D transforms, and parses their brace text forms. The operations return
 * new values and leave their operands unchanged. Colour conversions to bytes share one rounding
 * helper, and the text parsers share one number reader whose count they check before building a
 * result. A zero vector, a singular transform or unreadable text gives a fixed fallback value.
 */
#include "engine/base/Types.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace engine {

// Literal arguments to constexpr constructors make these ready before any dynamic initialisation,
// so globals elsewhere can read them. Anchors are fractions of a size, with y = 1 at the top.
const Vec2 Vec2::ZERO{0.f, 0.f};
const Vec2 Vec2::ONE{1.f, 1.f};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.f, 0.f};
const Vec2 Vec2::ANCHOR_TOP_LEFT{0.f, 1.f};
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.f, 0.f};
const Vec2 Vec2::ANCHOR_TOP_RIGHT{1.f, 1.f};
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.f, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.f, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.f};
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.f};
const Size Size::ZERO{0.f, 0.f};
const Rect Rect::ZERO{0.f, 0.f, 0.f, 0.f};

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::MAGENTA{255, 0, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::ORANGE{255, 127, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::RED{255, 0, 0, 255};
const Color4B Color4B::GREEN{0, 255, 0, 255};
const Color4B Color4B::BLUE{0, 0, 255, 255};
const Color4F Color4F::WHITE{1.f, 1.f, 1.f, 1.f};
const Color4F Color4F::BLACK{0.f, 0.f, 0.f, 1.f};
const Color4F Color4F::RED{1.f, 0.f, 0.f, 1.f};
const Color4F Color4F::GREEN{0.f, 1.f, 0.f, 1.f};
const Color4F Color4F::BLUE{0.f, 0.f, 1.f, 1.f};

const AffineTransform AffineTransform::IDENTITY{};

namespace {
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
Color3B::Color3B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)) {}
Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

Vec2 Vec2::getNormalized() const {
  float l = length();
  return l > 0.f ? Vec2{x / l, y / l} : *this;
}

float Vec2::getAngle(const Vec2& other) const {
  Vec2 a = getNormalized(), b = other.getNormalized();
  // Cross and dot act as sine and cosine, which gives the full range from -pi to pi: from (1,0) to
  // (0,1) they are 1 and 0, so pi/2.
  return std::atan2(a.cross(b), a.dot(b));
}

// An empty rectangle still counts as a point: joining a zero one with {10,10,5,5} gives
// {0,0,15,15}.
Rect Rect::unionWithRect(const Rect& r) const {
  float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
  float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect Rect::intersection(const Rect& r) const {
  float minX = std::max(getMinX(), r.getMinX()), minY = std::max(getMinY(), r.getMinY());
  float maxX = std::min(getMaxX(), r.getMaxX()), maxY = std::min(getMaxY(), r.getMaxY());
  // Strict comparisons keep touching edges as a flat overlap: {0,0,10,10} and {10,0,5,5} give
  // {10,0,0,5}.
  if (maxX < minX || maxY < minY) return Rect::ZERO;
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::applyRect(const Rect& r) const {
  // Rotation can make any corner the extreme one, so all four are transformed: {0,0,2,1} turned by
  // 90 degrees becomes {-1,0,1,2}.
  Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
               apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x); maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y); maxY = std::max(maxY, q.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// The order matters, because this offset also passes through t: a move by 5 followed by a scale of
// 2 gives tx = 10, the reverse gives 5.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
  return {a * t.a + b * t.c, a * t.b + b * t.d, c * t.a + d * t.c, c * t.b + d * t.d,
          tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::invert() const {
  float det = a * d - b * c;
  // Only an exactly zero determinant takes this path, which avoids dividing by zero below.
  if (det == 0.f) return IDENTITY;
  float k = 1.f / det;
  return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

// The offset goes through the existing linear part, so it acts before this transform: with a scale
// of 2, moving by 5 adds 10 to tx.
AffineTransform AffineTransform::translate(float x, float y) const {
  return {a, b, c, d, tx + a * x + c * y, ty + b * x + d * y};
}

AffineTransform AffineTransform::rotate(float radians) const {
  float s = std::sin(radians), co = std::cos(radians);
  return {a * co + c * s, b * co + d * s, c * co - a * s, d * co - b * s, tx, ty};
}

AffineTransform AffineTransform::scale(float sx, float sy) const {
  return {a * sx, b * sx, c * sy, d * sy, tx, ty};
}

namespace {

// Reads the numbers of a brace form in order; braces, commas and spaces separate them.
std::vector<float> numbersOf(const std::string& text, size_t wanted) {
  // Nesting is not checked, so "{{1,2},{3,4}}" and "{1,2,3,4}" read alike. Reading stops at
  // `wanted` numbers and ignores the rest; fewer are returned as they are, for the caller to
  // reject.
  std::vector<float> out;
  if (text.find('{') == std::string::npos) return out;
  const char* p = text.c_str();
  while (*p && out.size() < wanted) {
    if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
      ++p;
      continue;
    }
    char* end = nullptr;
    float v = std::strtof(p, &end);
    // No number starts here, so the numbers already read are dropped too: "{1,a}" gives none.
    if (end == p) return {};
    out.push_back(v);
    p = end;
  }
  return out;
}

}  // namespace

Vec2 PointFromString(const std::string& text) {
  auto n = numbersOf(text, 2);
  return n.size() == 2 ? Vec2{n[0], n[1]} : Vec2::ZERO;
}

Size SizeFromString(const std::string& text) {
  auto n = numbersOf(text, 2);
  return n.size() == 2 ? Size{n[0], n[1]} : Size::ZERO;
}

Rect RectFromString(const std::string& text) {
  auto n = numbersOf(text, 4);
  return n.size() == 4 ? Rect{n[0], n[1], n[2], n[3]} : Rect::ZERO;
}

}  // namespace engine
