#include "framework/VoSavedState.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Node.h"
#include "framework/VoActionSetEnabled.h"
#include "framework/VoBase.h"

using engine::Node;

namespace {

// Every saved state is the part of a VoBase (its constructor is open to VoBase alone).
VoBase& host(VoSavedState& state) { return static_cast<VoBase&>(state); }

// The way back to the saved position runs under a tag of its own. The engine's moves add up, so
// a second way home started while the first still runs would carry the node past its home: each
// restore stops the earlier one first. The animated form's tag also says what it sets on
// arrival, for the restore that stops it to set instead, so that no node is left disabled.
constexpr int kRestorePositionTag = 6392;

int animatedRestoreTag(bool enabledAfter, bool recursive) {
  return kRestorePositionTag + 1 + (enabledAfter ? 1 : 0) + (recursive ? 2 : 0);
}

void stopRestoringPosition(VoBase& base, Node* node) {
  node->stopAllActionsByTag(kRestorePositionTag);
  for (const bool enabledAfter : {false, true}) {
    for (const bool recursive : {false, true}) {
      const int tag = animatedRestoreTag(enabledAfter, recursive);
      if (!node->getActionByTag(tag)) continue;
      node->stopAllActionsByTag(tag);
      base.setEnabled(enabledAfter, recursive);
    }
  }
}

}  // namespace

void VoSavedState::saveCurrentPosition() {
  if (Node* node = host(*this).nodeInstance()) savedPosition_ = node->getPosition();
}

void VoSavedState::restoreSavedPosition(float duration) {
  Node* node = host(*this).nodeInstance();
  if (!node) return;
  stopRestoringPosition(host(*this), node);
  if (duration > 0.f) {
    engine::Action* move = engine::MoveTo::create(duration, savedPosition_);
    move->setTag(kRestorePositionTag);
    node->runAction(move);
  } else {
    node->setPosition(savedPosition_);
  }
}

void VoSavedState::restoreSavedPosition(float duration, bool enabledWhileMoving, bool enabledAfter,
                                        bool recursive, float delay,
                                        const std::function<void()>& function) {
  VoBase& base = host(*this);
  Node* node = base.nodeInstance();
  if (!node) return;
  stopRestoringPosition(base, node);
  // At once as well: a touch may come before the sequence takes its first step.
  base.setEnabled(enabledWhileMoving, recursive);
  // An empty function makes no call step, which ends the list early, after the last real step.
  engine::Action* back = engine::Sequence::create(
      VoActionSetEnabled::create(enabledWhileMoving, recursive), engine::DelayTime::create(delay),
      engine::MoveTo::create(duration, savedPosition_),
      VoActionSetEnabled::create(enabledAfter, recursive),
      function ? engine::CallFunc::create(function) : nullptr, nullptr);
  back->setTag(animatedRestoreTag(enabledAfter, recursive));
  node->runAction(back);
}

void VoSavedState::saveCurrentScale() {
  if (Node* node = host(*this).nodeInstance()) {
    savedScaleX_ = node->getScaleX();
    savedScaleY_ = node->getScaleY();
  }
}

void VoSavedState::restoreSavedScale(float duration) {
  Node* node = host(*this).nodeInstance();
  if (!node) return;
  if (duration > 0.f) {
    node->runAction(engine::ScaleTo::create(duration, savedScaleX_, savedScaleY_));
  } else {
    node->setScaleX(savedScaleX_);
    node->setScaleY(savedScaleY_);
  }
}

void VoSavedState::saveCurrentZOrder() {
  if (Node* node = host(*this).nodeInstance()) savedZOrder_ = node->getLocalZOrder();
}

void VoSavedState::restoreSavedZOrder() {
  if (Node* node = host(*this).nodeInstance()) node->setLocalZOrder(savedZOrder_);
}

void VoSavedState::saveCurrentGlobalZOrder() {
  if (Node* node = host(*this).nodeInstance()) {
    savedGlobalZOrder_ = static_cast<int>(node->getGlobalZOrder());
  }
}

void VoSavedState::restoreSavedGlobalZOrder() {
  if (Node* node = host(*this).nodeInstance()) {
    node->setGlobalZOrder(static_cast<float>(savedGlobalZOrder_));
  }
}

void VoSavedState::saveCurrentRotation() {
  if (Node* node = host(*this).nodeInstance()) savedRotation_ = node->getRotationSkewX();
}

void VoSavedState::restoreSavedRotation(float duration) {
  Node* node = host(*this).nodeInstance();
  if (!node) return;
  if (duration > 0.f) node->runAction(engine::RotateTo::create(duration, savedRotation_));
  else node->setRotation(savedRotation_);
}

void VoSavedState::saveCurrentVisible() {
  if (Node* node = host(*this).nodeInstance()) savedVisible_ = node->isVisible();
}

void VoSavedState::restoreSavedVisible() {
  if (Node* node = host(*this).nodeInstance()) node->setVisible(savedVisible_);
}

void VoSavedState::saveCurrentOpacity() {
  if (Node* node = host(*this).nodeInstance()) savedOpacity_ = node->getOpacity();
}

void VoSavedState::restoreSavedOpacity(float duration) {
  Node* node = host(*this).nodeInstance();
  if (!node) return;
  if (duration > 0.f) node->runAction(engine::FadeTo::create(duration, savedOpacity_));
  else node->setOpacity(savedOpacity_);
}

void VoSavedState::saveCurrentEnabled(bool recursive) {
  savedEnabled_ = host(*this).isEnabled();
  if (!recursive) return;
  if (Node* node = host(*this).nodeInstance()) {
    for (Node* child : node->getChildren()) {
      if (VoBase* base = VoBase::convertToVoBase(child)) base->saveCurrentEnabled(true);
    }
  }
}

void VoSavedState::restoreSavedEnabled(bool recursive) {
  host(*this).setEnabled(savedEnabled_, false);
  if (!recursive) return;
  if (Node* node = host(*this).nodeInstance()) {
    for (Node* child : node->getChildren()) {
      if (VoBase* base = VoBase::convertToVoBase(child)) base->restoreSavedEnabled(true);
    }
  }
}

void VoSavedState::saveCurrentProperties() {
  saveCurrentPosition();
  saveCurrentRotation();
  saveCurrentScale();
  saveCurrentZOrder();
  saveCurrentGlobalZOrder();
  saveCurrentVisible();
  saveCurrentEnabled(false);
  saveCurrentOpacity();
}

void VoSavedState::setSavedEnabled(bool value, bool children) {
  savedEnabled_ = value;
  if (!children) return;
  if (Node* node = host(*this).nodeInstance()) {
    for (Node* child : node->getChildren()) {
      if (VoBase* base = VoBase::convertToVoBase(child)) base->setSavedEnabled(value);
    }
  }
}
