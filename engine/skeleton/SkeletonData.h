#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "engine/skeleton/Attachment.h"

namespace engine::skel {

class Animation;

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct BoneData {
  std::string name;
  int index = 0;
  const BoneData* parent = nullptr;
  float length = 0.f, x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
  bool inheritScale = true, inheritRotation = true;
};

struct SlotData {
  std::string name;
  int index = 0;
  const BoneData* bone = nullptr;
  Color4F color{1.f, 1.f, 1.f, 1.f};
  std::string attachmentName;
  bool hasAttachmentName = false;
  BlendMode blendMode = BlendMode::Normal;
};

struct IkConstraintData {
  std::string name;
  std::vector<const BoneData*> bones;  // 1 bone, or parent then child
  const BoneData* target = nullptr;
  float mix = 1.f;
  int bendDirection = 1;
};

// Translation only in this file generation.
struct TransformConstraintData {
  std::string name;
  const BoneData* bone = nullptr;
  const BoneData* target = nullptr;
  float translateMix = 1.f, x = 0.f, y = 0.f;
};

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0.f;
  std::string stringValue;
  bool hasString = false;
};

// One key of an event timeline: the event's data plus the key's own values.
struct Event {
  const EventData* data = nullptr;
  float time = 0.f;
  int intValue = 0;
  float floatValue = 0.f;
  std::string stringValue;
  bool hasString = false;
  // The key's text, or null when it has none.
  const char* getString() const { return hasString ? stringValue.c_str() : nullptr; }
};

// Attachments by (slot index, attachment key), in the order they were read.
class Skin {
 public:
  explicit Skin(std::string name) : name_(std::move(name)) {}
  const std::string& getName() const { return name_; }
  // Takes ownership; a second attachment under the same key replaces the first.
  void addAttachment(int slotIndex, const std::string& key, std::unique_ptr<Attachment> attachment);
  Attachment* getAttachment(int slotIndex, const std::string& key) const;

  struct Entry {
    int slotIndex;
    std::string key;
    std::unique_ptr<Attachment> attachment;
  };
  const std::vector<Entry>& getEntries() const { return entries_; }

 private:
  std::string name_;
  std::vector<Entry> entries_;
  std::map<std::pair<int, std::string>, size_t> index_;
};

// Everything read from one skeleton file. Immutable once the reader has returned it, so any
// number of skeletons on any thread may share it.
class SkeletonData {
 public:
  SkeletonData();
  ~SkeletonData();
  SkeletonData(const SkeletonData&) = delete;
  SkeletonData& operator=(const SkeletonData&) = delete;

  const BoneData* findBone(const std::string& name) const;
  int findBoneIndex(const std::string& name) const;
  const SlotData* findSlot(const std::string& name) const;
  int findSlotIndex(const std::string& name) const;
  const Skin* findSkin(const std::string& name) const;
  const EventData* findEvent(const std::string& name) const;
  const Animation* findAnimation(const std::string& name) const;
  const IkConstraintData* findIkConstraint(const std::string& name) const;

  std::string hash, version, imagesPath;
  float width = 0.f, height = 0.f;
  std::vector<std::unique_ptr<BoneData>> bones;
  std::vector<std::unique_ptr<SlotData>> slots;
  std::vector<std::unique_ptr<Skin>> skins;
  const Skin* defaultSkin = nullptr;
  std::vector<std::unique_ptr<EventData>> events;
  std::vector<std::unique_ptr<Animation>> animations;
  std::vector<std::unique_ptr<IkConstraintData>> ikConstraints;
  std::vector<std::unique_ptr<TransformConstraintData>> transformConstraints;
};

}  // namespace engine::skel
