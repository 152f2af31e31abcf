#include "framework/VoActionDelayTimeRandom.h"

#include "platform/VoUtils.h"

VoActionDelayTimeRandom* VoActionDelayTimeRandom::create(float minimum, float maximum) {
  auto* action = new VoActionDelayTimeRandom();
  action->minimum_ = minimum;
  action->maximum_ = maximum;
  action->initWithDuration(action->getNewDuration());
  action->autorelease();
  return action;
}

float VoActionDelayTimeRandom::getNewDuration() const {
  const int steps = static_cast<int>((maximum_ - minimum_) * 10000.f);
  return minimum_ + static_cast<float>(VoUtils::randomInt(steps)) / 10000.f;
}

engine::DelayTime* VoActionDelayTimeRandom::clone() const { return engine::DelayTime::create(duration_); }

engine::DelayTime* VoActionDelayTimeRandom::reverse() const {
  return engine::DelayTime::create(duration_);
}

// A sequence asks for the lengths of its parts when it starts, before it starts them: the length
// drawn then is the one this start uses, so both agree on where the delay ends.
float VoActionDelayTimeRandom::refreshDuration() {
  duration_ = getNewDuration();
  drawnForStart_ = true;
  return duration_;
}

void VoActionDelayTimeRandom::startWithTarget(engine::Node* target) {
  if (!drawnForStart_) duration_ = getNewDuration();
  drawnForStart_ = false;
  engine::DelayTime::startWithTarget(target);
}
