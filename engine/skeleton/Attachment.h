#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine::skel {

struct AtlasRegion;
class Bone;
class Slot;

// The kinds a skeleton file can hold; linked meshes keep their own kind so that callers can
// tell them apart, though they behave as meshes.
enum class AttachmentType { Region, BoundingBox, Mesh, LinkedMesh, WeightedMesh, WeightedLinkedMesh };

// Something a slot can show. Attachments belong to skins (or to whoever created them) and are
// never changed after the skeleton data is built.
class Attachment {
 public:
  Attachment(std::string name, AttachmentType type) : name_(std::move(name)), type_(type), revision_(nextRevision()) {}
  virtual ~Attachment() = default;
  const std::string& getName() const { return name_; }
  AttachmentType getType() const { return type_; }
  // Never the same for two attachments, nor for one before and after its region, UVs or
  // triangles were set: geometry built from it knows them unchanged without comparing them, even
  // when a new attachment takes the address of a freed one.
  uint64_t getRevision() const { return revision_; }

 protected:
  static uint64_t nextRevision();
  std::string name_;
  AttachmentType type_;
  uint64_t revision_;
};

// A textured quad placed in its bone's space.
class RegionAttachment : public Attachment {
 public:
  explicit RegionAttachment(std::string name) : Attachment(std::move(name), AttachmentType::Region) {}

  // Takes the region's UVs, offset, packed and original size.
  void setRegion(const AtlasRegion* region);
  // Computes the local corners from the placement and the region; call after changing either.
  void updateOffset();
  // Corners BL, TL, TR, BR as x, y pairs: the bone's world transform plus (x, y).
  void computeWorldVertices(float x, float y, const Bone& bone, float* out8) const;
  // The same corners handed to out(corner, x, y), for a bone's axes (a, b, c, d) and its world
  // position plus (x, y) in (wx, wy): callers write them where they need them.
  template <class Out>
  void forEachWorldCorner(float a, float b, float c, float d, float wx, float wy, Out&& out) const {
    for (int i = 0; i < 4; ++i) {
      const float lx = offset[i * 2], ly = offset[i * 2 + 1];
      out(i, lx * a + ly * b + wx, lx * c + ly * d + wy);
    }
  }

  std::string path;
  float x = 0.f, y = 0.f, scaleX = 1.f, scaleY = 1.f, rotation = 0.f, width = 32.f, height = 32.f;
  Color4F color{1.f, 1.f, 1.f, 1.f};
  const AtlasRegion* region = nullptr;
  float regionOffsetX = 0.f, regionOffsetY = 0.f, regionWidth = 0.f, regionHeight = 0.f;
  float regionOriginalWidth = 0.f, regionOriginalHeight = 0.f;
  float offset[8] = {};
  float uvs[8] = {};  // BL, TL, TR, BR
};

// A textured triangle mesh, plain (vertices in the slot bone's space) or weighted (each vertex
// a weighted sum of positions in several bones' spaces).
class MeshAttachment : public Attachment {
 public:
  MeshAttachment(std::string name, AttachmentType type) : Attachment(std::move(name), type) {}

  bool isWeighted() const {
    return getType() == AttachmentType::WeightedMesh || getType() == AttachmentType::WeightedLinkedMesh;
  }
  int getVertexCount() const { return static_cast<int>(regionUVs.size() / 2); }
  // The length a deform array must have for this mesh: 2 per vertex, or 2 per influence.
  int getDeformLength() const {
    return static_cast<int>(isWeighted() ? weights.size() / 3 * 2 : vertices.size());
  }
  void setRegion(const AtlasRegion* region);
  // Takes over the parent's geometry (keeping its own region) and becomes a linked mesh of the
  // parent's kind.
  void linkTo(const MeshAttachment& parent);
  // Recomputes the page UVs from the region-relative ones and the region.
  void updateUVs();
  // World x, y per vertex; `out` holds 2 floats per vertex.
  void computeWorldVertices(float x, float y, const Slot& slot, float* out) const;
  // Whether deform keys of `source` act on this mesh (itself, or the parent it follows).
  bool appliesDeform(const Attachment* source) const {
    return source == this || (inheritDeform && parentMesh == source);
  }

  std::string path;
  // Plain: x, y per vertex. Weighted: x, y, weight per influence, with `bones` holding for each
  // vertex the influence count followed by the bone indices.
  std::vector<float> vertices;
  std::vector<float> weights;
  std::vector<int> bones;
  std::vector<float> regionUVs;
  std::vector<float> uvs;
  std::vector<unsigned short> triangles;
  std::vector<int> edges;
  int hullLength = 0;
  float width = 32.f, height = 32.f;
  Color4F color{1.f, 1.f, 1.f, 1.f};
  const AtlasRegion* region = nullptr;
  const MeshAttachment* parentMesh = nullptr;
  bool inheritDeform = true;
};

// A polygon in its bone's space, used for hit tests; never drawn.
class BoundingBoxAttachment : public Attachment {
 public:
  explicit BoundingBoxAttachment(std::string name) : Attachment(std::move(name), AttachmentType::BoundingBox) {}
  void computeWorldVertices(float x, float y, const Bone& bone, float* out) const;
  std::vector<float> vertices;
};

}  // namespace engine::skel
