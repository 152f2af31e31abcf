/*
 * Runs the pot step as a chain of callbacks, in which the end of a slide, an animation or the
 * clock starts the next stage and phase_ records how far the chain has come. Set-up looks up the
 * nodes and prepares the touch tasks and the seasoning tools, but no drag is accepted until the
 * entrance slide has ended. Drags reach the chip panel and then the lid through dispatch_, which
 * is set to no task once either has been dropped in its place. Stages that may be called twice
 * check phase_ first, and a slide whose nodes are missing is skipped by calling its follow-up
 * directly.
 */
#include "scenes/dishes/P007_02.h"

#include <array>
#include <string>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Interaction.h"
#include "gameplay/ProgressDefault.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/KitchenClock.h"
#include "scenes/dishes/SeasoningBrush.h"
#include "scenes/dishes/SeasoningShaker.h"
#include "scenes/dishes/LiverRules.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"

namespace {

const PBase::Registration<P007_02> s_loader(GAME_P007_02);

// Indexed by the kinds that LiverRules::chipKinds returns, so the order of the pictures has to
// follow that numbering. If kChipKinds grew without a new picture here, the extra entry would be a
// null pointer.
constexpr std::array<const char*, LiverRules::kChipKinds> kChipPictures = {
    "game/p007_liver/food/carrot_s.png", "game/p007_liver/food/lemon_s.png", "game/p007_liver/food/onion_s.png"};
constexpr float kChipScale = 0.4f;
constexpr float kHandOverDelay = 3.f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kQuick = 0.1f;
// The chip panel multiplies its saved scale by this, while the lid takes it as its whole scale.
constexpr float kHeldScale = 1.1f;
constexpr float kPanelFadeSeconds = 0.5f;
constexpr float kLidSettleSeconds = 0.3f;
constexpr float kLidScaleSeconds = 0.33f;
constexpr float kLidWaitSeconds = 0.5f;
constexpr float kLidHomeSeconds = 0.2f;
constexpr float kLidOffSeconds = 0.5f;
// Hints: the chip panel's and the lid's start soon, the board's a second after it is in.
constexpr float kSoonHintDelay = 0.5f;
constexpr float kBoardHintDelay = 1.f;
constexpr float kHintPause = 3.f;
constexpr float kFingerSpeed = 500.f;
constexpr int kLinearMove = 2;
constexpr float kFullSeasoning = 100.f;
// The first this many names in initSeasoningBoard's list become shakers and the rest brushes.
constexpr int kShakerCount = 2;

// The pepper and salt shakers of this pot: tipped and grown to 1.5 (not relative to their own
// scale), their pour sounding once at a time, home in 0.1 s.
SeasoningToolStyle potShaker() {
  // Starts from the steak shaker's style, so a field not set below keeps the steak value.
  SeasoningToolStyle style = SeasoningToolStyle::steakShaker();
  style.liftFromSaved = false;
  style.liftScaleSeconds = 0.1f;
  style.liftMoveSeconds = 0.2f;
  style.liftRotateSeconds = 0.2f;
  style.pourSoundOnlyWhenSilent = true;
  style.releaseMoveSeconds = 0.1f;
  style.releaseScaleSeconds = 0.1f;
  style.releaseRotateSeconds = 0.2f;
  return style;
}

// The wine and soy brushes: a stroke still counts with the bar standing at exactly 100.
SeasoningToolStyle potBrush() {
  SeasoningToolStyle style = SeasoningToolStyle::steakBrush();
  style.gainsAtBound = true;
  return style;
}

}  // namespace

// Defined here rather than in the header because the header only forward-declares the classes held
// by unique_ptr, and both constructor and destructor need them complete.
P007_02::P007_02() = default;

P007_02::~P007_02() {
  // The tools let go of their nodes' callbacks before the nodes go with the scene.
  shakers_.clear();
  brushes_.clear();
  // The listener captures this, so it is emptied in case the skeleton outlives the step's own
  // members.
  if (potContents_) potContents_->setCompleteListener({});
}

// ----- set-up -----

void P007_02::setUpStep() { initBeforeGame(); }

// Order matters: the bar and the bowl's centre must be found before initSeasoningBoard hands them
// to the seasoning stage, and the chip board's children before fillChips.
void P007_02::initBeforeGame() {
  dispatch_.bindTo(this);
  // The chip handlers are added first and the lid's second, matching the numbers kChipTask (0) and
  // kLidTask (1) that are later given to setTask.
  dispatch_.addTask({[this](VoTouchEvent* e) { return Do_E_Task_Chip_TouchAble(e); },
                     [this](VoTouchEvent* e) { Do_E_Task_Chip_Moving(e); },
                     [this](VoTouchEvent* e) { Do_E_Task_Chip_TouchEnded(e); }});
  dispatch_.addTask({[this](VoTouchEvent* e) { return Do_E_Task_PotCover_TouchAble(e); },
                     [this](VoTouchEvent* e) { Do_E_Task_PotCover_Moving(e); },
                     [this](VoTouchEvent* e) { Do_E_Task_PotCover_TouchEnded(e); }});

  bar_ = ProgressDefault::create(sceneJson);
  if (bar_) {
    // The marker's position is in its own parent's coordinates but is used in sceneJson's, so the
    // two agree when the marker sits in the same space.
    if (engine::Node* place = findNode("progressBar_pos")) bar_->setPosition(place->getPosition());
    sceneJson->addChild(bar_, kProgressBarZOrder);
    // A full bar offers Next and hides itself, but phase_ stays Seasoning and the stage stays open
    // until Next is tapped.
    bar_->setOnProgressComplete([this] {
      showNextButton();
      bar_->hideProgress();
    });
  }
  clockNode_ = findSkeleton("aniClock");
  // Made even when the skeleton is null, because startCooking calls the clock without checking it.
  clock_ = std::make_unique<KitchenClock>(clockNode_);
  bowlCenter_ = findNode("bowlCenter");
  liver_ = findSprite("gooseliver");
  potRect_ = findNode("pot_rect");

  initSeasoningBoard();

  lid_ = findSprite("bowl_lid");
  bowl_ = findSprite("bowl");
  potContents_ = findSkeleton("diffuseSpine");
  if (potContents_) {
    potContents_->setCompleteListener([this](int track, int loops) { onSomeAniComplete(track, loops, potContents_); });
    potContents_->setVisible(false);
  }
  chipBoard_ = findSprite("sidebar01");
  if (chipBoard_) {
    // A child that is missing or of another type gives null here, which fillChips and the chip
    // handlers check for.
    plate_ = dynamic_cast<VoSprite*>(findChild(chipBoard_, "plate"));
    chipPanel_ = dynamic_cast<VoLayer*>(findChild(chipBoard_, "movePanel"));
  }
  fillChips();
}

// Runs before bowl_ and potContents_ are set, so it looks up "bowl" and "diffuseSpine" itself.
void P007_02::initSeasoningBoard() {
  seasoning_.setStep(this);
  SeasoningStage::Settings settings;
  settings.zoneCentre = bowlCenter_;
  settings.zoneRadius = kBowlRadius;
  settings.gainBound = kFullSeasoning;
  settings.hintDelay = 3.f;
  settings.hintPause = kHintPause;
  settings.hintCount = 0;
  settings.hintSpeed = kFingerSpeed;
  seasoningBoard_ = findLayer("sidebar02");
  settings.hintFrom = seasoningBoard_;
  settings.hintTo = findSprite("bowl");
  // The settings are moved away here, so every field has to be filled in before this call.
  seasoning_.setSettings(std::move(settings));
  seasoning_.setBar(bar_);
  seasoning_.setMarkLayer(findSkeleton("diffuseSpine"));
  if (!seasoningBoard_) return;
  // The tools stay disabled until the board has slid in; onSomeAniComplete enables them.
  seasoningBoard_->setEnabled(false, true);
  initBoardLayer(seasoningBoard_);
  // The order decides the kind of tool: indices 0 and 1 become shakers, 2 and 3 brushes. A new
  // shaker has to go before the brushes, with kShakerCount raised.
  const char* names[] = {"layer_pepper", "layer_salt", "layer_wine", "layer_soy"};
  GameSaveData* save = GameSaveData::getInstance();
  for (int k = 0; k < 4; ++k) {
    auto* tool = dynamic_cast<VoLayer*>(findChild(seasoningBoard_, names[k]));
    if (!tool) continue;
    if (k < kShakerCount) {
      std::string bottle;
      // The bottle is chosen by which child the layer holds, not by the layer's name; with neither
      // child the name stays empty.
      if (tool->getChildByName("bottle_salt")) {
        bottle = save->getEquipedSaltBottle();
      } else if (tool->getChildByName("bottle_pepper")) {
        bottle = save->getEquipedPeperBottle();
      }
      if (auto shaker = SeasoningShaker::create(seasoning_, tool, bottle, potShaker())) shakers_.push_back(std::move(shaker));
    } else if (auto brush = SeasoningBrush::create(seasoning_, tool, potBrush())) {
      brushes_.push_back(std::move(brush));
    }
  }
}

void P007_02::fillChips() {
  if (!plate_ || !chipPanel_) return;
  std::vector<engine::Node*> slots;
  // Counting stops at the first gap: with Node1, Node2 and Node4 on the plate, two slots are found
  // and Node4 is left alone.
  for (int n = 1;; ++n) {
    engine::Node* slot = plate_->getChildByName(NumberedText::of("Node%d", n));
    if (!slot) break;
    slots.push_back(slot);
  }
  if (slots.empty()) engine::log("P007_02: the plate has no \"Node1\"; the chip panel stays empty");
  // Needs the total number of slots, which is why they are collected before any is filled. The
  // result is read at each slot's index, and the first negative kind ends the filling.
  const std::vector<int> kinds = LiverRules::chipKinds(static_cast<int>(slots.size()));
  for (size_t i = 0; i < slots.size() && kinds[i] >= 0; ++i) {
    // The slot itself goes over to the panel, so its chip travels with the panel when that is
    // dragged.
    GameUtils::layerChange(slots[i], chipPanel_, 0.f);
    if (VoSprite* chip = VoSprite::create(kChipPictures[static_cast<size_t>(kinds[i])], true)) {
      chip->setScale(kChipScale);
      slots[i]->addChild(chip);
    }
  }
}

// ----- entrance and the chips -----

void P007_02::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  handFoodRunInAction();
}

// Both positions are read at the call, before the delay has passed, so the finger does not follow
// a node that moves afterwards.
void P007_02::playHintToLiver(engine::Node* from, float delay) {
  if (!from || !liver_) return;
  playFingerTip(worldPositionOf(from), worldPositionOf(liver_), delay, kHintPause, true, 0, kFingerSpeed);
}

void P007_02::handFoodRunInAction() {
  // The chip task is set only here, so the panel cannot be picked up while its board is still
  // sliding in.
  auto ready = [this] {
    phase_ = Phase::Vegetables;
    dispatch_.setTask(kChipTask);
    playHintToLiver(chipBoard_, kSoonHintDelay);
  };
  engine::Node* place = findNode("chipsNodePos");
  if (!chipBoard_ || !place) {
    ready();
    return;
  }
  GameUtils::moveInSlaverLayer(chipBoard_, place->getPosition(), 0.f, kSlideSeconds, engine::CallFunc::create(ready));
}

bool P007_02::Do_E_Task_Chip_TouchAble(VoTouchEvent* event) {
  if (!chipPanel_ || !event || !event->touch || !chipPanel_->containsTouchLocation(event->touch)) return false;
  engine::Node* parent = chipPanel_->getParent();
  GameUtils::playSound("Common:take");
  chipPanel_->runAction(engine::ScaleTo::create(kQuick, chipPanel_->getSavedScaleX() * kHeldScale,
                                                chipPanel_->getSavedScaleY() * kHeldScale));
  // MoveTo works in the parent's coordinates, so the finger's location is converted into them
  // first.
  engine::Action* toFinger = engine::MoveTo::create(kQuick, parent->convertToNodeSpace(event->touch->getLocation()));
  // The tag lets the first drag stop this move alone and leave the growing to finish.
  toFinger->setTag(kShortMoveTag);
  chipPanel_->runAction(toFinger);
  stopFingerTip();
  return true;
}

void P007_02::Do_E_Task_Chip_Moving(VoTouchEvent* event) {
  if (!chipPanel_ || !event || !event->touch) return;
  // A pick-up move still running in its 0.1 s would keep pulling the panel back to where it was
  // first touched.
  chipPanel_->stopActionByTag(kShortMoveTag);
  chipPanel_->setPositionWorld(event->touch->getLocation());
}

void P007_02::Do_E_Task_Chip_TouchEnded(VoTouchEvent*) {
  if (!chipPanel_) return;
  // The panel's own position decides, not the finger's: it must lie within 200 points of the
  // bowl's centre.
  if (GameUtils::isPointInsideCircle(chipPanel_->getPositionWorld(), bowlCenter_, kBowlRadius)) {
    dispatch_.setTask(TouchTaskDispatch::kNoTask);
    // Must be set before the pour starts, since onSomeAniComplete ignores an end that comes in
    // another phase.
    phase_ = Phase::Pouring;
    chipPanel_->runAction(engine::Sequence::create(engine::CallFunc::create([this] {
                                                     Common::sound.play("P007:002");
                                                     if (!potContents_ || !potContents_->playAnimation("aniPut", false, 0)) {
                                                       // Without the pour there is no end to wait for.
                                                       engine::log("P007_02: no \"aniPut\" to pour the chips with");
                                                       // Passes the skeleton check even when potContents_
                                                       // is null, because null is then compared with null.
                                                       onSomeAniComplete(0, 1, potContents_);
                                                       return;
                                                     }
                                                     potContents_->setVisible(true);
                                                   }),
                                                   engine::FadeOut::create(kPanelFadeSeconds), nullptr));
    return;
  }
  chipPanel_->restoreSavedScale(kQuick);
  // The hint waits for the panel to be home again.
  Interaction::move(chipPanel_, kLinearMove, chipPanel_->getSavedPosition(), 0.f, kQuick, engine::Vec2::ZERO, 1.f,
                    nullptr, engine::CallFunc::create([this] { playHintToLiver(chipBoard_, kSoonHintDelay); }));
}

// Accepts one end of track 0 during Pouring; moving on to BoardsChanging at once makes later ends
// fall through. The lambdas then run from the inside out: chip board out, seasoning board in,
// tools and bar ready.
void P007_02::onSomeAniComplete(int track, int, VoSkeletonAnimation* skeleton) {
  if (skeleton != potContents_ || track != 0 || phase_ != Phase::Pouring) return;
  phase_ = Phase::BoardsChanging;
  auto seasoningIn = [this] {
    auto ready = [this] {
      phase_ = Phase::Seasoning;
      if (seasoningBoard_) seasoningBoard_->setEnabled(true, true);
      if (seasoningBoard_ && bowl_) {
        playFingerTip(worldPositionOf(seasoningBoard_), worldPositionOf(bowl_), kBoardHintDelay, kHintPause, true, 0,
                      kFingerSpeed);
      }
      if (bar_) bar_->showProgress(true);
    };
    if (!seasoningBoard_) {
      ready();
      return;
    }
    moveBoardLayerIn(seasoningBoard_, 0.f, kSlideSeconds, engine::CallFunc::create(ready));
  };
  if (!chipBoard_) {
    seasoningIn();
    return;
  }
  GameUtils::moveOutSlaverLayer(chipBoard_, chipBoard_->getSavedPosition(), 0.f, kSlideSeconds,
                                engine::CallFunc::create(seasoningIn));
}

// ----- the lid and the clock -----

void P007_02::onNextButtonClick() { nextStepToCoverPot(); }

void P007_02::nextStepToCoverPot() {
  // The first tap on Next leaves Seasoning, so further taps do nothing, which matters because the
  // button is hidden only after the board has slid out.
  if (phase_ != Phase::Seasoning) return;
  phase_ = Phase::Lid;
  seasoning_.close();
  auto lidTask = [this] {
    dispatch_.setTask(kLidTask);
    playHintToLiver(lid_, kSoonHintDelay);
    hideNextButton();
  };
  if (!seasoningBoard_) {
    lidTask();
    return;
  }
  seasoningBoard_->setEnabled(false, true);
  moveBoardLayerOut(seasoningBoard_, 0.f, kSlideSeconds, engine::CallFunc::create(lidTask));
}

bool P007_02::Do_E_Task_PotCover_TouchAble(VoTouchEvent* event) {
  if (!lid_ || !event || !event->touch || !lid_->containsTouchLocation(event->touch)) return false;
  GameUtils::playSound("Common:grab_item");
  lid_->setScale(kHeldScale);
  stopFingerTip();
  return true;
}

void P007_02::Do_E_Task_PotCover_Moving(VoTouchEvent* event) {
  if (lid_ && event && event->touch) lid_->setPositionWorld(event->touch->getLocation());
}

void P007_02::Do_E_Task_PotCover_TouchEnded(VoTouchEvent* event) {
  if (!lid_) return;
  // Here the finger's location decides, not the lid's position. Without a usable rectangle or
  // touch, the lid goes home.
  auto* rect = VoBase::convertToVoBase(potRect_);
  if (rect && event && event->touch && rect->containsTouchLocation(event->touch)) {
    dispatch_.setTask(TouchTaskDispatch::kNoTask);
    phase_ = Phase::Cooking;
    Common::sound.play("P007:003");
    // Expresses the bowl's centre as a position for the lid; without that node the lid settles
    // where it was dropped.
    const engine::Vec2 onPot = bowlCenter_ ? lid_->getPositionFromNode(bowlCenter_) : lid_->getPosition();
    // Cooking starts about 1.13 s after the drop: 0.3 s to settle, 0.33 s to shrink to the saved
    // scale and 0.5 s of waiting.
    lid_->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(kLidSettleSeconds, onPot)),
        engine::EaseBackOut::create(
            engine::ScaleTo::create(kLidScaleSeconds, lid_->getSavedScaleX(), lid_->getSavedScaleY())),
        engine::DelayTime::create(kLidWaitSeconds), engine::CallFunc::create([this] { startCooking(); }), nullptr));
    return;
  }
  lid_->runAction(engine::ScaleTo::create(kLidHomeSeconds, lid_->getSavedScaleX(), lid_->getSavedScaleY()));
  Interaction::move(lid_, kLinearMove, lid_->getSavedPosition(), 0.f, kLidHomeSeconds, engine::Vec2::ZERO, 1.f, nullptr,
                    engine::CallFunc::create([this] { playHintToLiver(lid_, kSoonHintDelay); }));
}

// Called once the lid has settled, so the contents vanish and the liver's picture changes while
// the pot is covered. The clock's end then sends the lid home, and PFinish follows that move.
void P007_02::startCooking() {
  if (potContents_) potContents_->setVisible(false);
  if (liver_) liver_->loadSpriteTexture(kCookedLiver, false, true);
  auto run = [this] {
    clock_->start(nullptr, [this] {
      Common::sound.play("P003:005");
      if (!lid_) {
        PFinish();
        return;
      }
      lid_->runAction(engine::Sequence::create(
          engine::EaseBackOut::create(engine::MoveTo::create(kLidOffSeconds, lid_->getSavedPosition())),
          engine::CallFunc::create([this] { PFinish(); }), nullptr));
    });
  };
  engine::Node* place = findNode("clockInPos");
  // Without the skeleton or its place the clock starts at once, so the step still reaches its end.
  if (!clockNode_ || !place) {
    run();
    return;
  }
  GameUtils::moveInSlaverLayer(clockNode_, place->getPosition(), 0.f, kSlideSeconds, engine::CallFunc::create(run));
}

void P007_02::PFinish() {
  // Keeps the 100 points and the hand-over from happening twice if this is called again.
  if (phase_ == Phase::Finished) return;
  phase_ = Phase::Finished;
  // Whatever the player did, the pot is great.
  playStepParticle(sceneJson, engine::Vec2::ZERO);
  showScore(ScoreKind::Great, worldPositionOf(liver_), nullptr);
  GameSaveData::getInstance()->addScore(100);
  handOverAfter(kHandOverDelay);
}
