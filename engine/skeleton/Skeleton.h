#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

class Skeleton;

// A bone of a skeleton instance: its local pose (what animations set) and its world transform.
class Bone {
 public:
  Bone(const BoneData& data, Skeleton& skeleton, Bone* parent);

  // Computes the world transform from the local values.
  void updateWorldTransform();
  // Computes the world transform from the given values and records them as the applied ones.
  void updateWorldTransformWith(float x, float y, float rotation, float scaleX, float scaleY);
  void setToSetupPose();
  // Skeleton space to bone space (the inverse of localToWorld).
  Vec2 worldToLocal(const Vec2& world) const;
  // Bone space to skeleton space; the skeleton's position is not added.
  Vec2 localToWorld(const Vec2& local) const;
  // Degrees, counter-clockwise.
  float getWorldRotation() const;
  float getWorldScaleX() const;
  float getWorldScaleY() const;

  const BoneData& data;
  Skeleton& skeleton;
  Bone* parent;
  float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
  float appliedRotation = 0.f, appliedScaleX = 1.f, appliedScaleY = 1.f;
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f, worldX = 0.f, worldY = 0.f;
  float worldSignX = 1.f, worldSignY = 1.f;
};

// A slot of a skeleton instance: colour, shown attachment and deformed vertices.
class Slot {
 public:
  Slot(const SlotData& data, Bone& bone);
  // Shows the attachment (or none); showing the one already shown changes nothing.
  void setAttachment(const Attachment* attachment);
  const Attachment* getAttachment() const { return attachment_; }
  void setToSetupPose();

  const SlotData& data;
  Bone& bone;
  Color4F color;
  std::vector<float> deform;

 private:
  friend class Skeleton;
  const Attachment* attachment_ = nullptr;
  float attachmentTime_ = 0.f;
};

struct IkConstraint {
  const IkConstraintData& data;
  std::vector<Bone*> bones;
  Bone* target;
  float mix;
  int bendDirection;
  void apply();
};

struct TransformConstraint {
  const TransformConstraintData& data;
  Bone* bone;
  Bone* target;
  float translateMix;
  void apply();
};

// One pose of a skeleton, built on shared data that it does not own (the data must outlive it).
class Skeleton {
 public:
  explicit Skeleton(const SkeletonData& data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  // Updates every bone's world transform and applies the constraints in their order.
  void updateWorldTransform();
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();

  Bone* findBone(const std::string& name);
  int findBoneIndex(const std::string& name) const;
  Slot* findSlot(const std::string& name);
  int findSlotIndex(const std::string& name) const;
  IkConstraint* findIkConstraint(const std::string& name);

  // Switches skins (see the rules of skin changes); null only clears the current skin.
  void setSkin(const Skin* skin);
  // False, changing nothing, when no skin has that name.
  bool setSkinByName(const std::string& name);
  const Skin* getSkin() const { return skin_; }
  // The attachment of that key for the slot: current skin first, then the default skin.
  const Attachment* getAttachment(int slotIndex, const std::string& name) const;
  const Attachment* getAttachment(const std::string& slotName, const std::string& name) const;
  // Unknown slot: false. Null name: the slot shows nothing. Otherwise the resolved attachment,
  // or false with the slot unchanged when the name resolves to nothing.
  bool setAttachment(const std::string& slotName, const char* attachmentName);

  // Advances the clock that stamps attachment changes.
  void update(float delta) { time += delta; }

  const SkeletonData& getData() const { return data_; }
  std::vector<Bone>& getBones() { return bones_; }
  const std::vector<Bone>& getBones() const { return bones_; }
  std::vector<Slot>& getSlots() { return slots_; }
  const std::vector<Slot>& getSlots() const { return slots_; }
  Bone* getRootBone() { return bones_.empty() ? nullptr : &bones_[0]; }

  std::vector<Slot*> drawOrder;
  std::vector<IkConstraint> ikConstraints;
  std::vector<TransformConstraint> transformConstraints;
  Color4F color{1.f, 1.f, 1.f, 1.f};
  float x = 0.f, y = 0.f;
  bool flipX = false, flipY = false;
  float time = 0.f;

 private:
  struct UpdateItem {
    Bone* bone;
    IkConstraint* ik;
    TransformConstraint* transform;
  };
  const SkeletonData& data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  const Skin* skin_ = nullptr;
  std::vector<UpdateItem> updateList_;
};

}  // namespace engine::skel
