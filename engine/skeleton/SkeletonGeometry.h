#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {
class Texture2D;
}

namespace engine::skel {

class Skeleton;
class Slot;
struct AtlasPage;
struct AtlasRegion;

// A run of triangles drawn with one texture and one blend function.
struct SkeletonDrawBatch {
  Texture2D* texture = nullptr;
  BlendFunc blend;
  uint32_t vertexBase = 0;  // indices count from this vertex
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// The triangles of a skeleton's visible region and mesh attachments, in draw order, ready for
// the GPU: positions in skeleton space, colours, UVs. Buffers are reused from one build to the
// next, so a steady frame allocates nothing; while the drawn attachments, their textures and
// blend modes stay as in the last build, only positions (and colours that changed) are written.
class SkeletonGeometry {
 public:
  // Rebuilds from the current pose; `tint` is the node's colour and displayed opacity.
  void build(const Skeleton& skeleton, const Color4F& tint);

  const std::vector<V3F_C4B_T2F>& getVertices() const { return vertices_; }
  const std::vector<uint16_t>& getIndices() const { return indices_; }
  const std::vector<SkeletonDrawBatch>& getBatches() const { return batches_; }
  // Called for a page that has no texture yet, before its vertices are built (main thread).
  void setPageResolver(bool (*resolver)(AtlasPage& page)) { resolver_ = resolver; }

  // The blend function of a slot's mode, for textures with or without premultiplied alpha.
  static BlendFunc blendFuncFor(BlendMode mode, bool premultiplied);

 private:
  struct SlotPiece;
  // What the last build drew for one slot, with the buffers' lengths once it was written.
  struct DrawnPiece {
    uint64_t revision;
    Texture2D* texture;
    uint32_t vertexCount, triangleCount;
    uint32_t vertexEnd, indexEnd, batch;
    BlendMode mode;
    bool premultiplied;
    Color4F slotColor, attachmentColor;
  };
  // The steps of a build: what a slot draws (false: nothing), the texture of its region (resolved
  // when its page has none yet), the batch it joins, and its vertices and indices written.
  bool pieceOf(const Skeleton& skeleton, const Slot& slot, SlotPiece& piece);
  Texture2D* textureOf(const AtlasRegion* region) const;
  void addBatch(Texture2D* texture, const BlendFunc& blend, size_t vertexCount);
  void append(const Skeleton& skeleton, const SlotPiece& piece, const Color4B& bytes);
  // A slot drawn as in the last build: its positions rewritten, its colour when it changed.
  bool keeps(const DrawnPiece& drawn, const SlotPiece& piece, Texture2D* texture, bool premultiplied,
             BlendMode mode) const;
  void rewrite(const Skeleton& skeleton, const SlotPiece& piece, DrawnPiece& drawn, const Slot& slot,
               const float* tints, bool tintsKept);
  // Cuts the buffers, batches and pieces back to the first `count` pieces of the last build.
  void rewindTo(size_t count);
  void remember(const SlotPiece& piece, Texture2D* texture, bool premultiplied, const Slot& slot);

  std::vector<V3F_C4B_T2F> vertices_;
  std::vector<uint16_t> indices_;
  std::vector<SkeletonDrawBatch> batches_;
  std::vector<float> world_;
  std::vector<DrawnPiece> pieces_;
  float tints_[4] = {};
  // How much of the buffers the build in progress has written.
  size_t vertexCount_ = 0;
  size_t indexCount_ = 0;
  uint32_t batchVertexBase_ = 0;
  bool (*resolver_)(AtlasPage& page) = nullptr;
};

}  // namespace engine::skel
