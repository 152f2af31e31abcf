/*
 * Plays tutorial hints as engine actions on two levels: glides and blinks run on the finger
 * sprite, while delayed starts and restart timers run on the layer. Starting a hint stops the
 * sprite's actions but leaves the layer's timers alone, which lets a timer restart the glides
 * without ending itself. stopMoveFingerTips clears both levels, so the delayed glide starts call
 * it first to drop whatever is still pending.
 */
#include "gameplay/NoviceFinger.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "shell/ZOrder.h"

namespace {

constexpr float kLayerWidth = 1363.f;
constexpr float kLayerHeight = 768.f;
constexpr float kFadeOut = 0.1f;
constexpr float kBlinkTime = 2.f;
constexpr int kBlinks = 4;
// A restarted hint glides twice.
constexpr int kRestartCount = 2;

}  // namespace

NoviceFinger* NoviceFinger::create() { return engine::createAutoreleased<NoviceFinger>(); }

bool NoviceFinger::init() {
  if (!VoLayer::init()) return false;
  setContentSize(engine::Size(kLayerWidth, kLayerHeight));
  setIgnoreAnchorPointForPosition(false);
  setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  finger_ = VoSprite::create(kFingerImage, true);
  if (!finger_) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "NoviceFinger::init",
                     "cannot load the finger image game/common/finger.png");
    return false;
  }
  finger_->setPosition(engine::Vec2::ZERO);
  // The finger stays transparent until a hint calls showFingerSprite.
  finger_->setOpacity(0);
  finger_->saveCurrentProperties();
  finger_->setUserTag(kIdleUserTag);
  addChild(finger_, ZOrder::NoviceFinger::kFinger);
  return true;
}

void NoviceFinger::onEnter() { VoLayer::onEnter(); }
void NoviceFinger::onEnterTransitionDidFinish() { VoLayer::onEnterTransitionDidFinish(); }
void NoviceFinger::onExit() { VoLayer::onExit(); }

// Seconds for one glide: 1000 points take 2 s, and equal points take 0 s.
float NoviceFinger::glideTime(const engine::Vec2& from, const engine::Vec2& to) {
  return (to - from).length() / kSpeed;
}

// Places the finger before showing it, so that it never flashes at its old position, then moves
// and fades it. The showing step restores full opacity, which a repeated glide needs after the
// previous fade. Both points are converted when the action is built, so a layer moved later
// carries a running glide along with it.
engine::ActionInterval* NoviceFinger::glide(const engine::Vec2& from, const engine::Vec2& to, float pause,
                                            bool withPause) {
  using namespace engine;
  std::vector<FiniteTimeAction*> steps{
      Place::create(convertToNodeSpace(from)),
      CallFunc::create([this]() { showFingerSprite(); }),
      MoveTo::create(glideTime(from, to), convertToNodeSpace(to)),
      FadeOut::create(kFadeOut),
      CallFunc::create([this]() { hideFingerSprite(); }),
  };
  // The pause comes last, so the finger is transparent while it waits.
  if (withPause) steps.push_back(DelayTime::create(pause));
  return Sequence::create(steps);
}

void NoviceFinger::startMoveFingerTips(const engine::Vec2& from, const engine::Vec2& to, int count,
                                       float pause) {
  using namespace engine;
  setFromPointWorld(from);
  setToPointWorld(to);
  // A glide stopped halfway would leave the finger in sight, hence the opacity reset that follows.
  // Both happen before the count is tested, so a negative count still ends the running hint.
  finger_->stopAllActions();
  finger_->setOpacity(0);
  if (count < 0) return;
  ActionInterval* once = glide(from, to, pause, true);
  // Over 1000 points with a pause of 1 s, a round takes 2 + 0.1 + 1 = 3.1 s, so a count of 3 lasts
  // about 9.3 s.
  Action* action = count > 0 ? static_cast<Action*>(Repeat::create(once, static_cast<unsigned>(count)))
                             : static_cast<Action*>(RepeatForever::create(once));
  action->setTag(kFingerActionTag);
  finger_->runAction(action);
}

void NoviceFinger::startMoveFingerTipsForever(const engine::Vec2& from, const engine::Vec2& to, float pause) {
  startMoveFingerTips(from, to, 0, pause);
}

void NoviceFinger::delayStartMoveFingerTips(const engine::Vec2& from, const engine::Vec2& to, int count,
                                            float pause, float delay) {
  using namespace engine;
  stopMoveFingerTips();
  // The wait runs on the layer, and the points are captured by value because the call happens
  // after this method has returned. They are converted to layer space only when the wait ends.
  runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, from, to, count, pause]() {
                               startMoveFingerTips(from, to, count, pause);
                             })));
}

void NoviceFinger::delayStartMoveFingerTipsForever(const engine::Vec2& from, const engine::Vec2& to,
                                                   float pause, float delay) {
  using namespace engine;
  stopMoveFingerTips();
  // The delay is used twice: as the wait before the first glides, and again as part of the restart
  // period.
  runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, from, to, pause, delay]() {
                               firstDelayMoveFingerForever(from, to, kRestartCount, pause, delay);
                             })));
}

void NoviceFinger::firstDelayMoveFingerForever(const engine::Vec2& from, const engine::Vec2& to, int count,
                                               float pause, float delay) {
  using namespace engine;
  startMoveFingerTips(from, to, count, pause);
  // The period leaves out the fade-outs and pauses, so a restart may cut a double glide short.
  const float period = glideTime(from, to) * static_cast<float>(count) + delay;
  // Runs on the layer because startMoveFingerTips stops all the finger's actions and would end a
  // timer placed there. For 1000 points, a count of 2 and a delay of 3 s, the period is 2 × 2 + 3
  // = 7 s. Layer timers already running are not stopped here.
  runAction(RepeatForever::create(Sequence::create(
      DelayTime::create(period),
      CallFunc::create([this, from, to, pause]() { startMoveFingerTips(from, to, kRestartCount, pause); }))));
}

void NoviceFinger::startPlayFingerAndDelayForever(const engine::Vec2& from, const engine::Vec2& to,
                                                  float delay) {
  using namespace engine;
  setFromPointWorld(from);
  setToPointWorld(to);
  finger_->stopAllActions();
  finger_->setOpacity(0);
  // Each glide call builds its own action, so the sequence holds two separate ones. When they end,
  // the layer waits and calls this method again, so each round is set up by the one before. For
  // 1000 points a round lasts 2 × 2.1 s plus the delay.
  Action* action = Sequence::create(
      glide(from, to, 0.f, false), glide(from, to, 0.f, false), CallFunc::create([this, from, to, delay]() {
        runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, from, to, delay]() {
                                     startPlayFingerAndDelayForever(from, to, delay);
                                   })));
      }));
  action->setTag(kFingerActionTag);
  finger_->runAction(action);
}

void NoviceFinger::delayStartBlinkFingerTipsForever(const engine::Vec2& point, float delay) {
  using namespace engine;
  setFromPointWorld(point);
  setToPointWorld(point);
  finger_->stopAllActions();
  // Blinking only switches visibility, so the finger must be opaque first.
  showFingerSprite();
  // Puts the middle of the image's top edge on the point; stopMoveFingerTips restores the centred
  // anchor.
  finger_->setAnchorPoint(Vec2(0.5f, 1.f));
  finger_->setPosition(convertToNodeSpace(point));
  // The first blinks start at once, as the delay follows them: with a delay of 3 s a round takes 5
  // s. Hide keeps the finger out of sight during that wait.
  Action* action = RepeatForever::create(
      Sequence::create(Blink::create(kBlinkTime, kBlinks), Hide::create(), DelayTime::create(delay)));
  action->setTag(kFingerActionTag);
  finger_->runAction(action);
}

void NoviceFinger::stopMoveFingerTips() {
  // Drops the layer's pending starts and restart timers first; left running, they would bring the
  // hint back.
  stopAllActions();
  finger_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  finger_->stopAllActions();
  finger_->setOpacity(0);
  finger_->setRotation(0.f);
  finger_->setUserTag(kIdleUserTag);
  setFromPointWorld(engine::Vec2::ZERO);
  setToPointWorld(engine::Vec2::ZERO);
}

void NoviceFinger::showFingerSprite() {
  // A blink hint ends its rounds hidden; a later hint must be seen again.
  finger_->setVisible(true);
  finger_->setOpacity(255);
  // The mark outlasts a glide's fade-out and stays until stopMoveFingerTips sets the idle one.
  finger_->setUserTag(kShownUserTag);
}

void NoviceFinger::hideFingerSprite() {}
