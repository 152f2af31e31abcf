#pragma once

#include <functional>

#include "engine/renderer/RenderCommand.h"

namespace engine {

// A function run at its place in the render queue, for drawing or GL state of one's own
// (scissor, blend equation, stencil). Whatever it changes of the cached GL bindings is
// forgotten by the renderer afterwards.
class CustomCommand : public RenderCommand {
 public:
  CustomCommand() : RenderCommand(Type::CUSTOM) {}

  // Sets the global z-order the command sorts by.
  void init(float globalOrder) { globalOrder_ = globalOrder; }
  void execute() const {
    if (func) func();
  }

  std::function<void()> func;
};

}  // namespace engine
