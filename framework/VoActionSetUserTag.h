#pragma once

#include "engine/actions/ActionInstant.h"

// Sets the user tag of the framework node it runs on; nothing on a plain node.
class VoActionSetUserTag : public engine::ActionInstant {
 public:
  // A new autoreleased action.
  static VoActionSetUserTag* create(float tag);

  VoActionSetUserTag* clone() const override;
  // A tag has no opposite: a clone.
  VoActionSetUserTag* reverse() const override;
  void update(float t) override;

 protected:
  float tag_ = -1.f;
};
