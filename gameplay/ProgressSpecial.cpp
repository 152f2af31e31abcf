/*
 * Drives a gauge built from a loaded document, whose one or two markers share a single per-frame
 * update. Starting a marker sets its running flag and schedules that update; pausing the last
 * running one drops it again. On each frame the update raises the percentage of the running
 * markers, places their sprites along the bar and derives the area flags.
 */
#include "gameplay/ProgressSpecial.h"

#include <algorithm>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressLayout.h"
#include "platform/NumberedText.h"

namespace {
constexpr float kGlideTime = 0.1f;
}  // namespace

ProgressSpecial* ProgressSpecial::create(engine::Node* owner, bool twoMarkers, float time) {
  auto* bar = new ProgressSpecial();
  if (!bar->init(owner, twoMarkers, time)) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

ProgressSpecial::~ProgressSpecial() { unscheduleUpdate(); }

bool ProgressSpecial::init(engine::Node* owner, bool twoMarkers, float time) {
  if (!VoLayer::init()) return false;
  owner_ = owner;
  twoMarkers_ = twoMarkers;
  time_ = time;
  busy_ = false;
  scheduled_ = false;
  initProgressJson();
  if (!layout_) return false;
  initProgress();
  initMark();
  // Both marker sprites are required even for a one-marker gauge, where the second is only hidden;
  // the bar is checked here because barWidth reads it unchecked.
  if (!progress_ || !layout_->getSubNode("bar_02") || !marks_[0].sprite || !marks_[1].sprite) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils",
                     "ProgressSpecial: the document lacks \"progress\", \"bar_02\" or a marker \"youbiao_0N\"");
    return false;
  }
  return true;
}

void ProgressSpecial::initProgressJson() {
  layout_ = addProgressLayout(this, "game/json/progressSpecial.json", "ProgressSpecial");
}

void ProgressSpecial::initProgress() {
  progress_ = layout_->getSubLayer("progress");
  if (progress_) progress_->saveCurrentPosition();
}

void ProgressSpecial::initMark() {
  for (int i = 0; i < 2; ++i) {
    marks_[i] = Mark{};
    marks_[i].sprite = layout_->getSubSprite(NumberedText::of("youbiao_%02d", i + 1).c_str());
    marks_[i].time = time_;
  }
  if (!twoMarkers_ && marks_[1].sprite) marks_[1].sprite->setVisible(false);
}

void ProgressSpecial::playSlide(const char* name) {
  // A slide asked for while another runs is dropped, not queued. The flag goes up first, so that
  // an end callback run at once still leaves it down.
  if (busy_) return;
  busy_ = true;
  playProgressSlide(layout_, name, [this] { busy_ = false; });
}

void ProgressSpecial::showProgress() { playSlide("progressIn"); }

void ProgressSpecial::hideProgress() { playSlide("progressOut"); }

void ProgressSpecial::runMark(bool second) {
  if (!second) {
    marks_[0].running = true;
  } else if (twoMarkers_) {
    marks_[1].running = true;
  }
  if (!scheduled_) {
    scheduled_ = true;
    scheduleUpdate();
  }
}

void ProgressSpecial::pauseMark(bool second) {
  if (!second) {
    marks_[0].running = false;
    // The update is shared, so it stays while the other marker still runs.
    if (scheduled_ && !marks_[1].running) {
      scheduled_ = false;
      unscheduleUpdate();
    }
    return;
  }
  if (twoMarkers_) marks_[1].running = false;
  if (scheduled_ && !marks_[0].running && !marks_[1].running) {
    scheduled_ = false;
    unscheduleUpdate();
  }
}

void ProgressSpecial::runAllMark() {
  runMark(false);
  runMark(true);
}

void ProgressSpecial::pauseAllMark() {
  pauseMark(false);
  pauseMark(true);
}

float ProgressSpecial::barWidth() const { return layout_->getSubNode("bar_02")->getContentSize().width; }

float ProgressSpecial::markX(const Mark& mark, float percent) const {
  // The saved position is the 0 % end: with a saved x of 40 and a bar 200 wide, 25 % gives 40 +
  // 200 * 25 / 100 = 90.
  return mark.sprite->getSavedPosition().x + barWidth() * percent / 100.f;
}

void ProgressSpecial::updateState() {
  for (Mark& m : marks_) {
    // Neighbouring ranges include their start and leave out their end: 65 % is good and no longer
    // half good, 85 % is burnt and no longer good. The burnt range includes its end as well, so a
    // marker at 100 % is burnt and at the end together.
    const float f = m.percent / 100.f;
    m.operate = f >= operateStart_;
    m.notGood = f >= notGoodStart_ && f < notGoodEnd_;
    m.halfGood = f >= halfGoodStart_ && f < halfGoodEnd_;
    m.good = f >= goodStart_ && f < goodEnd_;
    m.goodLater = f >= goodStart_;
    m.burnt = f >= burntStart_ && f <= burntEnd_;
    m.end = m.percent >= 100.f;
  }
}

void ProgressSpecial::update(float dt) {
  for (int i = 0; i < (twoMarkers_ ? 2 : 1); ++i) {
    Mark& m = marks_[i];
    if (m.percent >= 100.f || !m.running) continue;
    // With a time of 5 s, a frame of 0.1 s adds 0.1 * 100 / 5 = 2 points. The cap lands on exactly
    // 100, which the equality test below relies on.
    m.percent = m.time > 0.f ? std::min(m.percent + dt * 100.f / m.time, 100.f) : 100.f;
    m.sprite->setPositionX(markX(m, m.percent));
    updateState();
  }
  if (marks_[0].percent == 100.f && (!twoMarkers_ || marks_[1].percent == 100.f)) {
    // Marked unscheduled too, so that markers set back can run again.
    scheduled_ = false;
    unscheduleUpdate();
  }
}

void ProgressSpecial::setPercent(float percent, bool second) {
  Mark& m = mark(second);
  // The percentage and flags change at once, so getPercent gives the target while the sprite still
  // glides; the flags are derived again at the end from whatever percentage holds then.
  m.percent = std::clamp(percent, 0.f, 100.f);
  updateState();
  m.sprite->runAction(engine::Sequence::create(
      engine::MoveTo::create(kGlideTime, engine::Vec2(markX(m, m.percent), m.sprite->getPositionY())),
      engine::CallFunc::create([this] { updateState(); })));
}

void ProgressSpecial::addPercent(float amount, bool /*flag*/) {
  for (int i = 0; i < (twoMarkers_ ? 2 : 1); ++i) {
    Mark& m = marks_[i];
    if (m.percent < 100.f && m.running) m.percent = std::min(m.percent + amount, 100.f);
  }
}
