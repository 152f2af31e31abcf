/*
 * Runs two pens as one: a drawing call goes first to the base class, which acts for this pen, and
 * then to the second pen with the same arguments. init must have succeeded before any of them,
 * because they use secondPen_ without a null test. The opacity passed to init reaches this pen
 * alone.
 */
#include "framework/VoPenDouble.h"

VoPenDouble* VoPenDouble::create(const char* file, unsigned char opacity, const char* secondFile) {
  return engine::createAutoreleased<VoPenDouble>(file, opacity, secondFile);
}

bool VoPenDouble::init(const char* file, unsigned char opacity, const char* secondFile) {
  if (!VoPen::init(file)) return false;
  setPenOpacity(opacity);
  secondPen_ = VoPen::create(secondFile);
  if (!secondPen_) return false;
  // The child list holds the reference that keeps the second pen alive. secondPen_ is a plain
  // pointer, so the pen must stay a child for as long as calls are passed on to it.
  addChild(secondPen_, 1);
  return true;
}

void VoPenDouble::beginDrawContinuousLine() {
  VoPen::beginDrawContinuousLine();
  secondPen_->beginDrawContinuousLine();
}

void VoPenDouble::endDrawContinuousLine() {
  VoPen::endDrawContinuousLine();
  secondPen_->endDrawContinuousLine();
}

void VoPenDouble::drawLine(const engine::Vec2& from, const engine::Vec2& to) {
  VoPen::drawLine(from, to);
  secondPen_->drawLine(from, to);
}

void VoPenDouble::drawBezier(const engine::Vec2& p0, const engine::Vec2& c1, const engine::Vec2& c2,
                             const engine::Vec2& p3) {
  VoPen::drawBezier(p0, c1, c2, p3);
  secondPen_->drawBezier(p0, c1, c2, p3);
}

void VoPenDouble::drawQuadraticBezier(const engine::Vec2& p0, const engine::Vec2& c, const engine::Vec2& p2) {
  VoPen::drawQuadraticBezier(p0, c, p2);
  secondPen_->drawQuadraticBezier(p0, c, p2);
}

void VoPenDouble::setPenSize(float size) {
  VoPen::setPenSize(size);
  secondPen_->setPenSize(size);
}

// setPenSize hands both pens the same value, so this pen's size answers for the pair.
float VoPenDouble::getPenSize() const { return VoPen::getPenSize(); }

void VoPenDouble::setDrawStep(int step) {
  VoPen::setDrawStep(step);
  secondPen_->setDrawStep(step);
}

void VoPenDouble::setPenRender(engine::RenderTexture* first, engine::RenderTexture* second) {
  setDrawContinuousLineRender(first);
  secondPen_->setDrawContinuousLineRender(second);
}
