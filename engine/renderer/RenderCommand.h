#pragma once

#include <cstdint>

namespace engine {

// One unit of queued drawing. Nodes fill their commands while visiting; the renderer sorts them
// (stably) by global z-order and carries them out when it renders.
class RenderCommand {
 public:
  enum class Type { QUAD, CUSTOM, GROUP, TRIANGLES };

  virtual ~RenderCommand() = default;
  Type getType() const { return type_; }
  float getGlobalOrder() const { return globalOrder_; }

 protected:
  explicit RenderCommand(Type type) : type_(type) {}
  Type type_;
  float globalOrder_ = 0.f;
};

}  // namespace engine
