#pragma once

#include "engine/actions/ActionInterval.h"

// A delay of random length in [minimum, maximum) seconds, in steps of 0.0001 s, drawn anew each
// time it starts (so a repeated sequence waits differently on each pass).
class VoActionDelayTimeRandom : public engine::DelayTime {
 public:
  // A new autoreleased delay with its first length drawn.
  static VoActionDelayTimeRandom* create(float minimum, float maximum);

  // Draws a length without changing the action.
  float getNewDuration() const;

  // A plain delay of the length drawn last.
  engine::DelayTime* clone() const override;
  engine::DelayTime* reverse() const override;
  void startWithTarget(engine::Node* target) override;
  float refreshDuration() override;

 protected:
  float minimum_ = 0.f;
  float maximum_ = 0.f;
  // A length drawn by a composite before this start, so that the start keeps it.
  bool drawnForStart_ = false;
};
