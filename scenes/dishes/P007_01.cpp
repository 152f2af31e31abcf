/*
 * Cuts vegetables one after another with a single knife: ReadyToSomeFood() brings each in and
 * knifeComeToBeginPos() then switches the knife on. A tap cut runs from the touch through
 * KnifeCutAction() to KnifeToNextPos() and AddCutedFoodStep(); a drag cut, used for the onion's
 * head and lines, runs through the move and touch-ended handlers to DoCutOnionHead(). cutCounter_
 * numbers the mark at hand and nextMark_ tells whether another follows, a null there sending the
 * knife home. The onion's state picks the kind of cut that comes next, and its last state leads to
 * the grade.
 */
#include "scenes/dishes/P007_01.h"

#include <cmath>
#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/LiverRules.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"

namespace {

const PBase::Registration<P007_01> s_loader(GAME_P007_01);

constexpr float kHandOverDelay = 3.f;
// Grades of the whole seconds from the first knife touch.
// Moves and hints.
constexpr float kFoodInDelay = 0.5f;
constexpr float kFoodInSeconds = 0.5f;
constexpr float kKnifeToFoodSeconds = 0.5f;
constexpr float kKnifeToGuideSeconds = 0.2f;
// Has to stay shorter than the pause before the knife is called out again, or two moves would
// fight over its position. After the onion's head the knife is home in 0.3 seconds, while the next
// call comes after 0.3 + 0.5 + 0.5 = 1.3.
constexpr float kKnifeHomeSeconds = 0.3f;
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr float kDragHintSpeed = 300.f;
const engine::Vec2 kTapHintOffset(40.f, -20.f);
// The cut motion: the knife presses down a little, flashes and springs back.
constexpr float kPressScale = 0.9f;
// Press and spring take 0.032 + 0.066 = 0.098 seconds, and the knife is switched off for that
// time, which limits the pace of tapping.
constexpr float kPressSeconds = 0.032f;
constexpr float kSpringSeconds = 0.066f;
const engine::Vec2 kLightOffset(0.f, 80.f);
constexpr float kFadeSeconds = 0.2f;
// The slice piles wait, leave to the left and make room for the next vegetable.
constexpr int kSliceJitter = 20;
constexpr float kPileWait = 0.5f;
constexpr float kPileLeaveSeconds = 0.5f;
constexpr float kPileLeaveBy = -3000.f;
constexpr float kPileGoneWait = 0.3f;
// The onion turns and its head falls away.
constexpr float kLyingRotation = 90.f;
constexpr float kTurnSeconds = 0.5f;
constexpr float kTurnWait = 0.5f;
constexpr float kHeadOffSeconds = 0.3f;
const engine::Vec2 kHeadOffBy(0.f, 20.f);
constexpr float kHeadOffWait = 0.5f;
constexpr float kUpdateStopsAfter = 1.f;
constexpr int kPopInShow = 3;

}  // namespace

P007_01::P007_01() = default;

P007_01::~P007_01() = default;

// ----- set-up -----

void P007_01::setUpStep() { initGameFirstThings(); }

void P007_01::initGameFirstThings() {
  light_ = findSprite("light");
  if (light_) light_->setVisible(false);
  carrot_ = findLayer("clipCarrot");
  lemon_ = findLayer("clipLemon");
  onion_ = findLayer("onion");
  setOnionState(kOnionWhole);
  onionCutMode_ = CutMode::Drag;
  if (onion_) {
    onion_->setRotation(kLyingRotation);
    headMark_ = dynamic_cast<VoLayer*>(findChild(onion_, "headCut"));
  }
  if (engine::Node* place = findNode("foodNodePos")) foodPosition_ = place->getPosition();
  board_ = findSprite("chopping_board");
  if (board_) {
    board_->setVisible(false);
    board_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedBoard(), false, true);
  }
  knife_ = findSprite("knife");
  if (knife_) {
    knife_->noClickMoveEffect();
    // Saved before anything moves the knife, because KnifeToNextPos() sends it home to this
    // position.
    knife_->saveCurrentPosition();
    knife_->saveCurrentRotation();
    TouchBinder::bind(knife_, this, &P007_01::onknifeTouchAble, &P007_01::onKnifeWillMoveTo,
                      &P007_01::onKnifeTouchEnded);
    knife_->setEnabled(false, true);
    knife_->setVisible(false);
    knife_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedKnifeFlat(), false, true);
    for (int n = 1; n <= 2; ++n) {
      knifeMarks_[n - 1] = findChild(knife_, NumberedText::of("pos%d", n).c_str());
    }
  }
  finger_ = findSkeleton("finger");
  if (finger_) finger_->setVisible(false);
  chips_.setUp(*this);
  findNode("layer_carrotShow");
  findNode("layer_lemonShow");
}

bool P007_01::isClickCut() const { return currentFood_ && getCutMode(currentFood_) == CutMode::Tap; }

engine::Node* P007_01::currentGuide() const {
  return onion_ ? onion_->getChildByName(NumberedText::of("linecut_%02d", static_cast<int>(cutCounter_))) : nullptr;
}

// ----- entrance -----

void P007_01::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  playIntroAnimation();
}

void P007_01::update(float dt) { chips_.update(dt); }

// Board, knife and first vegetable come in a chain, each started by the end of the one before. A
// missing board is passed over, but a missing knife ends the chain.
void P007_01::playIntroAnimation() {
  auto carrotIn = [this] { ReadyToSomeFood(carrot_ ? carrot_ : GetNextTaskNode()); };
  auto knifeIn = [this, carrotIn] {
    if (!knife_) {
      engine::log("P007_01: no knife; nothing can be cut");
      return;
    }
    Common::sound.play("Common:popIn");
    Interaction::showWithEndFunc(knife_, kPopInShow, engine::CallFunc::create(carrotIn));
  };
  if (!board_) {
    knifeIn();
    return;
  }
  Common::sound.play("Common:popIn");
  Interaction::showWithEndFunc(board_, kPopInShow, engine::CallFunc::create(knifeIn));
}

// ----- bringing the vegetables -----

VoLayer* P007_01::GetNextTaskNode() {
  // A vegetable the document lacks is passed over.
  if (!currentFood_) return carrot_ ? carrot_ : (lemon_ ? lemon_ : onion_);
  // The order is carrot, lemon, onion; the null after the onion makes ReadyToSomeFood() return
  // without doing anything.
  if (currentFood_ == carrot_) return lemon_ ? lemon_ : onion_;
  if (currentFood_ == lemon_) return onion_;
  return nullptr;
}

void P007_01::ReadyToSomeFood(VoLayer* food) {
  if (!food || !knife_) return;
  currentFood_ = food;
  // The knife is called only once the vegetable has arrived, 0.5 + 0.5 = 1 second from now,
  // because its target is measured from a mark that travels with the vegetable. The onion begins
  // at its head mark, the others at cut1.
  GameUtils::moveInSlaverLayer(food, foodPosition_, kFoodInDelay, kFoodInSeconds, engine::CallFunc::create([this, food] {
                                 if (food == onion_) {
                                   if (headMark_) knifeComeToBeginPos(worldPositionOf(headMark_));
                                   return;
                                 }
                                 if (engine::Node* first = findChild(food, "cut1")) {
                                   knifeComeToBeginPos(knife_->getPositionFromNode(first));
                                 }
                               }));
}

// Gives the knife its standing picture and moves it to the point. It takes touches only from its
// arrival on, when the hint that fits the current cut mode starts too.
void P007_01::knifeComeToBeginPos(const engine::Vec2& point) {
  if (!knife_) return;
  knife_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedKnifeStand(), false, true);
  knife_->runAction(engine::Sequence::create(
      engine::EaseQuadraticActionOut::create(engine::MoveTo::create(kKnifeToFoodSeconds, point)),
      engine::CallFunc::create([this] {
        knife_->setEnabled(true, true);
        if (isClickCut()) {
          playTapHintAtKnife();
        } else {
          playDragHint();
        }
      }),
      nullptr));
}

// ----- hints -----

void P007_01::playDragHint() {
  if (!knifeMarks_[0] || !knifeMarks_[1]) return;
  playFingerTip(worldPositionOf(knifeMarks_[0]), worldPositionOf(knifeMarks_[1]), kHintDelay, kHintPause, true, 0,
                kDragHintSpeed);
}

void P007_01::playTapHintAtKnife() {
  if (knife_) playHintFingerTipAni(worldPositionOf(knife_) + kTapHintOffset, kHintDelay);
}

// Hides a hint already showing before placing the new one, so the finger stays out of sight while
// the delay runs. The point is in world space and is converted for the finger's parent; the finger
// is drawn one step above the knife.
void P007_01::playHintFingerTipAni(const engine::Vec2& point, float delay) {
  if (!finger_ || !finger_->getParent()) return;
  stopHintFingerTipAni();
  finger_->setPosition(finger_->getParent()->convertToNodeSpace(point));
  if (knife_) finger_->setLocalZOrder(knife_->getLocalZOrder() + 1);
  if (delay > 0.f) {
    finger_->runActionDelay(delay, [this] {
      finger_->setVisible(true);
      finger_->playAnimation("aniClick", true, 0);
    });
    return;
  }
  finger_->setVisible(true);
  finger_->playAnimation("aniClick", true, 0);
}

void P007_01::stopHintFingerTipAni() {
  if (!finger_) return;
  finger_->stopAllActions();
  finger_->stopAllAnimation();
  finger_->setVisible(false);
}

// ----- the knife -----

bool P007_01::onknifeTouchAble(engine::Node*, VoTouchEvent* event) {
  // The clock starts at the first touch of the knife and isn't reset for later vegetables, so the
  // grade counts the moves between them too.
  if (!started_) {
    started_ = true;
    startTime_ = VoUtils::millisecond();
  }
  if (!currentFood_ || !event || !event->touch) return true;
  if (!isClickCut()) {
    Common::sound.play("P007:008");
    stopFingerTip();
    // Assumes that the drag stops short; reaching the lower end in onKnifeWillMoveTo() clears it.
    dragUnfinished_ = true;
    return true;
  }
  stopHintFingerTipAni();
  engine::Node* mark = currentFood_->getChildByName(NumberedText::of("cut%d", static_cast<int>(cutCounter_)));
  if (!mark) return true;
  // Off until this cut is over. KnifeToNextPos() switches the knife on again if another mark
  // follows; after the last one it stays off until knifeComeToBeginPos() brings it to the next
  // vegetable.
  knife_->setEnabled(false, true);
  // From here on the counter is one past the mark being cut: cutting cut3 makes it 4, cut4 becomes
  // nextMark_, and AddCutedFoodStep() subtracts 1 to show slice 03.
  ++cutCounter_;
  nextMark_ = currentFood_->getChildByName(NumberedText::of("cut%d", static_cast<int>(cutCounter_)));
  if (nextMark_) {
    // The clip keeps the uncut part: a vegetable other than the onion, 400 wide and cut at x 300,
    // still shows its left 300.
    const engine::Size size = currentFood_->getContentSize();
    const engine::Vec2 at = mark->getPosition();
    // The onion lies turned while it is sliced: its uncut part lies below the mark in its own space.
    currentFood_->setClipArea(currentFood_ == onion_ ? engine::Rect(0.f, 0.f, size.width, at.y)
                                                     : engine::Rect(0.f, 0.f, at.x, size.height));
  } else {
    // Set before the cut motion starts, because KnifeToNextPos() reads the state at the end of
    // that motion to decide whether the step is over.
    if (currentFood_ == onion_ && getOnionState() == kOnionSlicing) setOnionState(kOnionDone);
    knife_->endThisTouch(event->touch);
    currentFood_->runActionFadeOut(kFadeSeconds);
  }
  Common::sound.play("P007:001");
  KnifeCutAction(mark);
  return true;
}

void P007_01::KnifeCutAction(engine::Node* mark) {
  knife_->stopAllActions();
  // A cut stopped half way would leave the flash showing, so it is hidden here as well.
  if (light_) light_->setVisible(false);
  // The reference keeps the mark alive until the callback has run, even if it leaves its parent
  // meanwhile.
  engine::RefPtr<engine::Node> keep(mark);
  knife_->runAction(engine::Sequence::create(
      engine::ScaleTo::create(kPressSeconds, kPressScale), engine::CallFunc::create([this] {
        if (!light_) return;
        light_->setPosition(knife_->getPosition() + kLightOffset);
        light_->setVisible(true);
      }),
      engine::ScaleTo::create(kSpringSeconds, 1.f), engine::CallFunc::create([this, keep] {
        if (light_) light_->setVisible(false);
        KnifeToNextPos();
        AddCutedFoodStep(keep.get());
      }),
      nullptr));
}

void P007_01::AddCutedFoodStep(engine::Node*) {
  if (!currentFood_) return;
  if (currentFood_ == onion_) {
    // The onion's slices go to chips_ and need no pile; its end comes through KnifeToNextPos()
    // instead.
    chips_.throwSlice();
    return;
  }
  engine::Node* pile = findNode(currentFood_ == lemon_ ? "layer_lemonShow" : "layer_carrotShow");
  if (pile) {
    if (engine::Node* slice = findChild(pile, NumberedText::of("%02d", static_cast<int>(cutCounter_) - 1).c_str())) {
      slice->setVisible(true);
      const float jitter = static_cast<float>(VoUtils::randomInt(kSliceJitter));
      slice->setPositionY(slice->getPositionY() + (VoUtils::randomInt(2) == 0 ? jitter : -jitter));
    }
  }
  if (nextMark_) return;
  cutCounter_ = 1;
  auto nextFood = [this] { ReadyToSomeFood(GetNextTaskNode()); };
  if (!pile) {
    nextFood();
    return;
  }
  // RemoveSelf has to come last: it takes the pile out of the scene and ends the actions on it, so
  // a step behind it would not be reached.
  pile->runAction(engine::Sequence::create(
      engine::DelayTime::create(kPileWait), engine::CallFunc::create([] { Common::sound.play("Common:itemIn"); }),
      engine::EaseSineIn::create(engine::MoveBy::create(kPileLeaveSeconds, engine::Vec2(kPileLeaveBy, 0.f))),
      engine::DelayTime::create(kPileGoneWait), engine::CallFunc::create(nextFood), engine::RemoveSelf::create(),
      nullptr));
}

// Sends the knife on after a cut: to the top of the next guide while the onion stands, else
// straight to the next mark, or home if there is none. It also goes home after the onion's head
// and its last line, when nextMark_ is null though the onion isn't done.
void P007_01::KnifeToNextPos() {
  if (nextMark_) {
    knife_->setEnabled(true, true);
    if (getOnionState() == kOnionStanding && currentFood_ == onion_) {
      engine::Node* guide = nextMark_->getParent()
                                ? nextMark_->getParent()->getChildByName(
                                      NumberedText::of("linecut_%02d", static_cast<int>(cutCounter_)))
                                : nullptr;
      if (!guide) {
        engine::log("P007_01: no guide \"linecut_%02d\" for the onion's next line; the knife waits on the last one",
                    static_cast<int>(cutCounter_));
        return;
      }
      knife_->setEnabled(false, true);
      // A drag cut starts at the guide's upper end: a guide at y 200 and 150 high puts the knife
      // at 350.
      const engine::Vec2 top = knife_->getPositionFromNode(guide) + engine::Vec2(0.f, guide->getContentSize().height);
      knife_->runAction(engine::Sequence::create(engine::MoveTo::create(kKnifeToGuideSeconds, top),
                                                 engine::CallFunc::create([this] {
                                                   knife_->setEnabled(true, true);
                                                   playDragHint();
                                                 }),
                                                 nullptr));
      return;
    }
    knife_->setPositionFromNode(nextMark_);
    if (isClickCut()) playTapHintAtKnife();
    return;
  }
  // update() runs on for a second because the last slice is thrown only after this method returns,
  // and chips_ still has to be driven then.
  if (getOnionState() == kOnionDone) runActionDelay(kUpdateStopsAfter, [this] { unscheduleUpdate(); });
  knife_->runAction(engine::Sequence::create(
      engine::MoveTo::create(kKnifeHomeSeconds, knife_->getSavedPosition()), engine::CallFunc::create([this] {
        knife_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedKnifeFlat(), false, true);
        if (getOnionState() == kOnionDone) PFinish();
      }),
      nullptr));
}

// Moves the knife itself, up and down only, and returns false on every path. A position at or
// above the upper end is ignored; one at or below the lower end ends the touch as a finished cut.
// Between 250 and 100, a move of 20 down takes the knife from 200 to 180, and 90 more gives 90 and
// finishes the cut.
bool P007_01::onKnifeWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch || isClickCut() || !currentFood_ || currentFood_ != onion_) return false;
  float upper = 0.f;
  float lower = 0.f;
  const int state = getOnionState();
  if (state == kOnionWhole && headMark_) {
    // The onion lies turned: its head's width stands upright.
    upper = worldPositionOf(headMark_).y;
    lower = upper - headMark_->getContentSize().width * headMark_->getScaleX();
  } else if (engine::Node* guide = state == kOnionStanding ? currentGuide() : nullptr) {
    lower = worldPositionOf(guide).y;
    upper = lower + guide->getContentSize().height;
  } else {
    return false;
  }
  const float proposed =
      knife_->getPositionY() + event->touch->getLocation().y - event->touch->getPreviousLocation().y;
  if (proposed >= upper) return false;
  if (proposed <= lower) {
    dragUnfinished_ = false;
    knife_->endThisTouch(event->touch);
    return false;
  }
  knife_->setPositionY(proposed);
  return false;
}

// A drag let go early is completed by KnifeAutoCut(), so both ways end in DoCutOnionHead(). The
// knife goes off first, so that no new touch breaks into the cut.
void P007_01::onKnifeTouchEnded(engine::Node*, VoTouchEvent*) {
  if (isClickCut() || !currentFood_) return;
  knife_->setEnabled(false, true);
  if (currentFood_ != onion_) return;
  if (dragUnfinished_) {
    KnifeAutoCut();
  } else {
    DoCutOnionHead();
  }
}

void P007_01::KnifeAutoCut() {
  float lower = knife_->getPositionY();
  if (getOnionState() == kOnionWhole && headMark_) {
    lower = worldPositionOf(headMark_).y - headMark_->getContentSize().width * headMark_->getScaleY();
  } else if (engine::Node* guide = currentGuide()) {
    lower = worldPositionOf(guide).y;
  }
  // The time is distance over speed, so the knife falls at the same pace from wherever it was let
  // go.
  const float distance = std::abs(knife_->getPositionY() - lower);
  knife_->runAction(engine::Sequence::create(
      engine::MoveTo::create(distance / kAutoCutSpeed, engine::Vec2(knife_->getPositionX(), lower)),
      engine::CallFunc::create([this] { DoCutOnionHead(); }), nullptr));
}

// ----- the onion -----

void P007_01::DoCutOnionHead() {
  // Cleared so that the KnifeToNextPos() at the end sends the knife home while the onion turns;
  // the standing case sets it anew when another line follows.
  nextMark_ = nullptr;
  const int state = getOnionState();
  if (state == kOnionWhole) {
    auto standUp = [this] {
      setOnionState(kOnionStanding);
      onion_->runAction(engine::Sequence::create(
          engine::RotateTo::create(kTurnSeconds, 0.f), engine::CallFunc::create([this] {
            engine::Node* first = onion_->getChildByName("linecut_01");
            if (!first) {
              engine::log("P007_01: the onion has no \"linecut_01\"; its lines are skipped");
              DoCutOnionHead();
              return;
            }
            knifeComeToBeginPos(worldPositionOf(first) + engine::Vec2(0.f, first->getContentSize().height));
          }),
          nullptr));
    };
    if (auto* head = dynamic_cast<VoSprite*>(findChild(onion_, "onion01"))) {
      head->loadSpriteTexture(kHeadOffImage, false, true);
      head->runAction(engine::Sequence::create(
          engine::Spawn::create(engine::EaseQuadraticActionOut::create(engine::MoveBy::create(kHeadOffSeconds, kHeadOffBy)),
                                engine::FadeOut::create(kHeadOffSeconds), nullptr),
          engine::DelayTime::create(kHeadOffWait), engine::CallFunc::create(standUp), nullptr));
    } else {
      // Without the head's picture the same 0.3 + 0.5 seconds pass, so the knife is still home
      // before the onion stands up.
      onion_->runActionDelay(kHeadOffSeconds + kHeadOffWait, standUp);
    }
  } else if (state == kOnionStanding) {
    if (engine::Node* line = onion_->getChildByName(NumberedText::of("onion_line%02d", static_cast<int>(cutCounter_)))) {
      line->setVisible(true);
    }
    ++cutCounter_;
    nextMark_ = onion_->getChildByName(NumberedText::of("onion_line%02d", static_cast<int>(cutCounter_)));
    if (nextMark_ && onion_->getChildByName(NumberedText::of("linecut_%02d", static_cast<int>(cutCounter_)))) {
      KnifeToNextPos();
      return;
    }
    nextMark_ = nullptr;
    setOnionState(kOnionSlicing);
    onionCutMode_ = CutMode::Tap;
    // The slices count the onion's own marks from cut1, so the counter starts over.
    cutCounter_ = 1;
    onion_->runAction(engine::Sequence::create(
        engine::RotateTo::create(kTurnSeconds, kLyingRotation), engine::DelayTime::create(kTurnWait),
        engine::CallFunc::create([this] {
          if (engine::Node* first = findChild(onion_, "cut1")) knifeComeToBeginPos(worldPositionOf(first));
          chips_.open();
          scheduleUpdate();
        }),
        nullptr));
  }
  KnifeToNextPos();
}

// ----- the end -----

void P007_01::PFinish() {
  // A second call returns here, so the step is graded and handed over once.
  if (finished_) return;
  finished_ = true;
  // Integer division drops the part second: 42900 milliseconds count as 42 seconds.
  const int64_t seconds = (VoUtils::millisecond() - startTime_) / 1000;
  gradeStage(LiverRules::gradeForSeconds(seconds), engine::Vec2(visibleRect.getMidX(), visibleRect.getMidY()));
  handOverAfter(kHandOverDelay);
}
