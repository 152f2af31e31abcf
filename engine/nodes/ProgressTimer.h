#pragma once

#include <vector>

#include "engine/actions/ActionProgress.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/RenderTypes.h"

namespace engine {

class Sprite;

// Shows a part of a sprite by a percentage (0 to 100): a bar growing from its midpoint along the
// axes of its change rate, or a radial sweep about the midpoint, clockwise from twelve o'clock.
// The progress actions (ProgressTo, ProgressFromTo) drive it.
class ProgressTimer : public Node, public ProgressTarget {
 public:
  enum class Type { RADIAL, BAR };

  // A radial timer over the sprite (retained); null without a sprite.
  static ProgressTimer* create(Sprite* sprite);
  ~ProgressTimer() override;
  bool init(Sprite* sprite);

  void setType(Type type);
  Type getType() const { return type_; }
  // Clamped to 0..100.
  void setPercentage(float percentage) override;
  float getPercentage() const override { return percentage_; }
  // The fixed point of the bar or the centre of the sweep, as a fraction of the sprite (each axis 0..1).
  void setMidpoint(const Vec2& midpoint);
  const Vec2& getMidpoint() const { return midpoint_; }
  // Per axis, 1 where the bar grows with the percentage and 0 where it is always whole.
  void setBarChangeRate(const Vec2& rate);
  const Vec2& getBarChangeRate() const { return barChangeRate_; }
  // Radial: sweeps counter-clockwise instead. Bar: grows from the other side of the midpoint.
  void setReverseDirection(bool reverse);

  // The sprite shown; its content size, colour and opacity become the timer's, and the timer's
  // displayed colour and opacity (cascades included) are what it then shows.
  void setSprite(Sprite* sprite);
  Sprite* getSprite() const { return sprite_; }

  // Triangles currently shown (for tests and tools); none at 0 %.
  size_t getTriangleCount();

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 protected:
  void updateColor() override;

 private:
  void updateGeometry();
  // The grown part of a bar, as two triangles.
  void addBar(float alpha);
  // The swept part of a radial timer, as a fan about the midpoint.
  void addRadial(float alpha);
  void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c);
  V3F_C4B_T2F vertexAt(const Vec2& alpha) const;

  RefPtr<Sprite> sprite_;
  Type type_ = Type::RADIAL;
  float percentage_ = 0.f;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1.f, 1.f};
  bool reverseDirection_ = false;
  bool dirty_ = true;
  // Each triangle goes out as a quad whose last two corners coincide, so the timer batches with
  // sprites of the same texture.
  std::vector<V3F_C4B_T2F_Quad> quads_;
  QuadCommand command_;
};

}  // namespace engine
