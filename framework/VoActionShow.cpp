/*
 * Shows the node stored by create; cloning and reversing go through the create methods again, so
 * each result is a separate autoreleased action on the same node.
 */
#include "framework/VoActionShow.h"

#include "engine/nodes/Node.h"
#include "framework/VoActionHide.h"

VoActionShow* VoActionShow::create(engine::Node* node) {
  if (!node) return nullptr;
  auto* action = new VoActionShow();
  action->node_ = node;
  action->autorelease();
  return action;
}

VoActionShow::~VoActionShow() = default;

VoActionShow* VoActionShow::clone() const { return create(node_); }

engine::ActionInstant* VoActionShow::reverse() const { return VoActionHide::create(node_); }

void VoActionShow::update(float) {
  if (node_) node_->setVisible(true);
}
