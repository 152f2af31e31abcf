/*
 * Holds the geometry side of attachments: it places a quad, mesh or polygon in skeleton space and
 * maps image-relative UVs onto the atlas page. Regions go through two stages, setRegion and then
 * updateOffset, after which computeWorldVertices only has to transform four stored corners. Meshes
 * keep region-relative UVs and derive the page UVs from them whenever the region or geometry
 * changes. World positions are computed from the bones' current axes, so the skeleton's world
 * transforms must be up to date first. Changes of region or UVs draw a fresh revision, which is
 * how cached geometry notices them.
 */
#include "engine/skeleton/Attachment.h"

#include <atomic>
#include <cmath>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

namespace {
constexpr float kDegToRad = 3.1415926535897932385f / 180.f;
}

uint64_t Attachment::nextRevision() {
  // Skeleton files are read on worker threads as well.
  static std::atomic<uint64_t> last{0};
  // Relaxed order is enough because only uniqueness matters; no other data is published through
  // the counter. The first value handed out is 1.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void RegionAttachment::setRegion(const AtlasRegion* r) {
  region = r;
  revision_ = nextRevision();
  // A null region keeps the earlier UVs and sizes, though the revision has already moved on.
  if (!r) return;
  // A rotated region lies on the page a quarter turn round, so each corner takes the UV of its
  // neighbour: the top left corner reads (u, v2) instead of (u, v).
  if (r->rotate) {
    uvs[0] = r->u2; uvs[1] = r->v2;  // BL
    uvs[2] = r->u;  uvs[3] = r->v2;  // TL
    uvs[4] = r->u;  uvs[5] = r->v;   // TR
    uvs[6] = r->u2; uvs[7] = r->v;   // BR
  } else {
    uvs[0] = r->u;  uvs[1] = r->v2;
    uvs[2] = r->u;  uvs[3] = r->v;
    uvs[4] = r->u2; uvs[5] = r->v;
    uvs[6] = r->u2; uvs[7] = r->v2;
  }
  regionOffsetX = static_cast<float>(r->offsetX);
  regionOffsetY = static_cast<float>(r->offsetY);
  regionWidth = static_cast<float>(r->width);
  regionHeight = static_cast<float>(r->height);
  regionOriginalWidth = static_cast<float>(r->originalWidth);
  regionOriginalHeight = static_cast<float>(r->originalHeight);
}

// Scales the packed image from original pixels to the attachment's box, then rotates and moves it.
// With width 100, original width 50, offset 5, packed width 40 and scaleX 1, kx is 2, so x runs
// from -50 + 10 = -40 to -40 + 80 = 40: the trimmed border stays empty.
void RegionAttachment::updateOffset() {
  // A region without an original size would divide by zero; it then spans the attachment's box.
  float ow = regionOriginalWidth != 0.f ? regionOriginalWidth : width;
  float oh = regionOriginalHeight != 0.f ? regionOriginalHeight : height;
  float pw = regionOriginalWidth != 0.f ? regionWidth : width;
  float ph = regionOriginalHeight != 0.f ? regionHeight : height;
  float kx = ow != 0.f ? width / ow * scaleX : 0.f;
  float ky = oh != 0.f ? height / oh * scaleY : 0.f;
  float x1 = -width / 2.f * scaleX + regionOffsetX * kx;
  float y1 = -height / 2.f * scaleY + regionOffsetY * ky;
  float x2 = x1 + pw * kx;
  float y2 = y1 + ph * ky;
  float radians = rotation * kDegToRad;
  float cosine = std::cos(radians), sine = std::sin(radians);
  float x1c = x1 * cosine + x, x1s = x1 * sine;
  float y1c = y1 * cosine + y, y1s = y1 * sine;
  float x2c = x2 * cosine + x, x2s = x2 * sine;
  float y2c = y2 * cosine + y, y2s = y2 * sine;
  offset[0] = x1c - y1s; offset[1] = y1c + x1s;  // BL
  offset[2] = x1c - y2s; offset[3] = y2c + x1s;  // TL
  offset[4] = x2c - y2s; offset[5] = y2c + x2s;  // TR
  offset[6] = x2c - y1s; offset[7] = y1c + x2s;  // BR
}

void RegionAttachment::computeWorldVertices(float px, float py, const Bone& bone, float* out) const {
  forEachWorldCorner(bone.a, bone.b, bone.c, bone.d, px + bone.worldX, py + bone.worldY,
                     [out](int corner, float x, float y) {
                       out[corner * 2] = x;
                       out[corner * 2 + 1] = y;
                     });
}

void MeshAttachment::setRegion(const AtlasRegion* r) {
  region = r;
  updateUVs();
}

// Copies the geometry, so later changes to the parent do not reach this mesh. The type must follow
// the parent's kind because isWeighted reads it to choose between vertices and weights.
void MeshAttachment::linkTo(const MeshAttachment& parent) {
  parentMesh = &parent;
  type_ = parent.isWeighted() ? AttachmentType::WeightedLinkedMesh : AttachmentType::LinkedMesh;
  vertices = parent.vertices;
  weights = parent.weights;
  bones = parent.bones;
  regionUVs = parent.regionUVs;
  triangles = parent.triangles;
  edges = parent.edges;
  hullLength = parent.hullLength;
  updateUVs();
}

void MeshAttachment::updateUVs() {
  revision_ = nextRevision();
  uvs.resize(regionUVs.size());
  if (!region) {
    uvs = regionUVs;
    return;
  }
  float u = region->u, v = region->v;
  float width = region->u2 - u, height = region->v2 - v;
  for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
    // For a rotated region the axes swap and one is reversed. With u 0.5, u2 0.75, v 0 and v2 0.5,
    // the image corner (0, 0) lands on (0.5, 0.5) and (1, 0) on (0.5, 0).
    if (region->rotate) {
      uvs[i] = u + regionUVs[i + 1] * width;
      uvs[i + 1] = v + height - regionUVs[i] * height;
    } else {
      uvs[i] = u + regionUVs[i] * width;
      uvs[i + 1] = v + regionUVs[i + 1] * height;
    }
  }
}

void MeshAttachment::computeWorldVertices(float px, float py, const Slot& slot, float* out) const {
  if (!isWeighted()) {
    const Bone& bone = slot.bone;
    // For a plain mesh the deform array holds whole positions that replace the vertices, whereas a
    // weighted mesh adds it as offsets. An array of another length is ignored.
    const std::vector<float>& source = slot.deform.size() == vertices.size() ? slot.deform : vertices;
    float wx = px + bone.worldX, wy = py + bone.worldY;
    for (size_t i = 0; i + 1 < source.size(); i += 2) {
      float vx = source[i], vy = source[i + 1];
      out[i] = vx * bone.a + vy * bone.b + wx;
      out[i + 1] = vx * bone.c + vy * bone.d + wy;
    }
    return;
  }
  const std::vector<Bone>& skeletonBones = slot.bone.skeleton.getBones();
  // Deform pairs are per influence; a deform array of another length is not this mesh's.
  const bool deformed = !slot.deform.empty() && slot.deform.size() == weights.size() / 3 * 2;
  size_t w = 0, f = 0, o = 0;
  // Bones {2, 0, 3, 1, 0} describe two vertices: the first follows bones 0 and 3, the second bone
  // 0 alone. That takes 9 floats in weights and 6 in a matching deform array.
  for (size_t b = 0; b < bones.size(); o += 2) {
    float wx = 0.f, wy = 0.f;
    int count = bones[b++];
    for (int k = 0; k < count; ++k, ++b, w += 3, f += 2) {
      const Bone& bone = skeletonBones[static_cast<size_t>(bones[b])];
      float vx = weights[w], vy = weights[w + 1], weight = weights[w + 2];
      if (deformed) {
        vx += slot.deform[f];
        vy += slot.deform[f + 1];
      }
      wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
      wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
    }
    out[o] = wx + px;
    out[o + 1] = wy + py;
  }
}

void BoundingBoxAttachment::computeWorldVertices(float px, float py, const Bone& bone, float* out) const {
  float wx = px + bone.worldX, wy = py + bone.worldY;
  for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
    float vx = vertices[i], vy = vertices[i + 1];
    out[i] = vx * bone.a + vy * bone.b + wx;
    out[i + 1] = vx * bone.c + vy * bone.d + wy;
  }
}

}  // namespace engine::skel
