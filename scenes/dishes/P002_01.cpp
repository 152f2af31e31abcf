/*
 * Carries one steak from choice to hand-over as a chain of stages, where whoever ends a stage sets
 * stage_ and nextStep then does the work of entering it. A choice calls nextStep directly, while a
 * filled pounding reaches it through the hiding of the progress bar, and the last change waits for
 * the next button. The pounding and the seasoning share one SeasoningStage, so its grid and
 * progress are set afresh between them. The hammer and the seasoning also share zOrder_ by
 * address. Points gather in stepTotal_ and are stored once, together with the layer of marks, just
 * before the step leaves.
 */
#include "scenes/dishes/P002_01.h"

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
#include "gameplay/Interaction.h"
#include "gameplay/ProgressDefault.h"
#include "gameplay/QeClippingNode.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/SeasoningBrush.h"
#include "scenes/dishes/SeasoningShaker.h"
#include "scenes/dishes/SteakRules.h"
#include "shell/Common.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"

namespace {

using engine::Vec2;

constexpr float kBoardSeconds = 0.5f;
constexpr float kSteakBoardOutDelay = 0.5f;
constexpr float kSeasoningBoardInDelay = 0.5f;
constexpr float kSeasoningBoardOutDelay = 1.f;
constexpr float kUnmeasuredPoints = 100.f;
constexpr float kFullProgress = SeasoningStage::kFullProgress;

// The board hints: a finger from the board to the chopping board, three strokes a round.
constexpr float kHintDelay = 3.f;
constexpr float kBoardHintPause = 5.f;
constexpr float kToolHintPause = 3.f;
constexpr int kHintCount = 3;
constexpr float kHintSpeed = 500.f;

// The steak in hand.
constexpr float kSteakLiftScale = 1.2f;
constexpr float kSteakLiftSeconds = 0.1f;
constexpr float kSteakHomeSeconds = 0.2f;
constexpr int kLinearMove = 2;
constexpr float kChosenCloneFadeSeconds = 0.2f;
constexpr int kPopInSquash = 3;

// The hints at the hammer.
constexpr float kPointerHintDelay = 1.f;
constexpr float kPointerHintAfterHit = 7.f;

const PBase::Registration<P002_01> s_loader(GAME_P002_01);

// A node's place in another node's space, through the world.
Vec2 placeIn(engine::Node* space, const Vec2& world) { return space->convertToNodeSpace(world); }

}  // namespace

// ----- set-up -----

void P002_01::setUpStep() {
  if (engine::Node* place = findNode("progressBar_pos")) {
    bar_ = ProgressDefault::create(sceneJson);
    if (bar_) {
      bar_->setPosition(place->getPosition());
      sceneJson->addChild(bar_, kProgressBarZOrder);
      ProgressDefault* bar = bar_;
      // Completion and stage change are linked through the bar: a full bar hides itself, and its
      // hide callback leads to nextStep. stage_ must therefore hold the new stage by the time the
      // hiding is reported.
      bar_->setOnProgressComplete([bar] { bar->hideProgress(); });
      bar_->setOnProgressHide([this] { progressHideCallBack(); });
    }
  }
  if ((choppingBoard_ = findSprite("chopping_board"))) {
    choppingBoard_->setVisible(false);
    choppingBoard_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedBoard(), false, true);
  }
  setUpSteaks();

  // Touches on the scene itself belong to the pounding, so they stay off until nextStep turns them
  // on after the steak board has left.
  sceneJson->setEnabled(false, false);
  sceneJson->noClickMoveEffect();
  TouchBinder::bind(sceneJson, this, &P002_01::onScenceTouchAble, &P002_01::onScenceWillMoveTo,
                    &P002_01::onScenceTouchEnded);

  SteakHammer::Settings hammer;
  hammer.hammer = findSkeleton("hammer");
  hammer.meat = findSprite("meat");
  hammer.splash = findSprite("meat_splash");
  hammer.bar = bar_;
  // The hammer gets the address of the counter rather than its value, and the seasoning settings
  // get the same address. Marks from both thus draw on one running order.
  hammer.markZOrder = &zOrder_;
  // Each blow plays the hint again with a delay of 7 s, so it stays away from a player who keeps
  // pounding.
  hammer.onBlow = [this] { playHintFingerTipAni(kPointerHintAfterHit); };
  // With no bar there is no hiding to wait for, so this callback takes the place of the bar's hide
  // callback.
  hammer.onFilledWithoutBar = [this] { progressHideCallBack(); };
  hammer_.setUp(*this, seasoning_, std::move(hammer));
  if ((finger_ = findSkeleton("finger"))) finger_->setVisible(false);
  setUpSeasoningTools();
}

// The document numbers its nodes from 1 and the code from 0, so steak01, aniSteak01 and
// steak_box01 all belong to kind 0. A missing skeleton or box leaves a null in its slot, which
// later code tests for.
void P002_01::setUpSteaks() {
  if ((steakBoard_ = findLayer("layer_sidebar01"))) initBoardLayer(steakBoard_);
  for (int i = 0; i < kSteakCount; ++i) {
    if (VoSprite* steak = findSprite(NumberedText::of("steak%02d", i + 1).c_str())) {
      // The tag is the kind and the index into the arrays. A place in steaks_ can't serve for
      // that, because a missing sprite shifts the ones after it.
      steak->setTag(i);
      steak->noClickMoveEffect();
      TouchBinder::bind(steak, this, &P002_01::onSteakTouchAble, &P002_01::onSteakWillMoveTo,
                        &P002_01::onSteakTouchEnded);
      steaks_.push_back(steak);
    }
    if ((steakSkeletons_[i] = findSkeleton(NumberedText::of("aniSteak%02d", i + 1).c_str()))) {
      steakSkeletons_[i]->setVisible(false);
    }
    if ((steakBoxes_[i] = findSprite(NumberedText::of("steak_box%02d", i + 1).c_str()))) {
      steakBoxes_[i]->setVisible(false);
    }
  }
}

// Copies bar_ and choppingBoard_ into the seasoning, so both must have been looked up before this
// is called.
void P002_01::setUpSeasoningTools() {
  if ((seasoningBoard_ = findLayer("layer_sidebar02"))) initBoardLayer(seasoningBoard_);
  SeasoningStage::Settings settings;
  settings.columns = kGridColumns;
  settings.rows = kGridRows;
  settings.markZOrder = &zOrder_;
  // Gains are reported here as they happen; completeGame itself decides whether the seasoning is
  // full yet.
  settings.onGain = [this](engine::Node* node, engine::Touch* touch) { completeGame(node, touch); };
  settings.hintFrom = seasoningBoard_;
  settings.hintTo = choppingBoard_;
  settings.hintDelay = kHintDelay;
  settings.hintPause = kToolHintPause;
  settings.hintCount = kHintCount;
  settings.hintSpeed = kHintSpeed;
  seasoning_.setStep(this);
  seasoning_.setSettings(std::move(settings));
  seasoning_.setBar(bar_);

  GameSaveData* save = GameSaveData::getInstance();
  struct Tool {
    const char* layer;
    bool shaker;
    std::string bottle;
  };
  const Tool order[] = {{"layer_pepper", true, save->getEquipedPeperBottle()},
                        {"layer_salt", true, save->getEquipedSaltBottle()},
                        {"layer_wine", false, ""},
                        {"layer_oil", false, ""}};
  // A layer missing from the document costs just that tool. The bottle is read for shakers alone;
  // a brush is made from its layer.
  for (const Tool& tool : order) {
    VoLayer* layer = findLayer(tool.layer);
    if (!layer) continue;
    std::unique_ptr<SeasoningTool> made;
    if (tool.shaker) {
      made = SeasoningShaker::create(seasoning_, layer, tool.bottle);
    } else {
      made = SeasoningBrush::create(seasoning_, layer);
    }
    // tools_ owns the tools, so they live as long as the step and the seasoning_ they were made
    // with.
    if (made) tools_.push_back(std::move(made));
  }
}

// ----- entrance and boards -----

void P002_01::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  // The board takes touches and the hint starts only when the move has ended, so a steak can't be
  // grabbed from a board still sliding in.
  auto steaksIn = [this] {
    moveInSidebar(steakBoard_, 0.f, [this] {
      if (steakBoard_) steakBoard_->setEnabled(true, true);
      hintFromBoard(steakBoard_, kBoardHintPause);
    });
  };
  // Without a board to pop in (logged at set-up) the steaks still come, so a steak can be tapped.
  if (!choppingBoard_) {
    steaksIn();
    return;
  }
  pushPopNodeToList(choppingBoard_, 1);
  showPopNode(steaksIn);
}

// A board the document lacks (logged at set-up) is only waited for, so that the stages go on.
void P002_01::moveInSidebar(VoLayer* board, float delay, const std::function<void()>& done) {
  if (!board) {
    // The wait is as long as the move would have been: for the seasoning board 0.5 s of delay plus
    // 0.5 s of movement, so done runs after 1 s.
    delayExecute(delay + kBoardSeconds, done);
    return;
  }
  // The board stays disabled during the move, and done has to enable it again, as both callers'
  // callbacks do.
  board->setEnabled(false, true);
  moveBoardLayerIn(board, delay, kBoardSeconds, engine::CallFunc::create(done));
}

// Unlike the way in, this leaves the board's touches as they are, so nextStep turns them off
// before calling it.
void P002_01::moveOutSidebar(VoLayer* board, float delay, const std::function<void()>& done) {
  if (!board) {
    delayExecute(delay + kBoardSeconds, done);
    return;
  }
  moveBoardLayerOut(board, delay, kBoardSeconds, engine::CallFunc::create(done));
}

void P002_01::hintFromBoard(VoLayer* board, float pause) {
  // The hint needs both ends of its path, so it is left out when either board is missing.
  if (!board || !choppingBoard_) return;
  playFingerTip(board->getPositionWorld(), choppingBoard_->getPositionWorld(), kHintDelay, pause, true, kHintCount,
                kHintSpeed);
}

// ----- the choice -----

bool P002_01::onSteakTouchAble(engine::Node* node, VoTouchEvent*) {
  auto* steak = dynamic_cast<VoSprite*>(node);
  // Once a steak has been chosen the stage is past Choosing, and further touches on the steaks are
  // refused.
  if (!steak || stage_ != Stage::Choosing) return false;
  stopFingerTip();
  const int kind = steak->getTag();
  // The mark from an earlier drag is cleared, or a release without a new position over the board
  // could still count as a drop there.
  if (kind >= 0 && kind < kSteakCount) overBoard_[kind] = false;
  holdBoardTool(steak);
  return true;
}

bool P002_01::onSteakWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  auto* steak = dynamic_cast<VoSprite*>(node);
  if (!steak || !event || !event->touch || !steak->getParent()) return false;
  const Vec2 inParent = placeIn(steak->getParent(), event->touch->getLocation());
  // A missing user ref marks the first move of a drag: the steak is lifted and glides to the
  // finger. Later moves set its position directly.
  if (!steak->getUserRef()) {
    // A moved steak is no longer a tap, so the release has to be over the chopping board to choose
    // it.
    event->setIsClick(false);
    Common::sound.play("Common:take");
    steak->stopAllActions();
    // The lift starts from the saved scale, not the current one, so picking a steak up repeatedly
    // doesn't make it grow further.
    steak->runAction(engine::ScaleTo::create(kSteakLiftSeconds, steak->getSavedScaleX() * kSteakLiftScale,
                                             steak->getSavedScaleY() * kSteakLiftScale));
    engine::Action* toFinger = engine::MoveTo::create(kSteakLiftSeconds, inParent);
    // The tag lets the next move stop the glide alone and leave the scaling to finish.
    toFinger->setTag(SeasoningToolStyle::kToFingerTag);
    steak->runAction(toFinger);
    pickUpBoardTool(steak, 0.f);
    return false;
  }
  // A glide still running would pull the steak away from the position set on the next line.
  steak->stopActionByTag(SeasoningToolStyle::kToFingerTag);
  steak->setPosition(inParent);
  const int kind = steak->getTag();
  if (kind >= 0 && kind < kSteakCount) {
    // The finger's place decides, not the steak's outline. It is tested again on each of these
    // moves, so dragging off the board takes the mark back.
    overBoard_[kind] = choppingBoard_ && GameUtils::isTouchInsideNode(event->touch, choppingBoard_);
  }
  return false;
}

// A tap or a drop over the board chooses the steak, and other releases send it home. That includes
// a second steak still in hand when the first has been chosen, since the stage has then moved on.
void P002_01::onSteakTouchEnded(engine::Node* node, VoTouchEvent* event) {
  auto* steak = dynamic_cast<VoSprite*>(node);
  if (!steak) return;
  steak->stopAllActions();
  const int kind = steak->getTag();
  const bool over = kind >= 0 && kind < kSteakCount && overBoard_[kind];
  if (stage_ == Stage::Choosing && event && event->isClick()) {
    Common::sound.play("Common:take");
    showSteakToBoard(steak);
  } else if (stage_ == Stage::Choosing && over && steak->getUserRef()) {
    Common::sound.play("P002:001");
    showSteakToBoard(steak);
  } else {
    FlyBack home;
    home.moveSeconds = kSteakHomeSeconds;
    home.moveType = kLinearMove;
    home.scaleSeconds = kSteakHomeSeconds;
    flyBoardToolBack(steak, home);
  }
}

void P002_01::showSteakToBoard(VoSprite* steak) {
  // The steak lets go of its clone as a list item lets go of a used drop.
  if (VoBase* copy = keepListItemClone(steak, nullptr, false)) {
    engine::Node* clone = copy->nodeInstance();
    clone->stopAllActions();
    // The clone is only the picture in hand; once faded it has no further use.
    clone->runAction(engine::Sequence::create(engine::FadeOut::create(kChosenCloneFadeSeconds),
                                              engine::RemoveSelf::create(), nullptr));
  }
  steak->setVisible(false);
  // The hidden sprite goes back to its saved place, as the drag may have left it anywhere.
  steak->setPosition(steak->getSavedPosition());
  const int kind = steak->getTag();
  showSteakAni(kind);
  showOtherSteakInBoard(kind);
  // Both the stage and the kind must be set before nextStep, which branches on the one and stores
  // and looks up by the other.
  stage_ = Stage::Pounding;
  steakKind_ = kind;
  stopFingerTip();
  nextStep();
}

void P002_01::showSteakAni(int kind) {
  for (int i = 0; i < kSteakCount; ++i) {
    VoSkeletonAnimation* skeleton = steakSkeletons_[i];
    if (!skeleton) continue;
    skeleton->setVisible(i == kind);
    if (i == kind) skeleton->playAnimation("aniBeat", false);
  }
}

void P002_01::showOtherSteakInBoard(int kind) {
  for (VoSprite* steak : steaks_) {
    // The chosen steak stays hidden, and steaks still showing on the board need no pop-in.
    if (steak->getTag() == kind || steak->isVisible()) continue;
    steak->setEnabled(false, true);
    // The pop-in ends by enabling the steak, but it still can't be chosen, because
    // onSteakTouchAble tests the stage.
    Interaction::showWithEndFunc(steak, kPopInSquash,
                                 engine::CallFunc::create([steak] { steak->setEnabled(true, true); }));
  }
}

// Must run before setClippingNode, which takes the parent and the outline from steakBox_. An
// unknown kind or a missing box leaves the earlier target in place.
void P002_01::setSteakBox(int kind) {
  if (kind < 0 || kind >= kSteakCount || !steakBoxes_[kind]) return;
  steakBox_ = steakBoxes_[kind];
  seasoning_.setTarget(steakBox_);
  seasoning_.rebuildGrid();
}

void P002_01::setClippingNode(int kind) {
  if (kind < 0 || kind >= kSteakCount) return;
  steak_ = steakSkeletons_[kind];
  engine::Node* parent = steakBox_ ? steakBox_->getParent() : nullptr;
  if (!steak_ || !parent) {
    engine::log("P002_01: steak %d has no skeleton or box; nothing will take its marks", kind + 1);
    return;
  }
  // The layers are stacked around the steak's own order: with the steak at 10, the under layer
  // lies at 9 and the clipped marks at 11.
  const int z = steak_->getLocalZOrder();
  if ((underLayer_ = VoLayer::create())) {
    underLayer_->setPosition(steakBox_->getPosition());
    parent->addChild(underLayer_, z - 1);
  }
  // Over the steak rather than just over its outline.
  if ((clipping_ = clipToOutline(steakBox_))) {
    parent->reorderChild(clipping_, z + 1);
    // This layer takes the marks clipped to the outline, and it is also what nextStep hands on
    // when the step ends.
    seasoningLayer_ = clipping_->getContentLayer();
  }
  seasoning_.setMarkLayer(seasoningLayer_);
  hammer_.aimAt(steakBox_, steak_, seasoningLayer_, underLayer_);
}

// ----- the pounding -----

bool P002_01::onScenceTouchAble(engine::Node*, VoTouchEvent* event) {
  if (!hammer_.isReady() || !event || !event->touch) return false;
  const Vec2 world = event->touch->getLocation();
  if (!steakBox_ || !GameUtils::isTouchInsideNode(event->touch, steakBox_)) {
    // A blow beside the steak still takes the touch, but it skips the progress test below.
    hammer_.miss(world);
    return true;
  }
  hammer_.pound(world);
  // Progress is read after the blow, so the blow that fills it also ends the pounding.
  if (seasoning_.getProgress() >= kFullProgress) {
    // The time is read before the hammer is put away, and the grade comes from it.
    const int points = getPatScore(hammer_.secondsPounded());
    hammer_.putAway();
    stopHintFingerTipAni();
    if (finger_) {
      finger_->removeFromParent();
      // The finger is gone from the scene, so the pointer must be cleared for later calls of the
      // hint methods.
      finger_ = nullptr;
    }
    stepTotal_ += static_cast<float>(points);
    sceneJson->setEnabled(false, false);
    // Only the stage is set here. The seasoning board comes when the hiding of the bar leads to
    // nextStep.
    stage_ = Stage::Seasoning;
  }
  return true;
}

bool P002_01::onScenceWillMoveTo(engine::Node*, VoTouchEvent*) { return false; }

void P002_01::onScenceTouchEnded(engine::Node*, VoTouchEvent*) {}

int P002_01::getPatScore(float seconds) {
  const SCORE_TYPE grade = SteakRules::patGrade(seconds);
  const Vec2 where(kGradeX, kGradeY);
  showScore(grade, where);
  playStepParticle(this, where);
  return pointsForGrade(grade);
}

void P002_01::stopHintFingerTipAni() { stopTapHint(finger_); }

void P002_01::playHintFingerTipAni(float delay) { playTapHint(finger_, delay); }

// ----- stage changes -----

void P002_01::nextStep() {
  const Vec2 where(kGradeX, kGradeY);
  if (stage_ == Stage::Pounding) {
    // Choosing a steak can't be done badly, so it earns a fixed 100 points and the top grade shown
    // below.
    stepTotal_ += kUnmeasuredPoints;
    showScore(ScoreKind::Great, where);
    playStepParticle(this, where);
    // The frying step reads this kind to pick its own steak nodes.
    GameSaveData::getInstance()->setP002FoodKind1(steakKind_);
    setSteakBox(steakKind_);
    setClippingNode(steakKind_);
    if (steakBoard_) steakBoard_->setEnabled(false, true);
    moveOutSidebar(steakBoard_, kSteakBoardOutDelay, [this] {
      // The bar, the hint and the scene's touches wait until the board is out, so pounding can't
      // start under it.
      if (bar_) bar_->showProgress(true);
      playHintFingerTipAni(kPointerHintDelay);
      sceneJson->setEnabled(true, false);
    });
  } else if (stage_ == Stage::Seasoning) {
    moveInSidebar(seasoningBoard_, kSeasoningBoardInDelay, [this] {
      // The pounding has left the shared progress full, so the grid is rebuilt and the progress
      // reset before the bar shows again.
      seasoning_.rebuildGrid();
      seasoning_.setProgress(0.f);
      if (bar_) bar_->showProgress(true);
      if (seasoningBoard_) seasoningBoard_->setEnabled(true, true);
      hintFromBoard(seasoningBoard_, kBoardHintPause);
    });
  } else if (stage_ == Stage::Seasoned) {
    stepTotal_ += kUnmeasuredPoints;
    showScore(ScoreKind::Great, where);
    playStepParticle(this, where);
    // The total is two fixed 100s and the pounding's points; with 50 for the pounding, 250 is
    // added in one go. Leaving earlier through another way adds nothing.
    GameSaveData::getInstance()->addScore(static_cast<int>(stepTotal_));
    GameManager::getInstance()->setReplaceNode(seasoningLayer_, SteakRules::kSeasoningLayerTag);
    sceneJson->setEnabled(false, true);
    // The frying is asked for once the board is out.
    moveOutSidebar(seasoningBoard_, kSeasoningBoardOutDelay, [] {});
    // The delay of 1 s and the board's 0.5 s of movement make 1.5 s, so the hand-over falls at the
    // end of the move.
    handOverAfter(kSeasoningBoardOutDelay + kBoardSeconds);
  }
}

void P002_01::progressHideCallBack() {
  // A full seasoning hides the bar as well. Without this test that hiding would start the
  // hand-over before the next button is tapped.
  if (stage_ != Stage::Seasoned) nextStep();
}

void P002_01::completeGame(engine::Node*, engine::Touch*) {
  // Gains short of full end here, as do late ones after the next button, which would otherwise
  // bring the button back.
  if (handingOver_ || !seasoning_.isFull()) return;
  stage_ = Stage::Seasoned;
  showNextButton();
}

void P002_01::onNextButtonClick() {
  if (stage_ != Stage::Seasoned || handingOver_) return;
  // Set before anything else, so a second tap can't add the score or ask for the frying twice.
  handingOver_ = true;
  seasoning_.close();
  // From here the step is leaving for the frying: the way back is closed, the key's too.
  if (backButton) backButton->setEnabled(false, true);
  stopFingerTip();
  hideNextButton();
  nextStep();
}
