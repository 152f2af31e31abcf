/*
 * Scrolls a target node so that the followed node stays at the middle of the window, shifted by an
 * offset and optionally kept within a world rectangle. init works out the scroll limits once from
 * the window size, and step repositions the target from them. There is no duration: the action is
 * done when the followed node stops running.
 */
#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

namespace engine {

Follow* Follow::create(Node* followedNode, const Rect& worldBoundary) {
  return createWithOffset(followedNode, 0.f, 0.f, worldBoundary);
}

Follow* Follow::createWithOffset(Node* followedNode, float xOffset, float yOffset,
                                 const Rect& worldBoundary) {
  return createAutoreleasedWith<Follow>(
      [&](Follow* follow) { return follow->init(followedNode, xOffset, yOffset, worldBoundary); });
}

bool Follow::init(Node* followedNode, float xOffset, float yOffset, const Rect& worldBoundary) {
  // step and isDone use followed_ unchecked, so a null node has to be refused here.
  if (!followedNode) {
    logPrint(LogPriority::WARN, "engine", "Follow: no node to follow");
    return false;
  }
  followed_ = followedNode;
  offset_ = Vec2(xOffset, yOffset);
  worldRect_ = worldBoundary;
  // An all-zero rectangle means no limits.
  boundarySet_ = worldBoundary != Rect::ZERO;
  boundaryFullyCovered_ = false;

  Size winSize = Director::getInstance()->getWinSize();
  fullScreenSize_ = Vec2(winSize.width, winSize.height);
  halfScreenSize_ = fullScreenSize_ * 0.5f + offset_;

  if (boundarySet_) {
    // The limits apply to the target's position, which moves opposite to the view, hence the
    // negation. A world from 0 to 2000 in a window 800 wide lets x run from -1200 to 0.
    leftBoundary_ = -(worldBoundary.getMaxX() - fullScreenSize_.x);
    rightBoundary_ = -worldBoundary.getMinX();
    topBoundary_ = -worldBoundary.getMinY();
    bottomBoundary_ = -(worldBoundary.getMaxY() - fullScreenSize_.y);
    // A world smaller than the view: hold it centred on that axis.
    if (rightBoundary_ < leftBoundary_) rightBoundary_ = leftBoundary_ = (leftBoundary_ + rightBoundary_) / 2.f;
    // A world 300 high from y 0 in a window of 600 gives top 0 and bottom 300; both become 150.
    // This also keeps each lower limit at or below its upper one, which std::clamp requires.
    if (topBoundary_ < bottomBoundary_) topBoundary_ = bottomBoundary_ = (topBoundary_ + bottomBoundary_) / 2.f;
    boundaryFullyCovered_ = topBoundary_ == bottomBoundary_ && leftBoundary_ == rightBoundary_;
  }
  return true;
}

Follow::~Follow() = default;

Follow* Follow::clone() const {
  // Goes through init again, so the clone's limits come from the window size at that time.
  return createWithOffset(followed_, offset_.x, offset_.y, worldRect_);
}

Follow* Follow::reverse() const { return clone(); }

void Follow::startWithTarget(Node* target) { Action::startWithTarget(target); }

void Follow::step(float) {
  if (!target_) return;
  Vec2 wanted = halfScreenSize_ - followed_->getPosition();
  if (boundarySet_) {
    if (boundaryFullyCovered_) return;
    wanted.x = std::clamp(wanted.x, leftBoundary_, rightBoundary_);
    wanted.y = std::clamp(wanted.y, bottomBoundary_, topBoundary_);
  }
  target_->setPosition(wanted);
}

bool Follow::isDone() const { return !followed_->isRunning(); }

}  // namespace engine
