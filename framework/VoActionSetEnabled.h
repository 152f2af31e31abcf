#pragma once

#include "engine/actions/ActionInstant.h"

// Enables or disables the framework node it runs on (and with recursive its framework
// children); nothing on a plain node.
class VoActionSetEnabled : public engine::ActionInstant {
 public:
  // A new autoreleased action.
  static VoActionSetEnabled* create(bool enabled, bool recursive = false);

  VoActionSetEnabled* clone() const override;
  // The opposite switch, with the same reach.
  VoActionSetEnabled* reverse() const override;
  void update(float t) override;

 protected:
  bool enabled_ = true;
  bool recursive_ = false;
};
