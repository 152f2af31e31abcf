/*
 * Writes a stored tag to its target through VoBase, converting the target at the moment of the
 * update, so a missing target is skipped too.
 */
#include "framework/VoActionSetUserTag.h"

#include "framework/VoBase.h"

VoActionSetUserTag* VoActionSetUserTag::create(float tag) {
  auto* action = new VoActionSetUserTag();
  action->tag_ = tag;
  action->autorelease();
  return action;
}

VoActionSetUserTag* VoActionSetUserTag::clone() const { return create(tag_); }

VoActionSetUserTag* VoActionSetUserTag::reverse() const { return clone(); }

void VoActionSetUserTag::update(float) {
  if (VoBase* base = VoBase::convertToVoBase(target_)) base->setUserTag(tag_);
}
