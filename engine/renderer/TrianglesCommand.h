#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Mat4.h"
#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/RenderTypes.h"

namespace engine {

class GLProgramState;

// Indexed, textured triangles drawn with one program state and blend function, such as a
// skeleton's attachments of one page. They join the quads' batches: neighbouring quad and
// triangle commands that share texture, program state and blend function are drawn in one call.
class TrianglesCommand : public RenderCommand {
 public:
  TrianglesCommand() : RenderCommand(Type::TRIANGLES) {}

  // The vertices and indices (counting from the first vertex) must stay valid until the
  // renderer has rendered; the vertices are transformed by the model view on the CPU when the
  // batch is built. A null program state draws with the position-texture-colour program
  // without MVP, as sprites do.
  void init(float globalOrder, unsigned int textureId, GLProgramState* programState, const BlendFunc& blend,
            const V3F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
            const Mat4& modelView);

  unsigned int getTextureId() const { return textureId_; }
  GLProgramState* getProgramState() const { return programState_; }
  const BlendFunc& getBlendType() const { return blend_; }
  const V3F_C4B_T2F* getVertices() const { return vertices_; }
  size_t getVertexCount() const { return vertexCount_; }
  const uint16_t* getIndices() const { return indices_; }
  size_t getIndexCount() const { return indexCount_; }
  const Mat4& getModelView() const { return modelView_; }

 private:
  unsigned int textureId_ = 0;
  GLProgramState* programState_ = nullptr;
  BlendFunc blend_;
  const V3F_C4B_T2F* vertices_ = nullptr;
  size_t vertexCount_ = 0;
  const uint16_t* indices_ = nullptr;
  size_t indexCount_ = 0;
  Mat4 modelView_;
};

}  // namespace engine
