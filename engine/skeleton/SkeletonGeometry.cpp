#include "engine/skeleton/SkeletonGeometry.h"

#include <cstring>

#include "engine/renderer/Texture2D.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

namespace {

uint8_t toByte(float v) {
  if (!(v > 0.f)) return 0;
  if (v >= 1.f) return 255;
  return static_cast<uint8_t>(v * 255.f + 0.5f);
}

constexpr uint16_t kQuadTriangles[6] = {0, 1, 2, 2, 3, 0};
// Indices are 16-bit: one batch holds at most this many vertices.
constexpr size_t kMaxBatchVertices = 65535;

}  // namespace

BlendFunc SkeletonGeometry::blendFuncFor(BlendMode mode, bool premultiplied) {
  const unsigned int source = premultiplied ? blend::ONE : blend::SRC_ALPHA;
  switch (mode) {
    case BlendMode::Additive: return {source, blend::ONE};
    case BlendMode::Multiply: return {blend::DST_COLOR, blend::ONE_MINUS_SRC_ALPHA};
    case BlendMode::Screen: return {blend::ONE, blend::ONE_MINUS_SRC_COLOR};
    case BlendMode::Normal: break;
  }
  return {source, blend::ONE_MINUS_SRC_ALPHA};
}

void SkeletonGeometry::addBatch(Texture2D* texture, const BlendFunc& blend, size_t vertexCount) {
  const uint32_t vertexBase = static_cast<uint32_t>(vertexCount_);
  const bool fits = !batches_.empty() && vertexBase + vertexCount - batchVertexBase_ <= kMaxBatchVertices;
  if (fits && batches_.back().texture == texture && batches_.back().blend == blend) return;
  SkeletonDrawBatch batch;
  batch.texture = texture;
  batch.blend = blend;
  batch.vertexBase = vertexBase;
  batch.firstIndex = static_cast<uint32_t>(indexCount_);
  batches_.push_back(batch);
  batchVertexBase_ = vertexBase;
}

// What one slot draws: its region, its colour, its vertices in skeleton space and its triangles.
// A region's corners are written straight into the vertices from the quad and its bone; a
// mesh's come from `world`.
struct SkeletonGeometry::SlotPiece {
  const AtlasRegion* region;
  const Color4F* color;
  size_t vertexCount;
  const float* uvs;
  const RegionAttachment* quad;
  const Bone* bone;
  const float* world;
  const uint16_t* triangles;
  size_t triangleCount;
  uint64_t revision;
};

namespace {

// The blend function of the slot before, kept while neighbouring slots share mode and page.
struct BlendChoice {
  BlendMode mode = BlendMode::Normal;
  bool premultiplied = false;
  BlendFunc func = SkeletonGeometry::blendFuncFor(BlendMode::Normal, false);

  const BlendFunc& of(BlendMode slotMode, bool slotPremultiplied) {
    if (slotMode != mode || slotPremultiplied != premultiplied) {
      mode = slotMode;
      premultiplied = slotPremultiplied;
      func = SkeletonGeometry::blendFuncFor(mode, premultiplied);
    }
    return func;
  }
};

// The slot's vertex colour. The products are taken in the order tint, skeleton, slot,
// attachment: `tint` holds the first two (r, g, b, a), the same for every slot.
inline Color4B slotBytes(const float* tint, const Color4F& slot, const Color4F& attachment, bool premultiplied) {
  float a = tint[3] * slot.a * attachment.a;
  float r = tint[0] * slot.r * attachment.r;
  float g = tint[1] * slot.g * attachment.g;
  float b = tint[2] * slot.b * attachment.b;
  if (premultiplied) {
    r *= a;
    g *= a;
    b *= a;
  }
  return Color4B(toByte(r), toByte(g), toByte(b), toByte(a));
}

// Bit for bit, so that a colour is rewritten exactly when the bytes made from it could differ
// (NaN included); as two words, since a call to memcmp per slot would cost more than the test.
inline bool sameBits(const Color4F& a, const Color4F& b) {
  static_assert(sizeof(Color4F) == 16);
  uint64_t wa[2], wb[2];
  std::memcpy(wa, &a, sizeof wa);
  std::memcpy(wb, &b, sizeof wb);
  return ((wa[0] ^ wb[0]) | (wa[1] ^ wb[1])) == 0;
}

}  // namespace

inline bool SkeletonGeometry::pieceOf(const Skeleton& skeleton, const Slot& slot, SlotPiece& piece) {
  const Attachment* attachment = slot.getAttachment();
  if (!attachment) return false;
  const AttachmentType type = attachment->getType();
  if (type == AttachmentType::BoundingBox) return false;
  if (type == AttachmentType::Region) {
    const auto* quad = static_cast<const RegionAttachment*>(attachment);
    piece = {quad->region, &quad->color, 4, quad->uvs, quad, &slot.bone, nullptr, kQuadTriangles, 6, quad->getRevision()};
    return true;
  }
  const auto* mesh = static_cast<const MeshAttachment*>(attachment);
  const size_t vertexCount = static_cast<size_t>(mesh->getVertexCount());
  if (vertexCount == 0 || vertexCount > kMaxBatchVertices) return false;
  if (world_.size() < vertexCount * 2) world_.resize(vertexCount * 2);
  mesh->computeWorldVertices(skeleton.x, skeleton.y, slot, world_.data());
  piece = {mesh->region, &mesh->color, vertexCount, mesh->uvs.data(), nullptr, nullptr, world_.data(),
           mesh->triangles.data(), mesh->triangles.size(), mesh->getRevision()};
  return true;
}

inline Texture2D* SkeletonGeometry::textureOf(const AtlasRegion* region) const {
  AtlasPage* page = region ? region->page : nullptr;
  if (page && !page->texture && !page->textureFailed && resolver_) resolver_(*page);
  return page ? page->texture : nullptr;
}

inline void SkeletonGeometry::append(const Skeleton& skeleton, const SlotPiece& piece, const Color4B& bytes) {
  const uint32_t base = static_cast<uint32_t>(vertexCount_) - batchVertexBase_;
  const size_t vertexCount = piece.vertexCount, triangleCount = piece.triangleCount;
  if (vertices_.size() < vertexCount_ + vertexCount) vertices_.resize(vertexCount_ + vertexCount);
  if (indices_.size() < indexCount_ + triangleCount) indices_.resize(indexCount_ + triangleCount);
  V3F_C4B_T2F* vertex = vertices_.data() + vertexCount_;
  uint16_t* index = indices_.data() + indexCount_;
  vertexCount_ += vertexCount;
  indexCount_ += triangleCount;
  batches_.back().indexCount += static_cast<uint32_t>(triangleCount);
  const float* uvs = piece.uvs;
  if (piece.quad) {
    // Four corners and two triangles: loops of fixed length, with no corner array between.
    const Bone& bone = *piece.bone;
    piece.quad->forEachWorldCorner(bone.a, bone.b, bone.c, bone.d, skeleton.x + bone.worldX, skeleton.y + bone.worldY,
                                   [vertex, uvs, &bytes](int corner, float x, float y) {
                                     V3F_C4B_T2F& out = vertex[corner];
                                     out.vertices = Vec3(x, y, 0.f);
                                     out.colors = bytes;
                                     out.u = uvs[corner * 2];
                                     out.v = uvs[corner * 2 + 1];
                                   });
    for (size_t i = 0; i < 6; ++i) index[i] = static_cast<uint16_t>(base + kQuadTriangles[i]);
    return;
  }
  const float* world = piece.world;
  for (size_t i = 0; i < vertexCount; ++i, ++vertex) {
    vertex->vertices = Vec3(world[i * 2], world[i * 2 + 1], 0.f);
    vertex->colors = bytes;
    vertex->u = uvs[i * 2];
    vertex->v = uvs[i * 2 + 1];
  }
  for (size_t i = 0; i < triangleCount; ++i) index[i] = static_cast<uint16_t>(base + piece.triangles[i]);
}

// UVs, indices and batches follow from the attachment's revision, the texture, the blend mode
// and the lengths alone, so equal keys leave them as the last build wrote them.
inline bool SkeletonGeometry::keeps(const DrawnPiece& drawn, const SlotPiece& piece, Texture2D* texture,
                                    bool premultiplied, BlendMode mode) const {
  return drawn.revision == piece.revision && drawn.texture == texture && drawn.premultiplied == premultiplied &&
         drawn.mode == mode && drawn.vertexCount == piece.vertexCount && drawn.triangleCount == piece.triangleCount;
}

inline void SkeletonGeometry::rewrite(const Skeleton& skeleton, const SlotPiece& piece, DrawnPiece& drawn,
                                      const Slot& slot, const float* tints, bool tintsKept) {
  V3F_C4B_T2F* vertex = vertices_.data() + (drawn.vertexEnd - drawn.vertexCount);
  const size_t vertexCount = piece.vertexCount;
  if (piece.quad) {
    const Bone& bone = *piece.bone;
    piece.quad->forEachWorldCorner(bone.a, bone.b, bone.c, bone.d, skeleton.x + bone.worldX, skeleton.y + bone.worldY,
                                   [vertex](int corner, float x, float y) {
                                     vertex[corner].vertices.x = x;
                                     vertex[corner].vertices.y = y;
                                   });
  } else {
    const float* world = piece.world;
    for (size_t i = 0; i < vertexCount; ++i) {
      vertex[i].vertices.x = world[i * 2];
      vertex[i].vertices.y = world[i * 2 + 1];
    }
  }
  if (tintsKept && sameBits(drawn.slotColor, slot.color) && sameBits(drawn.attachmentColor, *piece.color)) return;
  drawn.slotColor = slot.color;
  drawn.attachmentColor = *piece.color;
  const Color4B bytes = slotBytes(tints, slot.color, *piece.color, drawn.premultiplied);
  for (size_t i = 0; i < vertexCount; ++i) vertex[i].colors = bytes;
}

void SkeletonGeometry::rewindTo(size_t count) {
  pieces_.resize(count);
  vertexCount_ = count ? pieces_.back().vertexEnd : 0;
  indexCount_ = count ? pieces_.back().indexEnd : 0;
  batches_.resize(count ? pieces_.back().batch + 1 : 0);
  batchVertexBase_ = 0;
  if (batches_.empty()) return;
  SkeletonDrawBatch& last = batches_.back();
  last.indexCount = static_cast<uint32_t>(indexCount_) - last.firstIndex;
  batchVertexBase_ = last.vertexBase;
}

inline void SkeletonGeometry::remember(const SlotPiece& piece, Texture2D* texture, bool premultiplied,
                                       const Slot& slot) {
  pieces_.push_back({piece.revision, texture, static_cast<uint32_t>(piece.vertexCount),
                     static_cast<uint32_t>(piece.triangleCount), static_cast<uint32_t>(vertexCount_),
                     static_cast<uint32_t>(indexCount_), static_cast<uint32_t>(batches_.size() - 1),
                     slot.data.blendMode, premultiplied, slot.color, *piece.color});
}

void SkeletonGeometry::build(const Skeleton& skeleton, const Color4F& tint) {
  // The buffers keep the last build's length while this one writes over them, so a steady frame
  // neither constructs nor clears a vertex; they are cut to what was written at the end. The
  // slots drawn as in the last build come first: from the first that differs on, every piece is
  // written afresh.
  const float tints[4] = {tint.r * skeleton.color.r, tint.g * skeleton.color.g, tint.b * skeleton.color.b,
                          tint.a * skeleton.color.a};
  const bool tintsKept = std::memcmp(tints, tints_, sizeof tints) == 0;
  std::memcpy(tints_, tints, sizeof tints);
  size_t drawn = 0;
  bool kept = true;
  BlendChoice blends;
  SlotPiece piece;
  for (const Slot* slot : skeleton.drawOrder) {
    if (!pieceOf(skeleton, *slot, piece)) continue;
    Texture2D* texture = textureOf(piece.region);
    const bool premultiplied = texture && texture->hasPremultipliedAlpha();
    if (kept) {
      if (drawn < pieces_.size() && keeps(pieces_[drawn], piece, texture, premultiplied, slot->data.blendMode)) {
        rewrite(skeleton, piece, pieces_[drawn++], *slot, tints, tintsKept);
        continue;
      }
      kept = false;
      rewindTo(drawn);
    }
    const Color4B bytes = slotBytes(tints, slot->color, *piece.color, premultiplied);
    const BlendFunc& blend = blends.of(slot->data.blendMode, premultiplied);
    // The batch in progress takes the slot when nothing differs; addBatch decides the rest.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend ||
        vertexCount_ + piece.vertexCount - batchVertexBase_ > kMaxBatchVertices) {
      addBatch(texture, blend, piece.vertexCount);
    }
    append(skeleton, piece, bytes);
    remember(piece, texture, premultiplied, *slot);
    ++drawn;
  }
  if (kept) rewindTo(drawn);
  vertices_.resize(vertexCount_);
  indices_.resize(indexCount_);
}

}  // namespace engine::skel
