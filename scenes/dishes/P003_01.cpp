/*
 * Runs the cutting and seasoning of the cod as one chain of callbacks. Set-up hides the chopping
 * board and knife and lifts the fish; after the transition they pop in, the fish drops and
 * knifeMove() offers the first cut. Each release of the knife finishes the stroke, slides a piece
 * away, raises cutCount_ and calls knifeMove() again, so cutCount_ decides which line, picture and
 * drag rule apply. The third piece's slide ends in gradeCutting(), which brings in the tool board.
 * From there seasoning_ fills the bar, whose hiding shows the next button, and PFinish() passes
 * the layer of marks on.
 */
#include "scenes/dishes/P003_01.h"

#include <utility>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoActionSetEnabled.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/ProgressDefault.h"
#include "gameplay/QeClippingNode.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/SeasoningBrush.h"
#include "scenes/dishes/SeasoningShaker.h"
#include "shell/Common.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

const PBase::Registration<P003_01> s_loader(GAME_P003_01);

// 8 columns by 6 rows give the seasoning grid 48 cells over the fish's back.
constexpr int kGridColumns = 8;
constexpr int kGridRows = 6;
constexpr float kFishDropHeight = 500.f;
constexpr float kFishDropSeconds = 0.3f;
constexpr float kKnifeAfterFishDelay = 0.3f;
constexpr float kKnifeMoveSeconds = 0.3f;
constexpr float kSlantedKnifeDelay = 0.2f;
constexpr float kSlantedKnifeTurn = 30.f;
// The finger shows a straight cut down its line slowly, the slanted one faster.
constexpr float kStraightTipSpeed = 250.f;
constexpr float kSlantedTipSpeed = 500.f;
// Longer than the 0.3 s the knife needs to reach a straight line, so the finger starts there after
// the knife has arrived.
constexpr float kTipDelay = 0.5f;
constexpr float kTipPause = 3.f;
constexpr float kPieceSlideSeconds = 0.5f;
constexpr float kPieceSlide = 20.f;
constexpr float kSlantedPieceSlide = 300.f;
constexpr float kBoardSeconds = 0.5f;
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr float kHintSpeed = 500.f;
constexpr float kHandOverDelay = 3.f;
constexpr int kToolMoveTag = 1;

}  // namespace

bool P003_01::init() {
  timerRunning_ = false;
  cuttingTime_ = 0.f;
  return CookingStep::init();
}

// ----- set-up -----

void P003_01::setUpStep() {
  // The order matters: initFish() uses toolBoard_ as the start of the hint, initUpLayer() copies
  // the place and picture of fishBack_, and the bar is attached to a stage that already has its
  // settings.
  initClipBoard();
  initScrollBoard();
  initFish();
  initUpLayer();
  initKnife();
  initProgressDefault();
}

void P003_01::initClipBoard() {
  choppingBoard_ = findSprite("chopping_board");
  if (!choppingBoard_) return;
  choppingBoard_->loadSpriteTexture(GameSaveData::getInstance()->getEquipedBoard(), false, true);
  // Hidden until playIntroAnimation() puts it on the pop list; the knife is treated the same way.
  choppingBoard_->setVisible(false);
}

// Starts from the steak shaker's style and overrides only what differs, so a field not set here
// follows any change made to the steak's.
SeasoningToolStyle P003_01::codShaker() {
  SeasoningToolStyle style = SeasoningToolStyle::steakShaker();
  // Taken: to 1.1 itself, under tag 1; lifted: to the finger, turned and swollen to 1.5, all in
  // 0.1 s, the move under tag 1.
  style.holdScale = 1.1f;
  style.holdFromSaved = false;
  style.holdTag = kToolMoveTag;
  style.liftStopTag = kToolMoveTag;
  style.liftScale = 1.5f;
  style.liftFromSaved = false;
  style.liftMoveSeconds = 0.1f;
  style.liftMoveTag = kToolMoveTag;
  style.liftRotateSeconds = 0.1f;
  style.frameworkMoves = true;
  style.stopHintOnEveryMove = false;
  style.soundBeforePlaceGates = true;
  style.releaseMoveSeconds = 0.3f;
  style.releaseScaleSeconds = 0.3f;
  style.releaseRotateSeconds = 0.3f;
  style.releaseScale = 1.f;
  return style;
}

// Built on the steak brush's style like codShaker(), but the lift is untagged (-1), so stopping
// tag 1 does not end it.
SeasoningToolStyle P003_01::codBrush() {
  SeasoningToolStyle style = SeasoningToolStyle::steakBrush();
  // Taken: its saved scale times 1.1 after its tag-1 action stops; lifted: to 1.2 itself and to the
  // finger in 0.1 s, untagged.
  style.holdTag = kToolMoveTag;
  style.liftFromSaved = false;
  style.liftMoveTag = -1;
  style.frameworkMoves = true;
  style.stopHintOnEveryMove = false;
  style.soundBeforePlaceGates = true;
  style.releaseMoveSeconds = 0.3f;
  style.releaseScaleSeconds = 0.3f;
  return style;
}

void P003_01::initScrollBoard() {
  toolBoard_ = findLayer("layer_sidebar");
  if (!toolBoard_) return;
  toolBoard_->setLocalZOrder(ZOrder::P003_01::kToolBoard);
  initBoardLayer(toolBoard_);
  // Off until boardRunInAction() has brought the board in, so no tool can be picked up during the
  // cutting.
  toolBoard_->setEnabled(false, true);
  const char* const toolNames[] = {"layer_salt", "layer_wine2", "layer_oil", "layer_soy"};
  for (const char* name : toolNames) {
    auto* layer = findChildAs<VoLayer>(toolBoard_, name);
    // A tool missing from the layout is skipped and the remaining ones still work.
    if (!layer) continue;
    std::unique_ptr<SeasoningTool> tool;
    if (std::string(name) == "layer_salt") {
      tool = SeasoningShaker::create(seasoning_, layer, GameSaveData::getInstance()->getEquipedSaltBottle(),
                                     codShaker());
    } else {
      tool = SeasoningBrush::create(seasoning_, layer, codBrush());
      // codBrush() sizes the held brush from its saved scale, so that scale has to be recorded
      // before the first touch. The shaker's style sets holdFromSaved to false and needs no such
      // call.
      if (tool) tool->getTouchNode()->saveCurrentScale();
    }
    if (tool) tools_.push_back(std::move(tool));
  }
}

void P003_01::initFish() {
  fishLayer_ = findLayer("layer_fish");
  if (fishLayer_) {
    fishLayer_->setLocalZOrder(ZOrder::P003_01::kFishLayer);
    // The resting place is saved before the fish is raised, because fishRunInAction() drops it
    // back to the saved position. A fish laid out at y 200 waits at 700 and falls to 200 in 0.3 s.
    fishLayer_->saveCurrentPosition();
    fishLayer_->setPositionY(fishLayer_->getPositionY() + kFishDropHeight);
  }
  fishBack_ = findSprite("cod_back");
  SeasoningStage::Settings settings;
  settings.columns = kGridColumns;
  settings.rows = kGridRows;
  // A stroke seasons its cell; marks keep the order they came in; the bar's own end ends the stage.
  settings.marksCells = true;
  // The fish's back is the fish itself, not a hidden outline.
  settings.targetShown = true;
  settings.hintFrom = toolBoard_;
  settings.hintTo = fishBack_;
  settings.hintDelay = kHintDelay;
  settings.hintPause = kHintPause;
  settings.hintCount = 0;
  settings.hintSpeed = kHintSpeed;
  seasoning_.setStep(this);
  seasoning_.setSettings(std::move(settings));
  seasoning_.setTarget(fishBack_);
  // Comes after the settings and the target, so the grid is built from this step's columns, rows
  // and fish.
  seasoning_.rebuildGrid();
}

// Lays a node clipped by the cod back's own picture over the fish and gives its content layer to
// the stage for the marks. When it returns early, seasoningLayer_ stays null and PFinish() hands
// nothing on.
void P003_01::initUpLayer() {
  if (!fishBack_ || !fishBack_->getParent()) return;
  QeClippingNode* clipping = QeClippingNode::create(fishBack_->getSpriteFileName(), false);
  if (!clipping) {
    engine::log("P003_01: no clipping node over \"cod_back\"; the seasoning leaves no marks");
    return;
  }
  // The clipping node joins the same parent at the same position as the fish's back, which keeps
  // the outline and the picture aligned without any conversion.
  clipping->setPosition(fishBack_->getPosition());
  fishBack_->getParent()->addChild(clipping, ZOrder::P003_01::kSeasoningClip);
  seasoningLayer_ = clipping->getContentLayer();
  seasoning_.setMarkLayer(seasoningLayer_);
}

void P003_01::initKnife() {
  GameSaveData* save = GameSaveData::getInstance();
  flatKnifeImage_ = save->getEquipedKnifeFlat();
  standingKnifeImage_ = save->getEquipedKnifeStand();
  cutCount_ = 0;
  knife_ = findSprite("knife");
  if (!knife_) return;
  // The flat picture is shown for the entrance; knifeMove() changes to the standing one for the
  // straight cuts and back again for the slanted one.
  knife_->loadSpriteTexture(flatKnifeImage_, false, true);
  knife_->setVisible(false);
  knife_->setLocalZOrder(ZOrder::P003_01::kKnife);
  knife_->noClickMoveEffect();
  // Position and rotation are saved while the knife is still at its layout place. knifeMove()
  // returns to them before the slanted cut and after the last one, so nothing may move the knife
  // before this.
  knife_->saveCurrentPosition();
  knife_->saveCurrentRotation();
  TouchBinder::bind(knife_, this, &P003_01::onknifeTouchAble, &P003_01::onKnifeWillMoveTo, &P003_01::onKnifeTouchEnded);
  knife_->setEnabled(false, true);
}

void P003_01::initProgressDefault() {
  seasoning_.setProgress(0.f);
  bar_ = ProgressDefault::create(sceneJson);
  if (!bar_) {
    engine::log("P003_01: the seasoning bar could not be made; the next button never comes");
    return;
  }
  if (engine::Node* place = findNode("progressBar_pos")) bar_->setPosition(place->getPosition());
  sceneJson->addChild(bar_, kProgressBarZOrder);
  // The end runs in two stages: a full bar asks to be hidden, and only its hiding shows the next
  // button, so the button does not appear beside a bar still on screen.
  bar_->setOnProgressHide([this] { showNextButton(); });
  bar_->setOnProgressComplete([this] { bar_->hideProgress(); });
  seasoning_.setBar(bar_);
}

// ----- entrance -----

void P003_01::onEnterTransitionDidFinish() {
  CookingStep::onEnterTransitionDidFinish();
  playIntroAnimation();
}

void P003_01::playIntroAnimation() {
  if (choppingBoard_) pushPopNodeToList(choppingBoard_, 1);
  if (knife_) pushPopNodeToList(knife_, 2);
  // With neither board nor knife there is nothing to pop, so the drop is started directly instead
  // of through showPopNode()'s callback.
  if (popNodeList.empty()) {
    fishRunInAction();
    return;
  }
  showPopNode([this] { fishRunInAction(); });
}

void P003_01::fishRunInAction() {
  Common::sound.play("Common:itemIn");
  if (!fishLayer_) {
    // Without a fish the knife still waits as long as the drop and the pause take together, 0.3 +
    // 0.3 = 0.6 s.
    delayExecute(kFishDropSeconds + kKnifeAfterFishDelay, [this] { knifeMove(); });
    return;
  }
  fishLayer_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(kFishDropSeconds, fishLayer_->getSavedPosition())),
      engine::DelayTime::create(kKnifeAfterFishDelay), engine::CallFunc::create([this] { knifeMove(); }), nullptr));
}

// ----- knife -----

engine::Vec2 P003_01::inKnifeParent(const engine::Vec2& worldPoint) const {
  engine::Node* parent = knife_ ? knife_->getParent() : nullptr;
  return parent ? parent->convertToNodeSpace(worldPoint) : worldPoint;
}

bool P003_01::cutLine(int number, CodRules::Line& line) const {
  engine::Node* area = sceneJson->getSubNode(NumberedText::of("area%02d", number).c_str());
  if (!area) return false;
  // Only the start is converted into the knife's parent space; size and rotation are the area's
  // own values. The drag rules compare the result with knife_->getPosition(), so both must be in
  // that space.
  line.start = inKnifeParent(worldPositionOf(area));
  line.size = area->getContentSize();
  line.rotation = area->getRotation();
  return true;
}

// Called once after the fish lands and again after each cut, choosing by cutCount_: 0 and 1 go to
// a straight line, 2 prepares the slanted cut, and 3 sends the knife home.
void P003_01::knifeMove() {
  if (!knife_) return;
  // Touch stays off while the knife travels, so a drag cannot compete with the running move. The
  // last action of each cut's sequence turns it on again; after the third cut it stays off.
  knife_->setEnabled(false, true);
  CodRules::Line line;
  // Cuts are counted from 0 but the layout names them from 1, so cutCount_ 0 looks up "area01".
  const int next = cutCount_ + 1;
  if (cutCount_ < 2) {
    if (cutCount_ == 0) knife_->loadSpriteTexture(standingKnifeImage_, false, true);
    if (!cutLine(next, line)) {
      findNode(NumberedText::of("area%02d", next).c_str());  // names it in the log; the knife stays off
      return;
    }
    knife_->runAction(engine::Sequence::create(engine::MoveTo::create(kKnifeMoveSeconds, line.start),
                                               VoActionSetEnabled::create(true, true), nullptr));
    showKnifeTip();
  } else if (cutCount_ == 2) {
    if (!cutLine(next, line)) {
      findNode(NumberedText::of("area%02d", next).c_str());
      return;
    }
    // The knife goes home first and changes its picture there, then moves to the line and turns by
    // 30 at the same time. The returns inside the callback leave only the callback; the rest of
    // the sequence still runs and the cut stays playable.
    knife_->runAction(engine::Sequence::create(
        engine::MoveTo::create(kKnifeMoveSeconds, knife_->getSavedPosition()), engine::CallFunc::create([this] {
          knife_->loadSpriteTexture(flatKnifeImage_, false, true);
          auto* piece = dynamic_cast<VoSprite*>(findNode("cod_03"));
          if (!piece || !knife_->getParent()) return;
          VoBase* copy = piece->cloneToNode(knife_->getParent(), ZOrder::P003_01::kSlantedPiece, false, true);
          if (!copy) return;
          copy->nodeInstance()->setPosition(inKnifeParent(worldPositionOf(piece)));
          // The copy stands in for "cod_03", which is hidden next. removeCuttedFish() finds the
          // copy again only through this reference.
          piece->setUserRef(copy->nodeInstance());
          piece->setVisible(false);
        }),
        engine::DelayTime::create(kSlantedKnifeDelay),
        engine::Spawn::create(engine::MoveTo::create(kKnifeMoveSeconds, line.start),
                              engine::RotateBy::create(kKnifeMoveSeconds, kSlantedKnifeTurn), nullptr),
        VoActionSetEnabled::create(true, true), nullptr));
    showKnifeTip();
  } else {
    knife_->runAction(engine::Spawn::create(engine::MoveTo::create(kKnifeMoveSeconds, knife_->getSavedPosition()),
                                            engine::RotateTo::create(kKnifeMoveSeconds, knife_->getSavedRotation()),
                                            nullptr));
  }
}

// The finger follows the tip layer's own size: down by its height for the straight cuts, left by
// its width for the slanted one.
void P003_01::showKnifeTip() {
  // A cut without its hint layer is only shown no hint.
  engine::Node* tip = sceneJson->getSubNode(NumberedText::of("tip%02d", cutCount_ + 1).c_str());
  if (!tip) return;
  const engine::Vec2 from = worldPositionOf(tip);
  const engine::Size size = tip->getContentSize();
  if (cutCount_ < 2) {
    playFingerTip(from, from - engine::Vec2(0.f, size.height), kTipDelay, kTipPause, true, 0, kStraightTipSpeed);
  } else {
    playFingerTip(from, from - engine::Vec2(size.width, 0.f), kTipDelay, kTipPause, true, 0, kSlantedTipSpeed);
  }
}

bool P003_01::onknifeTouchAble(engine::Node*, VoTouchEvent* event) {
  // The clock starts at the first touch only; touches for the second and third cuts find it
  // running and leave it alone.
  if (!timerRunning_) {
    timerRunning_ = true;
    scheduleUpdate();
  }
  stopFingerTip();
  // Remembers where the finger is, so the first move is measured from the touch and the knife does
  // not jump to the finger.
  if (event && event->touch) lastKnifePoint_ = event->touch->getLocation();
  return true;
}

// Moves the knife by the finger's step since the last event, limited to the cut's direction. A
// finger going from (400, 300) to (410, 280) gives d = (10, -20): a straight cut uses only -20, a
// slanted one only 10. The handler places the knife itself and returns false.
bool P003_01::onKnifeWillMoveTo(engine::Node*, VoTouchEvent* event) {
  CodRules::Line line;
  if (!event || !event->touch || !cutLine(cutCount_ + 1, line)) return false;
  const engine::Vec2 location = event->touch->getLocation();
  const engine::Vec2 d = location - lastKnifePoint_;
  CodRules::KnifeMove move;
  if (cutCount_ < 2) {
    move = CodRules::straightCutMove(knife_->getPosition(), d.y, line);
  } else {
    Common::sound.play("P003:001");
    move = CodRules::slantedCutMove(knife_->getPosition(), d.x, line);
  }
  knife_->setPosition(move.position);
  // At the end of the line the touch is closed here, without waiting for the player to let go.
  if (move.reachedEnd) knife_->endThisTouch(event->touch);
  lastKnifePoint_ = location;
  return false;
}

// A release anywhere on the line completes the cut: the knife runs the remaining way by itself, in
// a time worked out from the distance left.
void P003_01::onKnifeTouchEnded(engine::Node*, VoTouchEvent*) {
  Common::sound.play("Common:cut");
  knife_->setEnabled(false, true);
  CodRules::Line line;
  engine::Node* area = sceneJson->getSubNode(NumberedText::of("area%02d", cutCount_ + 1).c_str());
  if (!area || !cutLine(cutCount_ + 1, line)) return;
  engine::Vec2 end;
  float seconds = 0.f;
  if (cutCount_ < 2) {
    const engine::Vec2 world = worldPositionOf(area);
    // The lower end is found in world space and then converted. With the end at y 200 in the
    // parent and the knife released at 350, finishSeconds() gets 150.
    end = inKnifeParent(engine::Vec2(world.x, world.y - line.size.height));
    seconds = CodRules::finishSeconds(knife_->getPositionY() - end.y);
  } else {
    end = CodRules::slantedCutEnd(line);
    seconds = CodRules::finishSeconds(knife_->getPositionX() - end.x);
  }
  knife_->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, end), engine::CallFunc::create([this] {
                                               // removeCuttedFish() must see the number of the cut
                                               // just made and knifeMove() that of the next, so the
                                               // count rises between them.
                                               removeCuttedFish();
                                               ++cutCount_;
                                               knifeMove();
                                             }),
                                             nullptr));
}

void P003_01::removeCuttedFish() {
  if (cutCount_ < 2) {
    engine::Node* piece = findNode(NumberedText::of("cod_%02d", cutCount_ + 1).c_str());
    if (!piece) return;
    // The first piece slides 20 to the right and the second 20 to the left, both fading as they
    // go.
    const float slide = cutCount_ == 0 ? kPieceSlide : -kPieceSlide;
    piece->runAction(engine::Spawn::create(
        engine::EaseQuadraticActionOut::create(engine::MoveBy::create(kPieceSlideSeconds, engine::Vec2(slide, 0.f))),
        engine::FadeOut::create(kPieceSlideSeconds), nullptr));
    return;
  }
  auto* piece = dynamic_cast<VoBase*>(sceneJson->getSubNode("cod_03"));
  engine::Node* copy = piece ? dynamic_cast<engine::Node*>(piece->getUserRef()) : nullptr;
  if (!copy) {
    // Without the piece's copy the cutting still ends when a slide would have.
    delayExecute(kPieceSlideSeconds, [this] { gradeCutting(); });
    return;
  }
  // The grading hangs on the end of this slide, while the knife is already on its way home.
  copy->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::FadeOut::create(kPieceSlideSeconds),
                            engine::MoveBy::create(kPieceSlideSeconds, engine::Vec2(-kSlantedPieceSlide, 0.f)),
                            nullptr),
      engine::CallFunc::create([this] { gradeCutting(); }), nullptr));
}

void P003_01::gradeCutting() {
  boardRunInAction();
  unscheduleUpdate();
  timerRunning_ = false;
  // The time includes waits the player cannot shorten: 0.3 s to reach the second line, 0.3 + 0.2 +
  // 0.3 = 0.8 s before the third and 0.5 s for the last slide, 1.6 s in all, besides the knife's
  // own finishing runs. Changing those constants shifts the grades.
  gradeStage(CodRules::gradeForCuttingTime(cuttingTime_), worldPositionOf(fishLayer_));
  if (bar_) bar_->showProgress(true);
}

void P003_01::update(float dt) {
  if (timerRunning_) cuttingTime_ += dt;
}

// ----- the tool board -----

void P003_01::boardRunInAction() {
  if (!toolBoard_) return;
  moveBoardLayerIn(toolBoard_, 0.f, kBoardSeconds, engine::CallFunc::create([this] {
                     // Tools become usable on arrival, and the finger then shows the way from the
                     // board to the fish.
                     toolBoard_->setEnabled(true, true);
                     if (fishBack_) {
                       playFingerTip(toolBoard_->getPositionWorld(), fishBack_->getPositionWorld(), kTipDelay, kTipPause,
                                     true, 0, kHintSpeed);
                     }
                   }));
}

void P003_01::boardRunOutAction() {
  if (!toolBoard_) return;
  // Switched off before it slides, so no tool can be taken from a leaving board.
  toolBoard_->setEnabled(false, true);
  moveBoardLayerOut(toolBoard_, 0.f, kBoardSeconds, nullptr);
}

// ----- the end -----

void P003_01::onNextButtonClick() {
  // PFinish() sets the flag at the end of the first click, so a second click cannot add the 100
  // points again.
  if (finished_) return;
  // From here the step hands over: going back now would leave the seasoning half carried.
  if (backButton) backButton->setEnabled(false, true);
  showScore(ScoreKind::Great, worldPositionOf(fishLayer_), nullptr);
  GameSaveData::getInstance()->addScore(100);
  hideNextButton();
  boardRunOutAction();
  PFinish();
}

void P003_01::PFinish() {
  if (finished_) return;
  finished_ = true;
  if (seasoningLayer_) {
    // The marks travel to the frying step, where P003_02::initFish() clones the layer and then
    // releases it.
    GameManager::getInstance()->setReplaceNode(seasoningLayer_, getGameNumber());
  } else {
    engine::log("P003_01: no seasoning layer to hand on; the frying shows the fish without it");
  }
  sceneJson->setEnabled(false, true);
  playStepParticle(sceneJson, engine::Vec2::ZERO);
  handOverAfter(kHandOverDelay);
}
