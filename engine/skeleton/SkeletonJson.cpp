#include "engine/skeleton/SkeletonJson.h"

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/SaturatingNumbers.h"
#include "engine/platform/JsonMembers.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/SkeletonFiles.h"

namespace engine::skel {

namespace {

using Json = OrderedJson;

// Member lookup ignores letter case and takes the first match in file order.
const Json* member(const Json& object, const char* key) { return findJsonMember(object, key); }

float toFloat(const Json& v) {
  if (v.is_number()) return static_cast<float>(v.get<double>());
  if (v.is_boolean()) return v.get<bool>() ? 1.f : 0.f;
  return 0.f;
}

int toInt(const Json& v) {
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  return jsonNumberAsInt(v).value_or(0);
}

float getFloat(const Json& object, const char* key, float def) {
  const Json* v = member(object, key);
  return v ? toFloat(*v) : def;
}

int getInt(const Json& object, const char* key, int def) {
  const Json* v = member(object, key);
  return v ? toInt(*v) : def;
}

// The text of a string member, or null when it is missing or not a string.
const std::string* getString(const Json& object, const char* key) {
  const Json* v = member(object, key);
  return v ? jsonText(*v) : nullptr;
}

std::string getString(const Json& object, const char* key, const std::string& def) {
  const std::string* s = getString(object, key);
  return s ? *s : def;
}

std::vector<float> getFloats(const Json& object, const char* key, float scale = 1.f) {
  std::vector<float> out;
  const Json* v = member(object, key);
  if (!v || !v->is_array()) return out;
  out.reserve(v->size());
  for (const Json& item : *v) out.push_back(toFloat(item) * scale);
  return out;
}

std::vector<int> getInts(const Json& object, const char* key) {
  std::vector<int> out;
  const Json* v = member(object, key);
  if (!v || !v->is_array()) return out;
  out.reserve(v->size());
  for (const Json& item : *v) out.push_back(toInt(item));
  return out;
}

int hexPair(const std::string& s, size_t i) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  int hi = digit(s[i]), lo = digit(s[i + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// RRGGBBAA; a text of another length gives -1 channels, a non-hex pair -1 for that channel.
Color4F parseColor(const std::string& s) {
  if (s.size() != 8) return Color4F(-1.f, -1.f, -1.f, -1.f);
  float c[4];
  for (size_t k = 0; k < 4; ++k) {
    int v = hexPair(s, k * 2);
    c[k] = v < 0 ? -1.f : static_cast<float>(v) / 255.f;
  }
  return Color4F(c[0], c[1], c[2], c[3]);
}

Color4F getColor(const Json& object, const char* key) {
  const std::string* s = getString(object, key);
  return s ? parseColor(*s) : Color4F(1.f, 1.f, 1.f, 1.f);
}

struct LinkedMesh {
  MeshAttachment* mesh;
  std::string skin;
  bool hasSkin;
  int slotIndex;
  std::string parent;
};

bool isMesh(const Attachment* a) {
  return a && a->getType() != AttachmentType::Region && a->getType() != AttachmentType::BoundingBox;
}

class Reader {
 public:
  Reader(AttachmentLoader& loader, float scale, std::string& error) : loader_(loader), scale_(scale), error_(error) {}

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
    if (!resolveLinkedMeshes()) return nullptr;
    if (const Json* events = member(root, "events"); events && !readEvents(*events)) return nullptr;
    if (const Json* animations = member(root, "animations"); animations && animations->is_object()) {
      for (auto it = animations->begin(); it != animations->end(); ++it)
        if (!readAnimation(it.key(), it.value())) return nullptr;
    }
    return std::move(data_);
  }

 private:
  std::nullptr_t fail(const std::string& text) {
    error_ = text;
    return nullptr;
  }
  bool failed(const std::string& text) {
    error_ = text;
    return false;
  }

  const BoneData* bone(const std::string& name) const { return data_->findBone(name); }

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
      slot->index = static_cast<int>(data_->slots.size());
      slot->name = getString(map, "name", "");
      std::string boneName = getString(map, "bone", "");
      slot->bone = bone(boneName);
      if (!slot->bone) return failed("Slot bone not found: " + boneName);
      slot->color = getColor(map, "color");
      if (const std::string* attachment = getString(map, "attachment")) {
        slot->attachmentName = *attachment;
        slot->hasAttachmentName = true;
      }
      if (const std::string* blend = getString(map, "blend")) {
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

  bool readSkins(const Json& skins) {
    if (skins.is_object()) {
      for (auto it = skins.begin(); it != skins.end(); ++it)
        if (!readSkin(it.key(), it.value())) return false;
    } else if (skins.is_array()) {
      // The next generation: [{name, attachments}].
      for (const Json& skin : skins) {
        const Json* attachments = member(skin, "attachments");
        if (!readSkin(getString(skin, "name", ""), attachments ? *attachments : Json::object())) return false;
      }
    }
    return true;
  }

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
    if (name == "default") data_->defaultSkin = skin.get();
    data_->skins.push_back(std::move(skin));
    return true;
  }

  std::string loaderError(const std::string& path) {
    return loader_.getError().empty() ? "Region not found: " + path : loader_.getError();
  }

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
    size_t vertexCount = mesh.regionUVs.size() / 2;
    size_t i = 0;
    const int boneCount = static_cast<int>(data_->bones.size());
    for (size_t v = 0; v < vertexCount; ++v) {
      if (i >= vertices.size()) return failed("Invalid weighted mesh vertices: " + mesh.getName());
      int count = saturatingCast<int>(vertices[i++]);
      if (count < 0 || vertices.size() - i < static_cast<size_t>(count) * 4)
        return failed("Invalid weighted mesh vertices: " + mesh.getName());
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

  std::unique_ptr<Attachment> readAttachment(const Skin& skin, int slotIndex, const std::string& key, const Json& map) {
    std::string name = getString(map, "name", key);
    std::string path = getString(map, "path", name);
    std::string typeName = getString(map, "type", "region");
    if (typeName == "region") {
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
    if (typeName == "boundingbox") {
      auto box = loader_.newBoundingBoxAttachment(&skin, name);
      if (!box) return fail(loaderError(path));
      box->vertices = getFloats(map, "vertices", scale_);
      box->vertices.resize(box->vertices.size() / 2 * 2);
      loader_.configureAttachment(box.get());
      return box;
    }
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
      mesh->inheritDeform = getInt(map, "ffd", getInt(map, "deform", 1)) != 0;
      const std::string* skinName = getString(map, "skin");
      linkedMeshes_.push_back({mesh.get(), skinName ? *skinName : std::string(), skinName != nullptr, slotIndex,
                               getString(map, "parent", "")});
      loader_.configureAttachment(mesh.get());
      return mesh;
    }
    mesh->regionUVs = std::move(uvs);
    if (type == AttachmentType::Mesh) {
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

  void readCurve(CurveTimeline& timeline, int frame, const Json& key) {
    const Json* curve = member(key, "curve");
    if (!curve) return;
    if (curve->is_string()) {
      if (curve->get<std::string>() == "stepped") timeline.setStepped(frame);
    } else if (curve->is_array() && curve->size() >= 4) {
      timeline.setCurve(frame, toFloat((*curve)[0]), toFloat((*curve)[1]), toFloat((*curve)[2]), toFloat((*curve)[3]));
    } else if (curve->is_number()) {
      // The next generation: cx1 in "curve", the other three in c2, c3, c4.
      timeline.setCurve(frame, toFloat(*curve), getFloat(key, "c2", 0.f), getFloat(key, "c3", 1.f),
                        getFloat(key, "c4", 1.f));
    }
  }

  static int keyCount(const Json& keys) { return keys.is_array() ? static_cast<int>(keys.size()) : 0; }

  // The timelines of one animation in reading order, and the time of its last key.
  struct AnimationParts {
    std::vector<std::unique_ptr<Timeline>> timelines;
    float duration = 0.f;

    // Takes the timeline; `stride` is the number of values per key in its frames.
    template <class T>
    void add(std::unique_ptr<T> timeline, size_t stride) {
      const std::vector<float>& frames = timeline->frames;
      if (frames.size() >= stride) duration = std::max(duration, frames[frames.size() - stride]);
      timelines.push_back(std::move(timeline));
    }
  };

  bool readAnimation(const std::string& name, const Json& map) {
    AnimationParts parts;
    if (!readSlotTimelines(map, parts) || !readBoneTimelines(map, parts) || !readIkTimelines(map, parts) ||
        !readDeformTimelines(map, parts)) {
      return false;
    }
    const Json* drawOrder = member(map, "drawOrder");
    if (!drawOrder) drawOrder = member(map, "draworder");
    if (drawOrder && keyCount(*drawOrder) && !readDrawOrderTimeline(name, *drawOrder, parts)) return false;
    if (const Json* events = member(map, "events"); events && keyCount(*events) && !readEventTimeline(*events, parts))
      return false;
    data_->animations.push_back(std::make_unique<Animation>(name, std::move(parts.timelines), parts.duration));
    return true;
  }

  bool readSlotTimelines(const Json& map, AnimationParts& parts) {
    const Json* slots = member(map, "slots");
    if (!slots || !slots->is_object()) return true;
    for (auto slotIt = slots->begin(); slotIt != slots->end(); ++slotIt) {
      int slotIndex = data_->findSlotIndex(slotIt.key());
      if (slotIndex < 0) return failed("Slot not found: " + slotIt.key());
      if (!slotIt.value().is_object()) continue;
      for (auto it = slotIt.value().begin(); it != slotIt.value().end(); ++it) {
        const Json& keys = it.value();
        if (it.key() == "attachment") {
          if (keyCount(keys)) readAttachmentTimeline(slotIndex, keys, parts);
        } else if (it.key() == "color") {
          if (keyCount(keys)) readColorTimeline(slotIndex, keys, parts);
        } else {
          return failed("Invalid timeline type for a slot: " + it.key());
        }
      }
    }
    return true;
  }

  void readAttachmentTimeline(int slotIndex, const Json& keys, AnimationParts& parts) {
    const int count = keyCount(keys);
    auto timeline = std::make_unique<AttachmentTimeline>(count, slotIndex);
    for (int i = 0; i < count; ++i) {
      const Json& key = keys[static_cast<size_t>(i)];
      timeline->frames[static_cast<size_t>(i)] = getFloat(key, "time", 0.f);
      if (const std::string* n = getString(key, "name")) {
        timeline->names[static_cast<size_t>(i)] = *n;
        timeline->hasName[static_cast<size_t>(i)] = true;
      }
    }
    parts.add(std::move(timeline), 1);
  }

  void readColorTimeline(int slotIndex, const Json& keys, AnimationParts& parts) {
    const int count = keyCount(keys);
    auto timeline = std::make_unique<ColorTimeline>(count, slotIndex);
    for (int i = 0; i < count; ++i) {
      const Json& key = keys[static_cast<size_t>(i)];
      timeline->setFrame(i, getFloat(key, "time", 0.f), getColor(key, "color"));
      readCurve(*timeline, i, key);
    }
    parts.add(std::move(timeline), 5);
  }

  bool readBoneTimelines(const Json& map, AnimationParts& parts) {
    const Json* bones = member(map, "bones");
    if (!bones || !bones->is_object()) return true;
    for (auto boneIt = bones->begin(); boneIt != bones->end(); ++boneIt) {
      int boneIndex = data_->findBoneIndex(boneIt.key());
      if (boneIndex < 0) return failed("Bone not found: " + boneIt.key());
      if (!boneIt.value().is_object()) continue;
      for (auto it = boneIt.value().begin(); it != boneIt.value().end(); ++it) {
        const Json& keys = it.value();
        if (it.key() == "rotate") {
          if (keyCount(keys)) readRotateTimeline(boneIndex, keys, parts);
        } else if (it.key() == "translate" || it.key() == "scale") {
          if (keyCount(keys)) readTranslateTimeline(boneIndex, it.key() == "scale", keys, parts);
        } else if (it.key() == "flipX" || it.key() == "flipY" || it.key() == "shear") {
          // Neighbouring generations' bone timelines: this runtime has no flips or shear.
          continue;
        } else {
          return failed("Invalid timeline type for a bone: " + it.key());
        }
      }
    }
    return true;
  }

  void readRotateTimeline(int boneIndex, const Json& keys, AnimationParts& parts) {
    const int count = keyCount(keys);
    auto timeline = std::make_unique<RotateTimeline>(count, boneIndex);
    for (int i = 0; i < count; ++i) {
      const Json& key = keys[static_cast<size_t>(i)];
      timeline->setFrame(i, getFloat(key, "time", 0.f), getFloat(key, "angle", 0.f));
      readCurve(*timeline, i, key);
    }
    parts.add(std::move(timeline), 2);
  }

  void readTranslateTimeline(int boneIndex, bool scale, const Json& keys, AnimationParts& parts) {
    const int count = keyCount(keys);
    auto timeline =
        std::make_unique<TranslateTimeline>(scale ? TimelineType::Scale : TimelineType::Translate, count, boneIndex);
    // A scale key without x or y keeps that axis (1); exporters of this generation write both.
    const float factor = scale ? 1.f : scale_, def = scale ? 1.f : 0.f;
    for (int i = 0; i < count; ++i) {
      const Json& key = keys[static_cast<size_t>(i)];
      timeline->setFrame(i, getFloat(key, "time", 0.f), getFloat(key, "x", def) * factor,
                         getFloat(key, "y", def) * factor);
      readCurve(*timeline, i, key);
    }
    parts.add(std::move(timeline), 3);
  }

  bool readIkTimelines(const Json& map, AnimationParts& parts) {
    const Json* iks = member(map, "ik");
    if (!iks || !iks->is_object()) return true;
    for (auto it = iks->begin(); it != iks->end(); ++it) {
      const IkConstraintData* ik = data_->findIkConstraint(it.key());
      if (!ik) return failed("IK constraint not found: " + it.key());
      int count = keyCount(it.value());
      if (!count) continue;
      int ikIndex = 0;
      while (data_->ikConstraints[static_cast<size_t>(ikIndex)].get() != ik) ++ikIndex;
      auto timeline = std::make_unique<IkConstraintTimeline>(count, ikIndex);
      for (int i = 0; i < count; ++i) {
        const Json& key = it.value()[static_cast<size_t>(i)];
        timeline->setFrame(i, getFloat(key, "time", 0.f), getFloat(key, "mix", 1.f),
                           getInt(key, "bendPositive", 1) ? 1 : -1);
        readCurve(*timeline, i, key);
      }
      parts.add(std::move(timeline), 3);
    }
    return true;
  }

  bool readDeformTimelines(const Json& map, AnimationParts& parts) {
    const Json* deform = member(map, "ffd");
    if (!deform) deform = member(map, "deform");
    if (!deform || !deform->is_object()) return true;
    for (auto skinIt = deform->begin(); skinIt != deform->end(); ++skinIt) {
      const Skin* skin = data_->findSkin(skinIt.key());
      if (!skin) return failed("Skin not found: " + skinIt.key());
      if (!skinIt.value().is_object()) continue;
      for (auto slotIt = skinIt.value().begin(); slotIt != skinIt.value().end(); ++slotIt) {
        int slotIndex = data_->findSlotIndex(slotIt.key());
        if (slotIndex < 0) return failed("Slot not found: " + slotIt.key());
        if (!slotIt.value().is_object()) continue;
        for (auto it = slotIt.value().begin(); it != slotIt.value().end(); ++it) {
          const Attachment* attachment = skin->getAttachment(slotIndex, it.key());
          if (!isMesh(attachment)) return failed("Attachment not found: " + it.key());
          if (keyCount(it.value()))
            readDeformTimeline(slotIndex, static_cast<const MeshAttachment*>(attachment), it.value(), parts);
        }
      }
    }
    return true;
  }

  void readDeformTimeline(int slotIndex, const MeshAttachment* mesh, const Json& keys, AnimationParts& parts) {
    const int count = keyCount(keys);
    const bool weighted = mesh->isWeighted();
    const size_t length = static_cast<size_t>(mesh->getDeformLength());
    auto timeline = std::make_unique<DeformTimeline>(count, slotIndex, mesh);
    for (int i = 0; i < count; ++i) {
      const Json& key = keys[static_cast<size_t>(i)];
      timeline->frames[static_cast<size_t>(i)] = getFloat(key, "time", 0.f);
      std::vector<float>& out = timeline->frameVertices[static_cast<size_t>(i)];
      const Json* keyVertices = member(key, "vertices");
      if (!keyVertices) {
        out = weighted ? std::vector<float>(length, 0.f) : mesh->vertices;
      } else {
        out.assign(length, 0.f);
        std::vector<float> values = getFloats(key, "vertices", scale_);
        size_t start = static_cast<size_t>(std::max(0, getInt(key, "offset", 0)));
        for (size_t v = 0; v < values.size() && start + v < length; ++v) out[start + v] = values[v];
        if (!weighted)
          for (size_t v = 0; v < length; ++v) out[v] += mesh->vertices[v];
      }
      readCurve(*timeline, i, key);
    }
    parts.add(std::move(timeline), 1);
  }

  bool readDrawOrderTimeline(const std::string& name, const Json& keys, AnimationParts& parts) {
    const int count = keyCount(keys);
    auto timeline = std::make_unique<DrawOrderTimeline>(count);
    const int slotCount = static_cast<int>(data_->slots.size());
    for (int i = 0; i < count; ++i) {
      const Json& key = keys[static_cast<size_t>(i)];
      timeline->frames[static_cast<size_t>(i)] = getFloat(key, "time", 0.f);
      const Json* offsets = member(key, "offsets");
      if (!offsets || !offsets->is_array()) continue;
      std::vector<int> order(static_cast<size_t>(slotCount), -1), unchanged;
      int original = 0;
      for (const Json& entry : *offsets) {
        std::string slotName = getString(entry, "slot", "");
        int slotIndex = data_->findSlotIndex(slotName);
        if (slotIndex < 0) return failed("Slot not found: " + slotName);
        // Offsets must list slots in setup order and land on free places inside the order.
        if (slotIndex < original) return failed("Invalid draw order: " + name);
        while (original != slotIndex) unchanged.push_back(original++);
        long long place = static_cast<long long>(original) + getInt(entry, "offset", 0);
        if (place < 0 || place >= slotCount || order[static_cast<size_t>(place)] != -1)
          return failed("Invalid draw order: " + name);
        order[static_cast<size_t>(place)] = original++;
      }
      while (original < slotCount) unchanged.push_back(original++);
      for (int k = slotCount - 1; k >= 0; --k) {
        if (order[static_cast<size_t>(k)] == -1) {
          order[static_cast<size_t>(k)] = unchanged.back();
          unchanged.pop_back();
        }
      }
      timeline->drawOrders[static_cast<size_t>(i)] = std::move(order);
    }
    parts.add(std::move(timeline), 1);
    return true;
  }

  bool readEventTimeline(const Json& keys, AnimationParts& parts) {
    const int count = keyCount(keys);
    auto timeline = std::make_unique<EventTimeline>(count);
    for (int i = 0; i < count; ++i) {
      const Json& key = keys[static_cast<size_t>(i)];
      std::string eventName = getString(key, "name", "");
      const EventData* eventData = data_->findEvent(eventName);
      if (!eventData) return failed("Event not found: " + eventName);
      Event& event = timeline->events[static_cast<size_t>(i)];
      event.data = eventData;
      event.time = getFloat(key, "time", 0.f);
      event.intValue = getInt(key, "int", eventData->intValue);
      event.floatValue = getFloat(key, "float", eventData->floatValue);
      if (const std::string* s = getString(key, "string")) {
        event.stringValue = *s;
        event.hasString = true;
      } else {
        event.stringValue = eventData->stringValue;
        event.hasString = eventData->hasString;
      }
      timeline->frames[static_cast<size_t>(i)] = event.time;
    }
    parts.add(std::move(timeline), 1);
    return true;
  }

  AttachmentLoader& loader_;
  float scale_;
  std::string& error_;
  std::unique_ptr<SkeletonData> data_;
  std::vector<LinkedMesh> linkedMeshes_;
};

}  // namespace

SkeletonJson::SkeletonJson(const Atlas& atlas)
    : ownLoader_(std::make_unique<AtlasAttachmentLoader>(atlas)), loader_(ownLoader_.get()) {}

SkeletonJson::SkeletonJson(AttachmentLoader& loader) : loader_(&loader) {}

SkeletonJson::~SkeletonJson() = default;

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
