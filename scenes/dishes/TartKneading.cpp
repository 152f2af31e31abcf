/*
 * Turns finger movement on the dough's layer into a filling bar, changing pictures and a timed
 * grade. setUp must run first, because it finds the nodes and binds the layer; start then lets
 * touches in. Each move adds its turn through TartRules::kneadBy, which decides when the bar
 * rises, and each rise refreshes the pictures. A full bar changes the phase only on the following
 * move, and the end of that touch leads to grade, whose score callback moves the bowl and reports
 * done.
 */
#include "scenes/dishes/TartKneading.h"

#include <utility>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/TartRules.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

using engine::Vec2;

constexpr const char* kKneadArrowPicture = "game/common/arrowBend.png";
constexpr int kKneadArrowZOrder = ZOrder::kAboveSiblings;
constexpr float kArrowDelay = 3.f;
constexpr float kArrowPause = 3.f;
constexpr float kArrowSeconds = 1.f;
constexpr const char* kKneadSound = "P009:002";
constexpr const char* kKneadDoneSound = "P010:005";
constexpr float kFullBar = 100.f;
constexpr float kSpoonFadeSeconds = 0.5f;
constexpr float kBowlAsideSeconds = 0.2f;

}  // namespace

void TartKneading::setUp(CookingStep* step, Hooks hooks) {
  step_ = step;
  hooks_ = std::move(hooks);
  bowlIn_ = step->findNode("bowl_in");
  posBowl_ = step->findNode("pos_bowl");
  if ((daughLayer_ = step->findLayer("daughlayer"))) {
    daughLayer_->noClickMoveEffect();
    TouchBinder::bind(daughLayer_, this, &TartKneading::onDaughLayerTouchAble, &TartKneading::onDaughLayerWillMoveTo,
                      &TartKneading::onDaughLayerTouchEnded);
    daughLayer_->setEnabled(false, true);
  }
  chipsLayer_ = step->findNode("chips_layer");
  spoon_ = step->findSprite("spoon");
  if (daughLayer_) {
    const engine::Size size = daughLayer_->getContentSize();
    if ((kneadArrow_ =
             TipArrowSprite::create(kKneadArrowPicture, Vec2(size.width / 2.f, size.height / 2.f), 0.f, 1.f))) {
      daughLayer_->addChild(kneadArrow_, kKneadArrowZOrder);
      kneadArrow_->setVisible(false);
    }
  }
  // The nodes daugh1 to daugh3 land in slots 0 to 2, so a missing picture leaves null in its own
  // slot and the others keep their numbers.
  for (int n = 1; n <= 3; ++n)
    dough_[static_cast<size_t>(n - 1)] = step->findSprite(NumberedText::of("daugh%d", n).c_str());
}

void TartKneading::start() {
  if (daughLayer_) daughLayer_->setEnabled(true, false);
  playKneadArrow();
}

void TartKneading::playKneadArrow() {
  if (kneadArrow_) kneadArrow_->playTipAni(KuAniTypeArrowSwing, true, kArrowDelay, kArrowPause, kArrowSeconds);
}

bool TartKneading::onDaughLayerTouchAble(engine::Node*, VoTouchEvent*) {
  // Zero stands for not started yet. Later strokes keep the first time, so pauses between strokes
  // count towards the grade.
  if (startTime_ == 0) startTime_ = VoUtils::millisecond();
  if (kneadArrow_) kneadArrow_->stopTipAni();
  // The layer stays off during a stroke. The ended handler turns it on again only while the phase
  // is not Complete, so a finished dough takes no new stroke.
  daughLayer_->setEnabled(false, true);
  return true;
}

bool TartKneading::onDaughLayerWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  GameUtils::playSound(kKneadSound);
  if (progress_ < kFullBar) {
    const float turn = CookingStep::getDtDegree(daughLayer_, event->touch);
    daughLayer_->setRotation(daughLayer_->getRotation() + turn);
    // kneadBy updates gathered_ and progress_ in place and returns true only when the bar rose, so
    // smaller turns rotate the layer without calling the hook or touching the pictures.
    if (TartRules::kneadBy(turn, gathered_, progress_)) {
      if (hooks_.progressed) hooks_.progressed(progress_);
      SetDaughShow();
    }
  } else {
    phase_ = Phase::Complete;
    daughLayer_->endThisTouch(event->touch);
  }
  return false;
}

void TartKneading::SetDaughShow() {
  TartRules::DoughLook look{};
  // The current opacities go in as the starting look because doughLookAt changes only some of them
  // in each half. A missing picture counts as 0 and is skipped when writing back.
  look.chips = chipsLayer_ ? chipsLayer_->getOpacity() : 0;
  look.dough1 = dough_[0] ? dough_[0]->getOpacity() : 0;
  look.dough2 = dough_[1] ? dough_[1]->getOpacity() : 0;
  look.dough3 = dough_[2] ? dough_[2]->getOpacity() : 0;
  look = TartRules::doughLookAt(progress_, look);
  if (chipsLayer_) chipsLayer_->setOpacity(look.chips);
  if (dough_[0]) dough_[0]->setOpacity(look.dough1);
  if (dough_[1]) dough_[1]->setOpacity(look.dough2);
  if (dough_[2]) dough_[2]->setOpacity(look.dough3);
}

void TartKneading::onDaughLayerTouchEnded(engine::Node*, VoTouchEvent*) {
  // Letting go early keeps the bar, the gathered turn and the start time, so the next stroke
  // carries on from here.
  if (phase_ != Phase::Complete) {
    playKneadArrow();
    daughLayer_->setEnabled(true, false);
    return;
  }
  grade();
}

void TartKneading::grade() {
  const SCORE_TYPE grade = TartRules::kneadGrade(VoUtils::millisecond() - startTime_);
  if (hooks_.scored) hooks_.scored(TartRules::kneadPoints(grade));
  if (dough_[1]) dough_[1]->setVisible(false);
  if (dough_[0]) dough_[0]->setVisible(false);
  VoSprite* dough = dough_[2];
  step_->playStepParticle(dough ? static_cast<engine::Node*>(dough) : static_cast<engine::Node*>(step_->sceneJson),
                          Vec2::ZERO);
  Common::sound.play(kKneadDoneSound);
  if (spoon_) spoon_->runActionFadeOut(kSpoonFadeSeconds, 0.f, false, 0, false);
  step_->showScore(grade, CookingStep::worldPositionOf(dough), engine::CallFunc::create([this] {
                     if (bowlIn_ && posBowl_) {
                       // The target is taken through world space because the marker and the bowl
                       // need not share a parent. The move is only started here, so done runs
                       // while the bowl is still travelling.
                       const Vec2 aside = CookingStep::inParentSpace(bowlIn_, CookingStep::worldPositionOf(posBowl_));
                       bowlIn_->runAction(engine::MoveTo::create(kBowlAsideSeconds, aside));
                     }
                     if (hooks_.done) hooks_.done();
                   }));
}
