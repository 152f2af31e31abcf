#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Node;
}

// Makes the node given at creation invisible (not the node the action runs on). The node is
// retained while the action lives.
class VoActionHide : public engine::ActionInstant {
 public:
  // A new autoreleased action; null when the node is null.
  static VoActionHide* create(engine::Node* node);

  VoActionHide* clone() const override;
  // Shows the same node.
  engine::ActionInstant* reverse() const override;
  void update(float t) override;
  ~VoActionHide() override;
  engine::Node* getNode() const { return node_; }

 protected:
  engine::RefPtr<engine::Node> node_;
};
