/*
 * Ties a render queue to the command's lifetime: acquired on construction, released on destruction
 * if a renderer still exists.
 */
#include "engine/renderer/GroupCommand.h"

#include "engine/renderer/Renderer.h"

namespace engine {

GroupCommand::GroupCommand() : RenderCommand(Type::GROUP) {
  renderQueueID_ = Renderer::getInstance()->acquireRenderQueue();
}

GroupCommand::~GroupCommand() {
  if (Renderer* renderer = Renderer::instanceIfAny()) renderer->releaseRenderQueue(renderQueueID_);
}

}  // namespace engine
