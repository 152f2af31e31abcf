/*
 * Runs the closing stages of a wok dish as a chain in which each stage is started by the end of
 * the one before. A lid dropped on the pot starts a clock, the clock's end lifts the lid and
 * slides in a board, and a garnish dropped near the glow plays the spices, whose completion ends
 * the chain. The dispatch's task decides which drag is open, and it is cleared on a successful
 * drop. The phase records the stage, and the hooks tell the owner when to react. setUp must run
 * before anything else, as the other methods use the step and the dispatch unchecked.
 */
#include "scenes/dishes/ChickenPlating.h"

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/KitchenClock.h"
#include "scenes/dishes/P004_02.h"
#include "scenes/dishes/TouchTaskDispatch.h"
#include "shell/Common.h"

namespace {

// Places the tools come to and leave for.
constexpr float kClockInset = 120.f;
constexpr float kClockBelowTop = 300.f;
constexpr float kGarnishBoardInset = 50.f;
constexpr float kGarnishBoardGoneX = 1700.f;
// Times.
constexpr float kSlideSeconds = 0.5f;
constexpr float kLidSettleSeconds = 0.3f;
constexpr float kLidScaleSeconds = 0.33f;
constexpr float kLidWaitSeconds = 0.5f;
constexpr float kLidHomeSeconds = 0.2f;
constexpr float kLidBackSeconds = 0.5f;
constexpr float kGarnishBoardDelay = 0.5f;
constexpr float kGarnishHomeSeconds = 0.2f;
constexpr float kGarnishFadeSeconds = 0.5f;
constexpr float kHeldLidScale = 1.1f;
// Hints: delay and pause of the finger.
constexpr float kHintDelay = 5.f;
constexpr float kHintPause = 5.f;
constexpr float kLidHintDelay = 1.f;
constexpr float kShortHintPause = 3.f;
constexpr float kGarnishHintDelay = 0.5f;
constexpr int kLinearMove = 2;

}  // namespace

// Defined here because the header only forward declares KitchenClock, and the unique_ptr needs the
// whole type to delete it.
ChickenPlating::~ChickenPlating() = default;

// Actions and listeners started from here on capture this object, so it must outlive them. Nodes
// that are not found stay null, and the later stages test for that.
void ChickenPlating::setUp(CookingStep* step, TouchTaskDispatch* dispatch, VoSprite* glow, Hooks hooks) {
  step_ = step;
  dispatch_ = dispatch;
  glow_ = glow;
  hooks_ = std::move(hooks);
  const engine::Rect& visible = step_->visibleRect;
  clockNode_ = step_->findSkeleton("aniClock");
  if (clockNode_) {
    clockNode_->setPositionX(visible.getMaxX() - kClockInset);
    // The saved position is where startClock slides the clock to. Only the x is applied now, so
    // the slide changes the height alone.
    clockNode_->setSavedPosition(engine::Vec2(clockNode_->getPositionX(), visible.getMaxY() - kClockBelowTop));
  }
  // Made even without a clock node, since runClock uses it unchecked.
  clock_ = std::make_unique<KitchenClock>(clockNode_);
  endFood_ = step_->findSprite("end_food");
  if (endFood_) {
    // The spices become a child of this sprite, so its own zero opacity must not pass down to
    // them.
    endFood_->setCascadeOpacityEnabled(false);
    endFood_->setOpacity(0);
  }
  lid_ = step_->findSprite("wok_pot");
  potRect_ = step_->findNode("pot_rect");
  garnishBoard_ = step_->findSprite("chip_sidebar");
  if (garnishBoard_) {
    // Only the slide's destination is stored; the board itself stays where it is until
    // bringGarnishBoard.
    garnishBoard_->setSavedPosition(engine::Vec2(visible.getMaxX() - kGarnishBoardInset, garnishBoard_->getPositionY()));
    garnish_ = dynamic_cast<VoSprite*>(step_->findChild(garnishBoard_, "ginger"));
  }
  initSpices();
}

// Without the dish sprite there is no parent for the spices, so they stay null and the garnish
// drop finishes without them.
void ChickenPlating::initSpices() {
  if (!endFood_) return;
  spices_ = VoSkeletonAnimation::createWithFile(kSpicesSkeleton, 1.f);
  if (!spices_) {
    engine::log("P004_02: the spices \"%s\" cannot be loaded; the garnish ends without them", kSpicesSkeleton);
    return;
  }
  endFood_->addChild(spices_);
  spices_->setPositionWorld(CookingStep::worldPositionOf(endFood_));
  spices_->setVisible(false);
  spices_->setCompleteListener([this](int track, int) { onSpicesDown(track); });
}

// The radius itself still counts as near; without a glow no point does.
bool ChickenPlating::isNearGlow(const engine::Vec2& worldPoint) const {
  return glow_ && worldPoint.distance(CookingStep::worldPositionOf(glow_)) <= kGarnishRadius;
}

// The dish type is only kept here; runClock turns it into a picture name, so type 3 loads
// chicken03.png.
void ChickenPlating::offerLid(int dishType) {
  dishType_ = dishType;
  phase_ = Phase::Lid;
  dispatch_->setTask(P004_02::kLidTask);
  if (hooks_.hint) hooks_.hint(lid_, kLidHintDelay, kShortHintPause);
}

// ----- lid -----

bool ChickenPlating::onLidTouchAble(VoTouchEvent* event) {
  if (!lid_ || !event || !event->touch || !lid_->containsTouchLocation(event->touch)) return false;
  GameUtils::playSound("Common:grab_item");
  // Scaled from the saved scale, not the current one, so grabbing the lid again before it has
  // shrunk back does not enlarge it further.
  lid_->setScale(lid_->getSavedScaleX() * kHeldLidScale, lid_->getSavedScaleY() * kHeldLidScale);
  step_->stopFingerTip();
  return true;
}

void ChickenPlating::onLidMoving(VoTouchEvent* event) {
  if (lid_ && event && event->touch) lid_->setPositionWorld(event->touch->getLocation());
}

void ChickenPlating::onLidTouchEnded(VoTouchEvent* event) {
  if (!lid_) return;
  // The drop is judged by the finger's place, not the lid's. A missing pot or touch counts as a
  // miss and sends the lid home.
  auto* rect = VoBase::convertToVoBase(potRect_);
  if (rect && event && event->touch && rect->containsTouchLocation(event->touch)) {
    dispatch_->setTask(TouchTaskDispatch::kNoTask);
    phase_ = Phase::Clock;
    Common::sound.play("P004:003");
    // The steps run one after another, so the clock stage starts 0.3 + 0.33 + 0.5 = 1.13 seconds
    // after the drop.
    lid_->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(kLidSettleSeconds, lid_->getPositionFromNode(potRect_))),
        engine::EaseBackOut::create(engine::ScaleTo::create(kLidScaleSeconds, lid_->getSavedScaleX(), lid_->getSavedScaleY())),
        engine::DelayTime::create(kLidWaitSeconds), engine::CallFunc::create([this] { startClock(); }), nullptr));
    return;
  }
  // Shrinking and moving home run side by side over the same 0.2 seconds. Phase and task are left
  // alone, so the lid can be tried again, and the hint returns once it is home.
  lid_->runAction(engine::ScaleTo::create(kLidHomeSeconds, lid_->getSavedScaleX(), lid_->getSavedScaleY()));
  Interaction::move(lid_, kLinearMove, lid_->getSavedPosition(), 0.f, kLidHomeSeconds, engine::Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this] {
                      if (hooks_.hint) hooks_.hint(lid_, kLidHintDelay, kShortHintPause);
                    }));
}

// ----- clock -----

void ChickenPlating::startClock() {
  // The hook fires before the clock slides in, not when it starts to run. Without a clock node the
  // slide is skipped and the run begins at once.
  if (hooks_.lidOn) hooks_.lidOn();
  if (!clockNode_) {
    runClock();
    return;
  }
  GameUtils::moveInSlaverLayer(clockNode_, clockNode_->getSavedPosition(), 0.f, kSlideSeconds,
                               engine::CallFunc::create([this] { runClock(); }));
}

void ChickenPlating::runClock() {
  // The clock's own running time is also the length of the dish's fade and is handed to the
  // turning hook, which keeps the three in step.
  const float turn = clock_->runSeconds();
  clock_->start(nullptr, [this] {
    if (hooks_.turned) hooks_.turned();
    if (!lid_) {
      bringGarnishBoard();
      return;
    }
    // The board is called only after the lid is back at its saved place; without a lid it comes
    // directly.
    lid_->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(kLidBackSeconds, lid_->getSavedPosition())),
        engine::CallFunc::create([this] { bringGarnishBoard(); }), nullptr));
  });
  if (endFood_) {
    endFood_->loadSpriteTexture(NumberedText::of("game/p004_chicken/chicken/chicken%02d.png", dishType_), false, true);
    endFood_->runAction(engine::FadeIn::create(turn));
  }
  if (hooks_.turning) hooks_.turning(turn);
}

void ChickenPlating::bringGarnishBoard() {
  // Shared by both paths below. The garnish task opens only when the board has arrived, so the
  // garnish is not offered while it is still sliding.
  auto garnishTask = [this] {
    phase_ = Phase::Garnish;
    dispatch_->setTask(P004_02::kGarnishTask);
    if (hooks_.hint) hooks_.hint(garnish_, kHintDelay, kHintPause);
  };
  if (!garnishBoard_) {
    garnishTask();
    return;
  }
  GameUtils::moveInSlaverLayer(garnishBoard_, garnishBoard_->getSavedPosition(), kGarnishBoardDelay, kSlideSeconds,
                               engine::CallFunc::create(garnishTask));
}

// ----- garnish -----

bool ChickenPlating::onGarnishTouchAble(VoTouchEvent* event) {
  if (!garnish_ || !event || !event->touch || !garnish_->containsTouchLocation(event->touch)) return false;
  GameUtils::playSound("Common:take");
  // The garnish jumps to the finger on the first touch, before any move.
  garnish_->setPositionWorld(event->touch->getLocation());
  step_->stopFingerTip();
  return true;
}

void ChickenPlating::onGarnishMoving(VoTouchEvent* event) {
  if (garnish_ && event && event->touch) garnish_->setPositionWorld(event->touch->getLocation());
}

void ChickenPlating::onGarnishTouchEnded(VoTouchEvent*) {
  if (!garnish_) return;
  // Unlike the lid, the garnish is judged by its own world position, so the touch is not needed
  // here.
  if (isNearGlow(garnish_->getPositionWorld())) {
    dispatch_->setTask(TouchTaskDispatch::kNoTask);
    garnish_->runActionFadeOut(kGarnishFadeSeconds);
    Common::sound.play("P004:004");
    // The phase stays at Garnish while the animation plays, because onSpicesDown accepts its
    // completion only in that phase. If there are no spices or the animation does not start, no
    // completion will come, so the finished hook is called right away.
    if (!spices_ || !spices_->playAnimation("aniPut", false, 0)) {
      if (hooks_.finished) hooks_.finished();
      return;
    }
    spices_->setVisible(true);
    return;
  }
  // A miss sends the garnish back to its saved place with the task still open, and the hint then
  // returns after half a second instead of the first five.
  Interaction::move(garnish_, kLinearMove, garnish_->getSavedPosition(), 0.f, kGarnishHomeSeconds, engine::Vec2::ZERO,
                    1.f, nullptr, engine::CallFunc::create([this] {
                      if (hooks_.hint) hooks_.hint(garnish_, kGarnishHintDelay, kShortHintPause);
                    }));
}

void ChickenPlating::onSpicesDown(int track) {
  // The listener hears every completion of the skeleton. Moving to Done before anything else makes
  // a repeated one return here, so the score and the ending happen once.
  if (track != 0 || phase_ != Phase::Garnish) return;
  phase_ = Phase::Done;
  // The garnish's praise carries no points.
  step_->showScore(ScoreKind::Great, glow_ ? CookingStep::worldPositionOf(glow_) : engine::Vec2::ZERO, nullptr);
  step_->playStepParticle(spices_, engine::Vec2::ZERO);
  if (!garnishBoard_) {
    if (hooks_.finished) hooks_.finished();
    return;
  }
  // The board leaves sideways at its present height, and the finished hook waits for the end of
  // that slide.
  garnishBoard_->runAction(engine::Sequence::create(
      engine::EaseBackIn::create(
          engine::MoveTo::create(kSlideSeconds, engine::Vec2(kGarnishBoardGoneX, garnishBoard_->getPositionY()))),
      engine::CallFunc::create([this] {
        if (hooks_.finished) hooks_.finished();
      }),
      nullptr));
}
