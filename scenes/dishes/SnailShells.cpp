/*
 * Runs the filling of the shells as touch handlers joined to timed actions. setUp finds and parks
 * the nodes, showFilling sets the picture number, and start slides the plate and the spoon in and
 * then enables them. Moving the spoon loads it near the filling and pours it near an open shell;
 * the pour is an action sequence that ends by sending the spoon home. The flags spoonLoaded_,
 * spoonBusy_ and allFilled_ tie the handlers to that sequence, and the end of the touch after the
 * last shell starts the hand-over to filled_.
 */
#include "scenes/dishes/SnailShells.h"

#include <utility>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Animation.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

using engine::Vec2;

constexpr float kSlideDelay = 0.5f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kSpoonAbove = 400.f;
constexpr int kWobble = 4;
constexpr float kWobbleDelay = 3.f;
constexpr float kWobblePause = 5.f;
constexpr float kArrowPause = 3.f;

// Hint arrows.
constexpr const char* kSmallArrow = "game/common/arrowSmall.png";
constexpr float kShellArrowAbove = 80.f;
constexpr float kShellArrowRotation = -90.f;
const Vec2 kBowlArrowOffset(50.f, 50.f);
constexpr int kBowlArrowZOrder = ZOrder::kOverContent;
constexpr float kBowlArrowRotation = -45.f;
constexpr float kShellArrowDelay = 0.5f;

// The spoon.
constexpr const char* kSpoonSkeleton = "game/skeleton/p008_snail/spoon/spoon";
constexpr const char* kSpoonSlot = "00";
constexpr const char* kSpoonEmpty = "aniEmpty";
constexpr const char* kSpoonLoaded = "aniEmpty2";
constexpr const char* kSpoonPour = "aniAction";
constexpr const char* kLoadSound = "P008:sfx_17";
constexpr const char* kPourSound = "P008:sfx_08";
constexpr float kSpoonToFinger = 0.1f;
constexpr float kSpoonToShell = 0.3f;
constexpr float kSpoonHome = 0.2f;
constexpr float kFillingGrows = 1.f;
constexpr float kFillingStartScale = 0.5f;
constexpr float kAfterPour = 0.5f;
constexpr float kSpoonFadeAfter = 1.f;
constexpr float kSpoonFadeSeconds = 0.5f;
constexpr float kCompleteAfterShells = 2.f;

constexpr const char* kShellBackPicture = "game/p008_snail/snail/snail_%02d_back.png";
constexpr const char* kShellCoverPicture = "game/p008_snail/snail/snail_%02d.png";

}  // namespace

// ----- set-up -----

void SnailShells::setUp(CookingStep* step, engine::Node* thing, engine::Node* filling, std::function<void()> filled) {
  step_ = step;
  thing_ = thing;
  filling_ = filling;
  filled_ = std::move(filled);
  plate_ = step->findChildAs<VoSprite>(thing, "plate_snail");
  if (plate_ && plate_->getParent()) {
    // A plate 600 wide at scale 1 is placed 300 left of the visible edge. The edge is a world
    // coordinate, so it is converted into the parent's space; world.y only completes the point.
    const float halfWidth = plate_->getContentSize().width * plate_->getScaleX() / 2.f;
    const Vec2 world = plate_->getParent()->convertToWorldSpace(plate_->getPosition());
    plate_->setPositionX(
        plate_->getParent()->convertToNodeSpace(Vec2(step->visibleRect.getMinX() - halfWidth, world.y)).x);
  }
  spoon_ = step->findChildAs<VoLayer>(thing, "spoonLayer");
  if (spoon_ && spoon_->getParent()) {
    const Vec2 world = spoon_->getParent()->convertToWorldSpace(spoon_->getPosition());
    spoon_->setPositionY(
        spoon_->getParent()->convertToNodeSpace(Vec2(world.x, step->visibleRect.getMaxY() + kSpoonAbove)).y);
    spoon_->noClickMoveEffect();
    // The spoon takes no touch until moveInSpoon's callback enables it on arrival.
    spoon_->setEnabled(false, true);
    spoonLoaded_ = false;
    TouchBinder::bind(spoon_, this, &SnailShells::onSpoonTouchAble, &SnailShells::onSpoonWillMoveTo,
                      &SnailShells::onSpoonTouchEnded);
    spoonPoint_ = step->findChild(spoon_, "touch_pos");
    // The placeholder only marks where the skeleton goes. Without a skeleton spoonSkeleton_ stays
    // null, and the methods that animate it check for that.
    if (engine::Node* placeholder = step->findChild(spoon_, "spoon_sprite")) {
      placeholder->setVisible(false);
      if ((spoonSkeleton_ = VoSkeletonAnimation::createWithFile(kSpoonSkeleton))) {
        spoonSkeleton_->setPosition(placeholder->getPosition());
        spoon_->addChild(spoonSkeleton_);
      } else {
        engine::log("P008_03: no spoon skeleton \"%s\"; the spoon pours without one", kSpoonSkeleton);
      }
    }
  }
  initShells();
}

void SnailShells::initShells() {
  // The node names count from 1 and the arrays from 0, so "snail01" fills entry 0 and carries tag
  // 0.
  for (int n = 1; n <= kShells; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    auto* shell = step_->findChildAs<VoSprite>(plate_, NumberedText::of("snail%02d", n).c_str());
    auto* back = step_->findChildAs<VoSprite>(plate_, NumberedText::of("snail%02d_back", n).c_str());
    auto* cover = step_->findChildAs<VoSprite>(plate_, NumberedText::of("snail%02d_cover", n).c_str());
    shells_[i] = shell;
    shellBacks_[i] = back;
    shellCovers_[i] = cover;
    if (back) {
      back->setVisible(true);
      // The back starts at scale 0 and the cover at opacity 0, so both are shown yet unseen until
      // fillShell grows the one and fades in the other.
      back->setScale(0.f);
    }
    if (cover) {
      cover->setVisible(true);
      cover->setOpacity(0);
      cover->setScale(1.f);
    }
    // A missing shell leaves a null entry, which the reach test and the completion check both pass
    // over, so it cannot keep the step from finishing.
    if (!shell) continue;
    shell->setVisible(true);
    shell->setTag(n - 1);
    shellFilled_[i] = false;
    TipArrowSprite* arrow =
        TipArrowSprite::create(kSmallArrow, shell->getPosition() + Vec2(0.f, kShellArrowAbove), 0.f, 1.f);
    if (!arrow) continue;
    // The arrow is a child of the plate, so it slides in with it, and it lies one depth above its
    // shell.
    plate_->addChild(arrow, shell->getLocalZOrder() + 1);
    arrow->setVisible(false);
    arrow->updateRotation(kShellArrowRotation);
    shellArrows_[i] = arrow;
  }
}

void SnailShells::makeBowlArrow(engine::Node* mixture) {
  // The arrow is placed in the mixture's parent, beside the mixture, so without a parent there is
  // nowhere to put it.
  if (!mixture || !mixture->getParent()) return;
  if ((bowlArrow_ = TipArrowSprite::create(kSmallArrow, mixture->getPosition() + kBowlArrowOffset, 0.f, 1.f))) {
    mixture->getParent()->addChild(bowlArrow_, kBowlArrowZOrder);
    bowlArrow_->setVisible(false);
    bowlArrow_->updateRotation(kBowlArrowRotation);
  }
}

void SnailShells::showFilling(int imageIndex) {
  // The number is stored first because the picture names below and setSpoonSkinNull read it. With
  // 3 the shells load "snail_03_back.png" and "snail_03.png", and the spoon's attachment is "03".
  // It is -1 until this runs, so this must come before the spoon is loaded.
  imageIndex_ = imageIndex;
  for (size_t i = 0; i < kShells; ++i) {
    if (shellBacks_[i]) {
      shellBacks_[i]->loadSpriteTexture(NumberedText::of(kShellBackPicture, imageIndex_), false, true);
    }
    if (shellCovers_[i]) {
      shellCovers_[i]->loadSpriteTexture(NumberedText::of(kShellCoverPicture, imageIndex_), false, true);
    }
  }
  setSpoonSkinNull();
}

// ----- the plate and the spoon come -----

void SnailShells::start() {
  moveInPlateSnail();
  moveInSpoon();
}

void SnailShells::moveInPlateSnail() {
  if (!plate_) return;
  // The plate stays disabled while it slides and is enabled by the callback that follows the move.
  plate_->setEnabled(false, true);
  GameUtils::moveInSlaverLayer(plate_, plate_->getSavedPosition(), kSlideDelay, kSlideSeconds,
                               engine::CallFunc::create([this] { plate_->setEnabled(true, true); }));
}

void SnailShells::moveInSpoon() {
  if (spoonSkeleton_) {
    spoonSkeleton_->setSkin("");
    spoonSkeleton_->setSlotsToSetupPose();
    spoonSkeleton_->playAnimation(kSpoonEmpty, false);
    spoonSkeleton_->setSkin("default");
  }
  if (!spoon_) return;
  spoon_->setEnabled(false, true);
  GameUtils::moveInSlaverLayer(spoon_, spoon_->getSavedPosition(), kSlideDelay, kSlideSeconds,
                               engine::CallFunc::create([this] {
                                 // Touches and the wobble begin only after the slide, so neither
                                 // the finger nor the hint moves the spoon on its way in.
                                 spoon_->setEnabled(true, true);
                                 playSpoonWobble();
                               }));
}

// ----- hints -----

void SnailShells::playSpoonWobble() {
  if (spoon_) Interaction::tip(spoon_, kWobble, kWobbleDelay, 0, true, kWobblePause, 1.f, nullptr, nullptr);
}

void SnailShells::setSpoonSkin() {
  if (!spoonSkeleton_) return;
  spoonSkeleton_->setAttachment(kSpoonSlot, NumberedText::of("%02d", imageIndex_).c_str());
  spoonSkeleton_->playAnimation(kSpoonLoaded, false);
}

// Sets the same attachment as setSpoonSkin; only the animation differs, so the filling's number
// stays in the slot for the next load.
void SnailShells::setSpoonSkinNull() {
  if (!spoonSkeleton_) return;
  spoonSkeleton_->setAttachment(kSpoonSlot, NumberedText::of("%02d", imageIndex_).c_str());
  spoonSkeleton_->playAnimation(kSpoonEmpty, true);
}

void SnailShells::playBowlArrowTip() {
  if (bowlArrow_) bowlArrow_->playTipAni(KuAniTypeArrowNudge, true, 0.f, kArrowPause, 1.f);
}

void SnailShells::stopShellArrows() {
  for (TipArrowSprite* arrow : shellArrows_) {
    if (arrow) arrow->stopTipAni();
  }
}

void SnailShells::playAllSnailTipArrow() {
  // Earlier arrows are stopped first, so that one shell at a time is pointed at.
  stopShellArrows();
  std::vector<TipArrowSprite*> open;
  for (size_t i = 0; i < kShells; ++i) {
    // Only the arrows of shells still to be filled enter the draw. With shells 0 and 2 filled the
    // list holds the arrows of 1 and 3, and one of them is picked at random.
    if (shellArrows_[i] && shells_[i] && !shellFilled_[i]) open.push_back(shellArrows_[i]);
  }
  // Leaving here keeps the draw from being asked to choose among zero arrows.
  if (open.empty()) return;
  TipArrowSprite* arrow = open[static_cast<size_t>(VoUtils::randomInt(static_cast<int>(open.size())))];
  arrow->setVisible(true);
  arrow->playTipAni(KuAniTypeArrowNudge, true, kShellArrowDelay, kArrowPause, 1.f);
}

int SnailShells::getSpoonTouchSnailIndex(const Vec2& point) const {
  for (int i = 0; i < kShells; ++i) {
    VoSprite* shell = shells_[static_cast<size_t>(i)];
    const bool filled = shellFilled_[static_cast<size_t>(i)];
    if (shell && !filled && GameUtils::isPointInsideCircle(point, shell, kSpoonReachesShell)) {
      return i;
    }
  }
  return -1;
}

// Missing shells count as done: with three shells found, filling those three completes the plate.
bool SnailShells::isCompleteSpoonToSnail() const {
  for (size_t i = 0; i < kShells; ++i) {
    if (shells_[i] && !shellFilled_[i]) return false;
  }
  return true;
}

// ----- the spoon -----

bool SnailShells::onSpoonTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!spoon_ || !event || !event->touch || !spoon_->getParent()) return false;
  Interaction::stopTip(spoon_);
  // Disabled from the moment it is taken, the spoon is not picked up a second time while held or
  // flying; the way home enables it again.
  spoon_->setEnabled(false, true);
  spoon_->runAction(
      engine::MoveTo::create(kSpoonToFinger, spoon_->getParent()->convertToNodeSpace(event->touch->getLocation())));
  // The hint follows what the spoon carries. A loaded spoon let go early keeps its filling, so the
  // next touch points straight to a shell.
  if (spoonLoaded_) {
    playAllSnailTipArrow();
  } else {
    playBowlArrowTip();
  }
  return true;
}

bool SnailShells::onSpoonWillMoveTo(engine::Node*, VoTouchEvent* event) {
  // While a pour runs, moves neither load the spoon nor start another pour, which would add a
  // second sequence to the first.
  if (!spoon_ || !spoonPoint_ || !event || !event->touch || spoonBusy_) return true;
  // Both reach tests use the spoon's own touch point, not the finger, so what counts is where that
  // part of the spoon is seen.
  const Vec2 point = CookingStep::worldPositionOf(spoonPoint_);
  if (!spoonLoaded_ && GameUtils::isPointInsideCircle(point, filling_, kSpoonReachesFilling)) {
    Common::sound.play(kLoadSound);
    if (bowlArrow_) bowlArrow_->stopTipAni();
    setSpoonSkin();
    spoonLoaded_ = true;
    playAllSnailTipArrow();
  }
  // This is tested again rather than as an else, so a spoon loaded by this move can pour in the
  // same move if an open shell is in reach.
  if (spoonLoaded_) {
    const int shell = getSpoonTouchSnailIndex(point);
    if (shell >= 0) pourInto(shell, event->touch);
  }
  return true;
}

// Queues the flight, the pour and the way home on the spoon, then updates the flags at once
// instead of when the actions finish, and ends the finger's touch.
void SnailShells::pourInto(int shell, engine::Touch* touch) {
  const size_t i = static_cast<size_t>(shell);
  // This must come before the shell's arrow entry is cleared below, or that arrow could no longer
  // be reached to be stopped.
  stopShellArrows();
  spoonBusy_ = true;
  Common::sound.play(kPourSound);
  std::vector<engine::FiniteTimeAction*> steps;
  if (engine::Node* place = step_->findChild(thing_, NumberedText::of("spoon_pos%02d", shell + 1).c_str())) {
    // The position is used unconverted, so the place must lie in the same coordinate space as the
    // spoon. If the place is not found, the spoon pours where it is.
    steps.push_back(engine::MoveTo::create(kSpoonToShell, place->getPosition()));
  }
  steps.push_back(engine::CallFunc::create([this, i] { fillShell(i); }));
  const engine::skel::Animation* pour = spoonSkeleton_ ? spoonSkeleton_->getAnimation(kSpoonPour) : nullptr;
  // The wait covers the whole pour and half a second more: a pour of 1.2 seconds waits 1.7.
  // Without the animation only the 0.5 remains.
  steps.push_back(engine::DelayTime::create((pour ? pour->getDuration() : 0.f) + kAfterPour));
  steps.push_back(engine::CallFunc::create([this] {
    setSpoonSkinNull();
    moveSpoonToSavePosition();
  }));
  spoon_->runAction(engine::Sequence::create(steps));

  // The flags are set before the touch is ended, because onSpoonTouchEnded reads allFilled_ and
  // spoonBusy_ to choose between waiting for the pour and finishing the step.
  spoonLoaded_ = false;
  if (shells_[i]) shellFilled_[i] = true;
  // A cleared entry takes this shell out of later draws and out of stopShellArrows.
  shellArrows_[i] = nullptr;
  allFilled_ = isCompleteSpoonToSnail();
  spoon_->endThisTouch(touch);
}

void SnailShells::fillShell(size_t shell) {
  if (spoonSkeleton_) {
    spoonSkeleton_->setAttachment(kSpoonSlot, NumberedText::of("%02d", imageIndex_).c_str());
    spoonSkeleton_->playAnimation(kSpoonPour, false);
  }
  if (VoSprite* back = shellBacks_[shell]) {
    // The back jumps from 0 to half size so the filling is seen at once, then reaches full size in
    // the same second in which the cover fades in.
    back->setScale(kFillingStartScale);
    back->runAction(engine::ScaleTo::create(kFillingGrows, 1.f));
  }
  if (VoSprite* cover = shellCovers_[shell]) cover->runAction(engine::FadeIn::create(kFillingGrows));
}

void SnailShells::moveSpoonToSavePosition() {
  // After the last shell the spoon stays where it poured and spoonBusy_ stays set, so the spoon
  // neither flies home nor loads again before it fades.
  if (allFilled_ || !spoon_) return;
  // Disabled until home: caught in flight, its move to the finger would add to this one.
  spoon_->restoreSavedPosition(kSpoonHome, false, true, true);
  // This is the one place that ends the busy state, so each pour but the last must come through
  // here.
  spoonBusy_ = false;
  playSpoonWobble();
}

void SnailShells::onSpoonTouchEnded(engine::Node*, VoTouchEvent*) {
  if (bowlArrow_) bowlArrow_->stopTipAni();
  stopShellArrows();
  if (!spoon_) return;
  if (!allFilled_) {
    // A pour in progress finishes by itself and brings the spoon home.
    if (spoonBusy_) return;
    // The short move to the finger may still be running; it is dropped so that only the way home
    // moves the spoon.
    spoon_->stopAllActions();
    moveSpoonToSavePosition();
    return;
  }
  // The hand-over is scheduled once, even if another touch end arrives later.
  if (finished_) return;
  finished_ = true;
  // From the last shell on the step is leaving: no way back while it hands over.
  if (step_->backButton) step_->backButton->setEnabled(false, true);
  // Both delays count from here: the spoon starts to fade after 1 second and is gone at 1.5, and
  // filled_ runs at 2, half a second later.
  step_->runActionDelay(kSpoonFadeAfter, [this] {
    if (spoon_) spoon_->runActionFadeOut(kSpoonFadeSeconds, 0.f, false);
  });
  step_->delayExecute(kCompleteAfterShells, [this] {
    if (filled_) filled_();
  });
}
