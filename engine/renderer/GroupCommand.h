#pragma once

#include "engine/renderer/RenderCommand.h"

namespace engine {

// A render queue of its own, carried out as a whole at the group's place: commands added while
// the group is pushed on the renderer sort among themselves only.
class GroupCommand : public RenderCommand {
 public:
  GroupCommand();
  ~GroupCommand() override;
  GroupCommand(const GroupCommand&) = delete;
  GroupCommand& operator=(const GroupCommand&) = delete;

  void init(float globalOrder) { globalOrder_ = globalOrder; }
  int getRenderQueueID() const { return renderQueueID_; }

 private:
  int renderQueueID_;
};

}  // namespace engine
