/*
 * Builds a SkeletonData from JSON text. The text is parsed first, with syntax errors caught there,
 * and a Reader made for that one read then walks the sections in order of dependency: bones, the
 * constraints and slots that name bones, the skins that name slots, then events and animations.
 * Names become pointers or indices as they are met, so a reference must point to something already
 * read; linked meshes are the exception and wait in a list until the skins are in. A failing step
 * leaves its reason in the shared error string and returns null or false, and the half-built data
 * is destroyed with the Reader.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/SaturatingNumbers.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/SkeletonAnimationReader.h"
#include "engine/skeleton/SkeletonFiles.h"
#include "engine/skeleton/SkeletonJsonValues.h"

namespace engine::skel {

using namespace skeleton_json;

namespace {

// A mesh that borrows from a parent mesh, noted while skins are read because the parent may come
// later in the file or in a later skin. The mesh pointer is borrowed, since the attachment itself
// goes to its skin. hasSkin tells a missing skin name, which means the default skin, from an empty
// one.
struct LinkedMesh {
  MeshAttachment* mesh;
  std::string skin;
  bool hasSkin;
  int slotIndex;
  std::string parent;
};

class Reader {
 public:
  Reader(AttachmentLoader& loader, float scale, std::string& error) : loader_(loader), scale_(scale), error_(error) {}

  // Bones are the one section that must be present and non-empty; the others may be missing. The
  // order of the calls matters, because each reader looks names up in what the earlier ones have
  // put into data_.
  std::unique_ptr<SkeletonData> read(const Json& root) {
    if (!root.is_object()) return fail("Invalid skeleton JSON: the top level is not an object");
    data_ = std::make_unique<SkeletonData>();
    if (const Json* skeleton = member(root, "skeleton")) {
      data_->hash = getString(*skeleton, "hash", "");
      data_->version = getString(*skeleton, "spine", "");
      data_->width = getFloat(*skeleton, "width", 0.f);
      data_->height = getFloat(*skeleton, "height", 0.f);
      data_->imagesPath = getString(*skeleton, "images", "");
    }
    const Json* bones = member(root, "bones");
    if (!bones || !bones->is_array() || bones->empty()) return fail("Skeleton has no bones");
    if (!readBones(*bones)) return nullptr;
    if (const Json* ik = member(root, "ik"); ik && !readIk(*ik)) return nullptr;
    if (const Json* tc = member(root, "transform"); tc && !readTransforms(*tc)) return nullptr;
    if (const Json* slots = member(root, "slots"); slots && !readSlots(*slots)) return nullptr;
    if (const Json* skins = member(root, "skins"); skins && !readSkins(*skins)) return nullptr;
    // This waits for the last skin so that a parent may sit in any of them, and comes before the
    // animation reader is given the data.
    if (!resolveLinkedMeshes()) return nullptr;
    if (const Json* events = member(root, "events"); events && !readEvents(*events)) return nullptr;
    if (const Json* animations = member(root, "animations"); animations && animations->is_object()) {
      SkeletonAnimationReader reader(*data_, scale_, error_);
      for (auto it = animations->begin(); it != animations->end(); ++it)
        if (!reader.read(it.key(), it.value())) return nullptr;
    }
    // data_ is a member, not a local, so it would not be moved out implicitly.
    return std::move(data_);
  }

 private:
  // Returning nullptr_t lets one helper end functions that return different unique_ptr types, here
  // the skeleton data and the attachments.
  std::nullptr_t fail(const std::string& text) {
    error_ = text;
    return nullptr;
  }
  bool failed(const std::string& text) {
    error_ = text;
    return false;
  }

  const BoneData* bone(const std::string& name) const { return data_->findBone(name); }

  // A parent is searched among the bones already stored, so it has to come before its children in
  // the file. Parents therefore have lower indices than their children, and a cycle cannot be
  // formed.
  bool readBones(const Json& bones) {
    for (const Json& map : bones) {
      auto bone = std::make_unique<BoneData>();
      bone->index = static_cast<int>(data_->bones.size());
      bone->name = getString(map, "name", "");
      if (const std::string* parent = getString(map, "parent")) {
        bone->parent = this->bone(*parent);
        if (!bone->parent) return failed("Parent bone not found: " + *parent);
      }
      bone->length = getFloat(map, "length", 0.f) * scale_;
      bone->x = getFloat(map, "x", 0.f) * scale_;
      bone->y = getFloat(map, "y", 0.f) * scale_;
      bone->rotation = getFloat(map, "rotation", 0.f);
      bone->scaleX = getFloat(map, "scaleX", 1.f);
      bone->scaleY = getFloat(map, "scaleY", 1.f);
      bone->inheritScale = getInt(map, "inheritScale", 1) != 0;
      bone->inheritRotation = getInt(map, "inheritRotation", 1) != 0;
      // The next generation's inheritance names.
      if (const std::string* transform = getString(map, "transform")) {
        const std::string& t = *transform;
        // A transform text replaces both flags read above, whatever they were. "noScale" keeps
        // rotation and drops scale, "onlyTranslation" drops both, and a text not listed here turns
        // both on.
        bone->inheritRotation = !(t == "onlyTranslation" || t == "noRotationOrReflection");
        bone->inheritScale = !(t == "onlyTranslation" || t == "noScale" || t == "noScaleOrReflection");
      }
      data_->bones.push_back(std::move(bone));
    }
    return true;
  }

  bool readIk(const Json& list) {
    for (const Json& map : list) {
      auto ik = std::make_unique<IkConstraintData>();
      ik->name = getString(map, "name", "");
      if (const Json* names = member(map, "bones"); names && names->is_array()) {
        for (const Json& n : *names) {
          // An entry that is not a string is looked up as an empty name, so it normally ends in
          // the error below instead of being skipped.
          std::string name = n.is_string() ? n.get<std::string>() : std::string();
          const BoneData* b = bone(name);
          if (!b) return failed("IK bone not found: " + name);
          ik->bones.push_back(b);
        }
      }
      std::string target = getString(map, "target", "");
      ik->target = bone(target);
      if (!ik->target) return failed("Target bone not found: " + target);
      ik->mix = getFloat(map, "mix", 1.f);
      // A missing member or any non-zero value gives 1; false or 0 gives -1.
      ik->bendDirection = getInt(map, "bendPositive", 1) ? 1 : -1;
      data_->ikConstraints.push_back(std::move(ik));
    }
    return true;
  }

  bool readTransforms(const Json& list) {
    for (const Json& map : list) {
      auto tc = std::make_unique<TransformConstraintData>();
      tc->name = getString(map, "name", "");
      std::string boneName = getString(map, "bone", "");
      tc->bone = bone(boneName);
      if (!tc->bone) return failed("Bone not found: " + boneName);
      std::string target = getString(map, "target", "");
      tc->target = bone(target);
      if (!tc->target) return failed("Target bone not found: " + target);
      tc->translateMix = getFloat(map, "translateMix", 1.f);
      tc->x = getFloat(map, "x", 0.f) * scale_;
      tc->y = getFloat(map, "y", 0.f) * scale_;
      data_->transformConstraints.push_back(std::move(tc));
    }
    return true;
  }

  bool readSlots(const Json& list) {
    for (const Json& map : list) {
      auto slot = std::make_unique<SlotData>();
      // The index is the slot's position in data_->slots. Skins file their attachments under it,
      // so the slots must be complete before readSkins runs.
      slot->index = static_cast<int>(data_->slots.size());
      slot->name = getString(map, "name", "");
      std::string boneName = getString(map, "bone", "");
      slot->bone = bone(boneName);
      if (!slot->bone) return failed("Slot bone not found: " + boneName);
      slot->color = getColor(map, "color");
      if (const std::string* attachment = getString(map, "attachment")) {
        slot->attachmentName = *attachment;
        // The flag keeps "no attachment" apart from an attachment whose name is empty.
        slot->hasAttachmentName = true;
      }
      if (const std::string* blend = getString(map, "blend")) {
        // A text outside these three leaves the mode SlotData starts with. The older "additive"
        // flag counts only when there is no "blend" text at all.
        if (*blend == "additive") slot->blendMode = BlendMode::Additive;
        else if (*blend == "multiply") slot->blendMode = BlendMode::Multiply;
        else if (*blend == "screen") slot->blendMode = BlendMode::Screen;
      } else if (getInt(map, "additive", 0)) {
        slot->blendMode = BlendMode::Additive;
      }
      data_->slots.push_back(std::move(slot));
    }
    return true;
  }

  // Accepts both layouts: an object keyed by skin name, or an array of skins. Any other kind of
  // value is taken as no skins, not as an error.
  bool readSkins(const Json& skins) {
    if (skins.is_object()) {
      for (auto it = skins.begin(); it != skins.end(); ++it)
        if (!readSkin(it.key(), it.value())) return false;
    } else if (skins.is_array()) {
      // The next generation: [{name, attachments}].
      for (const Json& skin : skins) {
        const Json* attachments = member(skin, "attachments");
        // A skin without attachments is still created, empty, so that looking it up by name
        // succeeds.
        if (!readSkin(getString(skin, "name", ""), attachments ? *attachments : Json::object())) return false;
      }
    }
    return true;
  }

  // Fills the skin before storing it. On failure the skin is destroyed while linkedMeshes_ may
  // still point into it; read then returns before those pointers are used, and that order must be
  // kept.
  bool readSkin(const std::string& name, const Json& slots) {
    auto skin = std::make_unique<Skin>(name);
    if (slots.is_object()) {
      for (auto slotIt = slots.begin(); slotIt != slots.end(); ++slotIt) {
        int slotIndex = data_->findSlotIndex(slotIt.key());
        if (slotIndex < 0) return failed("Slot not found: " + slotIt.key());
        if (!slotIt.value().is_object()) continue;
        for (auto it = slotIt.value().begin(); it != slotIt.value().end(); ++it) {
          std::unique_ptr<Attachment> attachment = readAttachment(*skin, slotIndex, it.key(), it.value());
          if (!attachment) return false;
          skin->addAttachment(slotIndex, it.key(), std::move(attachment));
        }
      }
    }
    // The raw pointer stays valid after the move below, which hands over ownership without moving
    // the Skin. If several skins are called "default", the last one wins.
    if (name == "default") data_->defaultSkin = skin.get();
    data_->skins.push_back(std::move(skin));
    return true;
  }

  std::string loaderError(const std::string& path) {
    return loader_.getError().empty() ? "Region not found: " + path : loader_.getError();
  }

  // Run this once the mesh has its vertices, since each index is checked against their count. A
  // trailing incomplete triangle is dropped: 8 numbers become 6. The 65535 limit is there because
  // indices are stored in 16 bits, where a larger one would wrap to another vertex.
  bool readTriangles(const Json& map, MeshAttachment& mesh) {
    std::vector<int> triangles = getInts(map, "triangles");
    triangles.resize(triangles.size() / 3 * 3);
    int vertexCount = mesh.getVertexCount();
    mesh.triangles.reserve(triangles.size());
    for (int t : triangles) {
      if (t < 0 || t >= vertexCount || t > 65535) return failed("Invalid mesh triangles: " + mesh.getName());
      mesh.triangles.push_back(static_cast<unsigned short>(t));
    }
    return true;
  }

  // Splits weighted vertices into bone lists and (x, y, weight) influences, checking every index.
  bool readWeights(const std::vector<float>& vertices, MeshAttachment& mesh) {
    // The vertex count comes from the UVs, so regionUVs must be set first. Each vertex is a count
    // followed by that many groups of bone, x, y, weight. With scale 2, the numbers 2, 0, 10, 0,
    // 0.5, 1, -4, 0, 0.5 append 2, 0, 1 to bones and 20, 0, 0.5, -8, 0, 0.5 to weights, and i
    // advances by 9. Numbers after the last vertex are ignored.
    size_t vertexCount = mesh.regionUVs.size() / 2;
    size_t i = 0;
    const int boneCount = static_cast<int>(data_->bones.size());
    for (size_t v = 0; v < vertexCount; ++v) {
      if (i >= vertices.size()) return failed("Invalid weighted mesh vertices: " + mesh.getName());
      // The number comes from the file as a float, and a plain cast of one outside int's range
      // would be undefined.
      int count = saturatingCast<int>(vertices[i++]);
      // The negative test must come first, because the cast to size_t would turn -1 into a huge
      // number. Since i is at most the size here, the subtraction cannot wrap.
      if (count < 0 || vertices.size() - i < static_cast<size_t>(count) * 4)
        return failed("Invalid weighted mesh vertices: " + mesh.getName());
      // The count is stored ahead of its bone indices, so bones can be walked vertex by vertex. A
      // count of 0 is accepted and adds no weights.
      mesh.bones.push_back(count);
      for (int k = 0; k < count; ++k, i += 4) {
        int boneIndex = saturatingCast<int>(vertices[i]);
        if (boneIndex < 0 || boneIndex >= boneCount) return failed("Invalid weighted mesh bone: " + mesh.getName());
        mesh.bones.push_back(boneIndex);
        mesh.weights.push_back(vertices[i + 1] * scale_);
        mesh.weights.push_back(vertices[i + 2] * scale_);
        mesh.weights.push_back(vertices[i + 3]);
      }
    }
    return true;
  }

  // The name falls back to the key and the path to the name. For key "head" with name "heads/a"
  // and no path, both name and path are "heads/a", while the skin still files the attachment under
  // "head". Types not matched here go to readMesh, which rejects the unknown ones.
  std::unique_ptr<Attachment> readAttachment(const Skin& skin, int slotIndex, const std::string& key, const Json& map) {
    std::string name = getString(map, "name", key);
    std::string path = getString(map, "path", name);
    std::string typeName = getString(map, "type", "region");
    if (typeName == "region") return readRegion(skin, name, path, map);
    if (typeName == "boundingbox") return readBoundingBox(skin, name, path, map);
    return readMesh(skin, slotIndex, name, path, typeName, map);
  }

  std::unique_ptr<Attachment> readRegion(const Skin& skin, const std::string& name, const std::string& path,
                                         const Json& map) {
    auto region = loader_.newRegionAttachment(&skin, name, path);
    if (!region) return fail(loaderError(path));
    region->x = getFloat(map, "x", 0.f) * scale_;
    region->y = getFloat(map, "y", 0.f) * scale_;
    region->scaleX = getFloat(map, "scaleX", 1.f);
    region->scaleY = getFloat(map, "scaleY", 1.f);
    region->rotation = getFloat(map, "rotation", 0.f);
    region->width = getFloat(map, "width", 32.f) * scale_;
    region->height = getFloat(map, "height", 32.f) * scale_;
    region->color = getColor(map, "color");
    region->updateOffset();
    loader_.configureAttachment(region.get());
    return region;
  }

  std::unique_ptr<Attachment> readBoundingBox(const Skin& skin, const std::string& name, const std::string& path,
                                              const Json& map) {
    auto box = loader_.newBoundingBoxAttachment(&skin, name);
    if (!box) return fail(loaderError(path));
    box->vertices = getFloats(map, "vertices", scale_);
    // Drops an odd last number so that the list holds whole x, y pairs: 7 numbers become 6.
    box->vertices.resize(box->vertices.size() / 2 * 2);
    loader_.configureAttachment(box.get());
    return box;
  }

  // The final type is settled before the loader is asked for the mesh, because the loader receives
  // it. Linked meshes return early without geometry of their own; resolveLinkedMeshes ties them to
  // their parent later.
  std::unique_ptr<Attachment> readMesh(const Skin& skin, int slotIndex, const std::string& name,
                                       const std::string& path, const std::string& typeName, const Json& map) {
    const bool linked = typeName == "linkedmesh" || typeName == "weightedlinkedmesh";
    AttachmentType type;
    if (typeName == "mesh") type = AttachmentType::Mesh;
    else if (typeName == "weightedmesh" || typeName == "skinnedmesh") type = AttachmentType::WeightedMesh;
    else if (typeName == "linkedmesh") type = AttachmentType::LinkedMesh;
    else if (typeName == "weightedlinkedmesh") type = AttachmentType::WeightedLinkedMesh;
    else return fail("Unknown attachment type: " + typeName);

    std::vector<float> uvs, vertices;
    if (!linked) {
      uvs = getFloats(map, "uvs");
      uvs.resize(uvs.size() / 2 * 2);
      // Read without the scale, because a weighted list mixes positions with counts, bone indices
      // and weights. The scale is applied below, once it is known which numbers are positions.
      vertices = getFloats(map, "vertices");
      // The next generation writes weighted meshes as "mesh" with more vertex numbers than UVs.
      if (type == AttachmentType::Mesh && vertices.size() > uvs.size()) type = AttachmentType::WeightedMesh;
    }
    auto mesh = loader_.newMeshAttachment(&skin, name, path, type);
    if (!mesh) return fail(loaderError(path));
    mesh->color = getColor(map, "color");
    mesh->width = getFloat(map, "width", 32.f) * scale_;
    mesh->height = getFloat(map, "height", 32.f) * scale_;
    if (linked) {
      // "ffd" is preferred, then "deform"; with neither, the mesh inherits.
      mesh->inheritDeform = getInt(map, "ffd", getInt(map, "deform", 1)) != 0;
      const std::string* skinName = getString(map, "skin");
      linkedMeshes_.push_back({mesh.get(), skinName ? *skinName : std::string(), skinName != nullptr, slotIndex,
                               getString(map, "parent", "")});
      // The loader sees a linked mesh at this point before linkTo has run on it.
      loader_.configureAttachment(mesh.get());
      return mesh;
    }
    // Must come before the size check and readWeights, which both count vertices from regionUVs.
    mesh->regionUVs = std::move(uvs);
    if (type == AttachmentType::Mesh) {
      // A longer list was already turned into a weighted mesh above, so only a shorter one fails
      // here, such as 6 vertex numbers for 8 UV numbers.
      if (vertices.size() != mesh->regionUVs.size()) return fail("Invalid mesh vertices: " + name);
      for (float& v : vertices) v *= scale_;
      mesh->vertices = std::move(vertices);
    } else if (!readWeights(vertices, *mesh)) {
      return nullptr;
    }
    if (!readTriangles(map, *mesh)) return nullptr;
    mesh->updateUVs();
    mesh->hullLength = getInt(map, "hull", 0);
    mesh->edges = getInts(map, "edges");
    loader_.configureAttachment(mesh.get());
    return mesh;
  }

  // The parent is looked up in the same slot as the linked mesh, in the named skin or, without a
  // name, the default one. isMesh is false for null, so one test covers both a missing parent and
  // one that is not a mesh.
  bool resolveLinkedMeshes() {
    for (const LinkedMesh& link : linkedMeshes_) {
      const Skin* skin = link.hasSkin ? data_->findSkin(link.skin) : data_->defaultSkin;
      if (!skin) return failed("Skin not found: " + link.skin);
      const Attachment* parent = skin->getAttachment(link.slotIndex, link.parent);
      if (!isMesh(parent)) return failed("Parent mesh not found: " + link.parent);
      link.mesh->linkTo(*static_cast<const MeshAttachment*>(parent));
    }
    return true;
  }

  bool readEvents(const Json& events) {
    // Events of another kind are ignored and do not fail the read.
    if (!events.is_object()) return true;
    for (auto it = events.begin(); it != events.end(); ++it) {
      auto event = std::make_unique<EventData>();
      event->name = it.key();
      event->intValue = getInt(it.value(), "int", 0);
      event->floatValue = getFloat(it.value(), "float", 0.f);
      if (const std::string* s = getString(it.value(), "string")) {
        event->stringValue = *s;
        event->hasString = true;
      }
      data_->events.push_back(std::move(event));
    }
    return true;
  }

  AttachmentLoader& loader_;
  float scale_;
  // Refers to the error string of the SkeletonJson that started the read, so a Reader must not
  // outlive that call.
  std::string& error_;
  std::unique_ptr<SkeletonData> data_;
  std::vector<LinkedMesh> linkedMeshes_;
};

}  // namespace

// ownLoader_ is declared before loader_ in the class and so is initialised first; swapping them
// would make loader_ read an unset pointer.
SkeletonJson::SkeletonJson(const Atlas& atlas)
    : ownLoader_(std::make_unique<AtlasAttachmentLoader>(atlas)), loader_(ownLoader_.get()) {}

SkeletonJson::SkeletonJson(AttachmentLoader& loader) : loader_(&loader) {}

// Defined here because the header only declares AttachmentLoader, and destroying ownLoader_ needs
// the complete type.
SkeletonJson::~SkeletonJson() = default;

// Only the parse is inside the try block, so an exception thrown while the Reader runs reaches the
// caller. The scale is taken at the time of the call; a later setScale affects only later reads.
std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonData(const std::string& json) {
  error_.clear();
  Json root;
  try {
    root = Json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    error_ = std::string("Invalid skeleton JSON: ") + e.what();
    return nullptr;
  }
  Reader reader(*loader_, scale_, error_);
  return reader.read(root);
}

std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonDataFile(const std::string& path) {
  std::string text;
  if (!readSkeletonTextFile(path, text)) {
    error_ = "Unable to read skeleton file: " + path;
    return nullptr;
  }
  return readSkeletonData(text);
}

}  // namespace engine::skel
