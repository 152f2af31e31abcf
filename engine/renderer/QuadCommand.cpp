/*
 * Stores a draw's parameters for the renderer to read later; quads and program state are kept as
 * bare pointers, so both must outlive that use.
 */
#include "engine/renderer/QuadCommand.h"

namespace engine {

void QuadCommand::init(float globalOrder, unsigned int textureId, GLProgramState* programState,
                       const BlendFunc& blend, const V3F_C4B_T2F_Quad* quads, size_t quadCount,
                       const Mat4& modelView) {
  globalOrder_ = globalOrder;
  textureId_ = textureId;
  programState_ = programState;
  blend_ = blend;
  quads_ = quads;
  quadCount_ = quadCount;
  modelView_ = modelView;
}

}  // namespace engine
