// The mixin's toolbox beside touches: saved state, ready-made actions, enabling and greying, user
// data, following, spaces and cloning.

#include <cmath>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "framework/VoActionSetEnabled.h"
#include "framework/VoBase.h"
#include "framework/VoSpriteShaderGray.h"
#include "platform/VoUtils.h"

using engine::Node;
using engine::Vec2;

namespace {

// (delay, step) as one action; a delay of 0 still spaces nothing out.
engine::Sequence* delayThen(float delay, engine::FiniteTimeAction* step) {
  return engine::Sequence::create(engine::DelayTime::create(delay), step, nullptr);
}

engine::GLProgram* standardProgram() {
  return engine::GLProgramCache::getInstance()->getGLProgram(
      engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

// Null and nodes that are not sprites fall through without effect, because the cast gives null for
// both. setGrayEnabled relies on this when its mixin has no node.
void setSpriteProgram(Node* node, bool gray) {
  auto* sprite = dynamic_cast<engine::Sprite*>(node);
  // Without a GL context there is no program to give (and asking for one would leave the program
  // cache without its built-ins); the flag still records the look.
  if (!sprite || !engine::GLContext::current()) return;
  // Taking the grey away puts the standard program on; the program the sprite had before it was
  // greyed is not remembered.
  engine::GLProgram* program = gray ? VoSpriteShaderGray::getShader() : standardProgram();
  if (program) sprite->setGLProgram(program);
}

// The fade of one node: a negative opacity first sets the node to 0 and fades to the current
// opacity (-1), the saved one (-2, given by the caller) or its low 8 bits.
void fadeNodeTo(Node* node, float duration, int opacity, int savedOpacity, float delay, bool show,
                bool stopFirst) {
  // This stops every action on the node, moves included, not just earlier fades.
  if (stopFirst) node->stopAllActions();
  int target = opacity;
  // A target of 0 to 255 is used as it is, and the fade starts from whatever opacity the node has.
  // For example, -3 gives 0xFD, so the node drops to 0 and fades up to 253.
  if (opacity < 0) {
    // The current opacity has to be read before setOpacity(0) below. A node at 180 drops to 0 and
    // fades back to 180; read afterwards, the target would be 0.
    if (opacity == -1) target = node->getOpacity();
    else if (opacity == -2) target = savedOpacity;
    else target = opacity & 0xFF;
    // The drop to 0 happens now, not after the delay, so the node is already transparent while it
    // waits.
    node->setOpacity(0);
  }
  // The zero-length delay fills the place of Show when nothing is to be shown. A null there would
  // end the argument list and lose the fade after it.
  engine::FiniteTimeAction* middle =
      show ? static_cast<engine::FiniteTimeAction*>(engine::Show::create())
           : static_cast<engine::FiniteTimeAction*>(engine::DelayTime::create(0.f));
  node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), middle,
                                           engine::FadeTo::create(duration,
                                                                  static_cast<uint8_t>(target)),
                                           nullptr));
}

// The node ends at opacity 0 whether it is hidden or not, so showing it again also needs its
// opacity raised.
void fadeNodeOut(Node* node, float duration, float delay, bool hide, bool stopFirst) {
  if (stopFirst) node->stopAllActions();
  std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(delay),
                                               engine::FadeOut::create(duration)};
  // Hide comes last, so that the node stays visible until its fade has finished.
  if (hide) steps.push_back(engine::Hide::create());
  node->runAction(engine::Sequence::create(steps));
}

// The way back to the saved position runs under a tag of its own. The engine's moves add up, so
// a second way home started while the first still runs would carry the node past its home: each
// restore stops the earlier one first. The animated form's tag also says what it sets on
// arrival, for the restore that stops it to set instead, so that no node is left disabled.
constexpr int kRestorePositionTag = 6392;

// The two flags give four tags above the plain one: 6393 for neither, 6394 for enabledAfter, 6395
// for recursive and 6396 for both. stopRestoringPosition reads the flags back by trying all four.
int animatedRestoreTag(bool enabledAfter, bool recursive) {
  return kRestorePositionTag + 1 + (enabledAfter ? 1 : 0) + (recursive ? 2 : 0);
}

void stopRestoringPosition(VoBase* base, Node* node) {
  // The plain move promises nothing on arrival, so stopping it is enough.
  node->stopAllActionsByTag(kRestorePositionTag);
  for (const bool enabledAfter : {false, true}) {
    for (const bool recursive : {false, true}) {
      const int tag = animatedRestoreTag(enabledAfter, recursive);
      // Without this test setEnabled would run for all four combinations, although no such restore
      // was under way.
      if (!node->getActionByTag(tag)) continue;
      node->stopAllActionsByTag(tag);
      // The stopped sequence can no longer reach its closing step, so its enabled state is applied
      // here at once. Its callback function is not run.
      base->setEnabled(enabledAfter, recursive);
    }
  }
}

}  // namespace

// ----- saved state -----

void VoBase::saveCurrentPosition() {
  // The position is the one in the parent's space, so it fits only as long as the node keeps that
  // parent.
  if (Node* node = nodeInstance()) savedPosition_ = node->getPosition();
}

void VoBase::restoreSavedPosition(float duration) {
  Node* node = nodeInstance();
  if (!node) return;
  // This is needed for the immediate form too: a move left running would overwrite the position
  // set below on its next step.
  stopRestoringPosition(this, node);
  if (duration > 0.f) {
    engine::Action* move = engine::MoveTo::create(duration, savedPosition_);
    // The tag is what lets a later restore find and stop this move.
    move->setTag(kRestorePositionTag);
    node->runAction(move);
  } else {
    node->setPosition(savedPosition_);
  }
}

void VoBase::restoreSavedPosition(float duration, bool enabledWhileMoving, bool enabledAfter,
                                  bool recursive, float delay,
                                  const std::function<void()>& function) {
  Node* node = nodeInstance();
  if (!node) return;
  // This must come before setEnabled below. Stopping an earlier animated restore sets that one's
  // final enabled state, which would otherwise override enabledWhileMoving.
  stopRestoringPosition(this, node);
  // At once as well: a touch may come before the sequence takes its first step.
  setEnabled(enabledWhileMoving, recursive);
  // An empty function makes no call step, which ends the list early, after the last real step.
  engine::Action* back = engine::Sequence::create(
      VoActionSetEnabled::create(enabledWhileMoving, recursive), engine::DelayTime::create(delay),
      engine::MoveTo::create(duration, savedPosition_),
      VoActionSetEnabled::create(enabledAfter, recursive),
      function ? engine::CallFunc::create(function) : nullptr, nullptr);
  // The tag goes on the whole sequence, so stopping it drops the delay, the move and the later
  // steps together. With a delay of 0.5 and a duration of 1, enabledAfter and the function come
  // 1.5 seconds after the start.
  back->setTag(animatedRestoreTag(enabledAfter, recursive));
  node->runAction(back);
}

void VoBase::saveCurrentScale() {
  if (Node* node = nodeInstance()) {
    savedScaleX_ = node->getScaleX();
    savedScaleY_ = node->getScaleY();
  }
}

// Both axes are restored separately, so a stretched or mirrored node gets its own shape back. A
// duration of zero or less sets them at once.
void VoBase::restoreSavedScale(float duration) {
  Node* node = nodeInstance();
  if (!node) return;
  if (duration > 0.f) {
    node->runAction(engine::ScaleTo::create(duration, savedScaleX_, savedScaleY_));
  } else {
    node->setScaleX(savedScaleX_);
    node->setScaleY(savedScaleY_);
  }
}

void VoBase::saveCurrentZOrder() {
  if (Node* node = nodeInstance()) savedZOrder_ = node->getLocalZOrder();
}

void VoBase::restoreSavedZOrder() {
  if (Node* node = nodeInstance()) node->setLocalZOrder(savedZOrder_);
}

void VoBase::saveCurrentGlobalZOrder() {
  // The value is kept as a whole number, so a fraction is cut off: 2.7 is saved as 2.
  if (Node* node = nodeInstance()) savedGlobalZOrder_ = static_cast<int>(node->getGlobalZOrder());
}

void VoBase::restoreSavedGlobalZOrder() {
  if (Node* node = nodeInstance()) node->setGlobalZOrder(static_cast<float>(savedGlobalZOrder_));
}

void VoBase::saveCurrentRotation() {
  // The x angle stands for the whole rotation; a differing y angle is not kept.
  if (Node* node = nodeInstance()) savedRotation_ = node->getRotationSkewX();
}

void VoBase::restoreSavedRotation(float duration) {
  Node* node = nodeInstance();
  if (!node) return;
  if (duration > 0.f) node->runAction(engine::RotateTo::create(duration, savedRotation_));
  else node->setRotation(savedRotation_);
}

void VoBase::saveCurrentVisible() {
  if (Node* node = nodeInstance()) savedVisible_ = node->isVisible();
}

void VoBase::restoreSavedVisible() {
  if (Node* node = nodeInstance()) node->setVisible(savedVisible_);
}

void VoBase::saveCurrentOpacity() {
  // Besides restoreSavedOpacity, runActionFadeTo uses this value as its target when it is given
  // -2.
  if (Node* node = nodeInstance()) savedOpacity_ = node->getOpacity();
}

void VoBase::restoreSavedOpacity(float duration) {
  Node* node = nodeInstance();
  if (!node) return;
  if (duration > 0.f) node->runAction(engine::FadeTo::create(duration, savedOpacity_));
  else node->setOpacity(savedOpacity_);
}

void VoBase::saveCurrentEnabled(bool recursive) {
  // Each node saves its own flag. With a parent on and a child off, a recursive save,
  // setEnabled(false, true) and a recursive restore bring back exactly that mix.
  savedEnabled_ = enabled_;
  if (!recursive) return;
  if (Node* node = nodeInstance()) {
    for (Node* child : node->getChildren()) {
      // The walk goes from framework node to framework node; those below a plain engine child are
      // not reached.
      if (VoBase* base = convertToVoBase(child)) base->saveCurrentEnabled(true);
    }
  }
}

void VoBase::restoreSavedEnabled(bool recursive) {
  // This is not recursive even when the restore is: the children take their own saved flags below,
  // not this node's.
  setEnabled(savedEnabled_, false);
  if (!recursive) return;
  if (Node* node = nodeInstance()) {
    for (Node* child : node->getChildren()) {
      if (VoBase* base = convertToVoBase(child)) base->restoreSavedEnabled(true);
    }
  }
}

void VoBase::saveCurrentProperties() {
  saveCurrentPosition();
  saveCurrentRotation();
  saveCurrentScale();
  saveCurrentZOrder();
  saveCurrentGlobalZOrder();
  saveCurrentVisible();
  // Only this node's flag is saved, so the flags saved earlier in its children stay as they were.
  saveCurrentEnabled(false);
  saveCurrentOpacity();
}

void VoBase::setSavedEnabled(bool value, bool children) {
  savedEnabled_ = value;
  if (!children) return;
  if (Node* node = nodeInstance()) {
    for (Node* child : node->getChildren()) {
      // This reaches direct children only, unlike the recursive save and restore. The enabled
      // state itself does not change until restoreSavedEnabled is called.
      if (VoBase* base = convertToVoBase(child)) base->savedEnabled_ = value;
    }
  }
}

// ----- action helpers -----

void VoBase::runActionFadeTo(float duration, int opacity, float delay, bool show, int depth,
                             bool stopFirst) {
  Node* node = nodeInstance();
  if (!node) return;
  if (getVoInstanceType() == 2 && !node->isCascadeOpacityEnabled()) {
    // A layer without cascade has no pixels of its own: it is only shown.
    if (show && !node->isVisible()) node->runAction(delayThen(delay, engine::Show::create()));
  } else {
    fadeNodeTo(node, duration, opacity, savedOpacity_, delay, show, stopFirst);
  }
  // With cascading on, the engine already carries this node's opacity down to its children, so
  // fading them as well would dim them twice.
  if (node->isCascadeOpacityEnabled()) return;
  // The depth limits only the showing, while the fade goes on through all framework levels. With
  // depth 1 the node and its children are shown, and grandchildren are faded but keep their
  // visibility.
  const bool showChildren = show && depth > 0;
  for (Node* child : node->getChildren()) {
    if (VoBase* base = convertToVoBase(child)) {
      // The opacity code is passed on unresolved, so for -1 and -2 each framework child uses its
      // own current or saved opacity.
      base->runActionFadeTo(duration, opacity, delay, showChildren, depth - 1, stopFirst);
    } else {
      // A plain child has no saved opacity, so -2 takes it to 255. Nodes below it are not visited.
      fadeNodeTo(child, duration, opacity, 255, delay, showChildren, stopFirst);
    }
  }
}

void VoBase::runActionFadeIn(float duration, float delay, bool show, int depth, bool stopFirst) {
  // fadeNodeTo resets the starting opacity only for negative targets, and 255 is not one. The
  // start at 0 is therefore set here, before the delay begins.
  setOpacityAndChildren(0);
  runActionFadeTo(duration, 255, delay, show, depth, stopFirst);
}

void VoBase::runActionFadeInCurrentOpacity(float duration, float delay, bool show, int depth,
                                           bool stopFirst) {
  // The goal is the opacity at the moment of the call. Called halfway through an earlier fade, it
  // takes that halfway value as the goal.
  runActionFadeTo(duration, -1, delay, show, depth, stopFirst);
}

void VoBase::runActionFadeInSavedOpacity(float duration, float delay, bool show, int depth,
                                         bool stopFirst) {
  runActionFadeTo(duration, -2, delay, show, depth, stopFirst);
}

void VoBase::runActionFadeOut(float duration, float delay, bool hide, int depth, bool stopFirst) {
  Node* node = nodeInstance();
  if (!node) return;
  if (getVoInstanceType() == 2 && !node->isCascadeOpacityEnabled()) {
    // The layer itself waits until delay plus duration, because hiding it sooner would hide its
    // children in the middle of their fades. A delay of 0.5 and a duration of 1 hide it after 1.5
    // seconds.
    if (hide) node->runAction(delayThen(delay + duration, engine::Hide::create()));
  } else {
    fadeNodeOut(node, duration, delay, hide, stopFirst);
  }
  if (node->isCascadeOpacityEnabled()) return;
  for (Node* child : node->getChildren()) {
    if (VoBase* base = convertToVoBase(child)) {
      // The depth again limits only the hiding: framework children beyond it fade to 0 but stay
      // marked visible.
      base->runActionFadeOut(duration, delay, hide && depth > 0, depth - 1, stopFirst);
    } else if (child->isVisible()) {
      // Plain children hide with the caller's flag, whatever the depth.
      fadeNodeOut(child, duration, delay, hide, stopFirst);
    }
  }
}

engine::Action* VoBase::runActionMoveTo(float duration, const Vec2& point, float delay) {
  Node* node = nodeInstance();
  if (!node) return nullptr;
  engine::FiniteTimeAction* move = engine::MoveTo::create(duration, point);
  // With a delay the returned action is the sequence around the move, not the move itself. In both
  // cases it carries no restore tag, so restoreSavedPosition does not stop it.
  if (delay > 0.f) return node->runAction(delayThen(delay, move));
  return node->runAction(move);
}

engine::Action* VoBase::runActionMoveIn(float duration, const Vec2& offset, float delay) {
  Node* node = nodeInstance();
  if (!node) return nullptr;
  // The present position is taken as the goal, so the node must stand at its home when this is
  // called. From (100, 50) with an offset of (-200, 0) it starts at (-100, 50) and comes back to
  // (100, 50).
  const Vec2 home = node->getPosition();
  node->setPosition(home + offset);
  // The node is hidden at once, so that it is not seen waiting at the offset position during the
  // delay.
  node->setVisible(false);
  return node->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                  engine::Show::create(),
                                                  engine::MoveTo::create(duration, home), nullptr));
}

engine::Action* VoBase::runActionMoveOut(float duration, const Vec2& offset, float delay) {
  Node* node = nodeInstance();
  if (!node) return nullptr;
  const Vec2 home = node->getPosition();
  // Hide comes before the zero-length move home, so the jump back is not seen. The node ends
  // invisible at its old position, ready for runActionMoveIn.
  return node->runAction(engine::Sequence::create(
      engine::DelayTime::create(delay), engine::MoveTo::create(duration, home + offset),
      engine::Hide::create(), engine::MoveTo::create(0.f, home), nullptr));
}

engine::Action* VoBase::runActionDelayRemoveSelf(float delay) {
  Node* node = nodeInstance();
  if (!node) return nullptr;
  // Once the delay is over the parent gives up its reference, so the node, and this mixin with it,
  // may be freed unless something else holds it.
  return node->runAction(delayThen(delay, engine::RemoveSelf::create(true)));
}

engine::Action* VoBase::runActionDelay(float delay, const std::function<void()>& function) {
  Node* node = nodeInstance();
  if (!node) return nullptr;
  // The call belongs to the node's actions: if they are stopped or the node is cleaned up before
  // the delay ends, the function is never run.
  return node->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                  engine::CallFunc::create(function), nullptr));
}

engine::Action* VoBase::runActionRepeat(float delay, unsigned int count,
                                        const std::function<void()>& function) {
  Node* node = nodeInstance();
  if (!node) return nullptr;
  // The delay stands before the call, so the first call waits as well: a delay of 2 and a count of
  // 3 call the function after about 2, 4 and 6 seconds.
  auto* once = engine::Sequence::create(engine::DelayTime::create(delay),
                                        engine::CallFunc::create(function), nullptr);
  return node->runAction(engine::Repeat::create(once, count));
}

engine::Action* VoBase::runActionRepeatForever(float delay, const std::function<void()>& function) {
  Node* node = nodeInstance();
  if (!node) return nullptr;
  auto* once = engine::Sequence::create(engine::DelayTime::create(delay),
                                        engine::CallFunc::create(function), nullptr);
  // This ends only when the action is stopped or the node is cleaned up, so whatever the function
  // captures must live that long.
  return node->runAction(engine::RepeatForever::create(once));
}

// ----- enabled and grey -----

void VoBase::setEnabled(bool enabled, bool recursive) {
  // Only the flag changes here; the grey look is separate and is set by setGrayEnabled.
  enabled_ = enabled;
  if (!recursive) return;
  if (Node* node = nodeInstance()) {
    for (Node* child : node->getChildren()) {
      if (VoBase* base = convertToVoBase(child)) base->setEnabled(enabled, true);
    }
  }
}

void VoBase::setGrayEnabled(bool gray, bool recursive) {
  Node* node = nodeInstance();
  // The program is changed only when the flag changes, so a repeated call leaves a program set in
  // between alone.
  if (gray != grayEnabled_) {
    grayEnabled_ = gray;
    setSpriteProgram(node, gray);
  }
  // The walk goes on even if this node already had the wanted look, since its children may differ.
  // Plain children have no flag and get their program each time.
  if (!recursive || !node) return;
  for (Node* child : node->getChildren()) {
    if (VoBase* base = convertToVoBase(child)) base->setGrayEnabled(gray, true);
    else setSpriteProgram(child, gray);
  }
}

// ----- user data and following -----

void VoBase::setUserRef(engine::Ref* object) { userRef_ = object; }

void VoBase::followNode(Node* node, const Vec2& offset, bool followScale, bool followRotation) {
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  // The flag keeps a single update registered. Passing another node while following only swaps the
  // target, and passing null ends it.
  if (node && !following_) {
    // The scheduler holds a bare pointer to this mixin, so the update must be unscheduled before
    // the mixin is destroyed. It is not a node action, so stopAllActions does not end the
    // following.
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

void VoBase::updateFollow() {
  Node* node = nodeInstance();
  // When either node is out of the running scene the update is only skipped; following resumes by
  // itself once both run again.
  if (!node || !followingNode_ || !followingNode_->isRunning() || !node->isRunning()) return;
  // The offset is added in the parent space of this node, not in world space. If the followed node
  // lies at (40, 10) there and the offset is (0, 20), the target is (40, 30).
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

namespace {

// A node's position is given in its parent's space, so the parent converts it. Without a parent
// the position already counts as world space.
Vec2 worldPositionOf(const Node* node) {
  Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Neither part of b may be 0, since the quotient would then be infinite or not a number.
Vec2 divided(const Vec2& a, const Vec2& b) { return Vec2(a.x / b.x, a.y / b.y); }

}  // namespace

Vec2 VoBase::getPositionWorld() const {
  Node* node = nodeInstance();
  return node ? worldPositionOf(node) : Vec2::ZERO;
}

void VoBase::setPositionWorld(const Vec2& point) {
  Node* node = nodeInstance();
  // Without a parent there is no space to convert into, so the node stays where it is.
  if (!node || !node->getParent()) return;
  node->setPosition(node->getParent()->convertToNodeSpace(point));
}

Vec2 VoBase::getPositionInNode(Node* other) const {
  // The InNode calls express this node in the space of the other one, as if it were its child.
  // With null the position stays in world space.
  return other ? other->convertToNodeSpace(getPositionWorld()) : getPositionWorld();
}

Vec2 VoBase::getPositionFromNode(Node* other) const {
  Node* node = nodeInstance();
  if (!node || !other) return Vec2::ZERO;
  // The FromNode calls go the other way: they give the value this node needs under its own parent
  // to match the other node, which is what updateFollow sets.
  const Vec2 world = worldPositionOf(other);
  Node* parent = node->getParent();
  return parent ? parent->convertToNodeSpace(world) : world;
}

void VoBase::setPositionFromNode(Node* other) {
  // Both nodes need a parent: the other one is checked here, and this one in setPositionWorld.
  if (other && other->getParent()) setPositionWorld(worldPositionOf(other));
}

Vec2 VoBase::getScaleFromNode(Node* other) const {
  Node* node = nodeInstance();
  // Dividing by the parent's world scale leaves the part this node must add itself. If the other
  // node has 3 and the parent 2, the result is 1.5, and 2 times 1.5 is 3 again.
  return divided(VoUtils::getNodeToWorldScale(other),
                 VoUtils::getNodeToWorldScale(node ? node->getParent() : nullptr));
}

Vec2 VoBase::getScaleInNode(Node* other) const {
  return divided(VoUtils::getNodeToWorldScale(nodeInstance()), VoUtils::getNodeToWorldScale(other));
}

float VoBase::getRotationFromNode(Node* other) const {
  Node* node = nodeInstance();
  // Rotations add up along the tree, so here the parent's share is subtracted: 90 for the other
  // node and 30 for the parent give 60.
  return VoUtils::getNodeToWorldRotation(other) -
         VoUtils::getNodeToWorldRotation(node ? node->getParent() : nullptr);
}

Vec2 VoBase::getRotationFromNodeXY(Node* other) const {
  Node* node = nodeInstance();
  return VoUtils::getNodeToWorldRotationXY(other) -
         VoUtils::getNodeToWorldRotationXY(node ? node->getParent() : nullptr);
}

float VoBase::getRotationInNode(Node* other) const {
  return VoUtils::getNodeToWorldRotation(nodeInstance()) - VoUtils::getNodeToWorldRotation(other);
}

Vec2 VoBase::getRotationInNodeXY(Node* other) const {
  return VoUtils::getNodeToWorldRotationXY(nodeInstance()) -
         VoUtils::getNodeToWorldRotationXY(other);
}

// ----- cloning -----

void VoBase::copyProperties(VoBase* source, VoBase* target, bool copyEvents) {
  if (!source || !target) return;
  // Either node may be null for a mixin not joined to one; the transform is then skipped and the
  // mixin settings are still copied.
  Node* from = source->nodeInstance();
  Node* to = target->nodeInstance();
  if (copyEvents) {
    target->setOnTouchAble(source->onTouchAble_);
    target->setOnClick(source->onClick_);
    target->setOnDoubleClick(source->onDoubleClick_);
    target->setOnMoveEnded(source->onMoveEnded_);
    target->setOnTouchEnded(source->onTouchEnded_);
    target->setOnMoving(source->onMoving_);
    target->setOnWillMoveTo(source->onWillMoveTo_);
  }
  // An empty source string leaves the target's own text in place.
  if (!source->userString_.empty()) target->userString_ = source->userString_;
  if (from && to) {
    to->setScaleX(from->getScaleX());
    to->setScaleY(from->getScaleY());
    to->setRotationSkewX(from->getRotationSkewX());
    to->setRotationSkewY(from->getRotationSkewY());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setPosition(from->getPosition());
    to->setVisible(from->isVisible());
    to->setName(from->getName());
  }
  if (copyEvents) {
    // The switches are written as fields because setMoveAble and setClickAble would register
    // listeners at once on a running target.
    target->moveAble_ = source->moveAble_;
    target->horizontalMove_ = source->horizontalMove_;
    target->verticalMove_ = source->verticalMove_;
    target->clickAble_ = source->clickAble_;
    target->touchPriority_ = source->touchPriority_;
    target->touchSwallowsTouches_ = source->touchSwallowsTouches_;
    target->moveEffect_ = source->moveEffect_;
    target->clickEffect_ = source->clickEffect_;
    target->effectColor_ = source->effectColor_;
    target->effectOpacity_ = source->effectOpacity_;
    target->effectColorEnabled_ = source->effectColorEnabled_;
    target->effectOpacityEnabled_ = source->effectOpacityEnabled_;
  }
  // A source without a custom rectangle leaves the target's own in force.
  if (source->customizeTouchRectEnabled_) {
    target->setCustomizeTouchRect(source->customizeTouchRect_, source->customizeTouchRectInNode_);
  }
  target->setSelectedSpriteSuffix(source->selectedSpriteSuffix_, source->selectedFileName_.c_str(),
                                  false);
  // This comes after the suffix and file name, so that the target already holds them when its
  // selected state changes.
  target->setIsSelected(source->selected_);
  if (copyEvents) {
    target->zoomMinScale_ = source->zoomMinScale_;
    target->zoomMaxScale_ = source->zoomMaxScale_;
    target->zoomAble_ = source->zoomAble_;
    target->rotateAble_ = source->rotateAble_;
    // This is set after the selected state above, so that copying the state does not run the
    // copied callback.
    target->setOnSelected(source->onSelected_);
  }
  target->relativeMove_ = source->relativeMove_;
  target->enabled_ = source->enabled_;
  target->invisibleTouchAble_ = source->invisibleTouchAble_;
  target->userTag_ = source->userTag_;
}

namespace {

// A copy of a plain engine child of the kinds a layout can hold; null for any other kind.
Node* clonePlainNode(Node* child) {
  Node* copy = nullptr;
  if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
    // The same texture rectangle as well, so that a frame of a sheet stays that frame.
    engine::Sprite* s =
        sprite->getTexture()
            ? engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect(),
                                                sprite->isTextureRectRotated())
            : engine::Sprite::create();
    // A failed creation leaves the copy null, which returns null below just as an unknown kind
    // does.
    if (s) s->setBlendFunc(sprite->getBlendFunc());
    copy = s;
  } else if (auto* gradient = dynamic_cast<engine::LayerGradient*>(child)) {
    // The gradient is tested before LayerColor because it derives from it; the other way round,
    // gradients would be copied as flat colours.
    auto* g = engine::LayerGradient::create(
        engine::Color4B(gradient->getStartColor(), gradient->getStartOpacity()),
        engine::Color4B(gradient->getEndColor(), gradient->getEndOpacity()), gradient->getVector());
    if (g) g->setContentSize(gradient->getContentSize());
    copy = g;
  } else if (auto* color = dynamic_cast<engine::LayerColor*>(child)) {
    auto* c = engine::LayerColor::create(engine::Color4B(color->getColor(), color->getOpacity()),
                                         color->getContentSize().width,
                                         color->getContentSize().height);
    copy = c;
  } else if (auto* nine = dynamic_cast<engine::Scale9Sprite*>(child)) {
    auto* n = nine->getTexture()
                  ? engine::Scale9Sprite::createWithTexture(nine->getTexture(), nine->getTextureRect(),
                                                            nine->getCapInsets())
                  : engine::Scale9Sprite::create();
    if (n) {
      // The insets are set here too because the form without a texture is created without them.
      n->setCapInsets(nine->getCapInsets());
      n->setContentSize(nine->getContentSize());
      n->setScale9Enabled(nine->isScale9Enabled());
    }
    copy = n;
  }
  if (!copy) return nullptr;
  // Only the node itself is copied: the children of a plain node are not carried over.
  copy->setPosition(child->getPosition());
  copy->setScale(child->getScale());
  copy->setRotationSkewX(child->getRotationSkewX());
  copy->setRotationSkewY(child->getRotationSkewY());
  copy->setVisible(child->isVisible());
  copy->setAnchorPoint(child->getAnchorPoint());
  return copy;
}

}  // namespace

void VoBase::cloneSubNodes(Node* sourceNode, Node* targetNode, bool copyEvents, bool cloneOthers) {
  if (!sourceNode || !targetNode) return;
  // A copy of the list: a clone added to the same node must not be cloned again.
  const std::vector<Node*> children = sourceNode->getChildren();
  for (Node* child : children) {
    if (VoBase* base = convertToVoBase(child)) {
      // A framework child is copied by its own host class, which also brings its cloned children,
      // so there is no recursion here.
      VoBase* copy = base->clone(copyEvents, cloneOthers);
      if (copy && copy->nodeInstance()) {
        // The same order and tag are passed on, so that drawing order and lookups by tag work in
        // the copy as in the source. Adding it also gives the autoreleased copy an owner.
        targetNode->addChild(copy->nodeInstance(), child->getLocalZOrder(), child->getTag());
      }
    } else if (cloneOthers) {
      if (Node* copy = clonePlainNode(child)) {
        targetNode->addChild(copy, child->getLocalZOrder(), child->getTag());
      }
    }
  }
}

VoBase* VoBase::cloneToNode(Node* parent, int zOrder, bool copyEvents, bool cloneOthers) {
  Node* node = nodeInstance();
  if (!node || !parent) return nullptr;
  VoBase* copy = clone(copyEvents, cloneOthers);
  if (!copy || !copy->nodeInstance()) return nullptr;
  Node* copyNode = copy->nodeInstance();
  // The values are measured on this node, not on the copy, which has no parent yet. They replace
  // the local transform taken over by the clone, so that the copy appears where this node is
  // although its parent differs.
  copyNode->setPosition(getPositionInNode(parent));
  copyNode->setRotation(getRotationInNode(parent));
  // With a world scale of 3 for this node and 2 for the new parent, the copy gets 1.5 and shows at
  // the same size.
  const Vec2 scale = getScaleInNode(parent);
  copyNode->setScaleX(scale.x);
  copyNode->setScaleY(scale.y);
  // kKeepZOrder stands for the order of this node; other values are used as given. The parent
  // holds the copy from here on, so the returned mixin lives as long as its node does.
  parent->addChild(copyNode, zOrder == kKeepZOrder ? node->getLocalZOrder() : zOrder);
  return copy;
}
