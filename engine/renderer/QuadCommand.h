#pragma once

#include <cstddef>

#include "engine/base/Mat4.h"
#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/RenderTypes.h"

namespace engine {

class GLProgramState;

// Textured quads drawn with one program state and blend function. Neighbouring quad commands
// that share texture, program state and blend function are drawn in one call.
class QuadCommand : public RenderCommand {
 public:
  QuadCommand() : RenderCommand(Type::QUAD) {}

  // The quads must stay valid until the renderer has rendered; they are transformed by the
  // model view on the CPU when the batch is built.
  void init(float globalOrder, unsigned int textureId, GLProgramState* programState, const BlendFunc& blend,
            const V3F_C4B_T2F_Quad* quads, size_t quadCount, const Mat4& modelView);

  unsigned int getTextureId() const { return textureId_; }
  GLProgramState* getProgramState() const { return programState_; }
  const BlendFunc& getBlendType() const { return blend_; }
  const V3F_C4B_T2F_Quad* getQuads() const { return quads_; }
  size_t getQuadCount() const { return quadCount_; }
  const Mat4& getModelView() const { return modelView_; }
  // Whether two commands can share one draw call.
  bool batchesWith(const QuadCommand& other) const {
    return textureId_ == other.textureId_ && programState_ == other.programState_ && blend_ == other.blend_;
  }

 private:
  unsigned int textureId_ = 0;
  GLProgramState* programState_ = nullptr;
  BlendFunc blend_;
  const V3F_C4B_T2F_Quad* quads_ = nullptr;
  size_t quadCount_ = 0;
  Mat4 modelView_;
};

}  // namespace engine
