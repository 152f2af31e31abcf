#include "scenes/dishes/P008_03.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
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
#include "gameplay/ProgressDefault.h"
#include "gameplay/TipArrowSprite.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/SnailRules.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

using engine::Vec2;

constexpr const char* kDocument = "game/json/p008_snail_03.json";

// Seasoning.
constexpr float kBoardSeconds = 0.5f;
constexpr float kFirstHintDelay = 1.f;
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr int kHintStrokes = 3;
constexpr float kHintSpeed = 500.f;
constexpr int kBarZOrder = CookingStep::kProgressBarZOrder;

// Stirring.
constexpr const char* kStirSound = "P001:002";
constexpr const char* kStirredParticle = "particles/correct01.plist";
constexpr int kParticleZOrder = ZOrder::kOverPopups;
constexpr float kArrowPause = 3.f;
constexpr float kHalfOpacity = 127.5f;

// The bowl moves aside, the plate and the spoon come in.
constexpr float kBowlAsideAfter = 2.f;
constexpr float kBowlAsideSeconds = 0.5f;
constexpr float kSlideDelay = 0.5f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kSpoonAbove = 400.f;
constexpr int kWobble = 4;
constexpr float kWobbleDelay = 3.f;
constexpr float kWobblePause = 5.f;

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
constexpr float kLeaveAfterComplete = 3.f;

constexpr const char* kGarnishPicture = "game/p008_snail/food/garnish_small%02d_good.png";
constexpr const char* kFillingPicture = "game/p008_snail/egg/snail%02d_egg.png";
constexpr const char* kShellBackPicture = "game/p008_snail/snail/snail_%02d_back.png";
constexpr const char* kShellCoverPicture = "game/p008_snail/snail/snail_%02d.png";

const PBase::Registration<P008_03> s_loader(GAME_P008_03);

}  // namespace

P008_03::P008_03() : bottles_(std::make_unique<SeasoningBottles>(this, SeasoningBottleStyle::snailBottles())) {}

void P008_03::asyncLoadSceneResource() { preloadDocument(kDocument); }

const char* P008_03::getLayoutDocument() const { return kDocument; }

// ----- rules -----

float P008_03::countedAngle(Stage stage, float angle, float turn) {
  if (stage == kStirOneWay) {
    if (turn > 0.f) angle += turn;
    return angle <= 0.f ? 0.f : angle;
  }
  if (turn < 0.f) angle += turn;
  return angle >= 0.f ? 0.f : angle;
}

// ----- set-up -----

void P008_03::setUpStep() { initScenceDate(); }

void P008_03::initScenceDate() {
  bar_ = ProgressDefault::create(sceneJson);
  if (bar_) {
    if (engine::Node* place = findNode("progress_pos")) bar_->setPosition(place->getPosition());
    sceneJson->addChild(bar_, kBarZOrder);
    bar_->setOnProgressComplete([this] { bar_->hideProgress(); });
  }

  step3_ = findLayer("step3");
  step4_ = findLayer("step4");
  if (step3_) step3_->setVisible(true);
  if (step4_) step4_->setVisible(false);
  thing3_ = findChild(step3_, "thing");
  thing4_ = findChild(step4_, "thing");

  if (engine::Node* ui = findChild(step3_, "UI")) {
    if (auto* placeholder = dynamic_cast<VoSprite*>(findChild(ui, "Rotationarrow"))) {
      const int zOrder = placeholder->getLocalZOrder();
      placeholder->setVisible(false);
      if ((rotationArrow_ = TipArrowSprite::create(placeholder))) {
        ui->addChild(rotationArrow_, zOrder);
        rotationArrow_->setVisible(false);
      }
    }
  }

  board_ = findLayer("layer_sidebar");
  if (board_) initBoardLayer(board_);
  for (int n = 1; n <= kBottles; ++n) {
    auto* bottle = dynamic_cast<VoSprite*>(findChild(board_, NumberedText::of("seasoning%02d_bottle", n).c_str()));
    if (!bottle) continue;
    bottle->setTag(n - 1);
    bottles_->addBottle(bottle, n - 1);
  }

  bowl_ = dynamic_cast<VoSprite*>(findChild(thing3_, "bowl_up"));
  if (bowl_) {
    bowl_->noClickMoveEffect();
    bowl_->setEnabled(false, true);
    TouchBinder::bind(bowl_, this, &P008_03::onBowlTouchAble, &P008_03::onBowlWillMoveTo, &P008_03::onBowlTouchEnded);
  }
  mixture_ = dynamic_cast<VoSprite*>(findChild(bowl_, "snail01_egg_start"));
  filling_ = dynamic_cast<VoSprite*>(findChild(bowl_, "snail_egg_complete"));
  if (mixture_) {
    mixture_->setVisible(true);
    mixture_->setOpacity(255);
  }
  if (filling_) {
    filling_->setVisible(true);
    filling_->setOpacity(0);
  }

  GameSaveData* save = GameSaveData::getInstance();
  std::vector<int> garnish;
  for (int i = 0; i < kGarnishPieces / 2; ++i) garnish.push_back(save->getP008FoodKind1());
  for (int i = 0; i < kGarnishPieces / 2; ++i) garnish.push_back(save->getP008FoodKind2());
  GameUtils::MakeRandomVector(garnish);
  for (int i = 0; i < kGarnishPieces && mixture_; ++i) {
    auto* piece = dynamic_cast<VoSprite*>(findChild(mixture_, NumberedText::of("garnish_%d", i).c_str()));
    if (!piece) continue;
    piece->loadSpriteTexture(NumberedText::of(kGarnishPicture, garnish[static_cast<size_t>(i)] + 1), false, true);
    piece->setRotation(static_cast<float>(VoUtils::randomInt(360)));
  }

  plate_ = dynamic_cast<VoSprite*>(findChild(thing4_, "plate_snail"));
  if (plate_ && plate_->getParent()) {
    const float halfWidth = plate_->getContentSize().width * plate_->getScaleX() / 2.f;
    const Vec2 world = plate_->getParent()->convertToWorldSpace(plate_->getPosition());
    plate_->setPositionX(plate_->getParent()->convertToNodeSpace(Vec2(visibleRect.getMinX() - halfWidth, world.y)).x);
  }
  spoon_ = dynamic_cast<VoLayer*>(findChild(thing4_, "spoonLayer"));
  if (spoon_ && spoon_->getParent()) {
    const Vec2 world = spoon_->getParent()->convertToWorldSpace(spoon_->getPosition());
    spoon_->setPositionY(
        spoon_->getParent()->convertToNodeSpace(Vec2(world.x, visibleRect.getMaxY() + kSpoonAbove)).y);
    spoon_->noClickMoveEffect();
    spoon_->setEnabled(false, true);
    spoonLoaded_ = false;
    TouchBinder::bind(spoon_, this, &P008_03::onSpoonTouchAble, &P008_03::onSpoonWillMoveTo,
                      &P008_03::onSpoonTouchEnded);
    spoonPoint_ = findChild(spoon_, "touch_pos");
    if (engine::Node* placeholder = findChild(spoon_, "spoon_sprite")) {
      placeholder->setVisible(false);
      if ((spoonSkeleton_ = VoSkeletonAnimation::createWithFile(kSpoonSkeleton))) {
        spoonSkeleton_->setPosition(placeholder->getPosition());
        spoon_->addChild(spoonSkeleton_);
      } else {
        engine::log("P008_03: no spoon skeleton \"%s\"; the spoon pours without one", kSpoonSkeleton);
      }
    }
  }

  for (int n = 1; n <= kShells; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    auto* shell = dynamic_cast<VoSprite*>(findChild(plate_, NumberedText::of("snail%02d", n).c_str()));
    auto* back = dynamic_cast<VoSprite*>(findChild(plate_, NumberedText::of("snail%02d_back", n).c_str()));
    auto* cover = dynamic_cast<VoSprite*>(findChild(plate_, NumberedText::of("snail%02d_cover", n).c_str()));
    shells_[i] = shell;
    shellBacks_[i] = back;
    shellCovers_[i] = cover;
    if (back) {
      back->setVisible(true);
      back->setScale(0.f);
    }
    if (cover) {
      cover->setVisible(true);
      cover->setOpacity(0);
      cover->setScale(1.f);
    }
    if (!shell) continue;
    shell->setVisible(true);
    shell->setTag(n - 1);
    shellFilled_[i] = false;
    TipArrowSprite* arrow =
        TipArrowSprite::create(kSmallArrow, shell->getPosition() + Vec2(0.f, kShellArrowAbove), 0.f, 1.f);
    if (!arrow) continue;
    plate_->addChild(arrow, shell->getLocalZOrder() + 1);
    arrow->setVisible(false);
    arrow->updateRotation(kShellArrowRotation);
    shellArrows_[i] = arrow;
  }

  bottles_->setTarget(mixture_, findChild(bowl_, "circle_layer"));
  bottles_->setBar(bar_);
  bottles_->setHint(board_, bowl_, kHintDelay, kHintPause, kHintStrokes, kHintSpeed);

  if (mixture_ && mixture_->getParent()) {
    if ((bowlArrow_ = TipArrowSprite::create(kSmallArrow, mixture_->getPosition() + kBowlArrowOffset, 0.f, 1.f))) {
      mixture_->getParent()->addChild(bowlArrow_, kBowlArrowZOrder);
      bowlArrow_->setVisible(false);
      bowlArrow_->updateRotation(kBowlArrowRotation);
    }
  }
}

// ----- seasoning -----

void P008_03::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  moveInBottle();
}

void P008_03::moveInBottle() {
  auto boardIn = [this] {
    if (board_ && bowl_) {
      playFingerTip(board_->getPositionWorld(), bowl_->getPositionWorld(), kFirstHintDelay, kHintPause, true,
                    kHintStrokes, kHintSpeed);
    }
    if (bar_) bar_->showProgress(true);
    if (board_) board_->setEnabled(true, true);
  };
  if (!board_) {
    delayExecute(kBoardSeconds, boardIn);
    return;
  }
  board_->setEnabled(false, true);
  moveBoardLayerIn(board_, 0.f, kBoardSeconds, engine::CallFunc::create(boardIn));
}

void P008_03::onNextButtonClick() {
  CookingStep::onNextButtonClick();
  stopFingerTip();
  // A bottle still in hand flies home and stays there.
  bottles_->close();
  loadImageTexture();
  moveOutBottle();
}

void P008_03::loadImageTexture() {
  GameSaveData* save = GameSaveData::getInstance();
  const int seasoning = SeasoningBottles::mostUsed(bottles_->getCounts());
  save->setP008FoodKind4(seasoning);
  imageIndex_ = SnailRules::getSnailEggImageIndex(save->getP008FoodKind1(), save->getP008FoodKind2(), seasoning);
  if (filling_) filling_->loadSpriteTexture(NumberedText::of(kFillingPicture, imageIndex_), false, true);
  for (size_t i = 0; i < kShells; ++i) {
    if (shellBacks_[i]) {
      shellBacks_[i]->loadSpriteTexture(NumberedText::of(kShellBackPicture, imageIndex_), false, true);
    }
    if (shellCovers_[i]) {
      shellCovers_[i]->loadSpriteTexture(NumberedText::of(kShellCoverPicture, imageIndex_), false, true);
    }
  }
  setSpoonSkinNull();
  save->setP008FoodKind3(imageIndex_);
}

void P008_03::moveOutBottle() {
  auto stir = [this] {
    playRotationTip(1.f);
    if (bowl_) bowl_->setEnabled(true, true);
  };
  if (!board_) {
    delayExecute(kBoardSeconds, stir);
    return;
  }
  board_->setEnabled(false, true);
  moveBoardLayerOut(board_, 0.f, kBoardSeconds, engine::CallFunc::create(stir));
}

// ----- stirring -----

void P008_03::playRotationTip(float delay) {
  if (rotationArrow_) rotationArrow_->playTipAni(KuAniTypeArrowSwing, true, delay, kArrowPause, 1.f);
}

void P008_03::stopRotationTip() {
  if (rotationArrow_) rotationArrow_->stopTipAni();
}

bool P008_03::onBowlTouchAble(engine::Node*, VoTouchEvent*) {
  firstMove_ = true;
  return true;
}

bool P008_03::onBowlWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if ((stage_ != kStirOneWay && stage_ != kStirBack) || !event || !event->touch || !bowl_) return false;
  GameUtils::playSound(kStirSound);
  const float turn = getDtDegree(bowl_, event->touch);
  // The finger's first move after it lands, or after the way changed, only sets where it stands.
  if (firstMove_) {
    firstMove_ = false;
    return false;
  }
  angle_ = countedAngle(stage_, angle_, turn);
  if (stage_ == kStirOneWay && angle_ > 0.f) {
    stopRotationTip();
    if (startPending_) {
      startPending_ = false;
      startTime_ = VoUtils::millisecond();
    }
  } else if (stage_ == kStirBack && angle_ < 0.f) {
    stopRotationTip();
  }
  if (mixture_) {
    mixture_->setRotation(mixture_->getRotation() + turn);
    if (filling_) filling_->setRotation(mixture_->getRotation());
  }
  if (stage_ == kStirOneWay) {
    if (mixture_) {
      // At once, and without showing it again: the last move of the stage hides it.
      mixture_->runActionFadeTo(0.f, static_cast<int>(std::max(0.f, 255.f - angle_ * 255.f / kStirDegrees)), 0.f,
                                false);
    }
    if (filling_) filling_->setOpacity(static_cast<uint8_t>(std::min(127.f, angle_ * kHalfOpacity / kStirDegrees)));
    if (angle_ >= kStirDegrees) {
      if (mixture_) mixture_->setVisible(false);
      stage_ = kStirBack;
      if (rotationArrow_) rotationArrow_->setFlippedX(!rotationArrow_->isFlippedX());
      angle_ = 0.f;
      firstMove_ = true;
      bowl_->endThisTouch(event->touch);
      GameUtils::playParticle(bowl_, kStirredParticle, Vec2::ZERO, kParticleZOrder, true);
    }
    return false;
  }
  if (filling_) {
    filling_->setOpacity(
        static_cast<uint8_t>(std::min(255.f, std::fabs(angle_) * kHalfOpacity / kStirDegrees + kHalfOpacity)));
  }
  if (std::fabs(angle_) >= kStirDegrees) stirred(event->touch);
  return false;
}

void P008_03::stirred(engine::Touch* touch) {
  bowl_->setEnabled(false, true);
  stage_ = kStirred;
  firstMove_ = true;
  angle_ = 0.f;
  bowl_->endThisTouch(touch);
  endTime_ = VoUtils::millisecond();
  gameComplete();
}

void P008_03::onBowlTouchEnded(engine::Node*, VoTouchEvent*) {
  if (stage_ == kStirOneWay || stage_ == kStirBack) {
    playRotationTip(0.f);
  } else {
    stopRotationTip();
  }
}

void P008_03::gameComplete() {
  if (stage_ == kStirred) {
    const float seconds = static_cast<float>(std::llabs(endTime_ - startTime_)) / 1000.f;
    gradeStage(SnailRules::stirGrade(seconds), sceneJson->getPositionWorld());
    moveRightBottle(kBowlAsideAfter);
    return;
  }
  gradeUnmeasuredStage(sceneJson->getPositionWorld());
  sceneJson->setEnabled(false, true);
  handOverAfter(kLeaveAfterComplete);
}

void P008_03::moveRightBottle(float delay) {
  auto plateAndSpoon = [this] {
    if (step4_) step4_->setVisible(true);
    moveInPlateSnail();
    moveInSpoon();
  };
  if (!bowl_) {
    delayExecute(delay, plateAndSpoon);
    return;
  }
  bowl_->setEnabled(false, true);
  engine::Node* aside = findChild(thing3_, "bowl_pos");
  std::vector<engine::FiniteTimeAction*> steps;
  steps.push_back(engine::DelayTime::create(delay));
  if (aside) {
    steps.push_back(engine::EaseSineOut::create(engine::MoveTo::create(kBowlAsideSeconds, aside->getPosition())));
  }
  steps.push_back(engine::CallFunc::create(plateAndSpoon));
  bowl_->runAction(engine::Sequence::create(steps));
}

void P008_03::moveInPlateSnail() {
  if (!plate_) return;
  plate_->setEnabled(false, true);
  GameUtils::moveInSlaverLayer(plate_, plate_->getSavedPosition(), kSlideDelay, kSlideSeconds,
                               engine::CallFunc::create([this] { plate_->setEnabled(true, true); }));
}

void P008_03::moveInSpoon() {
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
                                 spoon_->setEnabled(true, true);
                                 playSpoonWobble();
                               }));
}

// ----- the spoon -----

void P008_03::playSpoonWobble() {
  if (spoon_) Interaction::tip(spoon_, kWobble, kWobbleDelay, 0, true, kWobblePause, 1.f, nullptr, nullptr);
}

void P008_03::setSpoonSkin() {
  if (!spoonSkeleton_) return;
  spoonSkeleton_->setAttachment(kSpoonSlot, NumberedText::of("%02d", imageIndex_).c_str());
  spoonSkeleton_->playAnimation(kSpoonLoaded, false);
}

void P008_03::setSpoonSkinNull() {
  if (!spoonSkeleton_) return;
  spoonSkeleton_->setAttachment(kSpoonSlot, NumberedText::of("%02d", imageIndex_).c_str());
  spoonSkeleton_->playAnimation(kSpoonEmpty, true);
}

void P008_03::playBowlArrowTip() {
  if (bowlArrow_) bowlArrow_->playTipAni(KuAniTypeArrowNudge, true, 0.f, kArrowPause, 1.f);
}

void P008_03::stopShellArrows() {
  for (TipArrowSprite* arrow : shellArrows_) {
    if (arrow) arrow->stopTipAni();
  }
}

void P008_03::playAllSnailTipArrow() {
  stopShellArrows();
  std::vector<TipArrowSprite*> open;
  for (size_t i = 0; i < kShells; ++i) {
    if (shellArrows_[i] && shells_[i] && !shellFilled_[i]) open.push_back(shellArrows_[i]);
  }
  if (open.empty()) return;
  TipArrowSprite* arrow = open[static_cast<size_t>(VoUtils::randomInt(static_cast<int>(open.size())))];
  arrow->setVisible(true);
  arrow->playTipAni(KuAniTypeArrowNudge, true, kShellArrowDelay, kArrowPause, 1.f);
}

int P008_03::getSpoonTouchSnailIndex(const Vec2& point) const {
  for (int i = 0; i < kShells; ++i) {
    VoSprite* shell = shells_[static_cast<size_t>(i)];
    const bool filled = shellFilled_[static_cast<size_t>(i)];
    if (shell && !filled && GameUtils::isPointInsideCircle(point, shell, kSpoonReachesShell)) {
      return i;
    }
  }
  return -1;
}

bool P008_03::isCompleteSpoonToSnail() const {
  for (size_t i = 0; i < kShells; ++i) {
    if (shells_[i] && !shellFilled_[i]) return false;
  }
  return true;
}

bool P008_03::onSpoonTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!spoon_ || !event || !event->touch || !spoon_->getParent()) return false;
  Interaction::stopTip(spoon_);
  spoon_->setEnabled(false, true);
  spoon_->runAction(
      engine::MoveTo::create(kSpoonToFinger, spoon_->getParent()->convertToNodeSpace(event->touch->getLocation())));
  if (spoonLoaded_) {
    playAllSnailTipArrow();
  } else {
    playBowlArrowTip();
  }
  return true;
}

bool P008_03::onSpoonWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (!spoon_ || !spoonPoint_ || !event || !event->touch || spoonBusy_) return true;
  const Vec2 point = worldPositionOf(spoonPoint_);
  if (!spoonLoaded_ && GameUtils::isPointInsideCircle(point, filling_, kSpoonReachesFilling)) {
    Common::sound.play(kLoadSound);
    if (bowlArrow_) bowlArrow_->stopTipAni();
    setSpoonSkin();
    spoonLoaded_ = true;
    playAllSnailTipArrow();
  }
  if (spoonLoaded_) {
    const int shell = getSpoonTouchSnailIndex(point);
    if (shell >= 0) pourInto(shell, event->touch);
  }
  return true;
}

void P008_03::pourInto(int shell, engine::Touch* touch) {
  const size_t i = static_cast<size_t>(shell);
  stopShellArrows();
  spoonBusy_ = true;
  Common::sound.play(kPourSound);
  std::vector<engine::FiniteTimeAction*> steps;
  if (engine::Node* place = findChild(thing4_, NumberedText::of("spoon_pos%02d", shell + 1).c_str())) {
    steps.push_back(engine::MoveTo::create(kSpoonToShell, place->getPosition()));
  }
  steps.push_back(engine::CallFunc::create([this, i] {
    if (spoonSkeleton_) {
      spoonSkeleton_->setAttachment(kSpoonSlot, NumberedText::of("%02d", imageIndex_).c_str());
      spoonSkeleton_->playAnimation(kSpoonPour, false);
    }
    if (VoSprite* back = shellBacks_[i]) {
      back->setScale(kFillingStartScale);
      back->runAction(engine::ScaleTo::create(kFillingGrows, 1.f));
    }
    if (VoSprite* cover = shellCovers_[i]) cover->runAction(engine::FadeIn::create(kFillingGrows));
  }));
  const engine::skel::Animation* pour = spoonSkeleton_ ? spoonSkeleton_->getAnimation(kSpoonPour) : nullptr;
  steps.push_back(engine::DelayTime::create((pour ? pour->getDuration() : 0.f) + kAfterPour));
  steps.push_back(engine::CallFunc::create([this] {
    setSpoonSkinNull();
    moveSpoonToSavePosition();
  }));
  spoon_->runAction(engine::Sequence::create(steps));

  spoonLoaded_ = false;
  if (shells_[i]) shellFilled_[i] = true;
  shellArrows_[i] = nullptr;
  allFilled_ = isCompleteSpoonToSnail();
  spoon_->endThisTouch(touch);
}

void P008_03::moveSpoonToSavePosition() {
  if (allFilled_ || !spoon_) return;
  // Disabled until home: caught in flight, its move to the finger would add to this one.
  spoon_->restoreSavedPosition(kSpoonHome, false, true, true);
  spoonBusy_ = false;
  playSpoonWobble();
}

void P008_03::onSpoonTouchEnded(engine::Node*, VoTouchEvent*) {
  if (bowlArrow_) bowlArrow_->stopTipAni();
  stopShellArrows();
  if (!spoon_) return;
  if (!allFilled_) {
    // A pour in progress finishes by itself and brings the spoon home.
    if (spoonBusy_) return;
    spoon_->stopAllActions();
    moveSpoonToSavePosition();
    return;
  }
  if (stage_ == kShellsFilled) return;
  stage_ = kShellsFilled;
  // From the last shell on the step is leaving: no way back while it hands over.
  if (backButton) backButton->setEnabled(false, true);
  runActionDelay(kSpoonFadeAfter, [this] {
    if (spoon_) spoon_->runActionFadeOut(kSpoonFadeSeconds, 0.f, false);
  });
  delayExecute(kCompleteAfterShells, [this] { gameComplete(); });
}
