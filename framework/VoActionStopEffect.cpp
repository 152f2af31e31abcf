/*
 * Passes a stored sound id to VoUtils when updated, cast there to the signed type; the target
 * plays no part, so whichever node runs it makes no difference.
 */
#include "framework/VoActionStopEffect.h"

#include "platform/VoUtils.h"

VoActionStopEffect* VoActionStopEffect::create(unsigned int audioId) {
  auto* action = new VoActionStopEffect();
  action->audioId_ = audioId;
  action->autorelease();
  return action;
}

VoActionStopEffect* VoActionStopEffect::clone() const { return create(audioId_); }

VoActionStopEffect* VoActionStopEffect::reverse() const { return clone(); }

void VoActionStopEffect::update(float) { VoUtils::stopEffect(static_cast<int>(audioId_)); }
