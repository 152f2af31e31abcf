/*
 * Turns the tools of a board layer into a busy-guarded set and keeps two counts of what they give:
 * the shared progress held by the seasoning stage and a separate amount for each topping. The
 * board must be set up first, since that step makes the shaker and collects the bottles; the
 * seasoning set-up then points the stage at the cod and makes a pump ware for each collected
 * bottle. Gains come back through one callback that sorts them by the tool's tag. When the
 * progress reaches 100 the tool's touch is ended, the owner is told and the dragged copy flies
 * off.
 */
#include "scenes/dishes/CodToppingBoard.h"

#include <string>
#include <utility>

#include "document/SceneLookup.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "framework/TouchBinder.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/PumpWare.h"
#include "scenes/dishes/SeasoningShaker.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/ZOrder.h"

namespace {

constexpr int kPepper = CodRules::kPepper;
constexpr int kToppingCount = CodRules::kToppingCount;

constexpr int kGridColumns = 8;
constexpr int kGridRows = 6;
// In steps of 3 a pump passes this at its 34th drop (102); in steps of 6 the pepper passes it at
// its 17th particle (102).
constexpr float kFullPercent = 100.f;
// Shared by the lift, the release and the copy's flight off the screen, so a change here alters
// them together.
constexpr float kMoveSeconds = 0.2f;
// The hint finger from the board to the cod.
constexpr float kHintDelay = 3.f;
constexpr float kHintPause = 3.f;
constexpr int kHintCount = 0;
constexpr float kHintSpeed = 500.f;
constexpr float kToolLiftScale = 1.5f;
constexpr float kDragOutPumpRatio = 30.f;
constexpr float kOffScreenMargin = 300.f;
constexpr const char* kPumpSound = "P002:010";

// The lift and the release use the same time for moving, scaling and turning, so these finish
// together. The gain must stay equal to what onGain adds for pepper, or the bar and the pepper
// amount drift apart.
SeasoningToolStyle codShaker() {
  SeasoningToolStyle style;
  style.holdScale = 1.1f;
  style.holdTag = CodToppingBoard::kToolScaleTag;
  // Its sound plays at the drag out, before the lift.
  style.liftSound.clear();
  style.liftScale = kToolLiftScale;
  style.liftScaleSeconds = kMoveSeconds;
  style.liftMoveSeconds = kMoveSeconds;
  style.liftTurns = true;
  style.liftRotation = -120.f;
  style.liftRotateSeconds = kMoveSeconds;
  style.frameworkMoves = true;
  style.stopHintOnEveryMove = false;
  style.minDistance = 10.f;
  style.gain = CodRules::kShakeStep;
  style.soundBeforePlaceGates = true;
  style.releaseMoveSeconds = kMoveSeconds;
  style.releaseScaleSeconds = kMoveSeconds;
  style.releaseRotateSeconds = kMoveSeconds;
  return style;
}

}  // namespace

CodToppingBoard::CodToppingBoard(CookingStep& step, std::function<void()> filled)
    : step_(step), filled_(std::move(filled)) {}

CodToppingBoard::~CodToppingBoard() {
  // The wares let go of their nodes' callbacks before the nodes go with the scene.
  wares_.clear();
}

// For a bottle named "layer_lemon" this looks for the child "ani_lemon". The name comes from the
// node passed in, so a dragged copy has to carry its bottle's name to be found here.
VoSkeletonAnimation* CodToppingBoard::pumpSkeleton(engine::Node* bottle) {
  if (!bottle) return nullptr;
  return SceneLookup("P003_03", nullptr)
      .childAs<VoSkeletonAnimation>(bottle, CookingStep::derivedName(bottle->getName(), "ani_").c_str());
}

void CodToppingBoard::initBoard(VoLayer* board) {
  seasoning_.setProgress(0.f);
  board_ = board;
  if (!board_) return;
  step_.initBoardLayer(board_);
  auto* list = SceneLookup("P003_03", nullptr).childAs<VoScrollLayer>(board_, "ScrollView");
  if (!list) {
    step_.findChild(board_, "ScrollView");
    board_->setEnabled(false, true);
    return;
  }
  // The tools stand still on their board.
  list->pauseScroll();
  list->setFirstPageLoaded(true);
  for (int k = 0; k < kToppingCount; ++k) {
    auto* tool = dynamic_cast<VoLayer*>(step_.findChild(list, CodRules::kToppingNodes[static_cast<size_t>(k)]));
    if (!tool) continue;
    tool->saveCurrentScale();
    // The tag is the topping index that onGain reads back to choose the amount, so it has to
    // follow the order of kToppingNodes.
    tool->setTag(k);
    tool->noClickMoveEffect();
    // The list gave its items touch rows of its own width and let touches through to the rows
    // around; a tool is taken on its own box, and only that tool.
    tool->setCustomizeTouchRect(engine::Rect(engine::Vec2::ZERO, tool->getContentSize()), true);
    tool->setTouchSwallowsTouches(true);
    if (k == kPepper) {
      shaker_ = SeasoningShaker::create(seasoning_, tool, GameSaveData::getInstance()->getEquipedPeperBottle(),
                                        codShaker());
      // Without a shaker the pepper tool gets no handlers of this board; the pumps are still
      // collected.
      if (!shaker_) continue;
      // The shaker's own steps run inside the board's: one tool at a time, out only to the left.
      TouchBinder::bind(tool, this, &CodToppingBoard::onShakerTouchAble, &CodToppingBoard::onShakerWillMoveTo,
                        &CodToppingBoard::onShakerTouchEnded);
    } else {
      // Taken on once the seasoning they pour on is set up.
      bottles_.push_back(tool);
    }
  }
  // Clearing done_ arms the end again, and the progress goes back to 0 with it so that an old
  // total cannot end the new round at once.
  toolBusy_ = false;
  done_ = false;
  seasoning_.setProgress(0.f);
  board_->setEnabled(false, true);
}

void CodToppingBoard::initSeasoning(VoSprite* cod, engine::Node* markLayer, engine::Node* underLayer,
                                    ProgressDefault* bar) {
  SeasoningStage::Settings settings;
  settings.columns = kGridColumns;
  settings.rows = kGridRows;
  settings.marksCells = true;
  settings.onGain = [this](engine::Node* node, engine::Touch* touch) { onGain(node, touch); };
  settings.hintFrom = board_;
  settings.hintTo = cod;
  settings.hintDelay = kHintDelay;
  settings.hintPause = kHintPause;
  settings.hintCount = kHintCount;
  settings.hintSpeed = kHintSpeed;
  seasoning_.setStep(&step_);
  seasoning_.setSettings(std::move(settings));
  seasoning_.setTarget(cod);
  seasoning_.setMarkLayer(markLayer);
  seasoning_.setBar(bar);
  initPumps(underLayer);
}

void CodToppingBoard::initPumps(engine::Node* underLayer) {
  PumpWareStyle style;
  style.skeletonPrefix = "ani_";
  style.tickTag = kPumpTickTag;
  // The pumps and the shaker share toolBusy_: a held pump makes onShakerTouchAble refuse, and a
  // taken shaker makes this refuse the pumps.
  style.mayTake = [this] { return !toolBusy_; };
  style.onHeld = [this](bool held) { toolBusy_ = held; };
  style.scaleTag = kToolScaleTag;
  style.liftScale = kToolLiftScale;
  style.liftChased = false;
  style.liftSound = "Common:take";
  style.copyZOrder = ZOrder::CodToppingBoard::kPumpCopy;
  style.copyIdleLoops = true;
  style.copyShowsWare = false;
  style.dragOutLeftOnly = false;
  style.dragOutRatio = kDragOutPumpRatio;
  style.pressTrack = 1;
  style.gain = CodRules::kPumpStep;
  // The %s stays in the string as a place for a name to be filled in later; only the folder is
  // joined on here.
  style.dropFormat = std::string(SeasoningTool::kMarkFolder) + "f_%s.png";
  style.pourSound = kPumpSound;
  style.stopSoundsAway = {kPumpSound};
  style.releaseSeconds = kMoveSeconds;
  style.staysOutWhenFull = true;
  for (VoLayer* bottle : bottles_) {
    // A bottle whose ware cannot be made is left out, so wares_ may be shorter than bottles_ and
    // the two must not be matched by index.
    if (auto ware = PumpWare::create(seasoning_, bottle, underLayer, style)) wares_.push_back(std::move(ware));
  }
}

// A gain without a node counts as pepper. Pepper returns before the check for a full bar, because
// onShakerWillMoveTo makes that check itself once the shaker has handled the move.
void CodToppingBoard::onGain(engine::Node* node, engine::Touch* touch) {
  const int topping = node ? node->getTag() : kPepper;
  if (topping == kPepper) {
    amounts_[kPepper] += CodRules::kShakeStep;
    return;
  }
  // A tag outside 0 to 4 would index past amounts_, so such a gain adds to no topping, though the
  // total is still checked below.
  if (topping >= 0 && topping < kToppingCount) amounts_[static_cast<size_t>(topping)] += CodRules::kPumpStep;
  if (getTotal() >= kFullPercent && !done_) finish(VoBase::convertToVoBase(node), touch);
}

// done_ is set before anything else, so a gain or move set off by the calls below cannot finish a
// second time. The owner is told before the copy is sent off and so must not wait for its flight.
void CodToppingBoard::finish(VoBase* tool, engine::Touch* touch) {
  done_ = true;
  if (touch && tool) tool->endThisTouch(touch);
  if (filled_) filled_();
  sendCopyOff(tool);
}

// The dragged copy is read from the tool's user reference; a tool without one has nothing to send
// off.
void CodToppingBoard::sendCopyOff(VoBase* tool) {
  auto* copy = dynamic_cast<VoBase*>(tool ? tool->getUserRef() : nullptr);
  if (!copy) return;
  // The copy is detached first, so that following a node does not compete with the move below.
  copy->followNode(nullptr);
  // With a visible origin of 0 and a width of 960 the target is x = 1260. The height is the tool's
  // own, not the copy's, so the copy may also shift up or down on its way.
  const float x = Common::getVisibleOrigin().x + Common::getVisibleSize().width + kOffScreenMargin;
  copy->nodeInstance()->runAction(
      engine::MoveTo::create(kMoveSeconds, engine::Vec2(x, tool->nodeInstance()->getPositionY())));
}

// ----- pepper shaker -----

bool CodToppingBoard::onShakerTouchAble(engine::Node* node, VoTouchEvent* event) {
  if (toolBusy_ || !shaker_ || !node) return false;
  toolBusy_ = true;
  // The drag-out has to be earned again with each new touch.
  shakerOut_ = false;
  return shaker_->onTouchAble(node, event);
}

// Until the tool has been dragged out to the left the move is refused and the shaker hears nothing
// of it. The move that passes the test plays the sound once, then goes on to the shaker like those
// after it.
bool CodToppingBoard::onShakerWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  if (!shaker_ || !node || !event) return false;
  if (!shakerOut_) {
    if (!event->isDragOutLeft(CookingStep::kDragOutRatio, CookingStep::kDragOutCross, CookingStep::kDragOutDistance)) {
      return false;
    }
    Common::sound.play("Common:saltcellar");
    shakerOut_ = true;
    if (auto* list = dynamic_cast<VoScrollLayer*>(node->getParent())) list->pauseScroll();
  }
  const bool moves = shaker_->onWillMoveTo(node, event);
  // Checked after the shaker has dealt with the move, so its touch is not ended while the shaker
  // still works with it. The answer in moves was taken before and is returned unchanged.
  if (getTotal() >= kFullPercent && !done_) finish(VoBase::convertToVoBase(node), event->touch);
  return moves;
}

void CodToppingBoard::onShakerTouchEnded(engine::Node* node, VoTouchEvent* event) {
  // Freed before the shaker's own ending runs, so the board can take another tool whatever that
  // ending does.
  toolBusy_ = false;
  if (shaker_) shaker_->onTouchEnded(node, event);
}
