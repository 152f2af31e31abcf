/*
 * Fills a bar by adding a fixed step to the timer on each frame while it runs, until it reaches
 * 100 and reports that. runProcess starts or resumes the filling, while the two setPercentage
 * forms hand their moves to the inherited moveTimer.
 */
#include "gameplay/ProgressVertical.h"

#include <algorithm>

#include "engine/nodes/ProgressTimer.h"

namespace {
constexpr float kSetTime = 0.05f;
constexpr float kEmptyTime = 0.5f;
constexpr float kFallbackRate = 0.1f;
}  // namespace

ProgressVertical::ProgressVertical() : ProgressFillBar("game/json/progressVertical.json", "ProgressVertical") {}

ProgressVertical* ProgressVertical::create(engine::Node* owner) {
  auto* bar = new ProgressVertical();
  if (!bar->initWithOwner(owner)) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

void ProgressVertical::showProgress() { slideIn(); }

void ProgressVertical::setPercentage(float p) {
  const float current = timer_->getPercentage();
  // The move takes (p - current) / 100 seconds, so 30 to 80 lasts 0.5 s; a negative difference
  // from addPercentage ends here too.
  if (!(p > current && current < 100.f)) return;
  p = std::min(p, 100.f);
  moveTimer(p, (p - current) / 100.f, false);
}

void ProgressVertical::setPercentage(bool /*flag*/, float p) {
  moveTimer(std::clamp(p, 0.f, 100.f), p <= 0.f ? kEmptyTime : kSetTime, true);
}

void ProgressVertical::addPercentage(float difference) { setPercentage(timer_->getPercentage() + difference); }

void ProgressVertical::resetProgress() {
  ProgressFillBar::resetProgress();
  complete_ = false;
  running_ = false;
}

void ProgressVertical::runProcess() {
  if (running_ || complete_) return;
  running_ = true;
  // A pause leaves the update scheduled, so resuming then only turns running_ back on.
  if (!scheduled_) {
    scheduled_ = true;
    scheduleUpdate();
  }
}

void ProgressVertical::setScaleRate(float rate) { rate_ = (rate >= 0.f && rate <= 1.f) ? rate : kFallbackRate; }

float ProgressVertical::getCurRate() const { return timer_->getPercentage() / 100.f; }

void ProgressVertical::update(float dt) { updateProcess(dt); }

void ProgressVertical::updateProcess(float /*dt*/) {
  if (!running_ || complete_) return;
  // A rate of 0.1 needs about 1000 frames from empty; a rate of 0 never fills the bar.
  timer_->setPercentage(timer_->getPercentage() + rate_);
  if (timer_->getPercentage() < 100.f) return;
  // Set before reachFull, so that code it calls already sees the bar complete.
  complete_ = true;
  // Unscheduled and marked so, so that a reset bar schedules its filling again.
  scheduled_ = false;
  unscheduleUpdate();
  reachFull();
}
