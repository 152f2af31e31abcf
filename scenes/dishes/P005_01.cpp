/*
 * Runs a pouring step: a draggable water box is tipped over a tray, and compartments fill as its
 * spout passes over them. setUpStep finds the nodes and parks or hides them, the tray pops up, and
 * the end of the box's slide-in starts the repeating updataCheck and allows touches. From then on
 * the move handler gives the spout's position to pourAt, which marks a compartment in pourBegun_
 * at once and in filled_ after a delay; both lists share the index of compartments_. updataCheck
 * polls filled_, and when nothing is left to fill it scores the time, sends the box away and hands
 * over.
 */
#include "scenes/dishes/P005_01.h"

#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/skeleton/Animation.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/DrinkRules.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P005_01> s_loader(GAME_P005_01);

constexpr const char* kPourSound = "P005:001";
constexpr const char* kCheckKey = "updataCheck";
constexpr const char* kFillParticle = "particles/correct01.plist";
constexpr int kFillParticleZOrder = ZOrder::kOverPopups;
// Distance past the screen edge: the box waits this far to the right and later leaves this far to
// the left.
constexpr float kParkedBeyondEdge = 400.f;
constexpr float kFirstSlideDelay = 0.5f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kLeaveDelay = 0.5f;
constexpr float kHandOverDelay = 1.f;
constexpr float kToFingerSeconds = 0.1f;
constexpr float kHoldScale = 1.1f;
constexpr float kHomeSeconds = 0.1f;
constexpr int kLinearMove = 2;
constexpr float kFirstHintDelay = 1.f;
constexpr float kHintAgainDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr float kHintSpeed = 500.f;
constexpr float kHintLeftOfBox = 50.f;

}  // namespace

void P005_01::setUpStep() { initScenceDate(); }

void P005_01::initScenceDate() {
  waterBox_ = findLayer("layer_aniBox");
  if (waterBox_) {
    waterBox_->setPositionX(visibleRect.getMaxX() + kParkedBeyondEdge);
    waterBox_->noClickMoveEffect();
    // Parked off-screen until it slides in.
    waterBox_->setEnabled(false, true);
    TouchBinder::bind(waterBox_, this, &P005_01::onWaterBoxTouchAble, &P005_01::onWaterBoxWillMoveTo,
                      &P005_01::onWaterBoxTouchEnded);
    // showShadow looks this child up by name when it needs it, so the result is not kept. The same
    // holds for the spout child below.
    findChild(waterBox_, "shadow");
    boxSkeleton_ = dynamic_cast<VoSkeletonAnimation*>(findChild(waterBox_, "ani_box"));
    if (boxSkeleton_) findChild(boxSkeleton_, "touch");
  }
  trayLayer_ = findLayer("layer_aniWaterbox");
  if (trayLayer_) {
    trayLayer_->setVisible(false);
    traySkeleton_ = dynamic_cast<VoSkeletonAnimation*>(findChild(trayLayer_, "ani_waterbox"));
    judgeArea_ = dynamic_cast<VoLayer*>(findChild(trayLayer_, "judgeaArea"));
  }
  if (judgeArea_) {
    // Compartments are kept in name order and a name the layout lacks is skipped, so an index
    // means a position in this list. With all six present, layer_03 has index 2 and is filled by
    // aniAction3.
    for (int n = 1; n <= kCompartmentCount; ++n) {
      if (engine::Node* compartment = findChild(judgeArea_, NumberedText::of("layer_%02d", n).c_str())) {
        compartments_.push_back(compartment);
      }
    }
  }
  // Sized after the search, so that both lists can be indexed like compartments_.
  pourBegun_.assign(compartments_.size(), false);
  filled_.assign(compartments_.size(), false);
}

void P005_01::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  if (!trayLayer_) {
    moveInWaterBox(kFirstSlideDelay);
    return;
  }
  pushPopNodeToList(trayLayer_, 1);
  showPopNode([this] { moveInWaterBox(kFirstSlideDelay); });
}

// ----- the box -----

void P005_01::playBoxHint(const engine::Vec2& from, float delay) {
  if (!judgeArea_) return;
  playFingerTip(from, worldPositionOf(judgeArea_), delay, kHintPause, true, 0, kHintSpeed);
}

// Needs waterBox_. It is called from the box's own touch handlers and from the end of its flight
// home, which do not run without a box.
void P005_01::showShadow(bool shown) {
  if (engine::Node* shadow = waterBox_->getChildByName("shadow")) shadow->setVisible(shown);
}

void P005_01::moveInWaterBox(float delay) {
  if (!waterBox_) return;
  waterBox_->setEnabled(false, true);
  GameUtils::moveInSlaverLayer(waterBox_, waterBox_->getSavedPosition(), delay, kSlideSeconds,
                               engine::CallFunc::create([this] {
                                 // Checking starts when the box has arrived. This callback is not
                                 // set up without a box, so updataCheck can use waterBox_
                                 // untested.
                                 schedule([this](float dt) { updataCheck(dt); }, kCheckInterval, kCheckKey);
                                 waterBox_->setEnabled(true, true);
                                 playBoxHint(waterBox_->getPositionWorld() - engine::Vec2(kHintLeftOfBox, 0.f),
                                             kFirstHintDelay);
                               }));
}

bool P005_01::onWaterBoxTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  stopFingerTip();
  showShadow(false);
  // Has to be cleared when the touch ends, since updataCheck takes a non-null value for a finger
  // still on the box.
  heldTouch_ = event->touch;
  // Stays disabled during the drag; the end of the flight home enables it again.
  waterBox_->setEnabled(false, true);
  moveToFinger(waterBox_, event->touch->getLocation());
  waterBox_->runAction(engine::ScaleTo::create(kToFingerSeconds, waterBox_->getSavedScaleX() * kHoldScale,
                                               waterBox_->getSavedScaleY() * kHoldScale));
  Common::sound.play("Common:grab_plate");
  return true;
}

bool P005_01::onWaterBoxWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  engine::Node* spout = boxSkeleton_ ? boxSkeleton_->getChildByName("touch") : nullptr;
  // The spout is tested where the previous move left it, because the box is put under the finger
  // further down.
  if (spout && judgeArea_ && isWorldPointOn(judgeArea_, worldPositionOf(spout))) {
    pourAt(worldPositionOf(spout));
  } else {
    Common::sound.stop(kPourSound);
    leavePouringPose();
  }
  placeAtFinger(waterBox_, event->touch->getLocation());
  return false;
}

void P005_01::pourAt(const engine::Vec2& spout) {
  // The pose starts once per visit to the tray: aniUse plays through and aniUseidle is queued
  // behind it on the same track. Without the flag each move event would restart it.
  if (!posePoured_ && boxSkeleton_) {
    posePoured_ = true;
    const engine::skel::Animation* use = boxSkeleton_->getAnimation("aniUse");
    boxSkeleton_->playAnimation("aniUse", false, 0);
    boxSkeleton_->addAnimation("aniUseidle", true, 0, use ? use->getDuration() : 0.f);
  }
  const int index = getTouchWaterAreaIndex(spout);
  // Between compartments, or over one already begun, the pose stays but nothing new fills.
  if (index < 0) return;
  Common::sound.play(kPourSound);
  // Set before the fill is done, so that the next move event over this compartment does not start
  // it again.
  pourBegun_[static_cast<size_t>(index)] = true;
  float fillSeconds = 0.f;
  if (traySkeleton_) {
    const std::string fill = NumberedText::of("aniAction%d", index + 1);
    // At this scale an animation of 2 s is shown over 8 s, yet filled_ is set after 2 s.
    traySkeleton_->setTimeScale(kFillTimeScale);
    // The index is also the track, so a new fill does not cut off one that is still running.
    traySkeleton_->playAnimation(fill.c_str(), false, index);
    // Full after the animation's own length, however slowly it is shown.
    if (const engine::skel::Animation* animation = traySkeleton_->getAnimation(fill.c_str())) {
      fillSeconds = animation->getDuration();
    }
  }
  if (firstPourPending_) {
    firstPourPending_ = false;
    startTime_ = VoUtils::millisecond();
  }
  engine::Node* compartment = compartments_[static_cast<size_t>(index)];
  // With no skeleton or animation the delay is 0 and the compartment still becomes full, so the
  // step can end.
  delayExecute(fillSeconds, [this, compartment, index] {
    GameUtils::playParticle(compartment, kFillParticle, engine::Vec2::ZERO, kFillParticleZOrder, true);
    filled_[static_cast<size_t>(index)] = true;
  });
}

void P005_01::leavePouringPose() {
  // Moves outside the tray call this again and again; the flag lets aniUseback play once per pour.
  if (!posePoured_) return;
  posePoured_ = false;
  if (boxSkeleton_) boxSkeleton_->playAnimation("aniUseback", false, 0);
}

void P005_01::onWaterBoxTouchEnded(engine::Node*, VoTouchEvent*) {
  Common::sound.stop(kPourSound);
  heldTouch_ = nullptr;
  // The box is already leaving by then, and flying it home would bring it back and enable it
  // again.
  if (completed_) return;
  // Ends the move and the scaling towards the finger, which would otherwise work against the
  // flight home.
  waterBox_->stopAllActions();
  leavePouringPose();
  waterBox_->runAction(engine::ScaleTo::create(kHomeSeconds, waterBox_->getSavedScaleX(), waterBox_->getSavedScaleY()));
  Interaction::move(waterBox_, kLinearMove, waterBox_->getSavedPosition(), 0.f, kHomeSeconds, engine::Vec2::ZERO, 1.f,
                    nullptr, engine::CallFunc::create([this] {
                      playBoxHint(waterBox_->getPositionWorld(), kHintAgainDelay);
                      waterBox_->setEnabled(true, true);
                      showShadow(true);
                    }));
}

// ----- compartments -----

int P005_01::getTouchWaterAreaIndex(const engine::Vec2& worldPoint) {
  for (size_t i = 0; i < compartments_.size(); ++i) {
    if (!pourBegun_[i] && isWorldPointOn(compartments_[i], worldPoint)) return static_cast<int>(i);
  }
  return -1;
}

// True for an empty list as well, so callers have to test compartments_ themselves.
bool P005_01::isPourAllWater() const {
  for (bool full : filled_) {
    if (!full) return false;
  }
  return true;
}

// An index outside the list counts as not filled.
bool P005_01::isFilled(int index) const {
  return index >= 0 && index < static_cast<int>(filled_.size()) && filled_[static_cast<size_t>(index)];
}

bool P005_01::isPourBegun(int index) const {
  return index >= 0 && index < static_cast<int>(pourBegun_.size()) && pourBegun_[static_cast<size_t>(index)];
}

// ----- the end -----

float P005_01::getScore(float seconds) {
  const SCORE_TYPE grade = DrinkRules::waterGradeOf(seconds);
  showScore(grade, trayLayer_ ? trayLayer_->getPositionWorld() : engine::Vec2::ZERO, nullptr);
  playStepParticle(trayLayer_, engine::Vec2::ZERO);
  return static_cast<float>(DrinkRules::waterPointsOf(grade));
}

void P005_01::updataCheck(float) {
  // A tray without compartments has nothing to fill; the step waits for none.
  if (completed_ || compartments_.empty() || !isPourAllWater()) return;
  stopFingerTip();
  unschedule(kCheckKey);
  // Set before the held touch is ended below, so that onWaterBoxTouchEnded returns without sending
  // the box home.
  completed_ = true;
  // Graded: from here the step is handing over, and going back would leave it half scored.
  if (backButton) backButton->setEnabled(false, true);
  // The start time is known here, because a compartment gets full only after pourAt has recorded
  // the first pour. A difference of 12500 ms gives 12.5 s. It includes the wait for this check,
  // about half a second at most.
  const float seconds = static_cast<float>(VoUtils::millisecond() - startTime_) / 1000.f;
  GameSaveData::getInstance()->addScore(static_cast<int>(getScore(seconds)));
  if (heldTouch_) waterBox_->endThisTouch(heldTouch_);
  waterBox_->setEnabled(false, true);
  leavePouringPose();
  GameUtils::moveOutSlaverLayer(waterBox_, engine::Vec2(visibleRect.getMinX() - kParkedBeyondEdge, waterBox_->getPositionY()),
                                kLeaveDelay, kSlideSeconds, engine::CallFunc::create([this] { completeGame(); }));
}

void P005_01::completeGame() {
  // Reached when the box has slid out; input stays off during the second before the hand-over.
  if (sceneJson) sceneJson->setEnabled(false, true);
  handOverAfter(kHandOverDelay);
}
