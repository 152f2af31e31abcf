/*
 * Turns the raw touches of a node into taps, double taps, drags and pinches, and reports them
 * through callbacks. touchBegan tests whether the node takes the touch and records where it
 * started; touchMoved drags or reports from there, and touchEnded picks the closing callback. The
 * touches* methods follow a second finger for zooming and turning. One touch id is shared by all
 * nodes as a lock, and since callbacks may take the node off the tree, handlers compare a count of
 * exits after a callback before they go on.
 */
#include "framework/VoBase.h"

#include <cmath>
#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchInput.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"
#include "platform/VoUtils.h"

// The id of the touch a node has taken, or -1 when the lock is free.
int VoBase::globalMovingTouchId = -1;
int VoBase::endTouchCounter_ = 0;

namespace {

// An effect asked at a framework node's centre goes to the middle of its content rectangle,
// which the utilities below the framework cannot see. Installed while this file is initialised:
// it is linked in whenever a framework node can exist.
engine::Vec2 contentCentre(engine::Node* node) {
  if (VoBase* base = VoBase::convertToVoBase(node)) {
    const engine::Rect r = base->getContentRectInNode();
    return engine::Vec2(r.getMidX(), r.getMidY());
  }
  const engine::Size size = node->getContentSize();
  return engine::Vec2(size.width / 2.f, size.height / 2.f);
}

// The comma expression makes the call during static initialisation and then yields true; the
// constant exists to carry that call.
const bool contentCentreInstalled = (VoUtils::setContentCentreFinder(&contentCentre), true);

// A drag turns only after a step of more than this many points along an axis.
constexpr float kTurnStep = 20.f;
// A touch stays a tap while it stays strictly within this many world points on each axis.
constexpr float kTapTolerance = 15.f;

// A callback may remove the node (or its parent) and drop the last reference to it; the handler
// that called it still reads the node, so the node lives until the handler returns.
using NodeHold = const engine::RefPtr<engine::Node>;

}  // namespace

VoBase::VoBase() = default;

VoBase::~VoBase() {
  // The node's own destructor runs after this one; anything that calls back into the mixin must be
  // gone before the mixin is.
  stopFollowing();
  removeTouchEventListener();
  followingNode_ = nullptr;
  userRef_ = nullptr;
}

// ----- dispatch hooks -----

bool VoBase::doEventTouchAble(engine::Node* node, VoTouchEvent* event) {
  // With no callback set the answer is yes, so a node needs none to accept touches.
  const VoTouchAbleCallback callback = onTouchAble_;
  return callback ? callback(node, event) : true;
}

// The callbacks are copied before they run: one may replace itself.
void VoBase::doEventClick(engine::Node* node, VoTouchEvent* event) {
  if (const VoTouchCallback callback = onClick_) callback(node, event);
}

void VoBase::doEventDblClick(engine::Node* node, VoTouchEvent* event) {
  if (const VoTouchCallback callback = onDoubleClick_) callback(node, event);
}

bool VoBase::doEventWillMoveTo(engine::Node* node, VoTouchEvent* event) {
  const VoTouchAbleCallback callback = onWillMoveTo_;
  return callback ? callback(node, event) : true;
}

void VoBase::doEventMoving(engine::Node* node, VoTouchEvent* event) {
  if (const VoTouchCallback callback = onMoving_) callback(node, event);
}

void VoBase::doEventMoveEnded(engine::Node* node, VoTouchEvent* event) {
  if (const VoTouchCallback callback = onMoveEnded_) callback(node, event);
}

void VoBase::doEventSelected(engine::Node* node, bool selected) {
  if (const VoSelectedCallback callback = onSelected_) callback(node, selected);
}

void VoBase::doEventTouchEnded(engine::Node* node, VoTouchEvent* event) {
  if (const VoTouchCallback callback = onTouchEnded_) callback(node, event);
}

void VoBase::doEventTouchCancelled(engine::Node* node, VoTouchEvent* event) {
  if (const VoTouchCallback callback = onTouchCancelled_) callback(node, event);
}

void VoBase::doOnEnter() { autoAddTouchEventListener(); }

// Handlers note exits_ before a callback and check it afterwards. A counter also shows an exit
// when the node was put back on the tree before the callback returned, which isRunning would miss.
void VoBase::doOnExit() {
  // A node off the tree never hears the end of its touch: the touch and the one-node lock are
  // let go now, whether or not the listeners stay registered.
  ++exits_;
  resetVariable();
  if (!autoRegisterTouchEventListener_) return;
  removeTouchEventListener();
}

// ----- node and kind -----

engine::Node* VoBase::nodeInstance() const {
  // The mixin is not a node itself, so this casts across to the node part of the same object and
  // keeps the result. While the mixin is being constructed the cast gives null; null is not kept
  // as an answer, so a later call tries again.
  if (!node_) node_ = dynamic_cast<engine::Node*>(const_cast<VoBase*>(this));
  return node_;
}

VoBase* VoBase::convertToVoBase(engine::Node* node) { return dynamic_cast<VoBase*>(node); }

int VoBase::nodeVoInstanceType(engine::Node* node) {
  VoBase* base = convertToVoBase(node);
  return base ? base->voInstanceType_ : 0;
}

int VoBase::getVoInstanceType() const { return voInstanceType_; }

// ----- callbacks -----

void VoBase::updateClickAble() { setClickAble(static_cast<bool>(onClick_) || static_cast<bool>(onDoubleClick_)); }

// The switch follows the callbacks: setting one of the three turns dragging on, and clearing the
// last turns it off, even if setMoveAble had turned it on directly.
void VoBase::updateMoveAble() {
  setMoveAble(static_cast<bool>(onMoving_) || static_cast<bool>(onWillMoveTo_) ||
              static_cast<bool>(onMoveEnded_));
}

void VoBase::setOnTouchAble(const VoTouchAbleCallback& callback) { onTouchAble_ = callback; }

// Recomputes the switch from both click callbacks, which also replaces a value set by
// setClickAble, setZoomAble or setRotateAble.
void VoBase::setOnClick(const VoTouchCallback& callback) {
  onClick_ = callback;
  updateClickAble();
}

void VoBase::setOnDoubleClick(const VoTouchCallback& callback) {
  onDoubleClick_ = callback;
  updateClickAble();
}

void VoBase::setOnWillMoveTo(const VoTouchAbleCallback& callback) {
  onWillMoveTo_ = callback;
  updateMoveAble();
}

void VoBase::setOnMoving(const VoTouchCallback& callback) {
  onMoving_ = callback;
  updateMoveAble();
}

void VoBase::setOnMoveEnded(const VoTouchCallback& callback) {
  onMoveEnded_ = callback;
  updateMoveAble();
}

void VoBase::setOnSelected(const VoSelectedCallback& callback) { onSelected_ = callback; }
void VoBase::setOnTouchEnded(const VoTouchCallback& callback) { onTouchEnded_ = callback; }
void VoBase::setOnTouchCancelled(const VoTouchCallback& callback) { onTouchCancelled_ = callback; }

// ----- switches -----

void VoBase::setClickAble(bool on) {
  clickAble_ = on;
  engine::Node* node = nodeInstance();
  // A node already running has passed doOnEnter, so its listener is added here. Switching off
  // leaves the listener in place, because touchBegan tests the switches for each touch.
  if (on && node && node->isRunning()) autoAddTouchEventListener();
}

void VoBase::setMoveAble(bool on) {
  moveAble_ = on;
  engine::Node* node = nodeInstance();
  if (on && node && node->isRunning()) autoAddTouchEventListener();
}

void VoBase::setZoomAble(bool on, bool atCenter) {
  zoomAble_ = on;
  // Zooming and turning share this flag, so the later of the two calls decides it for both.
  pinchAtCenter_ = atCenter;
  if (on) {
    // touchBegan refuses a node that is neither clickable nor movable, and a pinch needs a first
    // touch that was taken. Switching zoom off does not take this back.
    clickAble_ = true;
    engine::Node* node = nodeInstance();
    if (node && node->isRunning()) autoAddTouchEventListener();
  }
}

void VoBase::setRotateAble(bool on, bool atCenter) {
  rotateAble_ = on;
  pinchAtCenter_ = atCenter;
  if (on) {
    clickAble_ = true;
    engine::Node* node = nodeInstance();
    if (node && node->isRunning()) autoAddTouchEventListener();
  }
}

void VoBase::setCustomizeTouchRect(const engine::Rect& rect, bool inNode) {
  customizeTouchRect_ = rect;
  customizeTouchRectInNode_ = inNode;
  customizeTouchRectEnabled_ = true;
}

// The hole is looked at only together with a custom touch rectangle and in the same space, so
// setting it alone changes nothing.
void VoBase::setCustomizeHollowTouchRect(const engine::Rect& rect) {
  customizeHollowTouchRect_ = rect;
  customizeHollowTouchRectEnabled_ = true;
}

// ----- hit test -----

bool VoBase::containsTouchLocation(engine::Touch* touch) {
  engine::Node* node = nodeInstance();
  if (!node || !touch) return false;
  if (customizeTouchRectEnabled_) {
    engine::Vec2 p = customizeTouchRectInNode_ ? node->convertToNodeSpace(touch->getLocation())
                                               : touch->getLocation();
    if (!customizeTouchRect_.containsPoint(p)) return false;
    // With a touch rectangle of 100 by 100 at the origin and a hole of 20 by 20 at (40, 40), a
    // touch at (10, 10) hits and one at (50, 50) misses.
    return !(customizeHollowTouchRectEnabled_ && customizeHollowTouchRect_.containsPoint(p));
  }
  return getContentRectInNode().containsPoint(node->convertToNodeSpace(touch->getLocation()));
}

// ----- events -----

engine::Vec2 VoBase::touchInParent(engine::Touch* touch) const {
  engine::Node* node = nodeInstance();
  engine::Node* parent = node ? node->getParent() : nullptr;
  // Without a parent or a touch the last known point stands in, so the deltas built from it do not
  // jump.
  if (!parent || !touch) return lastPointInParent_;
  return parent->convertToNodeSpace(touch->getLocation());
}

// The caller owns the result. Building an event also widens the recorded maximum: for a touch that
// began at x 100, was reported at 130 and is now at 120, the delta is 20, the delta from the last
// point -10 and the maximum 30. The last points must therefore be updated after the event is
// built, not before.
VoTouchEvent* VoBase::newTouchEvent(engine::Touch* touch) {
  auto* event = new VoTouchEvent();
  engine::Vec2 world = touch ? touch->getLocation() : lastPointInWorld_;
  engine::Vec2 inParent = touchInParent(touch);
  event->point = inParent;
  event->deltaInParent = inParent - startPointInParent_;
  event->deltaInWorld = world - startPointInWorld_;
  maxDeltaInWorld_.x = std::max(maxDeltaInWorld_.x, std::fabs(event->deltaInWorld.x));
  maxDeltaInWorld_.y = std::max(maxDeltaInWorld_.y, std::fabs(event->deltaInWorld.y));
  event->maxDeltaInWorld = maxDeltaInWorld_;
  event->deltaFromLast = world - lastPointInWorld_;
  event->deltaFromTurn = world - turnPointInWorld_;
  event->elapsed = VoUtils::millisecond() - touchStartTime_;
  event->touch = touch;
  event->base = this;
  return event;
}

bool VoBase::hasPressedLook() const {
  // This has to match the test at the end of touchBegan: the endings use it to decide whether a
  // pressed look was put on that must come off.
  bool suffix = selectedSpriteSuffix_ != nullptr;
  return (clickAble_ && (clickEffect_ || suffix)) || (moveAble_ && (moveEffect_ || suffix));
}

bool VoBase::touchBegan(engine::Touch* touch, engine::Event*) {
  engine::Node* node = nodeInstance();
  // All the refusals up to the hit test come before the first write, so a refused touch leaves a
  // touch already running on this node as it was.
  if (!node || !touch) return false;
  if (!moveAble_ && !clickAble_) return false;
  if (!enabled_) return false;
  if (!invisibleTouchAble_ && !VoUtils::isVisibleInParent(node)) return false;
  const int id = touch->getID();
  // The lock stops a second finger from taking another node, if that node asks for it. The same
  // finger id passes, so several nodes under one finger can take the touch.
  if (globalMovingTouchId != -1 && globalMovingTouchId != id && touchOneNodeOnce_) return false;
  if (touching_ || multiTouched_) return false;
  if (!containsTouchLocation(touch)) return false;

  touchId_ = firstTouchId_ = id;
  secondTouchId_ = -1;
  touching_ = true;
  touchAborted_ = false;
  globalMovingTouchId = id;

  // The starting points must be set before the first event is built, since its deltas are measured
  // from them and come out as zero.
  startPosition_ = node->getPosition();
  startPointInParent_ = lastPointInParent_ = touchInParent(touch);
  maxDeltaInWorld_ = engine::Vec2::ZERO;
  startPointInWorld_ = lastPointInWorld_ = turnPointInWorld_ = touch->getLocation();
  touchStartTime_ = VoUtils::millisecond();
  firstMove_ = true;
  isClick_ = true;
  pinchLastDistance_ = pinchLastAngle_ = 0.0;

  std::unique_ptr<VoTouchEvent> event(newTouchEvent(touch));
  const unsigned exits = exits_;
  const bool accepted = doEventTouchAble(node, event.get());
  event.reset();
  // Gone from the tree inside its callback: leaving reset the touch, and nothing holds it now.
  if (leftTreeSince(exits)) return false;
  // The callback may refuse the touch or abort it itself; in both cases the lock is freed before a
  // pressed look is shown.
  if (!accepted || touchAborted_) {
    touching_ = false;
    touchId_ = -1;
    globalMovingTouchId = -1;
    multiTouched_ = false;
    return accepted;
  }
  if (clickAble_ && (clickEffect_ || selectedSpriteSuffix_)) {
    setEffect(true);
  } else if (moveAble_ && (moveEffect_ || selectedSpriteSuffix_)) {
    setEffect(true);
  }
  return true;
}

void VoBase::touchMoved(engine::Touch* touch, engine::Event*) {
  engine::Node* node = nodeInstance();
  // A touch given up on leaving the tree stays given up when the node comes back.
  if (!node || !touch || !touching_) return;
  const engine::Vec2 world = touch->getLocation();
  const engine::Vec2 inParent = touchInParent(touch);

  if (!pinching_ && !touchAborted_) {
    // Once false this stays false for the rest of the touch: a finger that moved 15 points away
    // and came back is no longer a tap, while one that stayed within 14 still is.
    if (isClick_) {
      isClick_ = !multiTouched_ && std::fabs(world.x - startPointInWorld_.x) < kTapTolerance &&
                 std::fabs(world.y - startPointInWorld_.y) < kTapTolerance;
    }
    bool moveRefused = false;
    if (moveAble_) {
      std::unique_ptr<VoTouchEvent> event(newTouchEvent(touch));
      // The event was built first, so its distance from the turn is measured from the turn known
      // before this step.
      trackTurn(world);
      const unsigned exits = exits_;
      // With neither axis enabled the node is not moved here; the callback receives the finger's
      // point and may act on it.
      if (!horizontalMove_ && !verticalMove_) {
        event->point = inParent;
        doEventMoving(node, event.get());
        if (leftTreeSince(exits)) return;
      } else {
        // The event carries the proposed position, and it is read back after the callback, so the
        // callback can adjust where the node goes as well as refuse.
        event->point = dragPosition(node, inParent);
        const bool go = doEventWillMoveTo(node, event.get());
        if (leftTreeSince(exits)) return;
        // The callback may also have switched dragging off or aborted the touch, so both are
        // checked again before the node moves.
        if (!go || !moveAble_ || touchAborted_) {
          moveRefused = true;
        } else {
          node->setPosition(event->point);
          doEventMoving(node, event.get());
          if (leftTreeSince(exits)) return;
        }
      }
    }
    if (!moveRefused && clickAble_ && !isClick_ && !moveAble_ &&
        (clickEffect_ || selectedSpriteSuffix_)) {
      // A tap that wandered off loses its pressed look.
      setEffect(selected_);
    }
  }
  // Updated last, because the event, the turn and the relative drag above are measured from the
  // previous point. This happens during a pinch too, where touchesMoved takes the point as the
  // first finger's place.
  lastPointInParent_ = inParent;
  lastPointInWorld_ = world;
}

// Each step is judged alone. Moving right, a step from x 300 to 275 turns the direction and makes
// 300 the turn point, while a step to 285 changes nothing. The first step just sets the
// directions, as there is nothing yet to turn from.
void VoBase::trackTurn(const engine::Vec2& world) {
  const float dx = world.x - lastPointInWorld_.x;
  const float dy = world.y - lastPointInWorld_.y;
  bool up = movingUp_;
  bool right = movingRight_;
  if (dy > kTurnStep) up = true;
  else if (dy < -kTurnStep) up = false;
  if (dx > kTurnStep) right = true;
  else if (dx < -kTurnStep) right = false;
  if (!firstMove_ && (up != movingUp_ || right != movingRight_)) {
    turnPointInWorld_ = lastPointInWorld_;
  }
  movingUp_ = up;
  movingRight_ = right;
  firstMove_ = false;
}

engine::Vec2 VoBase::dragPosition(engine::Node* node, const engine::Vec2& inParent) const {
  const engine::Vec2 current = node->getPosition();
  float x, y;
  // A relative drag adds the last step to where the node is now, so it keeps a change made by
  // other code meanwhile. An absolute drag counts from the start: a node at x 50 touched at 200
  // goes to 80 when the finger is at 230.
  if (relativeMove_) {
    x = horizontalMove_ ? current.x + (inParent.x - lastPointInParent_.x) : current.x;
    y = verticalMove_ ? current.y + (inParent.y - lastPointInParent_.y) : current.y;
  } else {
    x = horizontalMove_ ? startPosition_.x + (inParent.x - startPointInParent_.x) : startPosition_.x;
    y = verticalMove_ ? startPosition_.y + (inParent.y - startPointInParent_.y) : startPosition_.y;
  }
  // A rectangle with no width and no height means no limits. If just one of them is zero, that
  // axis is held at the rectangle's minimum.
  if (moveAbleRect_.size.width != 0.f || moveAbleRect_.size.height != 0.f) {
    const float minX = moveAbleRect_.getMinX();
    const float minY = moveAbleRect_.getMinY();
    x = std::min(std::max(x, minX), minX + moveAbleRect_.size.width);
    y = std::min(std::max(y, minY), minY + moveAbleRect_.size.height);
  }
  return engine::Vec2(x, y);
}

void VoBase::touchEnded(engine::Touch* touch, engine::Event*) {
  // An aborted touch is not ended by its own finger; endThisTouch lowers the flag for the one call
  // it makes itself.
  if (touchAborted_ || !touching_) return;
  engine::Node* node = nodeInstance();
  if (!node) return;
  if (hasPressedLook()) setEffect(selected_);

  std::unique_ptr<VoTouchEvent> event(newTouchEvent(touch));
  const unsigned exits = exits_;
  // A tap goes to the click callbacks even on a movable node, so the move-ended callback runs for
  // a clickable node only when the touch was no longer a tap.
  if (clickAble_ && isClick_) {
    if (!multiTouched_ && enabled_) {
      const int64_t now = VoUtils::millisecond();
      // With a limit of 300 ms, taps at 1000 and 1250 make a click and then a double click: the
      // first tap is reported at once, without waiting for a second. The time is stored after a
      // double click too, so a quick third tap is another double click.
      if (now - lastClickTime_ <= doubleClickSpeed_ && onDoubleClick_) {
        doEventDblClick(node, event.get());
      } else {
        doEventClick(node, event.get());
      }
      lastClickTime_ = now;
    }
  } else if (moveAble_) {
    doEventMoveEnded(node, event.get());
  }
  if (leftTreeSince(exits)) return;
  // The touch and the lock are let go before the last callback, so code it runs finds the node
  // free.
  if (globalMovingTouchId == touchId_) globalMovingTouchId = -1;
  touching_ = false;
  touchId_ = -1;
  multiTouched_ = false;
  doEventTouchEnded(node, event.get());
}

void VoBase::touchCancelled(engine::Touch* touch, engine::Event* event) {
  engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "touchCancelled",
                   "touch cancelled");
  if (engine::Node* node = nodeInstance()) {
    std::unique_ptr<VoTouchEvent> record(newTouchEvent(touch));
    const unsigned exits = exits_;
    doEventTouchCancelled(node, record.get());
    if (leftTreeSince(exits)) return;
  }
  // The ordinary end does the cleaning up, so unless the touch was aborted or already over, the
  // ended callback follows the cancelled one.
  touchEnded(touch, event);
}

void VoBase::touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
  // A second finger counts only while this node holds a first touch, and just one is taken per
  // touch.
  if (!touching_ || !(zoomAble_ || rotateAble_) || secondTouchId_ != -1) return;
  engine::Touch* second = nullptr;
  for (engine::Touch* t : touches) {
    if (t && t->getID() != firstTouchId_) {
      second = t;
      break;
    }
  }
  if (!second) return;
  secondTouchId_ = second->getID();
  pinching_ = true;
  multiTouched_ = true;
  // From here on the touch can no longer end as a tap, even after the second finger is lifted.
  isClick_ = false;
  engine::Node* node = nodeInstance();
  if (!node || !pinchAtCenter_ || node->isIgnoreAnchorPointForPosition()) return;
  const engine::Size size = node->getContentSize();
  // A node of no size has no anchor fraction to move to.
  if (size.width == 0.f || size.height == 0.f) return;
  const engine::Vec2 a = node->convertToNodeSpace(lastPointInWorld_);
  const engine::Vec2 b = node->convertToNodeSpace(second->getLocation());
  const engine::Vec2 middle = a.getMidpoint(b);
  // The middle is converted while the old anchor still applies. Placing the node there and moving
  // the anchor to the same spot keeps the picture still: in a node of 200 by 100, fingers at (50,
  // 50) and (150, 50) give an anchor of (0.5, 0.5).
  const engine::Vec2 world = node->convertToWorldSpace(middle);
  engine::Node* parent = node->getParent();
  node->setPosition(parent ? parent->convertToNodeSpace(world) : world);
  node->setAnchorPoint(engine::Vec2(middle.x / size.width, middle.y / size.height));
}

void VoBase::touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
  if (!touching_ || !pinching_ || touchAborted_) return;
  engine::Touch* second = nullptr;
  for (engine::Touch* t : touches) {
    if (t && t->getID() == secondTouchId_) {
      second = t;
      break;
    }
  }
  if (!second) return;
  engine::Node* node = nodeInstance();
  if (!node) return;
  const engine::Vec2 location = second->getLocation();
  const double ddx = static_cast<double>(location.x) - lastPointInWorld_.x;
  const double ddy = static_cast<double>(location.y) - lastPointInWorld_.y;
  const double d = std::sqrt(ddx * ddx + ddy * ddy);
  // Zero means not measured yet: the first move of a pinch records the distance, and scaling
  // starts with the second.
  if (pinchLastDistance_ == 0.0) {
    pinchLastDistance_ = d;
    return;
  }
  if (zoomAble_) {
    const double width = engine::Director::getInstance()->getWinSize().width;
    // In a window 1000 wide, fingers going from 200 to 300 apart give a factor of 1.2. It
    // multiplies the current scale, so the changes build up from move to move.
    const float f = static_cast<float>((d - pinchLastDistance_) / width * 2.0 + 1.0);
    // The limits apply to the size and the sign is put back, so a mirrored node stays mirrored:
    // with a minimum of 0.5, a scale of -0.2 becomes -0.5.
    auto clampScale = [this](float s) {
      const float magnitude = std::min(std::max(std::fabs(s), zoomMinScale_), zoomMaxScale_);
      return s < 0.f ? -magnitude : magnitude;
    };
    const float sx = clampScale(f * node->getScaleX());
    if (node->getScaleX() == node->getScaleY()) {
      node->setScale(sx);
    } else {
      const float sy = clampScale(f * node->getScaleY());
      node->setScaleX(sx);
      node->setScaleY(sy);
    }
  }
  // Two fingers on one point have no direction; turning by it would make the rotation NaN.
  if (rotateAble_ && (ddx != 0.0 || ddy != 0.0)) {
    const float dx = static_cast<float>(ddx);
    const float dy = static_cast<float>(ddy);
    // The arc tangent of absolute values gives 0 to 90 degrees, and the signs then choose the
    // quadrant: for dx -10 and dy 10, 45 becomes 135.
    double a = std::atan(std::fabs(dy) / std::fabs(dx)) * 57.29578;
    if (dy > 0 && dx < 0) a = 180.0 - a;
    else if (dy < 0 && dx < 0) a = 180.0 + a;
    else if (dx > 0 && dy < 0) a = 360.0 - a;
    if (pinchLastAngle_ == 0.0) {
      pinchLastAngle_ = a;
    } else {
      // The change of angle is subtracted and the result brought back into one turn. At rotation
      // 10, going from 30 to 50 degrees gives -10, stored as 350. Crossing zero works too: at
      // rotation 100, going from 359 to 1 gives 458, stored as 98.
      float r = static_cast<float>(node->getRotation() - (a - pinchLastAngle_));
      if (r > 360.f) r -= 360.f;
      else if (r < 0.f) r += 360.f;
      node->setRotation(r);
      pinchLastAngle_ = a;
    }
  }
  pinchLastDistance_ = d;
}

void VoBase::touchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {
  // The pinch stops whichever finger was lifted. secondTouchId_ is kept, so no new pinch starts
  // until the next touchBegan clears it, but the first finger can drag again.
  pinching_ = false;
  pinchLastDistance_ = pinchLastAngle_ = 0.0;
}

void VoBase::touchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) {
  engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "touchesCancelled",
                   "touches cancelled");
  touchesEnded(touches, event);
}

// ----- early end -----

void VoBase::endThisTouch(engine::Touch* touch) {
  // Set at once, so moves and the finger's own end are ignored until the scheduled call ends the
  // touch.
  touchAborted_ = true;
  engine::Node* node = nodeInstance();
  if (!node || !touch) return;
  // The call runs later, when the engine's touch may have changed or gone, so it works on a copy
  // it owns.
  auto copy = engine::RefPtr<engine::Touch>::adopt(new engine::Touch(*touch));
  ++endTouchCounter_;
  // The counter gives each request its own key, so the scheduler does not take two of them for the
  // same task.
  const std::string key = VoUtils::stringAddInt("EndTouchId", endTouchCounter_, 1);
  // Scheduled on the node, so that a node destroyed first takes the call with it.
  engine::Director::getInstance()->getScheduler()->schedule(
      [this, copy](float) {
        NodeHold hold(nodeInstance());
        // touchEnded returns at once while the flag is set, so it is lowered for this call and
        // raised again afterwards. That last write needs the node alive, which the hold ensures.
        touchAborted_ = false;
        touchEnded(copy.get(), nullptr);
        touchAborted_ = true;
      },
      node, 0.f, 0, 0.f, false, key);
}

void VoBase::cancelThisTouch(engine::Touch*) {
  // Unlike endThisTouch this drops the touch immediately and runs no ended callback: with
  // touching_ cleared, later moves and the end return at once.
  if (hasPressedLook()) setEffect(selected_);
  touchAborted_ = true;
  resetVariable();
}

void VoBase::onAdStartedTouchEnd() {
  // An idle node, or one whose touch was already aborted, is left alone, so the same touch is not
  // scheduled to end twice.
  if (!touching_ || touchAborted_) return;
  std::vector<engine::Touch*> touches = engine::TouchInput::getAllTouches();
  if (!touches.empty()) endThisTouch(touches.front());
}

void VoBase::resetVariable() {
  // The lock is freed only if it carries this node's touch id, so an idle node leaving the tree
  // does not free a touch held elsewhere.
  if (globalMovingTouchId == touchId_) globalMovingTouchId = -1;
  touching_ = false;
  touchId_ = -1;
  multiTouched_ = false;
  pinching_ = false;
  pinchLastDistance_ = pinchLastAngle_ = 0.0;
}

// ----- enabled and user data -----

void VoBase::setEnabled(bool enabled, bool recursive) {
  // New touches are refused from now on. One already running goes on, but its tap is no longer
  // reported when it ends.
  enabled_ = enabled;
  if (!recursive) return;
  if (engine::Node* node = nodeInstance()) {
    for (engine::Node* child : node->getChildren()) {
      // The descent goes through framework children only: below a plain child, framework nodes are
      // not reached and keep their state.
      if (VoBase* base = convertToVoBase(child)) base->setEnabled(enabled, true);
    }
  }
}

void VoBase::setUserRef(engine::Ref* object) { userRef_ = object; }
