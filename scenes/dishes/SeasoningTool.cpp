/*
 * Turns the touches on a board tool into a drag that lifts it, strokes the food and sends it home.
 * Taking it only swells it and stops the hint; the first move finds no clone in the touch node's
 * user ref and lifts the tool, and later moves place it and may stroke. The release flies it back,
 * and what follows the landing depends on the shared stage being closed, full or neither.
 */
#include "scenes/dishes/SeasoningTool.h"

#include <utility>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"
#include "framework/TouchBinder.h"
#include "framework/VoBase.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/SeasoningStage.h"
#include "shell/Common.h"

// The out part is cleared first and set only on success, so a sprite without a working point still
// leaves it null.
engine::Node* SeasoningTool::findWorkingPart(engine::Node* layer, const char* prefix, VoSprite*& part) {
  part = nullptr;
  if (!layer) return nullptr;
  const std::string name = CookingStep::derivedName(layer->getName(), prefix);
  auto* sprite = dynamic_cast<VoSprite*>(layer->getChildByName(name));
  engine::Node* point = sprite ? sprite->getChildByName(kWorkingPointName) : nullptr;
  if (!point) {
    engine::log("SeasoningTool: \"%s\" has no \"%s\" with a \"%s\"; that tool is left out", layer->getName().c_str(),
                name.c_str(), kWorkingPointName);
    return nullptr;
  }
  part = sprite;
  return point;
}

// From 0, 16 counted strokes of 6 give 96 and the 17th passes 100. The tilt keeps the defaults,
// -120 degrees over 0.2 s.
SeasoningToolStyle SeasoningToolStyle::steakShaker() {
  SeasoningToolStyle style;
  style.liftSound = "Common:saltcellar";
  style.liftScale = 1.5f;
  style.liftMoveSeconds = 0.2f;
  style.liftTurns = true;
  style.minDistance = 10.f;
  style.gain = 6.f;
  return style;
}

SeasoningToolStyle SeasoningToolStyle::wokShaker() {
  SeasoningToolStyle style;
  style.liftSound = "Common:saltcellar";
  style.liftScale = 1.5f;
  style.liftScaleSeconds = 0.1f;
  style.liftMoveSeconds = 0.1f;
  style.liftTurns = true;
  style.liftRotation = -120.f;
  style.liftRotateSeconds = 0.1f;
  style.minDistance = 10.f;
  style.gain = 6.f;
  style.releaseMoveSeconds = 0.1f;
  style.releaseScaleSeconds = 0.1f;
  style.releaseRotateSeconds = 0.1f;
  return style;
}

// Nothing tips here, so the way home needs no time for a turn. At 2 a stroke, a full stage takes
// 50 counted strokes from 0.
SeasoningToolStyle SeasoningToolStyle::steakBrush() {
  SeasoningToolStyle style;
  style.liftSound = "Common:002";
  style.liftScale = 1.2f;
  style.liftMoveSeconds = 0.1f;
  style.minDistance = 5.f;
  style.gain = 2.f;
  style.releaseRotateSeconds = 0.f;
  return style;
}

// The touch node must not be null, as it is used at once. The stage is held by reference and has
// to outlive the tool, while the two nodes are retained.
SeasoningTool::SeasoningTool(SeasoningStage& stage, VoBase* touchNode, engine::Node* workingPoint,
                             SeasoningToolStyle style)
    : stage_(stage),
      touchNode_(touchNode),
      style_(std::move(style)),
      node_(touchNode->nodeInstance()),
      workingPoint_(workingPoint) {
  touchNode_->noClickMoveEffect();
  TouchBinder::bind(touchNode_, this, &SeasoningTool::onTouchAble, &SeasoningTool::onWillMoveTo,
                    &SeasoningTool::onTouchEnded);
}

SeasoningTool::~SeasoningTool() {
  // The node may outlive the scene that kept this tool (anything may retain it): it must not call
  // back into a tool that is gone.
  touchNode_->setOnTouchAble({});
  touchNode_->setOnWillMoveTo({});
  touchNode_->setOnTouchEnded({});
}

bool SeasoningTool::onTouchAble(engine::Node*, VoTouchEvent*) {
  CookingStep::holdBoardTool(touchNode_, style_.holdScale, style_.holdFromSaved, style_.holdTag);
  // Comes after the hold so that this setting has the last word on whether the tool is on.
  if (!style_.disableWhileHeld) touchNode_->setEnabled(true, true);
  stage_.stopHint();
  return true;
}

// Returns true only when the framework is to move the node; false means the position was dealt
// with here or the move is ignored.
bool SeasoningTool::onWillMoveTo(engine::Node*, VoTouchEvent* event) {
  if (style_.stopHintOnEveryMove) stage_.stopHint();
  engine::Node* parent = node_->getParent();
  if (!event || !event->touch || !parent) return false;
  const engine::Vec2 inParent = parent->convertToNodeSpace(event->touch->getLocation());
  // A missing clone marks the first move, which lifts and never strokes.
  auto* clone = dynamic_cast<VoBase*>(touchNode_->getUserRef());
  if (!clone) {
    lift(inParent);
    return false;
  }
  // Decides which position is judged. With the tool at x 100, the finger at 130 and the working
  // point 20 to the right, the stroke falls at 120 by default and at 150 when placed first. A tool
  // the framework moves is never placed here.
  const bool placeFirst = style_.judgeAfterPlacing && !style_.frameworkMoves;
  if (placeFirst) place(inParent);
  engine::Node* point = workingPoint_.get();
  const engine::Vec2 world = point->getParent()->convertToWorldSpace(point->getPosition());
  // A closed stage is over: its tools still move, but what they pour counts for nothing.
  if (!stage_.isClosed() && reaches(world)) stroke(world, clone, event->touch);
  if (style_.frameworkMoves) return true;
  if (!placeFirst) place(inParent);
  return false;
}

bool SeasoningTool::reaches(const engine::Vec2& worldPoint) const { return stage_.isOverTarget(worldPoint); }

void SeasoningTool::place(const engine::Vec2& inParent) {
  // Left running, the lift's move would drag the tool back towards the point of the first move.
  // Its scale and turn go on.
  if (style_.liftMoveTag >= 0) node_->stopActionByTag(style_.liftMoveTag);
  node_->setPosition(inParent);
}

void SeasoningTool::lift(const engine::Vec2& inParent) {
  CookingStep* step = stage_.getStep();
  if (!step) return;
  if (!style_.liftSound.empty()) Common::sound.play(style_.liftSound);
  if (style_.liftStopTag >= 0) {
    node_->stopActionByTag(style_.liftStopTag);
  } else {
    node_->stopAllActions();
  }
  // Runs after the stop, so actions a tool starts here survive the lift.
  lifted();
  // A saved scale of 0.8 lifted by 1.5 ends at 1.2; without the saved scale both axes go to 1.5
  // itself.
  const float scaleX = style_.liftFromSaved ? touchNode_->getSavedScaleX() * style_.liftScale : style_.liftScale;
  const float scaleY = style_.liftFromSaved ? touchNode_->getSavedScaleY() * style_.liftScale : style_.liftScale;
  node_->runAction(engine::ScaleTo::create(style_.liftScaleSeconds, scaleX, scaleY));
  engine::Action* move = engine::MoveTo::create(style_.liftMoveSeconds, inParent);
  if (style_.liftMoveTag >= 0) move->setTag(style_.liftMoveTag);
  node_->runAction(move);
  if (style_.liftTurns && style_.liftRotateSeconds > 0.f) {
    node_->runAction(engine::RotateTo::create(style_.liftRotateSeconds, style_.liftRotation));
  } else if (style_.liftTurns) {
    node_->setRotation(style_.liftRotation);
  }
  step->pickUpBoardTool(touchNode_, 0.f);
}

void SeasoningTool::onTouchEnded(engine::Node*, VoTouchEvent*) {
  CookingStep* step = stage_.getStep();
  if (!step) return;
  // Ends a lift still under way, which would otherwise compete with the flight home.
  node_->stopAllActions();
  CookingStep::FlyBack home;
  home.moveSeconds = style_.releaseMoveSeconds;
  home.moveType = style_.releaseMoveType;
  home.scaleSeconds = style_.releaseScaleSeconds;
  home.rotateSeconds = style_.releaseRotateSeconds;
  home.scale = style_.releaseScale;
  home.moveAfterTurn = style_.releaseMoveAfterTurn;
  // Runs on arrival, so a stage that closes or fills during the flight is judged as it stands
  // then.
  home.arrived = [this] {
    landed();
    // Landing turns the tool on again, which a step that is already handing over has switched off.
    if (stage_.isClosed()) {
      touchNode_->setEnabled(false, true);
      return;
    }
    if (stage_.isFull() && stage_.getSettings().onFullLanding) {
      // Switched off before the callback, so the tool cannot be taken again while the stage ends.
      touchNode_->setEnabled(false, true);
      stage_.getSettings().onFullLanding();
      return;
    }
    stage_.hintAgain();
  };
  step->flyBoardToolBack(touchNode_, home);
}
