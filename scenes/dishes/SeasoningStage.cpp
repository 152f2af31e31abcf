/*
 * Holds what the seasoning tools share: the grid over the target, the last stroke, the progress
 * and the finger hint. A tool asks passesTimeGate(), then passesPlaceGates(), then calls gain()
 * and addMark(), and ends with noteStroke(), which sets the time and point the next stroke's gates
 * compare with. The grid has to be built by rebuildGrid() before strokes on the target can pass,
 * unless a zone centre is set, which does without cells.
 */
#include "scenes/dishes/SeasoningStage.h"

#include <cmath>

#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"
#include "framework/VoBase.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/ProgressDefault.h"
#include "platform/VoUtils.h"
#include "scenes/dishes/CookingStep.h"

// For a size of 100 by 50 in 10 columns and 5 rows, (25, 31) gives 2 + 10 * 3 = 32. Columns are
// not bounded on their own: (-15, 31) gives -1 + 30 = 29, the last cell of the row below.
int SeasoningStage::cellOf(const engine::Vec2& point, const engine::Size& size, int columns, int rows) {
  if (columns <= 0 || rows <= 0 || size.width <= 0.f || size.height <= 0.f) return -1;
  const float cellWidth = size.width / static_cast<float>(columns);
  const float cellHeight = size.height / static_cast<float>(rows);
  // Truncation toward zero, as the grid has always been read: a point just left of or below the
  // outline still falls in the first column or row.
  // Counted in doubles: a point far off a tiny or huge target (a document scales it to anything)
  // is outside, not an overflow; a point that is no number fails the test.
  const double cell = std::trunc(static_cast<double>(point.x / cellWidth)) +
                      static_cast<double>(columns) * std::trunc(static_cast<double>(point.y / cellHeight));
  return cell >= 0.0 && cell < static_cast<double>(columns) * rows ? static_cast<int>(cell) : -1;
}

// The gap itself is enough: after a stroke at 1000 with a gap of 100, 1100 passes and 1099 does
// not.
bool SeasoningStage::isStrokeLateEnough(int64_t now, int64_t lastTime, int64_t gap) { return now - lastTime >= gap; }

bool SeasoningStage::isStrokeFarEnough(const engine::Vec2& point, const engine::Vec2& lastPoint, float minDistance) {
  return point.distance(lastPoint) >= minDistance;
}

void SeasoningStage::rebuildGrid() {
  if (!target_) {
    cells_.clear();
    return;
  }
  GameUtils::initBubble(target_, settings_.columns, settings_.rows, cells_, settings_.targetShown);
}

// With a target the converted point is handed out even when the result is -1, so the caller can
// still measure the distance.
int SeasoningStage::cellAtWorld(const engine::Vec2& worldPoint, engine::Vec2* inTarget) const {
  if (!target_) return -1;
  const engine::Vec2 point = target_->convertToNodeSpace(worldPoint);
  if (inTarget) *inTarget = point;
  const int cell = cellOf(point, target_->getContentSize(), settings_.columns, settings_.rows);
  // Keeps the result a valid index when the grid is empty or shorter than the settings say.
  return cell < static_cast<int>(cells_.size()) ? cell : -1;
}

// A zone centre wins over a zone node, and that over the target. The circle leaves out its own
// edge.
bool SeasoningStage::isOverTarget(const engine::Vec2& worldPoint) const {
  if (settings_.zoneCentre) {
    return worldPoint.distance(CookingStep::worldPositionOf(settings_.zoneCentre)) < settings_.zoneRadius;
  }
  return CookingStep::isWorldPointOn(zone_ ? zone_ : target_, worldPoint);
}

bool SeasoningStage::passesTimeGate() const {
  return isStrokeLateEnough(VoUtils::millisecond(), lastTime_, settings_.strokeGapMilliseconds);
}

// With a zone centre the points are world points, otherwise points of the target's space; the last
// stroke must have been noted in the same space for the distance to mean anything. The output is
// written only on success.
bool SeasoningStage::passesPlaceGates(const engine::Vec2& worldPoint, float minDistance, engine::Vec2& inTarget) {
  if (settings_.zoneCentre) {
    if (!isStrokeFarEnough(worldPoint, lastPoint_, minDistance) || !isOverTarget(worldPoint)) return false;
    inTarget = worldPoint;
    return true;
  }
  engine::Vec2 point;
  const int cell = cellAtWorld(worldPoint, &point);
  if (!isStrokeFarEnough(point, lastPoint_, minDistance)) return false;
  // A negative value marks a cell that takes no stroke. A cell already at 1 still passes, so
  // marking records the place without closing it.
  if (cell < 0 || cells_[static_cast<size_t>(cell)] < 0) return false;
  if (settings_.marksCells && cells_[static_cast<size_t>(cell)] == 0) cells_[static_cast<size_t>(cell)] = 1;
  inTarget = point;
  return true;
}

void SeasoningStage::noteStroke(const engine::Vec2& inTarget) {
  lastTime_ = VoUtils::millisecond();
  lastPoint_ = inTarget;
}

// The bound stops further gains but does not trim the last: with a bound of 100, 90 plus 20
// becomes 110 and then stays. At exactly 100 only atBoundToo lets one more in. The bar and the
// callback are served even when nothing was added.
void SeasoningStage::gain(float amount, engine::Node* node, engine::Touch* touch, bool bounded, bool atBoundToo) {
  const float bound = settings_.gainBound;
  if (!bounded || bound <= 0.f || progress_ < bound || (atBoundToo && progress_ == bound)) progress_ += amount;
  if (bar_) bar_->setPercentage(progress_);
  if (settings_.onGain) settings_.onGain(node, touch);
}

// Null means no mark was laid, so the caller must test the result before animating it.
VoSprite* SeasoningStage::addMark(const std::string& image, const engine::Vec2& worldPoint) {
  if (!markLayer_) return nullptr;
  VoSprite* mark = VoSprite::create(image.c_str(), true);
  if (!mark) {
    engine::log("SeasoningStage: no mark picture \"%s\"; the stroke leaves none", image.c_str());
    return nullptr;
  }
  mark->setPosition(markLayer_->convertToNodeSpace(worldPoint));
  if (settings_.markZOrder) {
    // Each mark takes the current order and raises it by one, so a later mark lies over an earlier
    // one.
    markLayer_->addChild(mark, (*settings_.markZOrder)++);
  } else {
    markLayer_->addChild(mark);
  }
  return mark;
}

void SeasoningStage::stopHint() {
  if (step_) step_->stopFingerTip();
}

// Both positions are read anew at each call, so the hint follows nodes that have moved since the
// last one.
void SeasoningStage::hintAgain() {
  if (!step_ || isFull() || !settings_.hintFrom || !settings_.hintTo) return;
  step_->playFingerTip(settings_.hintFrom->getPositionWorld(), settings_.hintTo->getPositionWorld(), settings_.hintDelay,
                       settings_.hintPause, true, settings_.hintCount, settings_.hintSpeed);
}
