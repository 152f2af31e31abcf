/*
 * Runs the frying step as a chain of callbacks: the wok pops in, the switch unlocks, lighting the
 * fire brings the bottle, the end of the pour brings the liver, and laying the liver down starts
 * the gauge. phase_ and liverState_ record how far the chain has come, while the dispatch's
 * current task decides whether the bottle, the liver or neither takes touches. Once frying has
 * begun, the gauge's callbacks drive the liver's animations and hold everything at one point until
 * a flip. The switch and the gauge's end both lead to pFinshGame(), which scores and hands over.
 */
#include "scenes/dishes/P007_03.h"

#include <cstring>
#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/ProgressPointer.h"
#include "gameplay/TipArrowSprite.h"
#include "scenes/dishes/OilBottle.h"
#include "scenes/dishes/LiverRules.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ParticleSystemQuadEx.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P007_03> s_loader(GAME_P007_03);

// Mark written into the bottle layer's user string once the bottle has reached the wok; the
// touch-ended handler reads it to tell a pour from a miss.
constexpr const char* kComplete = "complete";
constexpr const char* kSwitchOn = "game/p008_snail/switch_open.png";
constexpr const char* kSwitchOff = "game/p008_snail/switch_close.png";
constexpr const char* kArrowImage = "game/common/arrowSmall.png";
constexpr const char* kFrySound = "P008:sfx_04";
constexpr const char* kFireSound = "P008:sfx_02";
constexpr float kHandOverDelay = 3.f;
// Where the bottle and the liver wait before they come in.
constexpr float kLiverParkedBelow = 600.f;
constexpr float kBottleParkedAbove = 400.f;
// Moves.
constexpr float kSlideSeconds = 0.5f;
constexpr float kBackSeconds = 0.2f;
constexpr float kBottleToPourSeconds = 0.3f;
constexpr float kBottleFadeSeconds = 0.2f;
constexpr float kGlowFadeSeconds = 0.5f;
constexpr float kLiverToGlowSeconds = 0.1f;
// Used twice, for the wait on the bottle layer and for the delay of the closing animation, so both
// fall together: a run of 1.2 s puts them 3.6 s after the pour begins.
constexpr float kPourRuns = 3.f;
constexpr float kHeldLiverScale = 1.1f;
// Hints.
const engine::Vec2 kArrowOffset(50.f, 50.f);
constexpr float kArrowRestRotation = -45.f;
constexpr float kArrowDelay = 0.5f;
constexpr float kArrowPause = 3.f;
constexpr int kShakeTip = 4;
constexpr float kShakeDelay = 3.f;
constexpr float kShakePause = 5.f;
constexpr float kFlipHintDelay = 1.f;
constexpr float kFlipHintPause = 5.f;
constexpr float kFlipHintSpeed = 250.f;
const engine::Vec2 kFlipHintFrom(-80.f, 0.f);
const engine::Vec2 kFlipHintTo(100.f, 0.f);
constexpr int kPopInShow = 3;
constexpr int kLinearMove = 2;
// The liver's frying, each animation a share of the gauge's running time.
constexpr float kFirstShare = 0.15f;
// These two follow from kXPointPercent: aniAction04 starts at 37.5 % and takes 25, so aniAction05
// starts at 62.5 % and its 37.5 end at 100. Moving the X point means changing the shares too.
constexpr float kTurnedShare = 0.25f;
constexpr float kLastShare = 0.375f;

// Gives 0 for an absent skeleton or animation, so the waits built on it shrink to nothing and the
// steps behind them still follow.
float lengthOf(VoSkeletonAnimation* skeleton, const char* name) {
  const engine::skel::Animation* animation = skeleton ? skeleton->getAnimation(name) : nullptr;
  return animation ? animation->getDuration() : 0.f;
}

}  // namespace

P007_03::P007_03() = default;

P007_03::~P007_03() {
  // The listener captures this, so it is emptied before the step goes; otherwise the skeleton
  // could call into a destroyed object.
  if (liver_) liver_->setCompleteListener({});
}

// ----- set-up -----

void P007_03::setUpStep() { InitGame(); }

void P007_03::InitGame() {
  dispatch_.bindTo(this);
  // The order of the two addTask() calls has to match kBottleTask (0) and kLiverTask (1), the
  // numbers later passed to setTask(). The first function of each task decides whether the touch
  // is taken at all.
  dispatch_.addTask({[this](VoTouchEvent* e) { return Do_E_Touch_Bottle_TouchAble(e); },
                     [this](VoTouchEvent* e) { Do_E_Touch_Bottle_Moving(e); },
                     [this](VoTouchEvent* e) { Do_E_Touch_Bottle_TouchEnded(e); }});
  dispatch_.addTask({[this](VoTouchEvent* e) { return Do_E_Touch_Liver_TouchAble(e); },
                     [this](VoTouchEvent* e) { Do_E_Touch_Liver_Moving(e); },
                     [this](VoTouchEvent* e) { Do_E_Touch_Liver_TouchEnded(e); }});
  thing_ = findNode("thing");
  liverLayer_ = findLayer("layer_gooseliver");
  liver_ = findSkeleton("anigGoseliver");
  if (liver_) {
    liverState_ = LiverState::ReadyCook;
    // The saved scale and position are the rest pose to which a liver dropped outside the wok
    // returns.
    liver_->saveCurrentScale();
    liver_->saveCurrentPosition();
  }
  if (liverLayer_) liverLayer_->setPositionY(visibleRect.getMinY() - kLiverParkedBelow);
  initBottle();
  wokOil_ = findSkeleton("wokoilanimation");
  if (wokOil_) wokOil_->setVisible(false);
  wok_ = findSprite("wok");
  if (wok_) wok_->setVisible(false);
  switch_ = findSprite("switch");
  wokArrow_ = makeArrow(wokOil_);
  switchArrow_ = makeArrow(switch_);
  if (switch_) {
    switch_->noClickMoveEffect();
    // Locked until the wok has come in; ReadyBeforeGame() unlocks it.
    switch_->setEnabled(false, true);
    switch_->setOnClick([this](engine::Node* n, VoTouchEvent* e) { OnSwitchFireOnOff(n, e); });
    fireOn_ = false;
  }
  glow_ = findSprite("glow");
  // Only the opacity goes to zero, because the unseen glow still serves as the centre of the wok's
  // circle and as the place for smoke and score.
  if (glow_) glow_->setOpacity(0);
}

void P007_03::initBottle() {
  bottleLayer_ = findLayer("bottleLayer");
  if (!bottleLayer_) return;
  // Has to be saved before the next line parks the layer out of view: the entrance and the return
  // after a miss both head for this spot.
  bottleLayer_->saveCurrentPosition();
  bottleLayer_->setPositionY(visibleRect.size.height + kBottleParkedAbove);
  // Without its skeleton the pour goes on without the bottle's motions.
  bottle_ = OilBottle::takePlaceOf(findChild(bottleLayer_, "oilbottle"), "P007_03");
}

// The arrow becomes a sibling of the node, so the node's position plus the offset needs no
// conversion between spaces. Without a node or a parent the result is null, which PlayArrowTip()
// and StopArrowTip() accept.
TipArrowSprite* P007_03::makeArrow(engine::Node* beside) {
  if (!beside || !beside->getParent()) return nullptr;
  TipArrowSprite* arrow = TipArrowSprite::create(kArrowImage, beside->getPosition() + kArrowOffset, 0.f, 1.f);
  if (!arrow) return nullptr;
  beside->getParent()->addChild(arrow, beside->getLocalZOrder() + 1);
  arrow->setVisible(false);
  arrow->updateRotation(kArrowRestRotation);
  return arrow;
}

// ----- hints -----

void P007_03::PlayArrowTip(TipArrowSprite* arrow) {
  if (!arrow) return;
  // Stopping first keeps a repeated call from running a second nudge on top of the first.
  arrow->stopTipAni();
  arrow->setVisible(true);
  arrow->playTipAni(KuAniTypeArrowNudge, true, kArrowDelay, kArrowPause, 1.f);
}

void P007_03::StopArrowTip(TipArrowSprite* arrow) {
  if (arrow) arrow->stopTipAni();
}

// Starts the repeated shaking of a thing waiting to be picked up; the touch handlers end it with
// stopTip() when it is grabbed.
void P007_03::shake(engine::Node* node) {
  if (node) Interaction::tip(node, kShakeTip, kShakeDelay, 0, true, kShakePause, 1.f, nullptr, nullptr);
}

// ----- entrance and the fire -----

void P007_03::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  ReadyBeforeGame();
}

// The step ends through the switch or the gauge, so the button has nothing to advance.
void P007_03::onNextButtonClick() { hideNextButton(); }

void P007_03::ReadyBeforeGame() {
  // Shared by both ways on: called at the end of the pop-in, or at once when there is no wok to
  // show.
  auto fireReady = [this] {
    phase_ = Phase::Fire;
    if (switch_) switch_->setEnabled(true, true);
    PlayArrowTip(switchArrow_);
  };
  if (!wok_) {
    fireReady();
    return;
  }
  Common::sound.play("Common:popIn");
  Interaction::showWithEndFunc(wok_, kPopInShow, engine::CallFunc::create(fireReady));
}

// Handles both clicks, with fireOn_ telling lighting from putting out. Each accepted click locks
// the switch again, so after lighting it stays dead until progressRunInScoreArea() unlocks it.
void P007_03::OnSwitchFireOnOff(engine::Node*, VoTouchEvent*) {
  if (!switch_ || phase_ == Phase::Finished) return;
  switch_->setEnabled(false, true);
  StopArrowTip(switchArrow_);
  if (!fireOn_) {
    switch_->loadSpriteTexture(kSwitchOn, false, true);
    fireOn_ = true;
    Common::sound.play("Common:switch");
    Common::sound.play(kFireSound);
    if (glow_) glow_->runAction(engine::FadeIn::create(kGlowFadeSeconds));
    phase_ = Phase::Bottle;
    if (!bottleLayer_) {
      engine::log("P007_03: no oil bottle to pour; the liver comes at once");
      liverArrives();
      return;
    }
    Common::sound.play("Common:itemIn");
    bottleLayer_->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, bottleLayer_->getSavedPosition())),
        engine::CallFunc::create([this] {
          // The bottle becomes touchable only after landing; a grab during the slide would have
          // the finger and the running move both setting its position.
          dispatch_.setTask(kBottleTask);
          shake(bottleLayer_);
        }),
        nullptr));
    return;
  }
  Common::sound.play("Common:switch");
  fireOn_ = false;
  switch_->loadSpriteTexture(kSwitchOff, false, true);
  if (gauge_) {
    // Scored before the gauge is stopped. With the pointer at 60 % this gives 100, at 80 % it
    // gives 80; if the line is never reached, points_ keeps its initial 60.
    points_ = LiverRules::pointsForGaugeState(gauge_->getProgressState(), points_);
    gauge_->stopProgress(true);
  }
  if (liver_) liver_->stopAllAnimation();
  pFinshGame();
}

// ----- the oil -----

bool P007_03::Do_E_Touch_Bottle_TouchAble(VoTouchEvent* event) {
  if (!bottleLayer_ || !event || !event->touch || !bottleLayer_->containsTouchLocation(event->touch)) return false;
  GameUtils::playSound("Common:grab_glass");
  Interaction::stopTip(bottleLayer_);
  PlayArrowTip(wokArrow_);
  bottleLayer_->setPositionWorld(event->touch->getLocation());
  return true;
}

void P007_03::Do_E_Touch_Bottle_Moving(VoTouchEvent* event) {
  if (!bottleLayer_ || !event || !event->touch) return;
  // The finger's place is tested here, not the bottle's, and the pour is decided during the drag
  // without waiting for a release. The mark must be set before the touch is ended, since the ended
  // handler depends on it.
  if (GameUtils::isTouchInsideCircle(event->touch, glow_, kWokRadius)) {
    bottleLayer_->setUserString(kComplete);
    endThisTouch(event->touch);
  }
  bottleLayer_->setPositionWorld(event->touch->getLocation());
}

void P007_03::Do_E_Touch_Bottle_TouchEnded(VoTouchEvent*) {
  if (!bottleLayer_) return;
  StopArrowTip(wokArrow_);
  if (bottleLayer_->getUserString() != kComplete) {
    // After a miss the bottle glides back and starts to shake again only when it has arrived.
    Interaction::move(bottleLayer_, kLinearMove, bottleLayer_->getSavedPosition(), 0.f, kBackSeconds,
                      engine::Vec2::ZERO, 1.f, nullptr, engine::CallFunc::create([this] { shake(bottleLayer_); }));
    return;
  }
  // Touches go off before the pour so that the bottle cannot be grabbed while its own actions move
  // it.
  dispatch_.setTask(TouchTaskDispatch::kNoTask);
  phase_ = Phase::Pouring;
  putOilInWok();
}

// Lines up the whole pour on the bottle layer: 0.3 s to the pouring spot, startPour(), three runs
// of the pouring animation, a 0.2 s fade, then the liver. With a run of 1 s the liver sets off
// after 3.5 s; without a bottle skeleton the run is 0 and it sets off after 0.5 s. bottleLayer_
// must not be null.
void P007_03::putOilInWok() {
  const float bottleRun = lengthOf(bottle_, "aniAct_02");
  const float oilStart = lengthOf(wokOil_, "aniStart");
  Common::sound.play("P004:005");
  if (bottle_) bottle_->playAnimation("aniAct_01", false, 0);
  engine::Vec2 target = bottleLayer_->getPosition();
  if (engine::Node* place = findNode("oilbottle_pos"); place && bottleLayer_->getParent()) {
    // The marker may sit under another parent, so its world position is converted into the space
    // in which the layer moves. Without a marker the bottle pours where it is.
    target = bottleLayer_->getParent()->convertToNodeSpace(worldPositionOf(place));
  }
  bottleLayer_->runAction(engine::Sequence::create(
      engine::EaseSineOut::create(engine::MoveTo::create(kBottleToPourSeconds, target)),
      engine::CallFunc::create([this, bottleRun, oilStart] { startPour(bottleRun, oilStart); }),
      engine::DelayTime::create(kPourRuns * bottleRun), engine::FadeOut::create(kBottleFadeSeconds),
      engine::CallFunc::create([this] { liverArrives(); }), nullptr));
}

void P007_03::startPour(float bottleRun, float oilStart) {
  // The pouring animation loops, and the closing one is queued to replace it after kPourRuns runs,
  // just as the layer's wait ends and its fade begins.
  if (bottle_) {
    bottle_->playAnimation("aniAct_02", true, 0);
    bottle_->addAnimation("aniAct_03", false, 0, kPourRuns * bottleRun);
  }
  if (wokOil_) {
    wokOil_->setVisible(true);
    wokOil_->playAnimation("aniStart", false, 0);
    wokOil_->addAnimation("aniIdle", true, 0, oilStart);
  }
  Common::sound.play(kFrySound, 0.f, oilStart, true, nullptr, 1.f);
  // Smoke rises only once the oil's opening animation is through. It is kept in smoke_ so that
  // pFinshGame() can stop it.
  delayExecute(oilStart, [this] {
    if (!glow_ || !sceneJson) return;
    const int zOrder = (thing_ ? thing_->getLocalZOrder() : 0) + 1;
    smoke_ = GameUtils::playParticle(sceneJson, "particles/smoke02.plist",
                                     worldPositionOf(glow_) - sceneJson->getPosition(), zOrder, true);
  });
}

// Reached at the end of the pour, or straight from the switch when there is no bottle layer. As
// with the bottle, touches are admitted only after the slide.
void P007_03::liverArrives() {
  auto ready = [this] {
    phase_ = Phase::Liver;
    dispatch_.setTask(kLiverTask);
    shake(liver_);
  };
  if (!liverLayer_) {
    ready();
    return;
  }
  Common::sound.play("Common:itemIn");
  liverLayer_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, liverLayer_->getSavedPosition())),
      engine::CallFunc::create(ready), nullptr));
}

// ----- the liver -----

engine::Vec2 P007_03::liverOnGlow() const {
  // Needs liver_ to be set, which both callers check beforehand. Without a glow it returns the
  // liver's present position, so a move to it changes nothing.
  return glow_ ? liver_->getPositionFromNode(glow_) : liver_->getPosition();
}

bool P007_03::Do_E_Touch_Liver_TouchAble(VoTouchEvent* event) {
  if (!liver_ || !event || !event->touch) return false;
  // While the liver cooks, a touch can only begin a flip, and the glow around the liver counts as
  // well, so the drag need not start exactly on it.
  if (liverState_ == LiverState::Cooking) {
    const bool onGlow = glow_ && glow_->containsTouchLocation(event->touch);
    if (!onGlow && !liver_->containsTouchLocation(event->touch)) return false;
    // Every flip measures from where its own touch began.
    dragStart_ = event->touch->getLocation();
    return true;
  }
  if (!liver_->containsTouchLocation(event->touch)) return false;
  if (liverState_ == LiverState::ReadyCook) {
    GameUtils::playSound("Common:take");
    Interaction::stopTip(liver_);
    PlayArrowTip(wokArrow_);
    liver_->setPositionWorld(event->touch->getLocation());
    // Scaled from the saved size rather than the current one: a liver caught while still shrinking
    // back would otherwise grow beyond 1.1 times its rest size.
    liver_->setScale(liver_->getSavedScaleX() * kHeldLiverScale, liver_->getSavedScaleY() * kHeldLiverScale);
  }
  return true;
}

void P007_03::Do_E_Touch_Liver_Moving(VoTouchEvent* event) {
  if (!liver_ || !event || !event->touch) return;
  if (liverState_ == LiverState::ReadyCook) {
    liver_->setPositionWorld(event->touch->getLocation());
    return;
  }
  // A drag on the cooking liver counts only while the gauge waits for the flip.
  if (liverState_ != LiverState::Cooking || phase_ != Phase::Flip) return;
  // The distance is signed and horizontal only. From a start at x = 200 the finger has to pass
  // 320; reaching exactly 320 is not enough, and a drag to the left never counts.
  if (event->touch->getLocation().x - dragStart_.x <= kFlipDistance) return;
  Common::sound.play("P007:006");
  stopFingerTip();
  dispatch_.setTask(TouchTaskDispatch::kNoTask);
  // Leaving Flip makes further moves of the same touch fail the check above, so one drag turns the
  // liver once. The gauge then runs on from its pause.
  phase_ = Phase::Frying;
  if (gauge_) gauge_->runProgress();
  liver_->playAnimation("aniAction03", false, 0);
  endThisTouch(event->touch);
}

void P007_03::Do_E_Touch_Liver_TouchEnded(VoTouchEvent*) {
  if (!liver_) return;
  if (liverState_ == LiverState::ReadyCook &&
      GameUtils::isPointInsideCircle(liver_->getPositionWorld(), glow_, kWokRadius)) {
    // Complete lasts only until the block below, which turns it into Cooking within the same call.
    liverState_ = LiverState::Complete;
  }
  StopArrowTip(wokArrow_);
  if (liverState_ == LiverState::Complete) {
    Common::sound.play("P007:007");
    liverState_ = LiverState::Cooking;
    // The liver takes no touches while it fries; progressPausePoint() turns them on again for the
    // flip.
    dispatch_.setTask(TouchTaskDispatch::kNoTask);
    phase_ = Phase::Frying;
    InitGooseliverGooking();
    return;
  }
  // A flip drag let go too early ends here: nothing was moved, so nothing has to be put back.
  if (liverState_ != LiverState::ReadyCook) return;
  liver_->runAction(engine::ScaleTo::create(kBackSeconds, liver_->getSavedScaleX(), liver_->getSavedScaleY()));
  Interaction::move(liver_, kLinearMove, liver_->getSavedPosition(), 0.f, kBackSeconds, engine::Vec2::ZERO, 1.f,
                    nullptr, engine::CallFunc::create([this] { shake(liver_); }));
}

// Starts the gauge and the liver's animations together, since the animation shares are measured
// against the gauge's running time.
void P007_03::InitGooseliverGooking() {
  gauge_ = ProgressPointer::create(sceneJson, "", LiverRules::kGaugeSeconds, kFirstArea, kSecondArea);
  if (gauge_) {
    gauge_->setNeedPause(true);
    gauge_->setNeedPausePercent(kPausePercent);
    if (engine::Node* place = findNode("progressBar_pos")) gauge_->setPosition(place->getPosition());
    gauge_->showProgress();
    gauge_->runProgress();
    sceneJson->addChild(gauge_, (thing_ ? thing_->getLocalZOrder() : 0) + 1);
    // In a full run these fire in another order than they are set: the pause at 30 %, the X point
    // at 37.5 %, the score area from 50 % and completion at the end.
    gauge_->setOnProgressComplete([this] { progressRunFinish(); });
    gauge_->setOnProgressHaveScore([this] { progressRunInScoreArea(); });
    gauge_->setOnProgressXPointFunc([this] { progressXPoint(); }, kXPointPercent);
    gauge_->setOnProgressPause([this] { progressPausePoint(); });
  } else {
    engine::log("P007_03: the pointer gauge cannot be made; the liver fries without it");
  }
  // Worked out once, so the smoke appears where the liver is heading and not where it was let go.
  const engine::Vec2 onGlow = liverOnGlow();
  liver_->runAction(engine::EaseSineOut::create(engine::MoveTo::create(kLiverToGlowSeconds, onGlow)));
  if (liver_->getParent()) {
    GameUtils::onPlayParticle(liver_->getParent(), "smoke04", onGlow, "smoke04",
                              liver_->getLocalZOrder() + ZOrder::P007_03::kSmokeAboveLiver);
  }
  liver_->setCompleteListener([this](int track, int loops) { onGooseliverAniComplete(track, loops); });
  liver_->playAnimation("aniAction01", false, 0);
  SetGooseLiverAniTimeScale("aniAction01", kFirstShare);
}

// Fits an animation to its share of the gauge. Were the gauge to run 20 s, a share of 0.15 would
// be 3 s, so an animation 1.5 s long would have to play at half speed.
void P007_03::SetGooseLiverAniTimeScale(const char* name, float fraction) {
  if (liver_) liver_->setTimeScale(LiverRules::stretchedTimeScale(lengthOf(liver_, name), fraction));
}

// Chains the animations by name on track 0. aniAction02 has no successor here because the gauge
// then waits for the flip, which starts aniAction03; aniAction04 is started by the gauge's X
// point.
void P007_03::onGooseliverAniComplete(int track, int) {
  if (track != 0 || !liver_ || phase_ == Phase::Finished) return;
  const char* name = liver_->getAnimationName(0);
  if (!name) return;
  if (std::strcmp(name, "aniAction01") == 0) {
    // The two opening animations take 15 % each, so the second ends at 30 %, just where the gauge
    // pauses.
    liver_->playAnimation("aniAction02", false, 0);
    SetGooseLiverAniTimeScale("aniAction02", kFirstShare);
  } else if (std::strcmp(name, "aniAction03") == 0) {
    Common::sound.play("P007:007");
    if (liver_->getParent()) {
      GameUtils::onPlayParticle(liver_->getParent(), "smoke06", liverOnGlow(), "smoke06",
                                liver_->getLocalZOrder() + ZOrder::P007_03::kSmokeAboveLiver);
    }
  } else if (std::strcmp(name, "aniAction04") == 0) {
    liver_->playAnimation("aniAction05", false, 0);
    SetGooseLiverAniTimeScale("aniAction05", kLastShare);
  }
}

// ----- the gauge -----

void P007_03::progressPausePoint() {
  // Passing false holds the gauge so that the flip can resume it with runProgress(); the final
  // stop passes true.
  if (gauge_) gauge_->stopProgress(false);
  phase_ = Phase::Flip;
  dispatch_.setTask(kLiverTask);
  const engine::Vec2 at = liver_ ? liver_->getPositionWorld() : engine::Vec2::ZERO;
  // The finger runs from 80 points left of the liver to 100 right of it, 180 in all, which clearly
  // shows more than the 120 a flip needs.
  playFingerTip(at + kFlipHintFrom, at + kFlipHintTo, kFlipHintDelay, kFlipHintPause, true, 0, kFlipHintSpeed);
}

void P007_03::progressXPoint() {
  if (!liver_) return;
  liver_->playAnimation("aniAction04", false, 0);
  SetGooseLiverAniTimeScale("aniAction04", kTurnedShare);
}

void P007_03::progressRunInScoreArea() {
  // First unlocking since the fire was lit, so the fire cannot be put out before the pointer has
  // reached a scoring area.
  if (switch_) switch_->setEnabled(true, true);
  PlayArrowTip(switchArrow_);
}

void P007_03::progressRunFinish() {
  // The pointer reached the end with the fire still on. points_ is left alone, so its initial 60
  // becomes the result.
  if (switch_) {
    switch_->setEnabled(false, true);
    switch_->loadSpriteTexture(kSwitchOff, false, true);
  }
  StopArrowTip(switchArrow_);
  pFinshGame();
}

// ----- the end -----

void P007_03::pFinshGame() {
  // Switching off stops the gauge and completing disables the switch; either way the step ends
  // once.
  if (phase_ == Phase::Finished) return;
  phase_ = Phase::Finished;
  ++finishCount_;
  dispatch_.setTask(TouchTaskDispatch::kNoTask);
  if (liver_ && liver_->getParent()) GameUtils::pauseParticle(liver_->getParent(), "smoke07");
  // smoke_ holds a reference, so the object can outlive its place in the scene; the parent tells
  // whether it is still shown.
  if (smoke_ && smoke_->getParent()) smoke_->stopSystem();
  Common::sound.stop(kFrySound);
  Common::sound.stop(kFireSound);
  GameSaveData::getInstance()->addScore(points_);
  const SCORE_TYPE grade = LiverRules::gradeForGaugePoints(points_);
  showScore(grade, glow_ ? worldPositionOf(glow_) : engine::Vec2::ZERO, nullptr);
  if (wokOil_) wokOil_->stopAllAnimation();
  if (glow_) {
    // A fade-in still running would raise the opacity again after it is set to zero.
    glow_->stopAllActions();
    glow_->setOpacity(0);
  }
  Common::sound.play("effect:Praise");
  playStepParticle(glow_ ? static_cast<engine::Node*>(glow_) : sceneJson, engine::Vec2::ZERO);
  // The wait leaves the score and the praise on screen before the next step takes over.
  handOverAfter(kHandOverDelay);
}
