#include "engine/skeleton/SkeletonGeometry.h"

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
  const uint32_t vertexBase = static_cast<uint32_t>(vertices_.size());
  const bool fits = !batches_.empty() && vertexBase + vertexCount - batchVertexBase_ <= kMaxBatchVertices;
  if (fits && batches_.back().texture == texture && batches_.back().blend == blend) return;
  SkeletonDrawBatch batch;
  batch.texture = texture;
  batch.blend = blend;
  batch.vertexBase = vertexBase;
  batch.firstIndex = static_cast<uint32_t>(indices_.size());
  batches_.push_back(batch);
  batchVertexBase_ = vertexBase;
}

void SkeletonGeometry::build(const Skeleton& skeleton, const Color4F& tint) {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  batchVertexBase_ = 0;
  for (const Slot* slot : skeleton.drawOrder) {
    const Attachment* attachment = slot->getAttachment();
    if (!attachment || attachment->getType() == AttachmentType::BoundingBox) continue;

    const AtlasRegion* region;
    Color4F color;
    size_t vertexCount;
    const float* uvs;
    const uint16_t* triangles;
    size_t triangleCount;
    if (attachment->getType() == AttachmentType::Region) {
      const auto* quad = static_cast<const RegionAttachment*>(attachment);
      region = quad->region;
      color = quad->color;
      vertexCount = 4;
      world_.resize(8);
      quad->computeWorldVertices(skeleton.x, skeleton.y, slot->bone, world_.data());
      uvs = quad->uvs;
      triangles = kQuadTriangles;
      triangleCount = 6;
    } else {
      const auto* mesh = static_cast<const MeshAttachment*>(attachment);
      region = mesh->region;
      color = mesh->color;
      vertexCount = static_cast<size_t>(mesh->getVertexCount());
      if (vertexCount == 0 || vertexCount > kMaxBatchVertices) continue;
      world_.resize(vertexCount * 2);
      mesh->computeWorldVertices(skeleton.x, skeleton.y, *slot, world_.data());
      uvs = mesh->uvs.data();
      triangles = mesh->triangles.data();
      triangleCount = mesh->triangles.size();
    }
    AtlasPage* page = region ? region->page : nullptr;
    if (page && !page->texture && !page->textureFailed && resolver_) resolver_(*page);
    Texture2D* texture = page ? page->texture : nullptr;
    const bool premultiplied = texture && texture->hasPremultipliedAlpha();

    float a = tint.a * skeleton.color.a * slot->color.a * color.a;
    float r = tint.r * skeleton.color.r * slot->color.r * color.r;
    float g = tint.g * skeleton.color.g * slot->color.g * color.g;
    float b = tint.b * skeleton.color.b * slot->color.b * color.b;
    if (premultiplied) {
      r *= a;
      g *= a;
      b *= a;
    }
    const Color4B bytes(toByte(r), toByte(g), toByte(b), toByte(a));

    addBatch(texture, blendFuncFor(slot->data.blendMode, premultiplied), vertexCount);
    const uint32_t base = static_cast<uint32_t>(vertices_.size()) - batchVertexBase_;
    for (size_t i = 0; i < vertexCount; ++i) {
      V3F_C4B_T2F vertex;
      vertex.vertices = Vec3(world_[i * 2], world_[i * 2 + 1], 0.f);
      vertex.colors = bytes;
      vertex.u = uvs[i * 2];
      vertex.v = uvs[i * 2 + 1];
      vertices_.push_back(vertex);
    }
    for (size_t i = 0; i < triangleCount; ++i) indices_.push_back(static_cast<uint16_t>(base + triangles[i]));
    batches_.back().indexCount += static_cast<uint32_t>(triangleCount);
  }
}

}  // namespace engine::skel
