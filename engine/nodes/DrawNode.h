#pragma once

#include <vector>

#include "engine/nodes/Node.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/RenderTypes.h"

namespace engine {

// Flat-coloured shapes (dots, segments, polygons, rectangles, circles) kept as triangles in the
// node's own space and drawn together in one command. Shapes stay until `clear`.
class DrawNode : public Node {
 public:
  static DrawNode* create();
  bool init() override;

  // A filled disc.
  void drawDot(const Vec2& position, float radius, const Color4F& color);
  // A band of half-width `radius` from one point to another, with round ends.
  void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
  // A line of the current line width (square ends).
  void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
  // A closed polygon (convex), filled with `fillColor` and edged with a border of `borderWidth`
  // (none when it is 0 or the border colour is fully transparent).
  void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                   const Color4F& borderColor);
  // Joined lines through the points, closed back to the first when `closePolygon`.
  void drawPoly(const Vec2* vertices, int count, bool closePolygon, const Color4F& color);
  // A filled axis-aligned rectangle between two corners.
  void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  // The outline of an axis-aligned rectangle, in the line width.
  void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  // A circle's outline of `segments` pieces starting at `angle` (radians), optionally with a
  // spoke to the centre; scaled per axis into an ellipse.
  void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                  float scaleX, float scaleY, const Color4F& color);
  void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                  const Color4F& color);
  // A filled circle of `segments` pieces.
  void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                       float scaleY, const Color4F& color);
  void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
  // Forgets every shape.
  void clear();

  // Width in points of lines, outlines and circle edges (1 by default).
  void setLineWidth(float width) { lineWidth_ = width; }
  void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
  const BlendFunc& getBlendFunc() const { return blendFunc_; }
  // Number of triangle vertices held (three per triangle).
  size_t getVertexCount() const { return vertices_.size(); }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 private:
  void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
  void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);
  void addFan(const Vec2& center, const std::vector<Vec2>& ring, const Color4F& color);
  void onDraw();

  // Colours are stored multiplied by alpha, which the default blend expects.
  std::vector<V2F_C4F> vertices_;
  BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
  float lineWidth_ = 1.f;
  CustomCommand command_;
  Mat4 drawTransform_;
};

}  // namespace engine
