/*
 * Leads a soup step through a fixed row of stages: oil, onion, frying, seasoning, pot and
 * stirring. The wok, seasoning, stirring and pot helpers do the detailed work and report back
 * through callbacks, nearly all of which just call nextStep; stage_ alone decides what that call
 * means. The onion is the one tool dragged by this class itself, and its drop into the wok creates
 * the pieces that the wok then simulates. Frying and stirring are each graded by their duration,
 * while the seasoning ends when the player presses the next button.
 */
#include "scenes/dishes/P009_02.h"

#include <cmath>
#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/ProgressDefault.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/SeasoningShaker.h"
#include "scenes/dishes/SeasoningTool.h"
#include "scenes/dishes/SoupRules.h"
#include "scenes/dishes/WokWorld.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"

namespace {

const PBase::Registration<P009_02> s_loader(GAME_P009_02);

constexpr float kHandOverDelay = 3.f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
// Boards and tools that come later wait this far outside the playable area.
constexpr float kParked = 400.f;
// The onion board comes this long after it is asked for, on top of its own delay.
constexpr float kOnionBoardExtraDelay = 1.f;
constexpr float kOnionHoldScale = 1.1f;
constexpr float kOnionLiftScale = 1.2f;
constexpr float kPieceScatter = 20.f;
constexpr float kTurnerFadeSeconds = 0.2f;
// Hints: the finger from a board to the glow.
constexpr float kHintDelay = 1.f;
constexpr float kHintAgainDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr float kHintSpeed = 500.f;
constexpr int kLinearMove = 2;
constexpr const char* kDropSound = "P008:sfx_05";
constexpr int kToFingerTag = SeasoningToolStyle::kToFingerTag;

}  // namespace

P009_02::P009_02() = default;
P009_02::~P009_02() = default;

// ----- set-up -----

void P009_02::setUpStep() { initScenceDate(); }

// The order follows the dependencies: the wok comes first because its layer, glow and oil are
// handed to the seasoning and the stirring, and the pots come after the stirring because they take
// its soup and pot faces.
void P009_02::initScenceDate() {
  bar_ = createFullHidingBar();

  // The burner, the oil bottle, the ring wok and the turner; the wok layer waits hidden.
  WokFrying::Hooks hooks;
  // The callbacks do not say which stage has ended. Each relies on stage_ still being the stage it
  // closes, so an extra call would skip a stage.
  hooks.poured = [this](float) { nextStep(); };
  hooks.fried = [this] { nextStep(); };
  wok_.setUp(this, WokFryingTable::soupOnion(), std::move(hooks));
  wokLayer_ = dynamic_cast<VoLayer*>(wok_.getIntroNode());
  glow_ = wok_.getGlow();
  wokOil_ = wok_.getWokOil();

  initOnion();
  initSeasoning();
  stirring_.setUp(this, wokLayer_, wok_.getWok(), wokOil_, [this] {
    // The stirring's end moves the stages on.
    nextStep();
  });
  pots_.setUp(this, stirring_.getSoupFace(), stirring_.getPotFace(), [this] { nextStep(); });
  arrowBend_ = findNode("arrowBend");
  if (arrowBend_) arrowBend_->setVisible(false);
  wok_.makeArrows();
}

void P009_02::initOnion() {
  onionBoard_ = findLayer("layer_onion");
  if (onionBoard_) {
    // The board waits 400 below the playable area; its saved position is the goal of the later
    // slide in.
    onionBoard_->setPositionY(visibleRect.getMinY() - kParked);
    onion_ = findChildAs<VoLayer>(onionBoard_, "layer_onion_s");
  }
  if (onion_) {
    onion_->noClickMoveEffect();
    TouchBinder::bind(onion_, this, &P009_02::onOnionSTouchAble, &P009_02::onOnionSWillMoveTo,
                      &P009_02::onOnionSTouchEnded);
  }
}

void P009_02::initSeasoning() {
  seasoningBoard_ = findLayer("layer_sidebar01");
  SeasoningStage::Settings settings;
  settings.zoneCentre = glow_;
  settings.zoneRadius = kWokRadius;
  settings.hintFrom = seasoningBoard_;
  settings.hintTo = glow_;
  settings.hintDelay = kHintAgainDelay;
  settings.hintPause = kHintPause;
  settings.hintCount = 0;
  settings.hintSpeed = kHintSpeed;
  settings.onGain = [this](engine::Node*, engine::Touch*) { onSeasoningGain(); };
  seasoning_.setStep(this);
  seasoning_.setSettings(std::move(settings));
  seasoning_.setBar(bar_);
  // The settings are already in place at this point, but without a board there are no shakers.
  // endFrying then passes straight over the seasoning.
  if (!seasoningBoard_) return;
  initBoardLayer(seasoningBoard_);
  seasoningBoard_->setEnabled(false, true);
  SeasoningToolStyle style = SeasoningToolStyle::steakShaker();
  style.gain = kShakeGain;
  GameSaveData* save = GameSaveData::getInstance();
  const std::pair<const char*, std::string> shakers[] = {{"layer_pepper", save->getEquipedPeperBottle()},
                                                         {"layer_salt", save->getEquipedSaltBottle()}};
  for (const auto& [name, image] : shakers) {
    auto* layer = findChildAs<VoLayer>(seasoningBoard_, name);
    if (!layer) continue;
    // A shaker that could not be made is left out, and the step goes on with the other.
    if (auto shaker = SeasoningShaker::create(seasoning_, layer, image, style)) shakers_.push_back(std::move(shaker));
  }
}

// ----- the stages -----

void P009_02::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  // The first call leaves Entrance and starts the wok's intro, so it waits for the transition to
  // finish.
  nextStep();
  updating_ = true;
  scheduleUpdate();
}

void P009_02::update(float dt) {
  if (updating_) wok_.update(dt);
}

void P009_02::onNextButtonClick() {
  CookingStep::onNextButtonClick();
  // The button belongs to the seasoning alone: a press at any other time moves nothing on.
  if (stage_ == Stage::Seasoning) nextStep();
}

// Every case that moves on sets stage_ before it starts the new stage's work, because that work
// may call nextStep again at once. Without a seasoning board, for example, endFrying does so while
// stage_ is already Seasoning, and the nested call goes on to Pot. With the old stage still set it
// would run endFrying again without end.
void P009_02::nextStep() {
  switch (stage_) {
    case Stage::Entrance:
      stage_ = Stage::Oil;
      playIntroAnimation();
      break;
    case Stage::Oil:
      stage_ = Stage::Onion;
      moveInSOnion(kSlideSeconds);
      break;
    case Stage::Onion:
      stage_ = Stage::Frying;
      startFrying();
      break;
    case Stage::Frying:
      stage_ = Stage::Seasoning;
      endFrying();
      break;
    case Stage::Seasoning:
      stage_ = Stage::Pot;
      endSeasoning();
      break;
    case Stage::Pot:
      stage_ = Stage::Stirring;
      stirring_.armTiming();
      stirring_.showSpoon();
      break;
    case Stage::Stirring:
      stage_ = Stage::Done;
      stirring_.close();
      setMixScore();
      // Nothing else reports after the stirring, so the step calls itself once more to reach the
      // hand-over in Done.
      nextStep();
      break;
    case Stage::Done:
      // Keeps a further call in Done from starting a second hand-over.
      if (isHandingOver()) break;
      sceneJson->setEnabled(false, true);
      handOverAfter(kHandOverDelay);
      break;
  }
}

void P009_02::startFrying() {
  stirring_.armTiming();
  wok_.setFoodStage();
  wok_.moveInTruner();
}

// The frying is graded, the turner goes and the shakers come.
void P009_02::endFrying() {
  setFryScore();
  if (VoSprite* turner = wok_.getSpatula()) {
    turner->setEnabled(false, true);
    turner->runAction(engine::FadeOut::create(kTurnerFadeSeconds));
  }
  if (!seasoningBoard_) {
    engine::log("P009_02: no seasoning board \"layer_sidebar01\"; the pots come at once");
    nextStep();
    return;
  }
  // The shakers are enabled in the slide's callback, so seasoning starts when the board has
  // arrived.
  moveBoardLayerIn(seasoningBoard_, 0.f, kSlideSeconds, engine::CallFunc::create([this] { startSeasoning(); }));
}

// The physics stops, the shakes count for nothing and the shakers give way to the pots.
void P009_02::endSeasoning() {
  updating_ = false;
  unscheduleUpdate();
  // Shakes from now on count for nothing and ask for no button.
  seasoning_.close();
  seasoning_.stopHint();
  // The pots' sidebar follows when the shakers' board has left; with no board there is nothing to
  // wait for and it comes at once.
  if (!seasoningBoard_) {
    pots_.moveInSidebar(kSlideSeconds);
    return;
  }
  seasoningBoard_->setEnabled(false, true);
  moveBoardLayerOut(seasoningBoard_, 0.f, kSlideSeconds,
                    engine::CallFunc::create([this] { pots_.moveInSidebar(kSlideSeconds); }));
}

// Shared by both graded stages: the grade appears at the wok's oil and its points are added to the
// saved score. The particles play on the pot's face, or on the whole scene when there is none.
void P009_02::gradeAtWokOil(SCORE_TYPE grade) {
  showScore(grade, worldPositionOf(wokOil_), nullptr);
  GameSaveData::getInstance()->addScore(pointsForGrade(grade));
  VoSprite* potFace = stirring_.getPotFace();
  playStepParticle(potFace ? static_cast<engine::Node*>(potFace) : sceneJson, engine::Vec2::ZERO);
}

void P009_02::setFryScore() {
  gradeAtWokOil(SoupRules::fryGradeOf(WokFrying::secondsBetween(wok_.getStartTime(), wok_.getEndTime())));
}

void P009_02::setMixScore() {
  gradeAtWokOil(SoupRules::mixGradeOf(WokFrying::secondsBetween(stirring_.getStartTime(), stirring_.getEndTime())));
}

// ----- the wok and the onion -----

void P009_02::playIntroAnimation() { wok_.playIntroAnimation(); }

// The board's own wait is added to the delay passed in: the call with 0.5 waits 1.5 seconds and
// then slides for 0.5. The hint starts counting on arrival. Without the board no onion can be
// dropped, so the step stays in the Onion stage.
void P009_02::moveInSOnion(float delay) {
  if (!onionBoard_) {
    engine::log("P009_02: no onion board \"layer_onion\"; the onion never comes");
    return;
  }
  GameUtils::moveInSlaverLayer(onionBoard_, onionBoard_->getSavedPosition(), delay + kOnionBoardExtraDelay,
                               kSlideSeconds, engine::CallFunc::create([this] {
                                 playOnionHint(kHintDelay);
                                 onionBoard_->setEnabled(true, true);
                               }));
}

void P009_02::playOnionHint(float delay) {
  if (!onionBoard_ || !glow_) return;
  playFingerTip(onionBoard_->getPositionWorld(), glow_->getPositionWorld(), delay, kHintPause, true, 0, kHintSpeed);
}

void P009_02::moveOutSOnion(engine::CallFunc* end) {
  if (!onionBoard_) return;
  onionBoard_->setEnabled(false, true);
  // Stops any slide still running, which would otherwise pull the board against the move out.
  onionBoard_->stopAllActions();
  GameUtils::moveOutSlaverLayer(onionBoard_,
                                engine::Vec2(onionBoard_->getPositionX(), visibleRect.getMinY() - kParked), 0.f,
                                kSlideSeconds, end);
}

bool P009_02::onOnionSTouchAble(engine::Node*, VoTouchEvent*) {
  stopFingerTip();
  onion_->setEnabled(false, true);
  // Cleared at each touch, so that an earlier drag over the wok cannot turn a plain tap into a
  // drop.
  onionOverWok_ = false;
  onion_->runAction(engine::ScaleTo::create(kQuick, onion_->getSavedScaleX() * kOnionHoldScale,
                                            onion_->getSavedScaleY() * kOnionHoldScale));
  return true;
}

// Works in two phases. The first move finds no user reference on the onion, so it plays the sound,
// enlarges the onion, glides it to the finger and picks it up from the board. Later moves place it
// directly under the finger and note whether that is over the wok. It returns false throughout,
// having set the position itself.
bool P009_02::onOnionSWillMoveTo(engine::Node*, VoTouchEvent* event) {
  engine::Node* parent = onion_->getParent();
  if (!event || !event->touch || !parent) return false;
  const engine::Vec2 inParent = parent->convertToNodeSpace(event->touch->getLocation());
  if (!onion_->getUserRef()) {
    Common::sound.play("Common:take");
    onion_->stopAllActions();
    onion_->runAction(engine::ScaleTo::create(kQuick, onion_->getSavedScaleX() * kOnionLiftScale,
                                              onion_->getSavedScaleY() * kOnionLiftScale));
    engine::Action* move = engine::MoveTo::create(kQuick, inParent);
    move->setTag(kToFingerTag);
    onion_->runAction(move);
    pickUpBoardTool(onion_, 0.f);
    return false;
  }
  // The glide from the pick-up may still be running and would pull the onion back towards the old
  // finger position. Stopping it by tag leaves the scaling to finish.
  onion_->stopActionByTag(kToFingerTag);
  onion_->setPosition(inParent);
  // The finger decides, not the onion's picture.
  onionOverWok_ = GameUtils::isTouchInsideCircle(event->touch, glow_, wok_.getTable().foodDropRadius);
  return false;
}

void P009_02::onOnionSTouchEnded(engine::Node*, VoTouchEvent*) {
  onion_->stopAllActions();
  auto* clone = dynamic_cast<VoBase*>(onion_->getUserRef());
  // A drop counts when the finger was last seen over the wok, the onion had really been picked up
  // and the step still waits for it. The stage moves to Frying before the board slides out.
  // Anything else sends the onion home, and the hint returns three seconds after it arrives.
  if (onionOverWok_ && clone && stage_ == Stage::Onion) {
    keepListItemClone(onion_, nullptr, false);
    clone->nodeInstance()->stopAllActions();
    clone->nodeInstance()->setVisible(false);
    Common::sound.play(kDropSound);
    putFoodInPhysicsWorld();
    nextStep();
    moveOutSOnion(nullptr);
    return;
  }
  FlyBack home;
  home.moveSeconds = kQuick;
  home.moveType = kLinearMove;
  home.scaleSeconds = kQuick;
  home.arrived = [this] { playOnionHint(kHintAgainDelay); };
  flyBoardToolBack(onion_, home);
}

// Missing nodes or a missing picture end this early with a log line, but the drop still stands:
// the caller moves on to the frying either way, perhaps with an empty wok.
void P009_02::putFoodInPhysicsWorld() {
  engine::Node* onionPieces = stirring_.getOnionPieces();
  if (!onionPieces || !glow_) {
    engine::log("P009_02: no \"Onion_layer\" or \"glow\"; the onion goes into the wok without pieces");
    return;
  }
  const int oilZ = wokOil_ ? wokOil_->getLocalZOrder() : 0;
  const std::string shapes = kOnionShapeFile;
  const engine::Vec2 centre = onionPieces->convertToNodeSpace(worldPositionOf(glow_));
  for (int n = 0; n < kOnionPieces; ++n) {
    VoSprite* piece = VoSprite::create(kOnionPieceImage, true);
    if (!piece) {
      engine::log("P009_02: no onion piece picture \"%s\"; the wok gets no pieces", kOnionPieceImage);
      return;
    }
    const float a = static_cast<float>(VoUtils::randomInt(WokWorld::kLandingDraw));
    const float b = static_cast<float>(VoUtils::randomInt(WokWorld::kLandingDraw));
    // The random whole numbers are used as angles in radians, and sine and cosine keep each offset
    // between -20 and 20. Draws of 0 and 0 give (0, 20). As the two draws are independent, the
    // pieces spread over a square around the glow, not along a circle.
    piece->setPosition(centre + engine::Vec2(kPieceScatter * std::sin(a), kPieceScatter * std::cos(b)));
    // One above the oil, so that the pieces are drawn over it among nodes of the same parent.
    onionPieces->addChild(piece, oilZ + 1);
    wok_.addPiece(piece, kOnionCookedImage, shapes, kOnionShape);
  }
  Common::sound.play(kDropSound);
  wok_.playSmokeAtGlow();
}

// ----- the seasoning -----

void P009_02::startSeasoning() {
  // The progress is reset before the bar is shown, so the player sees it start empty.
  seasoning_.setProgress(0.f);
  if (bar_) bar_->showProgress(true);
  seasoningBoard_->setEnabled(true, true);
  if (glow_) {
    playFingerTip(seasoningBoard_->getPositionWorld(), glow_->getPositionWorld(), kHintAgainDelay, kHintPause, true, 0,
                  kHintSpeed);
  }
}

void P009_02::onSeasoningGain() {
  // Reaching the full amount offers the button but does not end the stage; the player may go on
  // shaking until pressing it. The stage check keeps a late gain from bringing the button back
  // once the pots are due.
  if (stage_ == Stage::Seasoning && seasoning_.getProgress() >= kFullSeasoning) showNextButton();
}
