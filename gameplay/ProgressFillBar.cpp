/*
 * Builds a bar from a layout document by swapping its sprite for a timer, then runs the bar
 * through hidden, shown and complete. Moves go through moveTimer(), whose closing callback decides
 * whether the bar became full; the slides go through playProgressSlide(), whose end callback
 * settles the state. While busy_ is set, slideIn() and hideProgress() do nothing, so slides don't
 * overlap. initWithOwner() must have succeeded before the other calls, because they use layout_,
 * progress_ and timer_ unchecked.
 */
#include "gameplay/ProgressFillBar.h"

#include <algorithm>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionProgress.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressLayout.h"
#include "shell/Common.h"

namespace {
constexpr float kToolSoundDelay = 0.2f;
}  // namespace

ProgressFillBar::ProgressFillBar(const char* documentFile, const char* name)
    : documentFile_(documentFile), name_(name) {}

ProgressFillBar::~ProgressFillBar() = default;

bool ProgressFillBar::initWithOwner(engine::Node* owner) {
  if (!VoLayer::init()) return false;
  owner_ = owner;
  state_ = 0;
  busy_ = false;
  initProgressJson();
  if (!layout_) return false;
  initProgress();
  // initProgress() reports nothing itself; a timer that is still null is the sign that it gave up
  // early.
  if (!timer_) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils",
                     "%s: %s has no sub-layer \"progress\" with a sprite \"bar\"", name_, documentFile_);
    return false;
  }
  return true;
}

void ProgressFillBar::initProgressJson() { layout_ = addProgressLayout(this, documentFile_, name_); }

void ProgressFillBar::initProgress() {
  if (!layout_) return;
  progress_ = layout_->getSubLayer("progress");
  engine::Sprite* bar = layout_->getSubSprite("bar");
  if (!progress_ || !bar) return;
  // This is the home position that resetProgress() goes back to after a slide has moved the
  // sub-layer.
  progress_->saveCurrentPosition();
  timer_ = engine::ProgressTimer::create(bar);
  if (!timer_) return;
  // A rate of (1, 0) lets the percentage change the width alone; the height stays full.
  timer_->setBarChangeRate(engine::Vec2(1, 0));
  timer_->setMidpoint(engine::Vec2(0, 0));
  timer_->setType(engine::ProgressTimer::Type::BAR);
  // Placement and z-order are copied while the sprite still exists, so the timer takes over its
  // exact place before the sprite is removed.
  timer_->setPosition(bar->getPosition());
  timer_->setLocalZOrder(bar->getLocalZOrder());
  timer_->setPercentage(0);
  progress_->addChild(timer_);
  layout_->removeSubNode("bar", true);
}

void ProgressFillBar::setParticleInfo(engine::Node* node, const engine::Vec2& offset, const std::string& name) {
  setParticleNode(node);
  setParticleOffset(offset);
  setParticleName(name);
}

float ProgressFillBar::getPercentage() const { return timer_->getPercentage(); }

void ProgressFillBar::resetProgress() {
  progress_->restoreSavedPosition(0.f);
  // A move still under way would otherwise fill the emptied bar again and report it.
  timer_->stopAllActions();
  timer_->setPercentage(0);
  state_ = 0;
  busy_ = false;
  fullReported_ = false;
}

void ProgressFillBar::slideIn() {
  if (state_ != 0 || busy_) return;
  runAction(engine::Sequence::create(engine::DelayTime::create(kToolSoundDelay),
                                     engine::CallFunc::create([] { Common::sound.play("Common:toolIn"); })));
  // Set before the slide starts: without such an animation the callback runs inside the call and
  // clears the flag, and setting it afterwards would leave the bar busy.
  busy_ = true;
  playProgressSlide(layout_, "progressIn", [this] {
    // A bar that filled during its slide stays complete, so that it can still be hidden.
    state_ = fullReported_ ? 2 : 1;
    busy_ = false;
  });
}

void ProgressFillBar::hideProgress() {
  // A bar that is shown but not yet full stays where it is; state 2 comes from reachFull().
  if (state_ != 2 || busy_) return;
  busy_ = true;
  playProgressSlide(layout_, "progressOut", [this] {
    onSlidOut();
    state_ = 0;
    busy_ = false;
  });
}

void ProgressFillBar::moveTimer(float p, float duration, bool eased) {
  engine::ActionInterval* move = engine::ProgressTo::create(duration, p);
  if (eased) move = engine::EaseSineInOut::create(move);
  // The check follows the move in one sequence and tests the target p, not the timer's value.
  // Moves to 100, 40 and 100 again, each run to its end, therefore report completion twice.
  timer_->runAction(engine::Sequence::create(move, engine::CallFunc::create([this, p] {
                                               if (p >= 100.f) {
                                                 reachFull();
                                               } else {
                                                 fullReported_ = false;
                                               }
                                             })));
}

void ProgressFillBar::reachFull() {
  if (fullReported_) return;
  fullReported_ = true;
  // State and flag are set before the callback, so on-complete may call hideProgress() directly.
  state_ = 2;
  if (onComplete_) onComplete_();
}
