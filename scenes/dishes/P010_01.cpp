/*
 * Runs a cooking step as a chain of callbacks, in which the end of one slide, animation or delay
 * starts the next stage. InitGame looks up the layout's nodes, parks the movable ones off screen
 * and disables their touch; moveInGoods then brings in the bowl and two sacks and starts the
 * clock. Each poured sack lowers m_iPowderLeft, and at zero the egg comes in, then the butter,
 * whose last rub leads to endStep and a grade based on elapsed time. m_bPowderTouchable is a
 * single gate shared by both sacks, while the egg and the butter are enabled as they arrive.
 */
#include "scenes/dishes/P010_01.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/skeleton/Animation.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/StepSlides.h"
#include "scenes/dishes/TartRules.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"

namespace {

using engine::Vec2;

// Whatever waits off the playable area stands this far beyond its edge.
constexpr float kOffStage = 700.f;
constexpr float kSlideSeconds = 0.5f;
// The sugar starts 0.3 s after the flour and takes the same 0.5 s, so it lands at 0.8 s against
// the flour's 0.5 s. moveInGoods relies on this when it opens both sacks from the sugar's
// callback.
constexpr float kSugarSlideDelay = 0.3f;
constexpr float kEggSlideDelay = 0.2f;
constexpr float kEggSlideSeconds = 0.3f;

// The finger from a thing to the bowl.
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr int kHintStrokes = 3;
constexpr float kHintSpeed = 500.f;

// The sacks.
constexpr float kHoldSeconds = 0.1f;
constexpr float kHoldScale = 0.9f;
constexpr int kHeldZOrder = ZOrder::kOverLayoutChildren;
constexpr const char* kPour = "aniUse";
constexpr const char* kPourIdle = "aniUseidle";
constexpr const char* kPourBack = "aniUseback";
constexpr const char* kFlourSound = "P010:001";
constexpr const char* kSugarSound = "P010:002";
// Multiplies the heap's height once per sack, so after both it stands 1.25 * 1.25 = 1.5625 times
// as tall as at the start.
constexpr float kFlourHeapGrowth = 1.25f;

// After the egg.
constexpr float kBowlAsideAfter = 1.5f;
constexpr float kBowlMoveSeconds = 0.3f;

// The butter.
constexpr const char* kRubSound = "P010:003";
constexpr const char* kCrumbs = "butter";
// The name the crumbs are started under. Pausing and removing them pass the same name, so these
// calls must agree.
constexpr const char* kCrumbsNode = "butter_plist";
constexpr float kWobbleSeconds = 0.1f;
constexpr float kWobbleDegrees = 15.f;
constexpr float kSettleSeconds = 0.05f;
constexpr float kSettleDegrees = 5.f;
constexpr int kWobbleSwings = 2;
constexpr float kTickSeconds = 0.1f;
// Five ticks of 0.1 s last 0.5 s, exactly as long as the rocking: two swings of 0.2 s plus 0.1 s
// of settling. Changing one side alone would leave the butter shrinking while still, or rocking
// without shrinking.
constexpr int kTicksPerWobble = 5;
constexpr float kWatchSeconds = 0.1f;

constexpr float kGradeAbove = 100.f;
constexpr float kHandOverDelay = 3.f;

const PBase::Registration<P010_01> s_loader(GAME_P010_01);

}  // namespace

// ----- set-up -----

void P010_01::setUpStep() { InitGame(); }

void P010_01::InitGame() {
  const float offRight = visibleSize.width + kOffStage;
  // Only X is moved, so a sack keeps the height the layout gave it. A sack the layout lacks comes
  // back null, and later code checks for that; its shadow is hidden all the same.
  auto bindSack = [&](const char* name, const char* shadowName, engine::Node*& shadow) {
    VoSkeletonAnimation* sack = findSkeleton(name);
    if ((shadow = findNode(shadowName))) shadow->setVisible(false);
    if (!sack) return sack;
    sack->setPositionX(offRight);
    sack->setEnabled(false, true);
    sack->noClickMoveEffect();
    TouchBinder::bind(sack, this, &P010_01::onPowderTouchAble, &P010_01::onPowderMoveTo, &P010_01::onPowderTouchEnded);
    sack->setCompleteListener([this, sack](int track, int loops) { onSomeAniComplete(track, loops, sack); });
    return sack;
  };
  flourSack_ = bindSack("flour_sack", "shadow02", flourShadow_);
  sugarSack_ = bindSack("sugar_sack", "shadow01", sugarShadow_);

  if ((butter_ = findSprite("butter"))) {
    butter_->setPositionY(visibleSize.height + kOffStage);
    butter_->setEnabled(false, true);
    butter_->noClickMoveEffect();
    TouchBinder::bind(butter_, this, &P010_01::onButterTouchAble, &P010_01::onButterMoveTo,
                      &P010_01::onButterTouchEnded);
  }
  initEgg();

  bowlTarget_ = findNode("bowlO");
  areaIn_ = findLayer("areaIn");
  if ((bowlSide_ = findLayer("bowl_side"))) bowlSide_->setPositionX(-kOffStage);
  findSprite("bowl_side_cover");
  if ((plateSide_ = findSprite("plate_side"))) plateSide_->setPositionX(offRight);
  bowlFlour_ = findSprite("bowl_flour");
  crumbsDepth_ = findNode("pos_egg02");

  m_butterPieces.clear();
  if (bowlSide_) {
    // The first number without a sprite ends the search, so a gap in the layout's numbering leaves
    // the later pieces out of the list, neither hidden here nor revealed by the ticks.
    for (int n = 1;; ++n) {
      auto* piece = dynamic_cast<VoSprite*>(bowlSide_->getChildByName(NumberedText::of("butter_%02d", n)));
      if (!piece) break;
      piece->setVisible(false);
      m_butterPieces.push_back(piece);
    }
  }
  // onButterTick reveals pieces from the front of the list, so one shuffle here makes them turn up
  // in random order.
  std::shuffle(m_butterPieces.begin(), m_butterPieces.end(), engine::Random::generator());
}

// ----- entrance -----

void P010_01::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  moveInGoods();
}

// The step hands over by itself at the end of endStep, so a press has nothing to advance.
void P010_01::onNextButtonClick() { hideNextButton(); }

void P010_01::slideIn(engine::Node* node, float delay, float seconds, const std::function<void()>& end) {
  StepSlides::in(this, node, delay, seconds, end);
}

void P010_01::slideOut(engine::Node* node, const Vec2& to, float delay, float seconds,
                       const std::function<void()>& end) {
  StepSlides::out(this, node, to, delay, seconds, end);
}

void P010_01::hintToBowl(const Vec2& from) {
  playFingerTip(from, worldPositionOf(bowlTarget_), kHintDelay, kHintPause, true, kHintStrokes, kHintSpeed);
}

Vec2 P010_01::sackHintStart(VoSkeletonAnimation* sack) {
  return worldPositionOf(sack ? findChild(sack, "pos") : nullptr);
}

// The bowl must land before the sacks set off. Touch, the first hint and the clock wait for the
// sugar, the later of the two, so the graded time leaves out the entrance. Both sacks open
// together, and the player may take either one first.
void P010_01::moveInGoods() {
  slideIn(bowlSide_, 0.f, kSlideSeconds, [this] {
    slideIn(flourSack_, 0.f, kSlideSeconds, [this] {
      if (flourShadow_) flourShadow_->setVisible(true);
    });
    slideIn(sugarSack_, kSugarSlideDelay, kSlideSeconds, [this] {
      if (sugarShadow_) sugarShadow_->setVisible(true);
      if (flourSack_) flourSack_->setEnabled(true, true);
      if (sugarSack_) sugarSack_->setEnabled(true, true);
      hintToBowl(sackHintStart(flourSack_));
      m_startTime = VoUtils::millisecond();
    });
  });
}

// ----- the sacks -----

engine::Node* P010_01::shadowOf(engine::Node* sack) const {
  if (sack == flourSack_) return flourShadow_;
  if (sack == sugarSack_) return sugarShadow_;
  return nullptr;
}

// Anything but the flour sack yields the flour sack, so the answer has meaning only when one of
// the two sacks is passed.
VoSkeletonAnimation* P010_01::otherSack(engine::Node* sack) const { return sack == flourSack_ ? sugarSack_ : flourSack_; }

void P010_01::markOverBowl(engine::Node* sack) {
  if (sack == flourSack_) flourOverBowl_ = true;
  if (sack == sugarSack_) sugarOverBowl_ = true;
}

bool P010_01::isOverBowl(engine::Node* sack) const {
  return (sack == flourSack_ && flourOverBowl_) || (sack == sugarSack_ && sugarOverBowl_);
}

// Taking a sack closes the shared gate, which refuses the other sack, and this one again, until
// the sack is back home or has poured and left. Both sacks stay enabled meanwhile; the gate alone
// holds them.
bool P010_01::onPowderTouchAble(engine::Node* node, VoTouchEvent*) {
  const bool wasTouchable = m_bPowderTouchable;
  if (!wasTouchable) return false;
  if (engine::Node* shadow = shadowOf(node)) shadow->setVisible(false);
  Common::sound.play("Common:grab_item");
  m_bPowderTouchable = false;
  node->runAction(engine::ScaleTo::create(kHoldSeconds, kHoldScale));
  node->setLocalZOrder(kHeldZOrder);
  stopFingerTip();
  return wasTouchable;
}

bool P010_01::onPowderMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* sack = dynamic_cast<VoBase*>(node);
  // The finger's position decides, not the sack's picture, so a sack may overlap the bowl without
  // counting until the touch itself enters the area.
  if (sack && areaIn_ && event && event->touch && areaIn_->containsTouchLocation(event->touch)) {
    // The mark comes before the touch is ended, because onPowderTouchEnded reads it to choose
    // between pouring and going home.
    markOverBowl(node);
    sack->endThisTouch(event->touch);
  }
  return true;
}

void P010_01::onPowderTouchEnded(engine::Node* node, VoTouchEvent*) {
  auto* sack = dynamic_cast<VoSkeletonAnimation*>(node);
  if (!sack) return;
  // Stops the pick-up shrink, which could still be running after a quick tap and would compete
  // with the scaling started below.
  sack->stopAllActions();
  if (!isOverBowl(sack)) {
    sack->restoreSavedScale(kHoldSeconds);
    sack->runAction(engine::Sequence::create(engine::MoveTo::create(kHoldSeconds, sack->getSavedPosition()),
                                             engine::CallFunc::create([this, sack] {
                                               // The gate reopens only once the sack is home, so
                                               // neither sack can be lifted while this one glides
                                               // back.
                                               m_bPowderTouchable = true;
                                               sack->restoreSavedZOrder();
                                               if (engine::Node* shadow = shadowOf(sack)) shadow->setVisible(true);
                                               hintToBowl(sackHintStart(sack));
                                             }),
                                             nullptr));
    return;
  }
  // Counted at the drop, not at the end of the pour, so when the sack leaves the count already
  // excludes it: 1 after the first sack, 0 after the second.
  --m_iPowderLeft;
  // Without the aniUsePos marker the sack pours where it was dropped. With it, the marker's world
  // position is turned into the space of the sack's parent, which is what MoveTo works in.
  Vec2 pour = sack->getPosition();
  if (engine::Node* place = findNode("aniUsePos")) {
    pour = sack->getParent()->convertToNodeSpace(worldPositionOf(place));
  }
  sack->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::ScaleTo::create(kHoldSeconds, 1.f), engine::MoveTo::create(kHoldSeconds, pour),
                            nullptr),
      engine::CallFunc::create([this, sack] {
        // The three animations are queued on one track and play in turn. onSomeAniComplete follows
        // them by name, so nothing here needs to wait for their end.
        sack->playAnimation(kPour, false, 0);
        sack->addAnimation(kPourIdle, false, 0);
        sack->addAnimation(kPourBack, false, 0);
        const engine::skel::Animation* pouring = sack->getAnimation(kPour);
        const engine::skel::Animation* idle = sack->getAnimation(kPourIdle);
        if (bowlFlour_) {
          // The heap waits out the pour animation and then grows over exactly the idle one. An
          // animation the skeleton lacks counts as 0 s, so the heap still reaches its new height.
          bowlFlour_->runAction(engine::Sequence::create(
              engine::DelayTime::create(pouring ? pouring->getDuration() : 0.f),
              engine::ScaleBy::create(idle ? idle->getDuration() : 0.f, 1.f, kFlourHeapGrowth), nullptr));
        }
      }),
      nullptr));
}

// Drives the sack stage after the drop: the end of the pour plays the sack's sound, the end of the
// idle does nothing, and the end of the way back sends the sack off screen.
void P010_01::onSomeAniComplete(int trackIndex, int, VoSkeletonAnimation* skeleton) {
  if (!skeleton) return;
  // The runtime reports a completion before it starts what was queued after it, so the track's
  // last started animation is the one that has just ended.
  const std::string name = skeleton->getAnimationName(trackIndex);
  if (name == kPour) {
    Common::sound.play(skeleton == flourSack_ ? kFlourSound : kSugarSound);
    return;
  }
  if (name != kPourBack) return;
  VoSkeletonAnimation* other = otherSack(skeleton);
  slideOut(skeleton, Vec2(visibleSize.width + kOffStage, skeleton->getPositionY()), 0.f, kSlideSeconds,
           [this, other] {
             // With one sack left the gate opens again and the hint moves to the other sack. At
             // zero the gate stays closed for good and the egg takes over.
             if (m_iPowderLeft == 1) {
               m_bPowderTouchable = true;
               hintToBowl(sackHintStart(other));
             } else if (m_iPowderLeft == 0) {
               bringEgg();
             }
           });
}

// The plate has to be in place before the egg sets off, and the egg takes touches only after its
// own slide, so it can't be grabbed on the way.
void P010_01::bringEgg() {
  slideIn(plateSide_, 0.f, kSlideSeconds, [this] {
    slideIn(egg_, kEggSlideDelay, kEggSlideSeconds, [this] {
      if (egg_) egg_->setEnabled(true, true);
      if (eggShadow_) eggShadow_->setVisible(true);
      hintToBowl(worldPositionOf(egg_));
    });
  });
}

// ----- the egg -----

void P010_01::initEgg() {
  EggCracking::Hooks hooks;
  // Called for an egg that went back without reaching the bowl; the hint is shown again from where
  // the egg lies.
  hooks.returned = [this](VoSkeletonAnimation* egg) { hintToBowl(worldPositionOf(egg)); };
  hooks.landed = [this](VoSkeletonAnimation*) { onEggInBowl(); };
  eggs_.setUp(this, EggCrackingTable::tartEgg(), std::move(hooks));
  if (!eggs_.getEggs().empty()) {
    egg_ = eggs_.getEggs().front();
    egg_->setPositionX(visibleRect.getMaxX() + kOffStage);
    egg_->setEnabled(false, true);
  }
  if ((eggShadow_ = eggs_.getShadow(0))) eggShadow_->setVisible(false);
}


// Clears the stage in sequence: 1.5 s after the egg lands the plate leaves, then the bowl moves
// over 0.3 s, and only then does the butter come in and take touches.
void P010_01::onEggInBowl() {
  playStepParticle(bowlSide_, Vec2::ZERO);
  delayExecute(kBowlAsideAfter, [this] {
    const Vec2 plateAway(visibleSize.width + kOffStage, plateSide_ ? plateSide_->getPositionY() : 0.f);
    slideOut(plateSide_, plateAway, 0.f, kSlideSeconds, [this] {
      auto butterIn = [this] {
        slideIn(butter_, 0.f, kSlideSeconds, [this] {
          if (butter_) butter_->setEnabled(true, true);
          playButterTip();
        });
      };
      engine::Node* place = findNode("bowl_pos");
      // With no bowl or no marker to move to, the butter comes at once; otherwise the step would
      // stop here.
      if (!bowlSide_ || !place) {
        butterIn();
        return;
      }
      const Vec2 target = bowlSide_->getParent()->convertToNodeSpace(worldPositionOf(place));
      bowlSide_->runAction(engine::Sequence::create(engine::MoveTo::create(kBowlMoveSeconds, target),
                                                    engine::CallFunc::create(butterIn), nullptr));
    });
  });
}

// ----- the butter -----

bool P010_01::onButterTouchAble(engine::Node*, VoTouchEvent*) {
  // The butter stays disabled while it is rubbed. onButterTouchEnded enables it again only if some
  // is left to rub, so finished butter can't be picked up again.
  butter_->setEnabled(false, true);
  stopFingerTip();
  return true;
}

bool P010_01::onButterMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  // Checked before the rubbing test, so the first move after the butter gets thin enough ends the
  // touch, whatever the direction of that move.
  if (butter_->getScaleY() <= TartRules::kButterDoneScale) {
    GameUtils::removeParticle(bowlSide_, kCrumbsNode);
    butter_->endThisTouch(event->touch);
    return false;
  }
  // A running wobble blocks a new one, so faster rubbing doesn't melt the butter faster: five
  // ticks per 0.5 s is the limit.
  if (!TartRules::isRubbing(event->touch->getDelta()) || butter_->getActionByTag(kWobbleTag)) return false;
  GameUtils::playSound(kRubSound);
  if (bowlSide_) {
    const engine::Size size = butter_->getContentSize();
    // The crumbs' point rises as the butter shrinks. With a saved scale of 1, a current scale of
    // 0.6 and a height of 200, y is 0.4 * 0.5 * 200 = 40 in the butter's own unscaled space.
    const Vec2 inButter(size.width * 0.5f, (butter_->getSavedScaleY() - butter_->getScaleY()) * 0.5f * size.height);
    const Vec2 point = bowlSide_->convertToNodeSpace(butter_->convertToWorldSpace(inButter));
    GameUtils::onPlayParticle(bowlSide_, kCrumbs, point, kCrumbsNode,
                              crumbsDepth_ ? crumbsDepth_->getLocalZOrder() : 0);
  }
  auto* swing = engine::Sequence::create(engine::RotateBy::create(kWobbleSeconds, -kWobbleDegrees),
                                         engine::RotateBy::create(kWobbleSeconds, kWobbleDegrees), nullptr);
  auto* rock = engine::Sequence::create(engine::Repeat::create(swing, kWobbleSwings),
                                        engine::RotateBy::create(kSettleSeconds, -kSettleDegrees),
                                        engine::RotateBy::create(kSettleSeconds, kSettleDegrees), nullptr);
  auto* ticks = engine::Repeat::create(
      engine::Sequence::create(engine::DelayTime::create(kTickSeconds),
                               engine::CallFunc::create([this] { onButterTick(); }), nullptr),
      kTicksPerWobble);
  // Rocking and ticking run side by side under one tag, so stopping that tag ends both at once.
  engine::Action* wobble = engine::Spawn::create(rock, ticks, nullptr);
  wobble->setTag(kWobbleTag);
  butter_->runAction(wobble);
  // The watch sits on the scene and the wobble on the butter, so one tag serves both. It is
  // started once per rub and polls every 0.1 s, stilling sound and crumbs when the finger rests
  // and no new wobble follows.
  if (!getActionByTag(kWobbleTag)) {
    engine::Action* watch = runActionRepeatForever(kWatchSeconds, [this] {
      if (!butter_->getActionByTag(kWobbleTag)) stillButter();
    });
    if (watch) watch->setTag(kWobbleTag);
  }
  return false;
}

// The watch calls this again every 0.1 s while the finger rests, hence the check that the sound is
// still playing.
void P010_01::stillButter() {
  if (Common::sound.isPlaying(kRubSound)) Common::sound.pause(kRubSound);
  GameUtils::pauseParticle(bowlSide_, kCrumbsNode);
}

// The rule gets the current scale and says whether a piece is due. Each piece leaves the list once
// shown, and when the list is empty the butter simply goes on shrinking.
void P010_01::onButterTick() {
  float scaleY = butter_->getScaleY();
  const bool piece = TartRules::tickButter(m_iButterTick, scaleY);
  if (piece && !m_butterPieces.empty()) {
    m_butterPieces.front()->setVisible(true);
    m_butterPieces.erase(m_butterPieces.begin());
  }
  butter_->setScaleY(scaleY);
}

void P010_01::onButterTouchEnded(engine::Node*, VoTouchEvent*) {
  butter_->stopActionByTag(kWobbleTag);
  stopActionByTag(kWobbleTag);
  GameUtils::pauseParticle(bowlSide_, kCrumbsNode);
  Common::sound.pause(kRubSound);
  // The wobble may have been cut in mid-swing, which would leave the butter tilted.
  butter_->restoreSavedRotation(0.f);
  // The exact opposite of the test in onButterMoveTo, so a release either offers the butter again
  // or finishes the step, never both.
  if (butter_->getScaleY() > TartRules::kButterDoneScale) {
    butter_->setEnabled(true, true);
    playButterTip();
    return;
  }
  // The butter is done: from here the step is leaving, and the back key with it.
  if (backButton) backButton->setEnabled(false, true);
  slideOut(butter_, Vec2(butter_->getPositionX(), visibleSize.height + kOffStage), 0.f, kSlideSeconds,
           [this] { endStep(); });
}

void P010_01::playButterTip() {
  engine::Node* from = findChild(butter_, "pos1");
  engine::Node* to = findChild(butter_, "pos2");
  if (!butter_ || !from || !to) return;
  const Vec2 fromWorld = worldPositionOf(from);
  // The butter's lower edge is half its scaled height below its position. At y 500, height 200 and
  // scale 0.5 that is 450; if pos1 lies at 430, the finger starts at 450 and so stays on the
  // butter.
  const float butterBottom = worldPositionOf(butter_).y -
                             butter_->getContentSize().height * butter_->getScaleY() * 0.5f;
  playFingerTipRound(Vec2(fromWorld.x, std::max(butterBottom, fromWorld.y)), worldPositionOf(to), kHintDelay,
                     kHintPause, true, kHintStrokes, kHintSpeed);
}

// Runs once the butter has slid away, so the measured time includes that slide as well.
void P010_01::endStep() {
  const SCORE_TYPE grade = TartRules::butterGrade(VoUtils::millisecond() - m_startTime);
  GameSaveData::getInstance()->addScore(TartRules::butterPoints(grade));
  showScore(grade, worldPositionOf(bowlSide_) + Vec2(0.f, kGradeAbove));
  playStepParticle(bowlSide_, Vec2::ZERO);
  handOverAfter(kHandOverDelay);
}
