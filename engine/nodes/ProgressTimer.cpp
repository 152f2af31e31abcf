#include "engine/nodes/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Sprite.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717959f;

float clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }

V3F_C4B_T2F lerpVertex(const V3F_C4B_T2F& a, const V3F_C4B_T2F& b, float t) {
  V3F_C4B_T2F r = a;
  r.vertices = a.vertices + (b.vertices - a.vertices) * t;
  r.u = a.u + (b.u - a.u) * t;
  r.v = a.v + (b.v - a.v) * t;
  return r;
}

// Clockwise angle from twelve o'clock of the direction d, in [0, 2 pi).
float clockAngle(const Vec2& d) {
  float a = std::atan2(d.x, d.y);
  if (a < 0.f) a += kTwoPi;
  return a;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createAutoreleased<ProgressTimer>(sprite); }

ProgressTimer::~ProgressTimer() = default;

bool ProgressTimer::init(Sprite* sprite) {
  if (!sprite || !Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setSprite(sprite);
  return true;
}

void ProgressTimer::setType(Type type) {
  if (type == type_) return;
  type_ = type;
  dirty_ = true;
}

void ProgressTimer::setPercentage(float percentage) {
  percentage = std::min(100.f, std::max(0.f, percentage));
  if (percentage == percentage_) return;
  percentage_ = percentage;
  dirty_ = true;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
  midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
  dirty_ = true;
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
  barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y));
  dirty_ = true;
}

void ProgressTimer::setReverseDirection(bool reverse) {
  if (reverse == reverseDirection_) return;
  reverseDirection_ = reverse;
  dirty_ = true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
  if (!sprite || sprite == sprite_) return;
  const Color3B color = sprite->getColor();
  const uint8_t opacity = sprite->getOpacity();
  sprite_ = sprite;
  setContentSize(sprite_->getContentSize());
  setColor(color);
  setOpacity(opacity);
  dirty_ = true;
}

void ProgressTimer::updateColor() {
  if (!sprite_) return;
  sprite_->setColor(displayedColor_);
  sprite_->setOpacity(displayedOpacity_);
  dirty_ = true;
}

V3F_C4B_T2F ProgressTimer::vertexAt(const Vec2& alpha) const {
  const V3F_C4B_T2F_Quad& q = sprite_->getQuad();
  const V3F_C4B_T2F bottom = lerpVertex(q.bl, q.br, alpha.x);
  const V3F_C4B_T2F top = lerpVertex(q.tl, q.tr, alpha.x);
  return lerpVertex(bottom, top, alpha.y);
}

void ProgressTimer::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c) {
  V3F_C4B_T2F_Quad quad;
  quad.tl = vertexAt(a);
  quad.bl = vertexAt(b);
  quad.tr = vertexAt(c);
  quad.br = quad.tr;
  quads_.push_back(quad);
}

void ProgressTimer::updateGeometry() {
  dirty_ = false;
  quads_.clear();
  if (!sprite_) return;
  const float alpha = percentage_ / 100.f;
  if (alpha <= 0.f) return;
  if (type_ == Type::BAR) {
    addBar(alpha);
  } else {
    addRadial(alpha);
  }
}

void ProgressTimer::addBar(float alpha) {
  Vec2 mid = midpoint_;
  if (reverseDirection_) {
    if (barChangeRate_.x > 0.f) mid.x = 1.f - mid.x;
    if (barChangeRate_.y > 0.f) mid.y = 1.f - mid.y;
  }
  // Half-extent per axis: the whole sprite on axes that do not change, the grown part on those that do.
  const Vec2 half = Vec2((1.f - barChangeRate_.x) + alpha * barChangeRate_.x,
                         (1.f - barChangeRate_.y) + alpha * barChangeRate_.y) * 0.5f;
  Vec2 lo = mid - half;
  Vec2 hi = mid + half;
  // A midpoint near an edge pushes the bar inwards, so it always grows by its full length.
  if (lo.x < 0.f) { hi.x -= lo.x; lo.x = 0.f; }
  if (hi.x > 1.f) { lo.x -= hi.x - 1.f; hi.x = 1.f; }
  if (lo.y < 0.f) { hi.y -= lo.y; lo.y = 0.f; }
  if (hi.y > 1.f) { lo.y -= hi.y - 1.f; hi.y = 1.f; }
  lo = Vec2(clamp01(lo.x), clamp01(lo.y));
  hi = Vec2(clamp01(hi.x), clamp01(hi.y));
  addTriangle(Vec2(lo.x, hi.y), Vec2(lo.x, lo.y), Vec2(hi.x, hi.y));
  addTriangle(Vec2(hi.x, hi.y), Vec2(lo.x, lo.y), Vec2(hi.x, lo.y));
}

void ProgressTimer::addRadial(float alpha) {
  // Radial: a fan about the midpoint from twelve o'clock through every corner passed, to the point
  // where the sweep's edge meets the sprite's border. Counter-clockwise sweeps measure their
  // angles mirrored in x, so one walk serves both.
  const Vec2 m = midpoint_;
  const bool ccw = reverseDirection_;
  const float sweep = alpha * kTwoPi;

  struct Corner {
    float angle;
    Vec2 point;
  };
  std::vector<Corner> corners;
  const Vec2 box[4] = {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)};
  for (const Vec2& c : box) {
    const Vec2 d = c - m;
    if (d.lengthSquared() == 0.f) continue;
    const float a = clockAngle(ccw ? Vec2(-d.x, d.y) : d);
    // A corner straight above the midpoint is where the sweep starts, not a corner it passes.
    if (a <= 0.f) continue;
    corners.push_back({a, c});
  }
  std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.angle < b.angle; });

  const Vec2 start(m.x, 1.f);
  // Where a ray from the midpoint, turned `angle` clockwise from straight up, leaves the unit square.
  const auto edgePoint = [&](float angle) {
    Vec2 d(std::sin(angle), std::cos(angle));
    if (ccw) d.x = -d.x;
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.f - m.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.f - m.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
    if (t > 1e8f) t = 0.f;
    const Vec2 p = m + d * t;
    return Vec2(clamp01(p.x), clamp01(p.y));
  };

  Vec2 previous = start;
  for (const Corner& c : corners) {
    if (c.angle >= sweep) break;
    addTriangle(m, previous, c.point);
    previous = c.point;
  }
  const Vec2 end = alpha >= 1.f ? start : edgePoint(sweep);
  addTriangle(m, previous, end);
}

size_t ProgressTimer::getTriangleCount() {
  if (dirty_) updateGeometry();
  return quads_.size();
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
  if (!renderer || !sprite_ || !sprite_->getTexture() || !isVisitableByVisitingCamera()) return;
  if (dirty_) updateGeometry();
  if (quads_.empty()) return;
  command_.init(globalZOrder_, sprite_->getTexture()->getName(), sprite_->getGLProgramState(),
                sprite_->getBlendFunc(), quads_.data(), quads_.size(), transform);
  renderer->addCommand(&command_);
}

}  // namespace engine
