/*
 * Sets up a scene that covers the design area, once the base node's own init has succeeded.
 */
#include "engine/nodes/Scene.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
  if (!Node::init()) return false;
  coverDesignArea();
  return true;
}

}  // namespace engine
