#pragma once

#include "engine/nodes/Node.h"

namespace engine {

// A node that covers the design area: the size of the window, anchored in the middle, with its
// position at its bottom-left corner.
class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
};

}  // namespace engine
