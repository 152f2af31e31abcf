/*
 * Shows a hint arrow that stays invisible until one of its animations is played. The saved
 * position, rotation and scale are its resting pose: creation, onEnter and the update functions
 * record it, and stopTipAni returns to it. playTipAni is the common path behind the other play
 * functions: it stops and resets the arrow, has buildCycle make one cycle for the type, then runs
 * it once or forever, at once or after a delay.
 */
#include "gameplay/TipArrowSprite.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Log.h"
#include "gameplay/UnionData.h"

namespace {

constexpr float kFade = 0.15f;
constexpr float kStepTime = 0.2f;
constexpr float kNudge = 10.f;
constexpr float kPulseScale = 1.1f;
constexpr float kSwingDegrees = 45.f;
constexpr float kShownWait = 0.7f;
constexpr float kRoundWait = 0.5f;
constexpr float kJumpWidth = 300.f;
constexpr float kJumpHeight = 100.f;
constexpr float kJumpTime = 1.5f;
constexpr float kDefaultPause = 3.f;
constexpr float kDefaultDuration = 1.f;

void logNoImage(const char* where, const std::string& file) {
  engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", where,
                   ("cannot load the arrow image " + file).c_str());
}

// fade in, wait, fade out: the shown part of a slide or swing round
engine::FiniteTimeAction* fadeInWaitOut() {
  // Lasts 0.15 + 0.7 + 0.15 = 1 second, the same as the slide's move and the default swing, so the
  // arrow has faded out just as the movement ends.
  return engine::Sequence::create(engine::FadeIn::create(kFade), engine::DelayTime::create(kShownWait),
                                  engine::FadeOut::create(kFade));
}

}  // namespace

TipArrowSprite* TipArrowSprite::create(const char* file, const engine::Vec2& position, float rotation,
                                       float scale) {
  const std::string image = file ? file : kDefaultImage;
  auto* arrow = new TipArrowSprite();
  if (!arrow->initWithFile(image, true)) {
    logNoImage("TipArrowSprite::create", image);
    delete arrow;
    return nullptr;
  }
  // Reached only after a successful load, so the failure path can delete the object directly. From
  // here a caller must add the arrow to a parent or retain it to keep it.
  arrow->autorelease();
  arrow->setVisible(false);
  arrow->setOpacity(0);
  arrow->setPosition(position);
  arrow->setRotation(rotation);
  arrow->setScale(scale);
  arrow->saveCurrentProperties();
  return arrow;
}

TipArrowSprite* TipArrowSprite::create(VoSprite* placeholder) {
  if (!placeholder) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "TipArrowSprite::create",
                     "no placeholder sprite");
    return nullptr;
  }
  const std::string image = placeholder->getSpriteFileName();
  auto* arrow = new TipArrowSprite();
  if (!arrow->initWithFile(image, true)) {
    logNoImage("TipArrowSprite::create", image);
    delete arrow;
    return nullptr;
  }
  arrow->autorelease();
  copyProperties(placeholder, arrow, false);
  // Set after the copy so that nothing taken from the placeholder leaves the arrow showing.
  arrow->setVisible(false);
  arrow->setOpacity(0);
  arrow->setLocalZOrder(placeholder->getLocalZOrder());
  arrow->saveCurrentProperties();
  // Last: the parent may hold the only reference to the placeholder.
  placeholder->removeFromParent();
  return arrow;
}

// Sets and saves together, as the next two functions do, because a value that is only set would be
// undone by the next stopTipAni.
void TipArrowSprite::updateRotation(float rotation) {
  setRotation(rotation);
  saveCurrentRotation();
}

void TipArrowSprite::updatePosition(const engine::Vec2& position) {
  setPosition(position);
  saveCurrentPosition();
}

void TipArrowSprite::updateScale(float scale) {
  setScale(scale);
  saveCurrentScale();
}

void TipArrowSprite::onEnter() {
  VoSprite::onEnter();
  saveCurrentProperties();
}

void TipArrowSprite::stopTipAni() {
  // Must come first: a move or turn still running would carry the arrow away from the restored
  // pose.
  stopAllActions();
  restoreSavedScale(0.f);
  restoreSavedPosition(0.f);
  restoreSavedRotation(0.f);
  setVisible(false);
  setOpacity(0);
}

// Expects the arrow in its resting pose, as the travel direction comes from the current rotation.
// Each cycle undoes its own movement and ends hidden, so it can repeat without drifting. Only the
// swing uses the duration; an unknown type gives null.
engine::FiniteTimeAction* TipArrowSprite::buildCycle(KuAniTypeArrow type, float duration) {
  using namespace engine;
  const float r = getRotation() * static_cast<float>(M_PI) / 180.f;
  const float restRotation = getSavedRotation() + rotationCorrection_;
  switch (type) {
    case KuAniTypeArrowNudge: {
      // Screen y is up while rotation is clockwise, hence the opposite signs: at rotation 0 the
      // step is (-10, 0), at 90 it is (0, 10).
      const Vec2 nudge(-kNudge * std::cos(r), kNudge * std::sin(r));
      return Sequence::create(
          Show::create(), RotateTo::create(0.f, restRotation), FadeIn::create(kFade),
          Repeat::create(Sequence::create(MoveBy::create(kStepTime, nudge), MoveBy::create(kStepTime, -nudge)), 3),
          FadeOut::create(kFade), Hide::create());
    }
    case KuAniTypeArrowPulse: {
      const float s = getSavedScale();
      return Sequence::create(
          Show::create(), FadeIn::create(kFade),
          Repeat::create(Sequence::create(ScaleTo::create(kStepTime, kPulseScale * s), ScaleTo::create(kStepTime, s)), 3),
          FadeOut::create(kFade), Hide::create());
    }
    case KuAniTypeArrowSlide: {
      // With a move distance of -80 and rotation 0 this is (-80, 0), the same direction as the
      // nudge. The instant move back while the arrow is transparent resets it for the next round.
      const Vec2 slide(moveDistance_ * std::cos(r), -moveDistance_ * std::sin(r));
      return Repeat::create(
          Sequence::create(Show::create(), RotateTo::create(0.f, restRotation),
                           Spawn::create(MoveBy::create(1.f, slide), fadeInWaitOut()),
                           MoveBy::create(0.f, -slide), Hide::create(), DelayTime::create(kRoundWait)),
          3);
    }
    case KuAniTypeArrowSwing: {
      // A flipped picture swings the other way, so the motion is mirrored with it.
      const float turn = isFlippedX() ? -kSwingDegrees : kSwingDegrees;
      return Repeat::create(
          Sequence::create(Show::create(), Spawn::create(RotateBy::create(duration, turn), fadeInWaitOut()),
                           RotateBy::create(0.f, -turn), Hide::create(), DelayTime::create(kRoundWait)),
          3);
    }
    case KuAniTypeArrowJump:
      return Sequence::create(
          Show::create(), FadeIn::create(0.f), DelayTime::create(kRoundWait),
          JumpBy::create(kJumpTime, Vec2(kJumpWidth, 0.f), kJumpHeight, 1), DelayTime::create(kRoundWait),
          JumpBy::create(kJumpTime, Vec2(-kJumpWidth, 0.f), kJumpHeight, 1), DelayTime::create(kRoundWait),
          FadeOut::create(0.f), Hide::create());
    default:
      return nullptr;
  }
}

void TipArrowSprite::playTipAni(KuAniTypeArrow type, bool repeat, float delay, float pause, float duration) {
  using namespace engine;
  stopTipAni();
  // The pulse stands upright, before any start delay.
  if (type == KuAniTypeArrowPulse) setRotation(0.f);
  FiniteTimeAction* cycle = buildCycle(type, duration);
  // stopTipAni has already run, so an unknown type leaves the arrow stopped and hidden.
  if (!cycle) return;
  FiniteTimeAction* action = cycle;
  if (repeat) {
    action = RepeatForever::create(Sequence::create(cycle, DelayTime::create(pause)));
  }
  if (delay != 0.f) {
    // The waiting step holds the prepared action; when the wait is stopped before it fires, the
    // step goes and takes the reference with it.
    engine::RefPtr<Action> held(action);
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, held]() {
                                 runAction(held.get());
                               })));
    return;
  }
  runAction(action);
}

void TipArrowSprite::playTipAniNotRapeat(KuAniTypeArrow type) {
  playTipAni(type, false, 0.f, kDefaultPause, kDefaultDuration);
}

void TipArrowSprite::playTipAniDelay(KuAniTypeArrow type, float delay) {
  playTipAni(type, true, delay, kDefaultPause, kDefaultDuration);
}

void TipArrowSprite::playTipAniDefault(KuAniTypeArrow type, UnionData* repeat, UnionData* delay, UnionData* pause) {
  // A null argument or one holding another kind of value falls back to its default: repeat on, no
  // delay, a 3 second pause.
  const bool repeatValue = repeat && repeat->isBool() ? repeat->getBool() : true;
  const float delayValue = delay && delay->isFloat() ? delay->getFloat() : 0.f;
  const float pauseValue = pause && pause->isFloat() ? pause->getFloat() : kDefaultPause;
  playTipAni(type, repeatValue, delayValue, pauseValue, kDefaultDuration);
}

// The sign of the argument does not matter: 80 and -80 both store -80.
void TipArrowSprite::resetMoveDistance(float distance) { moveDistance_ = -std::fabs(distance); }

// Read when the next nudge or slide is built, and changes only the angle shown: a saved rotation
// of 30 with a correction of 90 shows the arrow at 120 but still moves it along 30.
void TipArrowSprite::correctArrowRotation(float degrees) { rotationCorrection_ = degrees; }
