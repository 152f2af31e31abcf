/*
 * Runs the pastry step as a chain of stages held in stage_. Each stage ends by calling nextStep,
 * directly or as a callback handed to the butter and pounding helpers, and nextStep reads the
 * stage being left to start the following one. Touches on the two rollers and on the layout are
 * checked against stage_, so a handler acts only in its own stage. Rolling grows a dough sprite a
 * little per move until it reaches full scale, while a fold is a swipe recognised on the layout.
 * Nodes are looked up once at set-up, and most later uses test them for null so that the stages
 * can go on without them.
 */
#include "scenes/dishes/P006_01.h"

#include <algorithm>
#include <string>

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
#include "scenes/dishes/PastryRules.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

using engine::Vec2;

constexpr float kSlideSeconds = 0.5f;
constexpr float kSlideDelay = 0.5f;
constexpr float kOffScreen = 200.f;
constexpr float kSlideOutBeyond = 400.f;

// Rolling.
constexpr const char* kRollSound = "P006:001";
constexpr const char* kStickPicture = "game/p006_pastry/stick/stick%02d.png";
constexpr int kStickPictures = 5;
// Scale added per growing roller move, not per second, so the length of a rolling depends on the
// number of moves. A first dough at scale 0.9 needs about 20 moves of 0.005 to reach 1, and a
// second one about 40 moves of 0.0025.
constexpr float kFirstDoughGrowth = 0.005f;
constexpr float kSecondDoughGrowth = 0.0025f;
constexpr float kFoldedDoughGrowth = 0.004f;
constexpr float kRollerFadeSeconds = 0.15f;
constexpr float kArrowsBackAfter = 3.f;
constexpr float kArrowReach = 100.f;
constexpr float kArrowPause = 3.f;
constexpr const char* kArrowPicture = "game/common/arrowSmall.png";
constexpr float kArrowRotations[] = {0.f, 180.f, -90.f, 90.f};

// Folds.
constexpr const char* kFoldSound = "P006:003";
constexpr float kFoldHintDelay = 1.f;
constexpr float kFoldedDoughWait = 1.f;
constexpr float kFoldedDoughMoveSeconds = 0.2f;

// The hint finger of the folds.
constexpr float kFingerPause = 3.f;
constexpr int kFingerStrokes = 3;
constexpr float kFingerSpeed = 500.f;

// The pounded dough and the hand-over.
constexpr float kDoneDoughFadeSeconds = 0.5f;
constexpr float kHandOverDelay = 3.f;

// Built during static initialisation, which makes the step known under its game number before any
// scene asks for it.
const PBase::Registration<P006_01> s_loader(GAME_P006_01);

}  // namespace

// ----- set-up -----

void P006_01::setUpStep() { initScenceDate(); }

// The order matters. dough_ must be found before the rollers are set up, since their tracks come
// from its box; bar_ must exist before pounding_ receives it; stick_ and sidebarLayer_ must be
// found before initArrows and butter_ read them.
void P006_01::initScenceDate() {
  if ((choppingBoard_ = findSprite("chopping_board"))) {
    choppingBoard_->setVisible(false);
    choppingBoard_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedBoard(), false, true);
  }
  if ((aniDough_ = findSkeleton("ani_dough"))) aniDough_->setVisible(false);
  if (engine::Node* place = findNode("progressBar_pos")) {
    if ((bar_ = ProgressDefault::create(sceneJson))) {
      bar_->setPosition(place->getPosition());
      sceneJson->addChild(bar_, kProgressBarZOrder);
      // The callback captures the bar itself through a local copy, so it needs nothing from the
      // step.
      ProgressDefault* bar = bar_;
      bar_->setOnProgressComplete([bar] { bar->hideProgress(); });
    }
  }
  if ((dough_ = findSprite("dough"))) dough_->setVisible(false);
  initRollersAndButter();
  pounding_.setUp(this, bar_, [this] { nextStep(); });

  // The layout takes no touches at first. startFolding turns it on for the swipes and
  // startSecondRolling turns it off again.
  sceneJson->setEnabled(false, false);
  sceneJson->noClickMoveEffect();
  TouchBinder::bind(sceneJson, this, &P006_01::onScenceTouchAble, &P006_01::onScenceWillMoveTo,
                    &P006_01::onScenceTouchEnded);

  // Taken before any rolling, while dough02_ still has its starting scale. This full gap is what
  // scaleDough divides by to cross-fade the two doughs.
  if (dough02_) doughScaleGap_ = 1.f - dough02_->getScale();
  initArrows();
  if ((dough03_ = findSprite("dough_03"))) {
    dough03_->setVisible(true);
    dough03_->setOpacity(0);
  }
  butter_.setUp(this, sidebarLayer_, aniDough_, [this] { nextStep(); });
}

// The tag serves as the roller's picture counter, and 0 stands for the first picture.
void P006_01::bindRoller(VoSprite* roller) {
  roller->noClickMoveEffect();
  roller->setTag(0);
  TouchBinder::bind(roller, this, &P006_01::onStickTouchAble, &P006_01::onStickWillMoveTo,
                    &P006_01::onStickTouchEnded);
}

void P006_01::initRollersAndButter() {
  const float right = visibleRect.getMaxX();
  if ((stick_ = findSprite("stick"))) {
    stick_->setVisible(false);
    // Waits beyond the right edge until moveInObject slides it to its saved position. Only x
    // changes here, because renewRollerRect takes the track's height from the roller's current y.
    stick_->setPositionX(right + kOffScreen);
    stick_->setVerticalMove(false);
    bindRoller(stick_);
    renewRollerRect(stick_, dough_, true);
  }
  if ((sidebarLayer_ = findLayer("layer_sidebar"))) initBoardLayer(sidebarLayer_);
  if ((dough02_ = findSprite("dough_02"))) {
    // Visible but fully transparent, so that the second rolling can bring it in through opacity
    // alone.
    dough02_->setVisible(true);
    dough02_->setOpacity(0);
  }
  if ((stick02_ = findSprite("stick_02"))) {
    stick02_->setPositionY(visibleRect.getMinY() - kOffScreen);
    stick02_->setVisible(false);
    stick02_->setHorizontalMove(false);
    bindRoller(stick02_);
    renewRollerRect(stick02_, dough02_, false);
  }
}

void P006_01::initArrows() {
  // Reads stick_, so the rollers must be set up first; the arrows then lie above the first roller.
  const int arrowZ = (stick_ ? stick_->getLocalZOrder() : 0) + ZOrder::P006_01::kArrowAboveStick;
  for (size_t i = 0; i < arrows_.size(); ++i) {
    TipArrowSprite* arrow = TipArrowSprite::create(kArrowPicture, Vec2::ZERO, 0.f, 1.f);
    // A failed arrow leaves a null slot, which playStickTip and stopStickTip skip.
    if (!arrow) continue;
    sceneJson->addChild(arrow, arrowZ);
    arrow->setVisible(false);
    arrow->updateRotation(kArrowRotations[i]);
    arrows_[i] = arrow;
  }
}

// ----- entrance and slides -----

void P006_01::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  if (choppingBoard_) pushPopNodeToList(choppingBoard_, 1);
  if (dough_) pushPopNodeToList(dough_, 2);
  // An empty list means there is nothing to pop in, so the first rolling starts at once.
  if (popNodeList.empty()) {
    nextStep();
    return;
  }
  showPopNode([this] { nextStep(); });
}

// A node the document lacks (logged at set-up) is only waited for, so that the stages go on.
void P006_01::moveInObject(VoBase* node, float delay, const std::function<void()>& end) {
  // The wait equals the time of a real slide: with a delay of 0.5 and a slide of 0.5, `end` runs
  // after 1 second either way.
  if (!node) {
    delayExecute(delay + kSlideSeconds, end);
    return;
  }
  engine::Node* moved = node->nodeInstance();
  // Disabled while it travels; the callers turn it on again in `end`, once it has arrived.
  node->setEnabled(false, true);
  moved->setVisible(true);
  GameUtils::moveInSlaverLayer(moved, node->getSavedPosition(), delay, kSlideSeconds, engine::CallFunc::create(end));
}

// Counterpart of moveInObject: the node leaves to the right at its present height and stays
// disabled afterwards.
void P006_01::moveOutObject(VoBase* node, float delay, const std::function<void()>& end) {
  if (!node) {
    delayExecute(delay + kSlideSeconds, end);
    return;
  }
  engine::Node* moved = node->nodeInstance();
  node->setEnabled(false, true);
  moved->setVisible(true);
  GameUtils::moveOutSlaverLayer(moved, Vec2(visibleRect.getMaxX() + kSlideOutBeyond, moved->getPositionY()), delay,
                                kSlideSeconds, engine::CallFunc::create(end));
}

// ----- stages -----

void P006_01::nextStep() {
  // The functions called here set stage_ themselves, before any slide or delay, so touches are
  // judged by the new stage straight away.
  switch (stage_) {
    case Stage::Entrance:
      startRolling();
      break;
    case Stage::Rolling:
      bringButter();
      break;
    case Stage::Butter:
      startFolding();
      break;
    case Stage::Folding:
      startSecondRolling();
      break;
    case Stage::SecondRolling:
      startHammering();
      break;
    case Stage::Hammering:
      showHammeredDough();
      break;
    // Reached by the call showHammeredDough makes after setting Done. This case leaves stage_ as
    // it is, so another call would start the hand-over again.
    case Stage::Done:
      sceneJson->setEnabled(false, true);
      playStepParticle(sceneJson, Vec2::ZERO);
      handOverAfter(kHandOverDelay);
      break;
    default:
      break;
  }
}

void P006_01::startRolling() {
  rollDone_ = false;
  stage_ = Stage::Rolling;
  moveInObject(stick_, kSlideDelay, [this] {
    if (stick_) stick_->setEnabled(true, true);
    playStickTip(0, 0.f);
  });
}

void P006_01::bringButter() {
  stage_ = Stage::Butter;
  butter_.offer();
  if (aniDough_) aniDough_->setVisible(true);
  // Only hidden, because its box still places the fold hints and its position the rolling score.
  if (dough_) dough_->setVisible(false);
  moveInObject(sidebarLayer_, kSlideDelay, [this] {
    butter_.pulse();
    if (sidebarLayer_) sidebarLayer_->setEnabled(true, true);
  });
}

void P006_01::startFolding() {
  stage_ = Stage::Folding;
  butter_.hideSlab();
  if (aniDough_) aniDough_->playAnimation("aniFold01", false);
  moveOutObject(sidebarLayer_, kSlideDelay, [this] {
    // Swipes are accepted only after the sidebar has left.
    sceneJson->setEnabled(true, false);
    playRollTip(0, kFoldHintDelay);
  });
}

void P006_01::startSecondRolling() {
  stage_ = Stage::SecondRolling;
  sceneJson->setEnabled(false, false);
  // Left true by the first rolling; without this reset onStickTouchEnded would not bring the
  // arrows back for the second roller.
  rollDone_ = false;
  delayExecute(kFoldedDoughWait, [this] {
    auto rollerIn = [this] {
      moveInObject(stick02_, kSlideDelay, [this] {
        playStickTip(1, 0.f);
        if (stick02_) stick02_->setEnabled(true, true);
      });
    };
    // With either dough absent there is nothing to line up, so the roller comes in directly.
    // Otherwise the folded dough first moves onto dough02_, so that the later cross-fade happens
    // in one place.
    if (!aniDough_ || !dough02_) {
      rollerIn();
      return;
    }
    aniDough_->runAction(engine::Sequence::create(
        engine::EaseSineIn::create(engine::MoveTo::create(kFoldedDoughMoveSeconds, dough02_->getPosition())),
        engine::CallFunc::create(rollerIn), nullptr));
  });
}

void P006_01::startHammering() {
  stage_ = Stage::Hammering;
  stopFingerTip();
  // Grades the rolling here, before the pounding starts with its own timer.
  getStickScore();
  pounding_.start(dough02_, dough_);
}

void P006_01::showHammeredDough() {
  stage_ = Stage::Done;
  if (dough03_) {
    dough03_->runActionFadeIn(kDoneDoughFadeSeconds);
    // Waits exactly as long as the fade, so the hand-over begins with the dough fully shown.
    dough03_->runActionDelay(kDoneDoughFadeSeconds, [this] { nextStep(); });
  } else {
    nextStep();
  }
}

// ----- rolling -----

void P006_01::renewRollerRect(VoSprite* roller, VoSprite* dough, bool alongX) {
  if (!roller || !dough) return;
  const engine::Rect box = dough->getBoundingBox();
  if (alongX) {
    // A rectangle of zero height pins the roller to its present y, and the zero width below pins x
    // in the same way. The box grows with the dough, so the track has to be renewed after each
    // move.
    roller->setMoveAbleRect(engine::Rect(box.getMinX(), roller->getPositionY(), box.size.width, 0.f));
  } else {
    roller->setMoveAbleRect(engine::Rect(roller->getPositionX(), box.getMinY(), 0.f, box.size.height));
  }
}

bool P006_01::onStickTouchAble(engine::Node* node, VoTouchEvent*) {
  const bool firstRoller = stage_ == Stage::Rolling && node == stick_;
  const bool secondRoller = stage_ == Stage::SecondRolling && node == stick02_;
  if (!firstRoller && !secondRoller) return false;
  stopFingerTip();
  // Starting point for measuring the first move of this touch; each accepted move then replaces
  // it.
  stickLastPos_ = node->getPosition();
  return true;
}

bool P006_01::onStickWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (!event) return false;
  stopStickTip();
  bool ended = false;
  if (stage_ == Stage::Rolling && node == stick_) {
    // Started once, by the first move of the first roller, and not restarted for the second. The
    // graded time therefore also spans the butter and the folds.
    if (timerIdle_) {
      timerIdle_ = false;
      timerStart_ = VoUtils::millisecond();
    }
    ended = scaleDough(stick_, dough_, event->point, event->touch);
    renewRollerRect(stick_, dough_, true);
  } else if (stage_ == Stage::SecondRolling && node == stick02_) {
    ended = scaleDough(stick02_, dough02_, event->point, event->touch);
    renewRollerRect(stick02_, dough02_, false);
  } else {
    return false;
  }
  // When the rolling has ended the move is refused, so the roller fades out where it stands.
  if (ended) return false;
  GameUtils::playSound(kRollSound);
  stickLastPos_ = event->point;
  return true;
}

bool P006_01::scaleDough(VoSprite* roller, VoSprite* dough, const Vec2& to, engine::Touch* touch) {
  // The move measured is the one being made: from where the roller stood to where it goes.
  const PastryRules::RollerMove move = PastryRules::rollerMoveOf(to.distance(stickLastPos_));
  if (move != PastryRules::RollerMove::nothing) showStickLoopByIndex(roller);
  if (move != PastryRules::RollerMove::grows || !dough) return false;
  // Tested before growing, so the growing move after the one that reached full scale ends the
  // rolling. The scale passes 1 by less than one increment through rolling.
  if (dough->getScale() >= 1.f) {
    roller->endThisTouch(touch);
    roller->setEnabled(false, true);
    roller->runAction(
        engine::Sequence::create(engine::FadeOut::create(kRollerFadeSeconds), engine::Hide::create(), nullptr));
    rollDone_ = true;
    nextStep();
    return true;
  }
  if (stage_ == Stage::SecondRolling) {
    dough->setScale(dough->getScale() + kSecondDoughGrowth);
    if (aniDough_) aniDough_->setScale(aniDough_->getScale() + kFoldedDoughGrowth);
    // The remaining gap sets the folded dough's opacity, and the flat dough gets the rest of 255.
    // From a starting scale of 0.8 the full gap is 0.2; at 0.9 about half remains, so each is
    // shown at roughly 127 or 128. A gap of zero or less shows only the flat dough.
    const float gap = 1.f - dough->getScale();
    const float folded = doughScaleGap_ > 0.f ? gap * 255.f / doughScaleGap_ : 0.f;
    const uint8_t shown = folded <= 0.f ? 0 : static_cast<uint8_t>(std::min(folded, 255.f));
    if (aniDough_) aniDough_->setOpacity(shown);
    dough->setOpacity(folded <= 0.f ? 255 : static_cast<uint8_t>(255 - shown));
  } else {
    dough->setScale(dough->getScale() + kFirstDoughGrowth);
  }
  return false;
}

void P006_01::showStickLoopByIndex(VoSprite* roller) {
  // Tags run from 0 to 4 and pictures from 1 to 5: tag 4 wraps to 0 and shows picture 1.
  roller->setTag((roller->getTag() + 1) % kStickPictures);
  roller->loadSpriteTexture(NumberedText::of(kStickPicture, roller->getTag() + 1), false, true);
}

void P006_01::onStickTouchEnded(engine::Node*, VoTouchEvent*) {
  // After the final move the roller is on its way out, so no arrows are scheduled for it.
  if (rollDone_) return;
  playStickTip(stage_ == Stage::SecondRolling ? 1 : 0, kArrowsBackAfter);
}

void P006_01::playStickTip(int which, float delay) {
  VoSprite* roller = which == 0 ? stick_ : stick02_;
  if (!roller) return;
  // The arrows are children of the layout, so the roller's world position is converted to its
  // space. It is read once per call, and the arrows do not follow a moving roller.
  const Vec2 at = sceneJson->convertToNodeSpace(worldPositionOf(roller));
  // Arrows 0 and 1 flank the first roller along x, 2 and 3 the second along y, matching the order
  // of kArrowRotations.
  const size_t first = which == 0 ? 0 : 2;
  const Vec2 offsets[] = {which == 0 ? Vec2(-kArrowReach, 0.f) : Vec2(0.f, -kArrowReach),
                          which == 0 ? Vec2(kArrowReach, 0.f) : Vec2(0.f, kArrowReach)};
  for (size_t i = 0; i < 2; ++i) {
    TipArrowSprite* arrow = arrows_[first + i];
    if (!arrow) continue;
    arrow->updatePosition(at + offsets[i]);
    arrow->playTipAni(KuAniTypeArrowSlide, true, delay, kArrowPause, 1.f);
  }
}

void P006_01::stopStickTip() {
  for (TipArrowSprite* arrow : arrows_) {
    if (arrow) arrow->stopTipAni();
  }
}

void P006_01::playRollTip(int index, float delay) {
  if (!dough_) return;
  const engine::Rect box = dough_->getBoundingBox();
  const Vec2 centre(box.getMidX(), box.getMidY());
  // Index 0 starts at the left edge, 1 at the right and 2 at the top, and each stroke runs to the
  // centre. The index is the current fold number minus one.
  const Vec2 starts[] = {Vec2(box.getMinX(), box.getMidY()), Vec2(box.getMaxX(), box.getMidY()),
                         Vec2(box.getMidX(), box.getMaxY())};
  if (index < 0 || index > 2 || !dough_->getParent()) return;
  engine::Node* space = dough_->getParent();
  playFingerTip(space->convertToWorldSpace(starts[index]), space->convertToWorldSpace(centre), delay, kFingerPause,
                true, kFingerStrokes, kFingerSpeed);
}

// ----- folds and the hammer, on the layout -----

bool P006_01::onScenceTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!event || !event->touch) return false;
  if (stage_ == Stage::Folding) {
    swipeAccepted_ = false;
    if (foldReady_) swipeStart_ = event->touch->getLocation();
    return true;
  }
  if (stage_ != Stage::Hammering) return false;
  return pounding_.onTouch(event);
}

bool P006_01::onScenceWillMoveTo(engine::Node*, VoTouchEvent* event) {
  // One swipe per touch, and none while a fold is still playing. The result is false in every
  // case, so the layout itself is never dragged.
  if (stage_ != Stage::Folding || !foldReady_ || swipeAccepted_ || !event || !event->touch) return false;
  if (PastryRules::isFoldSwipe(foldIndex_, event->touch->getLocation() - swipeStart_)) {
    stopFingerTip();
    // Set before the touch is ended, because onScenceTouchEnded folds only when it finds this
    // flag.
    swipeAccepted_ = true;
    sceneJson->endThisTouch(event->touch);
  }
  return false;
}

void P006_01::onScenceTouchEnded(engine::Node*, VoTouchEvent*) {
  if (stage_ != Stage::Folding || !swipeAccepted_) return;
  Common::sound.play(kFoldSound);
  foldReady_ = false;
  swipeAccepted_ = false;
  // foldIndex_ starts at 1, as aniFold01 is played by startFolding. The three swipes therefore
  // play aniFold02, 03 and 04, and reaching 4, above kFoldCount, leaves the stage.
  const int fold = ++foldIndex_;
  const std::string name = NumberedText::of("aniFold%02d", fold);
  const engine::skel::Animation* animation = aniDough_ ? aniDough_->getAnimation(name.c_str()) : nullptr;
  if (aniDough_) {
    aniDough_->playAnimation(name.c_str(), false);
    // Swipes stay blocked for the length of the animation; an unknown animation gives a delay of
    // 0.
    aniDough_->runActionDelay(animation ? animation->getDuration() : 0.f, [this] { foldReady_ = true; });
  } else {
    foldReady_ = true;
  }
  if (fold > kFoldCount) {
    nextStep();
  } else {
    playRollTip(fold - 1, kFoldHintDelay);
  }
}

// ----- grades -----

float P006_01::secondsSinceTimerStart() const {
  // Subtracted as integers first, since a float cannot hold large millisecond counts exactly. A
  // difference of 12500 gives 12.5 seconds.
  return static_cast<float>(VoUtils::millisecond() - timerStart_) / 1000.f;
}

// Adds the points to the saved score as well as returning them, so each call counts again;
// startHammering calls it once.
int P006_01::getStickScore() {
  const SCORE_TYPE grade = PastryRules::rollingGrade(secondsSinceTimerStart());
  playStepParticle(dough_ ? static_cast<engine::Node*>(dough_) : sceneJson, Vec2::ZERO);
  showScore(grade, worldPositionOf(dough_));
  const int points = PastryRules::rollingPoints(grade);
  GameSaveData::getInstance()->addScore(points);
  return points;
}
