/*
 * Builds a node whose set-up runs the base initialisation before covering the design area.
 */
#include "engine/nodes/Layer.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
  if (!Node::init()) return false;
  coverDesignArea();
  return true;
}

}  // namespace engine
