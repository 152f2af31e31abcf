/*
 * Hides the node stored by create; cloning and reversing go through the create methods again, so
 * each result is a separate autoreleased action on the same node.
 */
#include "framework/VoActionHide.h"

#include "engine/nodes/Node.h"
#include "framework/VoActionShow.h"

VoActionHide* VoActionHide::create(engine::Node* node) {
  if (!node) return nullptr;
  auto* action = new VoActionHide();
  action->node_ = node;
  action->autorelease();
  return action;
}

VoActionHide::~VoActionHide() = default;

VoActionHide* VoActionHide::clone() const { return create(node_); }

engine::ActionInstant* VoActionHide::reverse() const { return VoActionShow::create(node_); }

void VoActionHide::update(float) {
  if (node_) node_->setVisible(false);
}
