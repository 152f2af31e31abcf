/*
 * Turns lines, curves and point lists into evenly spaced stamps of one image. The drawing calls
 * open a pass and cut their path into short straight pieces for walkTo, which places the stamps;
 * visitSprite then varies and draws each on a sprite picked by spriteForStamp. lastPosition_ and
 * firstPoint_ carry the spacing from piece to piece, and drawNesting_ decides when they start
 * afresh, so calls between beginDrawContinuousLine and endDrawContinuousLine form one stroke. In
 * render queue mode resetBatchIndex has to follow each rendering, or the sprite list keeps
 * growing.
 */
#include "framework/VoPen.h"

#include <algorithm>
#include <cmath>

#include "engine/base/SaturatingNumbers.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "framework/VoCanvas.h"
#include "framework/VoPenSprite.h"
#include "platform/VoUtils.h"

using engine::Color3B;
using engine::Vec2;

namespace {

// Where the last stamp is taken to be before a pass has laid any.
const Vec2 kNoPosition(-99999.f, -99999.f);

// The difference is taken in float so that it may be negative: from 200 to 100 at 0.25 gives 175.
// The factor must lie in 0 to 1 for the result to fit a byte.
uint8_t lerpChannel(uint8_t from, uint8_t to, float factor) {
  return static_cast<uint8_t>(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * factor);
}

// The rounding of a corner by its angle: none at a sharp corner, full (1/3) from 135 degrees on.
// Between them the rise is over 90 degrees, so it peaks a little above 1/3 just below 135.
double cornerFactor(const Vec2& before, const Vec2& vertex, const Vec2& after) {
  const float toBefore = VoUtils::radianToDegree(VoUtils::twoPointRadianNormal(before, vertex));
  const float toAfter = VoUtils::radianToDegree(VoUtils::twoPointRadianNormal(after, vertex));
  const double angle = VoUtils::subDegree(toBefore, toAfter);
  if (angle <= 15.0) return 0.0;
  if (angle >= 135.0) return 1.0 / 3.0;
  // A corner of 60 degrees gives 45 / 90 / 3, which is 1/6.
  return (angle - 15.0) / 90.0 * (1.0 / 3.0);
}

// The bezier control points on either side of a vertex: in ends the curve arriving there, out
// starts the one leaving.
struct Controls {
  Vec2 in;
  Vec2 out;
};

// Both controls lie on a line through the vertex parallel to the chord between its neighbours,
// which makes the curves meet without a kink. The factor c is shared out by the lengths of the two
// sides. With points (0, 0), (10, 0), (40, 0) and a tension of 0.4, a is 0.1, so in is (6, 0) and
// out is (22, 0).
Controls vertexControls(const Vec2& before, const Vec2& vertex, const Vec2& after, float tension) {
  const double c = tension != 0.f ? static_cast<double>(tension) : cornerFactor(before, vertex, after);
  const double h = std::hypot(double(vertex.x) - before.x, double(vertex.y) - before.y);
  const double k = std::hypot(double(after.x) - vertex.x, double(after.y) - vertex.y);
  // Three points on one spot have no direction to round along.
  const double a = h + k > 0.0 ? h * c / (h + k) : 0.0;
  const Vec2 chord = after - before;
  Controls controls;
  controls.in = Vec2(static_cast<float>(vertex.x - a * chord.x), static_cast<float>(vertex.y - a * chord.y));
  controls.out =
      Vec2(static_cast<float>(vertex.x + (c - a) * chord.x), static_cast<float>(vertex.y + (c - a) * chord.y));
  return controls;
}

}  // namespace

VoPen* VoPen::create(const char* file) { return engine::createAutoreleased<VoPen>(file); }

VoPen::VoPen() = default;

VoPen::~VoPen() = default;

bool VoPen::init(const char* file) {
  if (!engine::Node::init()) return false;
  penImageFile_ = file ? file : "";
  templateSprite_ = file ? VoPenSprite::create(file) : nullptr;
  if (!templateSprite_) {
    engine::logPrint(engine::LogPriority::WARN, "VoUtils", "%s: %s %s", "VoPen", "stamp image not loaded:",
                     penImageFile_.c_str());
    return false;
  }
  // The list holds the reference that keeps the template alive; templateSprite_ is a plain pointer
  // to this first entry, so the entry must stay. The getters use that pointer unchecked and need
  // an init that succeeded.
  sprites_.push_back(templateSprite_);
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setIgnoreAnchorPointForPosition(false);
  return true;
}

// ----- appearance -----

void VoPen::setPenColor(const Color3B& color) {
  // Sprites made for earlier batches are reused without being set up again, so changing the
  // template alone would leave them in the old colour.
  for (VoPenSprite* sprite : sprites_) sprite->setColor(color);
}

const Color3B& VoPen::getPenColor() const { return templateSprite_->getColor(); }

void VoPen::setPenOpacity(unsigned char opacity) {
  for (VoPenSprite* sprite : sprites_) sprite->setOpacity(opacity);
}

unsigned char VoPen::getPenOpacity() const { return templateSprite_->getOpacity(); }

void VoPen::setPenSize(float size) {
  // Equal bounds also switch off the random scale in visitSprite.
  minSize_ = maxSize_ = size;
  for (VoPenSprite* sprite : sprites_) sprite->setScale(size);
}

float VoPen::getPenSize() const { return templateSprite_->getScale(); }

void VoPen::setRandomPenSize(float minSize, float maxSize) {
  minSize_ = minSize;
  maxSize_ = maxSize;
  if (minSize == maxSize) setPenSize(minSize);
}

void VoPen::setPenRotate(float degrees) {
  for (VoPenSprite* sprite : sprites_) sprite->setRotation(degrees);
}

float VoPen::getPenRotation() const { return templateSprite_->getRotation(); }

void VoPen::setRandomPenRotate(bool on, int range) {
  randomRotate_ = on;
  randomRotateRange_ = range;
}

void VoPen::setPenBlendMode(const engine::BlendFunc& blend) {
  for (VoPenSprite* sprite : sprites_) sprite->setBlendFunc(blend);
}

const engine::BlendFunc& VoPen::getPenBlendMode() const { return templateSprite_->getBlendFunc(); }

void VoPen::setPenEraserMode(bool eraser) {
  engine::BlendFunc blend;
  // Erasing multiplies what is there by one minus the stamp's alpha: an alpha of 0.25 leaves 75
  // percent. Painting uses the same factor and adds the stamp's colour unscaled, as premultiplied
  // colours need.
  blend.src = eraser ? engine::blend::ZERO : engine::blend::ONE;
  blend.dst = engine::blend::ONE_MINUS_SRC_ALPHA;
  setPenBlendMode(blend);
}

void VoPen::setAntiAliasTexParameters() {
  if (engine::Texture2D* texture = templateSprite_->getTexture()) texture->setAntiAliasTexParameters();
}

int VoPen::getPenTextureSize() const {
  const engine::Size size = templateSprite_->getContentSize();
  const float scale = templateSprite_->getScale();
  return engine::pixelCount(std::max(size.width * scale, size.height * scale));
}

// ----- colour modes -----

void VoPen::setPenColorArray(const std::vector<Color3B>& colors) {
  penColors_ = colors;
  // The place in the cycle is not reset for a new list; smoothColorAt wraps an index that has
  // become too large.
  colorCount_ = static_cast<int>(penColors_.size());
}

Color3B VoPen::getPenRandomColor() const {
  if (colorCount_ > 0) return penColors_[static_cast<size_t>(VoUtils::randomInt(colorCount_))];
  // Drawn one after the other so that a seed gives the same colour on every compiler.
  const int r = VoUtils::randomInt(256);
  const int g = VoUtils::randomInt(256);
  const int b = VoUtils::randomInt(256);
  return Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

void VoPen::setSmoothPenColorEveryPoint(bool on, int steps) {
  // The steps have to be stored first, because the random place is drawn from them.
  smoothSteps_ = steps;
  smoothColorEveryPoint_ = on;
  if (on) randomSmoothPenColor();
}

void VoPen::randomSmoothPenColor() {
  colorIndex_ = VoUtils::randomInt(colorCount_);
  colorStep_ = VoUtils::randomInt(smoothSteps_);
}

Color3B VoPen::smoothColorAt(int index, float factor) const {
  // An index set from outside may lie beyond the list; it is read as its place in the cycle.
  const int from = ((index % colorCount_) + colorCount_) % colorCount_;
  const int to = (from + 1) % colorCount_;
  const Color3B& a = penColors_[static_cast<size_t>(from)];
  const Color3B& b = penColors_[static_cast<size_t>(to)];
  return Color3B(lerpChannel(a.r, b.r, factor), lerpChannel(a.g, b.g, factor), lerpChannel(a.b, b.b, factor));
}

Color3B VoPen::getNextSmoothPenColor() {
  if (colorCount_ <= 0) return Color3B::WHITE;
  ++colorStep_;
  float factor = 0.f;
  // With 4 steps, a colour entered at step 0 is followed by the factors 0.25, 0.5, 0.75 and 1; the
  // next call moves the index on and starts again at factor 0.
  if (colorStep_ > smoothSteps_) {
    colorStep_ = 0;
    colorIndex_ = (((colorIndex_ + 1) % colorCount_) + colorCount_) % colorCount_;
  } else {
    factor = static_cast<float>(colorStep_) / static_cast<float>(smoothSteps_);
  }
  return smoothColorAt(colorIndex_, factor);
}

void VoPen::setSmoothPenColor(long long index, long long step) {
  if (colorCount_ <= 0 || smoothSteps_ <= 0) {
    // No cycle to place the pen in: the call would divide by zero.
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "setSmoothPenColor",
                     "no colours or no steps");
    return;
  }
  const long long steps = smoothSteps_;
  const long long count = colorCount_;
  // Whole rounds of steps move into the index. With 3 colours and 10 steps, index 1 and step 25
  // become index 3, wrapped to 0, and step 5, halfway to the next colour.
  if (std::llabs(step) > steps) {
    index += step / steps;
    index %= count;
    step %= steps;
    if (index < 0) index += count;
    if (step <= 0) step += steps;
  }
  // Needed even when nothing was carried, since the given index may itself be negative or too
  // large.
  index = ((index % count) + count) % count;
  colorIndex_ = static_cast<int>(index);
  colorStep_ = static_cast<int>(step);
  setPenColor(smoothColorAt(colorIndex_, static_cast<float>(step) / static_cast<float>(steps)));
}

void VoPen::randomPenColor() {
  // In smooth mode only the place in the cycle changes; the sprites take a colour from it at the
  // next stamp.
  if (smoothColorEveryPoint_) randomSmoothPenColor();
  else setPenColor(getPenRandomColor());
}

// There is one slot, so a second backup replaces the first. The colour list and the modes are not
// kept.
void VoPen::backupPenColor() {
  savedColor_ = getPenColor();
  savedColorIndex_ = colorIndex_;
  savedColorStep_ = colorStep_;
}

void VoPen::restorePenColor() {
  setPenColor(savedColor_);
  colorIndex_ = savedColorIndex_;
  colorStep_ = savedColorStep_;
}

VoPen* VoPen::clone() {
  VoPen* copy = VoPen::create(penImageFile_.c_str());
  if (!copy) return nullptr;
  // The size goes first because setPenSize makes both bounds equal; the lines after it put the
  // random range back.
  copy->setPenSize(getPenSize());
  copy->minSize_ = minSize_;
  copy->maxSize_ = maxSize_;
  copy->setPenColor(getPenColor());
  copy->setPenOpacity(getPenOpacity());
  copy->setPenRotate(getPenRotation());
  copy->setPenBlendMode(getPenBlendMode());
  copy->setDrawStep(drawStep_);
  return copy;
}

// ----- passes and strokes -----

void VoPen::setDrawStep(int step) {
  // walkTo advances by this step in a loop, which would never end with a step of 0.
  if (step > 0) drawStep_ = step;
}

void VoPen::setDrawContinuousLineRender(engine::RenderTexture* render) {
  continuousLineRender_ = render;
}

void VoPen::beginDrawContinuousLine() {
  autoRotatePending_ = autoRotate_;
  drawingContinuousLine_ = true;
  // Resetting the count makes the next call start a fresh path and leaves the nesting at 1. The
  // passes opened by the drawing calls are then inner ones and keep the last stamp's position.
  drawNesting_ = 0;
  beginDrawStep();
}

void VoPen::endDrawContinuousLine() {
  if (autoRotatePending_) {
    // Nothing was laid since the line began (a tap): one stamp in a random direction.
    beginDraw();
    const int dx = VoUtils::randomInt(10);
    const int dy = VoUtils::randomInt(10);
    // The equal first two arguments put the stamp on the last position; the third only supplies a
    // direction. This has to come before drawingContinuousLine_ is cleared, as beginDraw opens the
    // stroke's render texture only while that is set.
    visitSprite(lastPosition_, lastPosition_, lastPosition_ + Vec2(float(dx), float(dy)));
    endDraw();
    autoRotatePending_ = false;
  }
  drawingContinuousLine_ = false;
  endDrawStep();
}

void VoPen::beginDraw() {
  // endDraw tests the same condition, so neither the texture nor the stroke flag may change
  // between the two calls.
  if (continuousLineRender_ && drawingContinuousLine_) {
    continuousLineRender_->setQueueRenderMode(VoCanvas::isUseRenderQueueMode());
    continuousLineRender_->begin();
  }
  beginDrawStep();
}

void VoPen::endDraw() {
  if (continuousLineRender_ && drawingContinuousLine_) {
    continuousLineRender_->end();
    continuousLineRender_->setQueueRenderMode(true);
  }
  endDrawStep();
}

void VoPen::beginDrawStep() {
  // Only the outermost pass forgets the last stamp. Outside a stroke that is each drawing call, so
  // every one begins at its own start point.
  if (drawNesting_ == 0) {
    firstPoint_ = true;
    lastPosition_ = kNoPosition;
  }
  ++drawNesting_;
}

void VoPen::endDrawStep() {
  // An end without a begin is ignored; the unsigned count would otherwise wrap round and no later
  // pass would be seen as outermost.
  if (drawNesting_ > 0) --drawNesting_;
}

// ----- stamping -----

VoPenSprite* VoPen::spriteForStamp() {
  // An immediate stamp is drawn before the next one is placed, so one sprite can serve them all.
  if (!VoCanvas::isUseRenderQueueMode()) return templateSprite_;
  // Queued stamps are drawn later by the renderer: each stamp of a batch needs its own sprite.
  ++batchIndex_;
  const size_t index = static_cast<size_t>(batchIndex_);
  if (index < sprites_.size()) return sprites_[index];
  VoPenSprite* sprite = VoPenSprite::createWithTexture(templateSprite_->getTexture());
  if (!sprite) {
    // Taking the step back keeps the index in line with the list, so the next stamp tries again to
    // create this sprite.
    --batchIndex_;
    return templateSprite_;
  }
  sprite->setScale(templateSprite_->getScale());
  sprite->setOpacity(templateSprite_->getOpacity());
  sprite->setColor(templateSprite_->getColor());
  sprite->setRotation(templateSprite_->getRotation());
  sprite->setBlendFunc(templateSprite_->getBlendFunc());
  sprites_.push_back(sprite);
  return sprite;
}

// The variations are written to the stamp sprite itself. When that is the template, the appearance
// getters afterwards return the values of its latest stamp.
void VoPen::visitSprite(const Vec2& p, const Vec2& a, const Vec2& b) {
  VoPenSprite* sprite = spriteForStamp();
  sprite->setPosition(p);
  // Random colours win when both colour modes are on, and the cycle then stands still.
  if (randomColorEveryPoint_) sprite->setColor(getPenRandomColor());
  else if (smoothColorEveryPoint_) sprite->setColor(getNextSmoothPenColor());
  if (randomRotate_) {
    // A range of 0 or less has no turn to draw from (and would divide by zero).
    const int range = randomRotateRange_;
    // A range of 30 subtracts 0 to 59 from 30, giving turns from 30 down to -29.
    const int turn = range > 0 ? range - engine::Random::rand() % (2 * range) : 0;
    sprite->setRotation(static_cast<float>(turn));
  } else if (autoRotate_) {
    sprite->setRotation(-VoUtils::radianToDegree(VoUtils::twoPointRadianNormal(b, a)));
  }
  if (minSize_ != maxSize_) sprite->setScale(minSize_ + (maxSize_ - minSize_) * engine::Random::uniform01());
  // Drawn with an identity parent transform, so p is read directly in the render target's
  // coordinates and the pen node's own position has no effect.
  sprite->visit(engine::Renderer::getInstance(), engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
}

// With a step of 10, a first walk from (0, 0) to (25, 0) stamps at 0, 10 and 20. Walking on to
// (35, 0) measures from the stamp at 20, not from 25, and lays the next at 30.
void VoPen::walkTo(const Vec2& q, const Vec2& pathStart) {
  Vec2 start = lastPosition_;
  if (firstPoint_) {
    start = pathStart;
    lastPosition_ = start;
  }
  const float d = (q - start).length();
  const float step = static_cast<float>(drawStep_);
  // Past the first point a short piece lays nothing and leaves lastPosition_ alone, so the
  // distance builds up over several short pieces until a stamp is due.
  if (d < step) {
    if (firstPoint_) {
      // An auto-rotating pen has no direction yet and waits: later travel, or the end of the
      // stroke, lays the pending stamp.
      if (!autoRotate_) visitSprite(q, q, q);
      firstPoint_ = false;
      lastPosition_ = q;
    }
    return;
  }
  // Starting at 0 puts a stamp on the start point itself. Dividing by d below is sound because d
  // is at least one step here.
  float s = (firstPoint_ && !autoRotate_) ? 0.f : step;
  while (s <= d) {
    const Vec2 p = start + (q - start) * (s / d);
    if (autoRotatePending_) {
      // The start stamp held back for lack of a direction is laid now, facing the first point
      // reached.
      visitSprite(start, start, p);
      autoRotatePending_ = false;
    }
    visitSprite(p, lastPosition_, p);
    lastPosition_ = p;
    s += step;
  }
  firstPoint_ = false;
}

void VoPen::drawLine(const Vec2& from, const Vec2& to) {
  beginDraw();
  walkTo(to, from);
  endDraw();
}

void VoPen::drawBezierPath(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3) {
  const float length = (p0 - p1).length() + (p1 - p2).length() + (p2 - p3).length();
  // The three control lines together are at least as long as the curve, so a piece covers about 4
  // points or less on average. A length of 43 gives 10 pieces, with t from 0 to 0.9.
  const int pieces = static_cast<int>(length) / 4;
  if (pieces > 0) {
    const float dt = 1.f / static_cast<float>(pieces);
    float t = 0.f;
    for (int i = 0; i < pieces; ++i) {
      const float u = 1.f - t;
      const Vec2 point = p0 * (u * u * u) + p1 * (3.f * u * u * t) + p2 * (3.f * u * t * t) + p3 * (t * t * t);
      walkTo(point, p0);
      t += dt;
    }
  }
  // The end point is walked to exactly instead of through the summed t, which gathers rounding
  // errors. A curve shorter than 4 becomes this one straight walk.
  walkTo(p3, p0);
}

void VoPen::drawQuadraticBezierPath(const Vec2& p0, const Vec2& c, const Vec2& p2) {
  // Degree elevation: the same curve as a cubic.
  const double c1x = p0.x + 2.0 / 3.0 * (double(c.x) - p0.x);
  // On one axis, going from 0 to 60 with the control at 30 gives cubic controls at 20 and 40.
  const double c1y = p0.y + 2.0 / 3.0 * (double(c.y) - p0.y);
  const double c2x = c1x + (double(p2.x) - p0.x) / 3.0;
  const double c2y = c1y + (double(p2.y) - p0.y) / 3.0;
  drawBezierPath(p0, Vec2(float(c1x), float(c1y)), Vec2(float(c2x), float(c2y)), p2);
}

void VoPen::drawBezier(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p3) {
  beginDraw();
  drawBezierPath(p0, c1, c2, p3);
  endDraw();
}

void VoPen::drawQuadraticBezier(const Vec2& p0, const Vec2& c, const Vec2& p2) {
  beginDraw();
  drawQuadraticBezierPath(p0, c, p2);
  endDraw();
}

// The pointers in the list must not be null. Each segment opens its own pass, so stamp spacing
// runs on across the segments only inside a stroke.
void VoPen::drawSmoothLine(std::vector<Vec2*>* points, float tension) {
  if (!points) return;
  std::vector<Vec2*>& P = *points;
  const size_t n = P.size();
  if (n == 0) return;
  if (n == 1) {
    // A line of no length lays a single stamp, or none yet when the pen auto-rotates.
    drawLine(*P[0], *P[0]);
    return;
  }
  if (n == 2) {
    drawLine(*P[0], *P[1]);
    return;
  }
  // Compared by value, so the two ends may be separate objects.
  if (*P[0] == *P[n - 1]) {
    // Closed: the vertex before the end stands in front as the first point's predecessor.
    P.insert(P.begin(), P[n - 2]);
    // In the extended list, P[k] sits at k + 1.
    std::vector<Controls> controls(n);
    // For A, B, C, A the extended list is C, A, B, C, A. The loop yields the controls of A, B and
    // C, and the final A shares those of the first, which rounds the joint like any other corner.
    for (size_t k = 0; k + 1 < n; ++k) controls[k] = vertexControls(*P[k], *P[k + 1], *P[k + 2], tension);
    controls[n - 1] = controls[0];
    for (size_t k = 0; k + 1 < n; ++k) {
      drawBezier(*P[k + 1], controls[k].out, controls[k + 1].in, *P[k + 2]);
    }
    // Takes the helper entry out again; until then the caller's list is one longer, so nothing
    // else may read it while drawing.
    P.erase(P.begin());
    return;
  }
  std::vector<Controls> controls(n);
  // The two end points have a neighbour on one side only and get no controls. The first and last
  // segments are therefore quadratic, using the single control of the inner point they touch.
  for (size_t k = 1; k + 1 < n; ++k) controls[k] = vertexControls(*P[k - 1], *P[k], *P[k + 1], tension);
  drawQuadraticBezier(*P[0], controls[1].in, *P[1]);
  // Runs over the inner segments only: none for 3 points, one for 4.
  for (size_t k = 1; k + 2 < n; ++k) drawBezier(*P[k], controls[k].out, controls[k + 1].in, *P[k + 1]);
  drawQuadraticBezier(*P[n - 2], controls[n - 2].out, *P[n - 1]);
}
