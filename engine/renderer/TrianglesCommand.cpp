/*
 * Stores what one indexed draw needs: the blend function and model view are copied, while
 * vertices, indices and program state are kept as bare pointers that the command does not own.
 */
#include "engine/renderer/TrianglesCommand.h"

namespace engine {

void TrianglesCommand::init(float globalOrder, unsigned int textureId, GLProgramState* programState,
                            const BlendFunc& blend, const V3F_C4B_T2F* vertices, size_t vertexCount,
                            const uint16_t* indices, size_t indexCount, const Mat4& modelView) {
  globalOrder_ = globalOrder;
  textureId_ = textureId;
  programState_ = programState;
  blend_ = blend;
  vertices_ = vertices;
  vertexCount_ = vertexCount;
  indices_ = indices;
  indexCount_ = indexCount;
  modelView_ = modelView;
}

}  // namespace engine
