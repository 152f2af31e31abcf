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

void SkeletonGeometry::build(const Skeleton& skeleton, const Color4F& tint) {
  // The buffers keep the last build's length while this one writes over them, so a steady frame
  // neither constructs nor clears a vertex; they are cut to what was written at the end.
  vertexCount_ = 0;
  indexCount_ = 0;
  batches_.clear();
  batchVertexBase_ = 0;
  // The products are taken in the order tint, skeleton, slot, attachment: the first two are the
  // same for every slot.
  const float tintA = tint.a * skeleton.color.a, tintR = tint.r * skeleton.color.r;
  const float tintG = tint.g * skeleton.color.g, tintB = tint.b * skeleton.color.b;
  // Neighbouring slots nearly always share the blend mode and the page.
  BlendMode lastMode = BlendMode::Normal;
  bool lastPremultiplied = false;
  BlendFunc blend = blendFuncFor(lastMode, lastPremultiplied);
  float corners[8];
  for (const Slot* slot : skeleton.drawOrder) {
    const Attachment* attachment = slot->getAttachment();
    if (!attachment) continue;
    const AttachmentType type = attachment->getType();
    if (type == AttachmentType::BoundingBox) continue;

    const AtlasRegion* region;
    Color4F color;
    size_t vertexCount;
    const float* uvs;
    const float* world;
    const uint16_t* triangles;
    size_t triangleCount;
    if (type == AttachmentType::Region) {
      const auto* quad = static_cast<const RegionAttachment*>(attachment);
      region = quad->region;
      color = quad->color;
      vertexCount = 4;
      quad->computeWorldVertices(skeleton.x, skeleton.y, slot->bone, corners);
      world = corners;
      uvs = quad->uvs;
      triangles = kQuadTriangles;
      triangleCount = 6;
    } else {
      const auto* mesh = static_cast<const MeshAttachment*>(attachment);
      region = mesh->region;
      color = mesh->color;
      vertexCount = static_cast<size_t>(mesh->getVertexCount());
      if (vertexCount == 0 || vertexCount > kMaxBatchVertices) continue;
      if (world_.size() < vertexCount * 2) world_.resize(vertexCount * 2);
      mesh->computeWorldVertices(skeleton.x, skeleton.y, *slot, world_.data());
      world = world_.data();
      uvs = mesh->uvs.data();
      triangles = mesh->triangles.data();
      triangleCount = mesh->triangles.size();
    }
    AtlasPage* page = region ? region->page : nullptr;
    if (page && !page->texture && !page->textureFailed && resolver_) resolver_(*page);
    Texture2D* texture = page ? page->texture : nullptr;
    const bool premultiplied = texture && texture->hasPremultipliedAlpha();

    float a = tintA * slot->color.a * color.a;
    float r = tintR * slot->color.r * color.r;
    float g = tintG * slot->color.g * color.g;
    float b = tintB * slot->color.b * color.b;
    if (premultiplied) {
      r *= a;
      g *= a;
      b *= a;
    }
    const Color4B bytes(toByte(r), toByte(g), toByte(b), toByte(a));

    if (slot->data.blendMode != lastMode || premultiplied != lastPremultiplied) {
      lastMode = slot->data.blendMode;
      lastPremultiplied = premultiplied;
      blend = blendFuncFor(lastMode, lastPremultiplied);
    }
    // The batch in progress takes the slot when nothing differs; addBatch decides the rest.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend ||
        vertexCount_ + vertexCount - batchVertexBase_ > kMaxBatchVertices) {
      addBatch(texture, blend, vertexCount);
    }
    const uint32_t base = static_cast<uint32_t>(vertexCount_) - batchVertexBase_;
    if (vertices_.size() < vertexCount_ + vertexCount) vertices_.resize(vertexCount_ + vertexCount);
    V3F_C4B_T2F* vertex = vertices_.data() + vertexCount_;
    vertexCount_ += vertexCount;
    for (size_t i = 0; i < vertexCount; ++i, ++vertex) {
      vertex->vertices = Vec3(world[i * 2], world[i * 2 + 1], 0.f);
      vertex->colors = bytes;
      vertex->u = uvs[i * 2];
      vertex->v = uvs[i * 2 + 1];
    }
    if (indices_.size() < indexCount_ + triangleCount) indices_.resize(indexCount_ + triangleCount);
    uint16_t* index = indices_.data() + indexCount_;
    indexCount_ += triangleCount;
    for (size_t i = 0; i < triangleCount; ++i) index[i] = static_cast<uint16_t>(base + triangles[i]);
    batches_.back().indexCount += static_cast<uint32_t>(triangleCount);
  }
  vertices_.resize(vertexCount_);
  indices_.resize(indexCount_);
}

}  // namespace engine::skel
