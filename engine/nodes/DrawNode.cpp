/*
 * Turns each shape into triangles in the node's own space and appends them to one vertex list, so
 * a single GL call can draw everything added since the last clear. The shape methods build on each
 * other: outlines become lines, lines become quads, discs become fans, and all of them end in
 * `addTriangle`. Adding a shape touches no GL state. When the node is visited, `draw` saves the
 * transform and queues the command, and the command's callback `onDraw` later submits the list as
 * it stands at that moment.
 */
#include "engine/nodes/DrawNode.h"

#include <cmath>
#include <cstddef>

#include "engine/base/Ref.h"
#include "engine/renderer/GLHeaders.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {

// Half a turn in radians; the circle code uses twice this value to spread its points.
constexpr float kPi = 3.14159265358979f;

// Half-transparent orange (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5); alpha itself is kept.
Color4F premultiplied(const Color4F& c) { return Color4F(c.r * c.a, c.g * c.a, c.b * c.a, c.a); }

// Pieces of a round shape of this radius: enough that an edge never strays a pixel from the arc.
unsigned int segmentsFor(float radius) {
  // The early return for radii below 1 also protects the formula: it keeps the argument of `acos`
  // between 0.75 and 1, while a radius under 0.125 would push it below -1 and yield NaN.
  const float r = std::fabs(radius);
  if (r < 1.f) return 8;
  // The angle step is the one whose cosine falls a quarter unit short of the radius. For radius 10
  // that is acos(0.975), about 0.224 radians, and 6.283 / 0.224 rounds up to 29 pieces.
  const unsigned int n = static_cast<unsigned int>(std::ceil(2.f * kPi / std::acos(1.f - 0.25f / r)));
  // The cap of 128 takes over from a radius of roughly 207 and bounds the vertices one disc can
  // add to 384.
  return n < 8 ? 8 : (n > 128 ? 128 : n);
}

}  // namespace

DrawNode* DrawNode::create() { return createAutoreleased<DrawNode>(); }

bool DrawNode::init() {
  if (!Node::init()) return false;
  // The callback holds a bare pointer to the node, so it must not run once the node is gone.
  // `draw` relies on this being set, so `init` has to come first.
  command_.func = [this] { onDraw(); };
  return true;
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
  const Color4F pm = premultiplied(color);
  vertices_.push_back({a, pm});
  vertices_.push_back({b, pm});
  vertices_.push_back({c, pm});
}

// The corners must follow the outline in order, because the quad is cut along the diagonal from
// `a` to `c`; swapping two neighbours would give a bow tie instead of a filled shape.
void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color) {
  addTriangle(a, b, c, color);
  addTriangle(a, c, d, color);
}

void DrawNode::addFan(const Vec2& center, const std::vector<Vec2>& ring, const Color4F& color) {
  // The modulo closes the ring: with 8 points the last triangle joins point 7 to point 0. An empty
  // ring adds nothing.
  for (size_t i = 0; i < ring.size(); ++i) addTriangle(center, ring[i], ring[(i + 1) % ring.size()], color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
  if (radius <= 0.f) return;
  const unsigned int n = segmentsFor(radius);
  std::vector<Vec2> ring(n);
  for (unsigned int i = 0; i < n; ++i) {
    const float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(n);
    ring[i] = position + Vec2(std::cos(a), std::sin(a)) * radius;
  }
  addFan(position, ring, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
  if (radius <= 0.f) return;
  const Vec2 d = to - from;
  // A segment of no length has no direction to build a normal from, so the band is skipped and the
  // two end discs alone form a dot.
  if (d.lengthSquared() > 0.f) {
    // The normal is the direction turned a quarter and scaled to the radius. From (0,0) to (10,0)
    // with radius 2 it is (0,2), giving the corners (0,2), (0,-2), (10,-2) and (10,2).
    const Vec2 n = Vec2(-d.y, d.x).getNormalized() * radius;
    addQuad(from + n, from - n, to - n, to + n, color);
  }
  drawDot(from, radius, color);
  drawDot(to, radius, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
  const Vec2 d = to - from;
  const float half = lineWidth_ * 0.5f;
  if (half <= 0.f) return;
  // Without a direction the line becomes a square of the line width centred on the point, so a
  // degenerate line still leaves a mark.
  if (d.lengthSquared() == 0.f) {
    drawSolidRect(from - Vec2(half, half), from + Vec2(half, half), color);
    return;
  }
  const Vec2 n = Vec2(-d.y, d.x).getNormalized() * half;
  addQuad(from + n, from - n, to - n, to + n, color);
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
  if (!vertices || count < 3) return;
  if (fillColor.a > 0.f) {
    // Fans out from the first vertex, which is why the outline must be convex. Five points give
    // the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (int i = 1; i + 1 < count; ++i) addTriangle(vertices[0], vertices[i], vertices[i + 1], fillColor);
  }
  if (borderWidth > 0.f && borderColor.a > 0.f) {
    const float saved = lineWidth_;
    // `drawLine` takes its width from the member, so the member is borrowed here and put back
    // after the loop. Doubling makes half the line equal `borderWidth`: a border of 3 reaches 3
    // units to either side of the edge.
    lineWidth_ = borderWidth * 2.f;
    for (int i = 0; i < count; ++i) {
      const Vec2& a = vertices[i];
      const Vec2& b = vertices[(i + 1) % count];
      drawLine(a, b, borderColor);
      // Square corners: a dab at each vertex closes the notch between two edges.
      drawSolidRect(a - Vec2(borderWidth, borderWidth), a + Vec2(borderWidth, borderWidth), borderColor);
    }
    lineWidth_ = saved;
  }
}

void DrawNode::drawPoly(const Vec2* vertices, int count, bool closePolygon, const Color4F& color) {
  if (!vertices || count < 2) return;
  for (int i = 0; i + 1 < count; ++i) drawLine(vertices[i], vertices[i + 1], color);
  // With two points the closing line would retrace the first one, so closing needs at least three.
  if (closePolygon && count > 2) drawLine(vertices[count - 1], vertices[0], color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  addQuad(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
  const float half = lineWidth_ * 0.5f;
  for (int i = 0; i < 4; ++i) {
    drawLine(corners[i], corners[(i + 1) % 4], color);
    // Lines stop flat at the corner points, which leaves a notch on the outside; this square fills
    // it. With a line width of 2 the corner (0,0) gets a square from (-1,-1) to (1,1).
    drawSolidRect(corners[i] - Vec2(half, half), corners[i] + Vec2(half, half), color);
  }
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, float scaleX, float scaleY, const Color4F& color) {
  if (segments < 3 || radius <= 0.f) return;
  std::vector<Vec2> ring(segments);
  for (unsigned int i = 0; i < segments; ++i) {
    // `angle` places the first ring point, where the optional spoke ends. Scaling comes after the
    // rotation, so radius 5 at angle 0 with `scaleX` 2 starts at 10 units to the right of the
    // centre.
    const float a = angle + 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    ring[i] = center + Vec2(std::cos(a) * radius * scaleX, std::sin(a) * radius * scaleY);
  }
  drawPoly(ring.data(), static_cast<int>(segments), true, color);
  if (drawLineToCenter) drawLine(center, ring[0], color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, const Color4F& color) {
  drawCircle(center, radius, angle, segments, drawLineToCenter, 1.f, 1.f, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               float scaleX, float scaleY, const Color4F& color) {
  // Fewer than three points enclose no area. Unlike `drawDot`, the caller chooses the number of
  // pieces here.
  if (segments < 3 || radius <= 0.f) return;
  std::vector<Vec2> ring(segments);
  for (unsigned int i = 0; i < segments; ++i) {
    const float a = angle + 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    ring[i] = center + Vec2(std::cos(a) * radius * scaleX, std::sin(a) * radius * scaleY);
  }
  addFan(center, ring, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
  drawSolidCircle(center, radius, angle, segments, 1.f, 1.f, color);
}

// The vector keeps its capacity, so a node that is cleared and refilled repeatedly need not
// allocate again.
void DrawNode::clear() { vertices_.clear(); }

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
  if (!renderer || vertices_.empty() || !isVisitableByVisitingCamera()) return;
  // `onDraw` takes no arguments, so the transform travels through this member, which holds the one
  // from the latest `draw`.
  drawTransform_ = transform;
  command_.init(globalZOrder_);
  renderer->addCommand(&command_);
}

void DrawNode::onDraw() {
  GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR);
  // The list is tested again because `clear` may have emptied it after the command was queued.
  if (!state || vertices_.empty()) return;
  state->apply(drawTransform_);
  gl::blendFunc(blendFunc_);
  // With no buffer bound, GL reads the attribute pointers below as addresses in client memory. A
  // bound buffer would turn them into offsets, so this has to precede them.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  gl::enableVertexAttribs(gl::VERTEX_ATTRIB_FLAG_POSITION | gl::VERTEX_ATTRIB_FLAG_COLOR);
  const auto stride = static_cast<GLsizei>(sizeof(V2F_C4F));
  const auto* base = reinterpret_cast<const uint8_t*>(vertices_.data());
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                        base + offsetof(V2F_C4F, vertices));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                        base + offsetof(V2F_C4F, colors));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  // The counters feed the renderer's statistics and are skipped when no renderer exists.
  if (Renderer* renderer = Renderer::instanceIfAny()) {
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(vertices_.size());
  }
}

}  // namespace engine
