/*
 * Converts position, scale and rotation between world space and the spaces of nodes, and uses this
 * to keep a node on the one it follows. The calls named From give values for this node inside its
 * own parent, ready to be set on it; the calls named In express this node as seen from the other.
 * followNode registers updateFollow with the scheduler under this object's address, so
 * stopFollowing has to run before the object goes away.
 */
#include "framework/VoNodeSpaces.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Node.h"
#include "framework/VoBase.h"
#include "platform/VoUtils.h"

using engine::Node;
using engine::Vec2;

namespace {

// A node's position is given in its parent's space, so the parent converts it; without a parent it
// already counts as a world position.
Vec2 worldPositionOf(const Node* node) {
  Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

Vec2 divided(const Vec2& a, const Vec2& b) { return Vec2(a.x / b.x, a.y / b.y); }

}  // namespace

// The header only forward-declares engine::Node; the RefPtr member is built and destroyed here,
// where the type is complete.
VoNodeSpaces::VoNodeSpaces() = default;
VoNodeSpaces::~VoNodeSpaces() = default;

// Every spaces part is the part of a VoBase (its constructor is open to VoBase alone).
Node* VoNodeSpaces::hostNode() const { return static_cast<const VoBase&>(*this).nodeInstance(); }

// ----- following -----

void VoNodeSpaces::followNode(Node* node, const Vec2& offset, bool followScale,
                              bool followRotation) {
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  // Registered once only: following another node while already following just swaps the target and
  // options below.
  if (node && !following_) {
    scheduler->scheduleUpdate([this](float) { updateFollow(); }, this, 0, false);
    following_ = true;
  } else if (!node && following_) {
    scheduler->unscheduleUpdate(this);
    following_ = false;
  }
  followOffset_ = offset;
  // Held, so that a followed node removed and freed meanwhile never leaves a dangling pointer.
  followingNode_ = node;
  followScale_ = followScale;
  followRotation_ = followRotation;
}

void VoNodeSpaces::stopFollowing() {
  // Leaves following_ and the held node as they are, which suits teardown; followNode(nullptr) is
  // the call that resets them.
  if (engine::Director* director = engine::Director::peekInstance()) {
    if (following_) director->getScheduler()->unscheduleUpdate(this);
  }
}

void VoNodeSpaces::updateFollow() {
  Node* node = hostNode();
  // The per-frame call stays registered while either node is not running, so following resumes by
  // itself.
  if (!node || !followingNode_ || !followingNode_->isRunning() || !node->isRunning()) return;
  // The offset is added in this node's parent space. With an unscaled, unrotated parent at world
  // (20, 10), a target at world (100, 50) becomes (80, 40), and an offset of (0, 5) makes it (80,
  // 45).
  const Vec2 target = getPositionFromNode(followingNode_) + followOffset_;
  if (node->getPosition() != target) node->setPosition(target);
  if (followScale_) {
    const Vec2 s = getScaleFromNode(followingNode_);
    if (s.x != node->getScaleX() || s.y != node->getScaleY()) {
      node->setScaleX(s.x);
      node->setScaleY(s.y);
    }
  }
  if (followRotation_) {
    const Vec2 r = getRotationFromNodeXY(followingNode_);
    if (r.x != node->getRotationSkewX()) node->setRotationSkewX(r.x);
    if (r.y != node->getRotationSkewY()) node->setRotationSkewY(r.y);
  }
}

// ----- spaces -----

Vec2 VoNodeSpaces::getPositionWorld() const {
  Node* node = hostNode();
  return node ? worldPositionOf(node) : Vec2::ZERO;
}

void VoNodeSpaces::setPositionWorld(const Vec2& point) {
  Node* node = hostNode();
  if (!node || !node->getParent()) return;
  node->setPosition(node->getParent()->convertToNodeSpace(point));
}

Vec2 VoNodeSpaces::getPositionInNode(Node* other) const {
  return other ? other->convertToNodeSpace(getPositionWorld()) : getPositionWorld();
}

Vec2 VoNodeSpaces::getPositionFromNode(Node* other) const {
  Node* node = hostNode();
  if (!node || !other) return Vec2::ZERO;
  const Vec2 world = worldPositionOf(other);
  Node* parent = node->getParent();
  return parent ? parent->convertToNodeSpace(world) : world;
}

void VoNodeSpaces::setPositionFromNode(Node* other) {
  // A node without a parent is ignored here, although getPositionFromNode would take its position
  // as a world one.
  if (other && other->getParent()) setPositionWorld(worldPositionOf(other));
}

Vec2 VoNodeSpaces::getScaleFromNode(Node* other) const {
  Node* node = hostNode();
  // Dividing by the parent's world scale cancels what the parent will apply again: a target at 3
  // under a parent at 1.5 needs a local scale of 2.
  return divided(VoUtils::getNodeToWorldScale(other),
                 VoUtils::getNodeToWorldScale(node ? node->getParent() : nullptr));
}

Vec2 VoNodeSpaces::getScaleInNode(Node* other) const {
  return divided(VoUtils::getNodeToWorldScale(hostNode()), VoUtils::getNodeToWorldScale(other));
}

float VoNodeSpaces::getRotationFromNode(Node* other) const {
  Node* node = hostNode();
  // Rotations add up along the tree, so the parent's is subtracted: a target at 90 degrees under a
  // parent at 30 needs 60.
  return VoUtils::getNodeToWorldRotation(other) -
         VoUtils::getNodeToWorldRotation(node ? node->getParent() : nullptr);
}

Vec2 VoNodeSpaces::getRotationFromNodeXY(Node* other) const {
  Node* node = hostNode();
  return VoUtils::getNodeToWorldRotationXY(other) -
         VoUtils::getNodeToWorldRotationXY(node ? node->getParent() : nullptr);
}

float VoNodeSpaces::getRotationInNode(Node* other) const {
  return VoUtils::getNodeToWorldRotation(hostNode()) - VoUtils::getNodeToWorldRotation(other);
}

Vec2 VoNodeSpaces::getRotationInNodeXY(Node* other) const {
  return VoUtils::getNodeToWorldRotationXY(hostNode()) - VoUtils::getNodeToWorldRotationXY(other);
}
