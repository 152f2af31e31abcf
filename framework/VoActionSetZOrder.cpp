/*
 * Writes a stored z-order to its target when updated; no earlier value is remembered, so running
 * the reverse sets the same order again.
 */
#include "framework/VoActionSetZOrder.h"

#include "engine/nodes/Node.h"

VoActionSetZOrder* VoActionSetZOrder::create(int zOrder) {
  auto* action = new VoActionSetZOrder();
  action->zOrder_ = zOrder;
  action->autorelease();
  return action;
}

VoActionSetZOrder* VoActionSetZOrder::clone() const { return create(zOrder_); }

VoActionSetZOrder* VoActionSetZOrder::reverse() const { return clone(); }

void VoActionSetZOrder::update(float) {
  if (target_) target_->setLocalZOrder(zOrder_);
}
