/*
 * Switches its target on or off through VoBase::setEnabled; the target is converted at the moment
 * of the update, so a missing target is skipped just like a plain node.
 */
#include "framework/VoActionSetEnabled.h"

#include "framework/VoBase.h"

VoActionSetEnabled* VoActionSetEnabled::create(bool enabled, bool recursive) {
  auto* action = new VoActionSetEnabled();
  action->enabled_ = enabled;
  action->recursive_ = recursive;
  action->autorelease();
  return action;
}

VoActionSetEnabled* VoActionSetEnabled::clone() const { return create(enabled_, recursive_); }

VoActionSetEnabled* VoActionSetEnabled::reverse() const { return create(!enabled_, recursive_); }

void VoActionSetEnabled::update(float) {
  if (VoBase* base = VoBase::convertToVoBase(target_)) base->setEnabled(enabled_, recursive_);
}
