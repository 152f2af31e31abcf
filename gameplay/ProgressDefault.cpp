/*
 * Drives the fill bar by explicit percentages: a scene shows it, then feeds it absolute values or
 * increments, and both setters hand a clamped target to moveTimer() of the base class, which
 * animates it and checks for completion.
 */
#include "gameplay/ProgressDefault.h"

#include <algorithm>

#include "engine/nodes/ProgressTimer.h"

namespace {
constexpr float kGrowTime = 0.1f;
constexpr float kSetTime = 0.05f;
constexpr float kEmptyTime = 0.5f;
}  // namespace

ProgressDefault::ProgressDefault() : ProgressFillBar("game/json/progressDefault.json", "ProgressDefault") {}

ProgressDefault* ProgressDefault::create(engine::Node* owner) {
  auto* bar = new ProgressDefault();
  if (!bar->initWithOwner(owner)) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

void ProgressDefault::showProgress(bool reset) {
  if (reset) resetProgress();
  slideIn();
}

void ProgressDefault::setPercentage(float p) {
  const float current = timer_->getPercentage();
  // From 95, a step of 10 asks for 105: it passes here and is cut to 100 below. The negated test
  // also turns away a NaN.
  if (!(p > current && current < 100.f)) return;
  moveTimer(std::min(p, 100.f), kGrowTime, false);
}

void ProgressDefault::setPercentage(bool /*flag*/, float p, bool animated) {
  float duration = p <= 0.f ? kEmptyTime : kSetTime;
  if (!animated) duration = 0.f;
  moveTimer(std::clamp(p, 0.f, 100.f), duration, true);
}

void ProgressDefault::addPercentage(float difference) { setPercentage(timer_->getPercentage() + difference); }

void ProgressDefault::onSlidOut() {
  if (onHide_) onHide_();
}
