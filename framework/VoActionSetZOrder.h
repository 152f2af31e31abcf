#pragma once

#include "engine/actions/ActionInstant.h"

// Sets the local z-order of the node it runs on.
class VoActionSetZOrder : public engine::ActionInstant {
 public:
  // A new autoreleased action.
  static VoActionSetZOrder* create(int zOrder);

  VoActionSetZOrder* clone() const override;
  // A z-order has no opposite: a clone.
  VoActionSetZOrder* reverse() const override;
  void update(float t) override;

 protected:
  int zOrder_ = 0;
};
