#pragma once

#include "engine/actions/ActionInstant.h"

// Stops one sound effect by id.
class VoActionStopEffect : public engine::ActionInstant {
 public:
  // A new autoreleased action.
  static VoActionStopEffect* create(unsigned int audioId);

  VoActionStopEffect* clone() const override;
  // Stopping has no opposite: a clone.
  VoActionStopEffect* reverse() const override;
  void update(float t) override;

 protected:
  unsigned int audioId_ = 0;
};
