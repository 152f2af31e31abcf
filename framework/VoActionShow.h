#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Node;
}

// Makes the node given at creation visible (not the node the action runs on). The node is
// retained while the action lives, so a node removed meanwhile is never touched dead.
class VoActionShow : public engine::ActionInstant {
 public:
  // A new autoreleased action; null when the node is null.
  static VoActionShow* create(engine::Node* node);

  VoActionShow* clone() const override;
  // Hides the same node.
  engine::ActionInstant* reverse() const override;
  void update(float t) override;
  ~VoActionShow() override;
  engine::Node* getNode() const { return node_; }

 protected:
  engine::RefPtr<engine::Node> node_;
};
