#pragma once

#include "engine/nodes/Node.h"

namespace engine {

// The root of a node tree that the director runs: the size of the design resolution, anchored in
// the middle, with its position at its bottom-left corner.
class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
};

}  // namespace engine
