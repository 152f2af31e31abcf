/*
 * Stores a skin's attachments and looks up the named parts of loaded skeleton data. A skin pairs a
 * list, which owns the attachments in insertion order, with a map from slot and key to list
 * position. The finders by name scan from the front, so the first of two equal names wins; a miss
 * gives null, or -1 for an index.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/skeleton/Animation.h"

namespace engine::skel {

void Skin::addAttachment(int slotIndex, const std::string& key, std::unique_ptr<Attachment> attachment) {
  auto found = index_.find({slotIndex, key});
  if (found != index_.end()) {
    // The entry keeps its place in the order, but the old attachment is destroyed, so pointers
    // fetched earlier dangle.
    entries_[found->second].attachment = std::move(attachment);
    return;
  }
  // A position, unlike a pointer, survives reallocation of the list. It is taken before the
  // append: with two entries stored, the new one gets 2.
  index_[{slotIndex, key}] = entries_.size();
  entries_.push_back({slotIndex, key, std::move(attachment)});
}

Attachment* Skin::getAttachment(int slotIndex, const std::string& key) const {
  auto found = index_.find({slotIndex, key});
  return found == index_.end() ? nullptr : entries_[found->second].attachment.get();
}

// Defined where Animation is a complete type, which destroying the owned animations requires.
SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

namespace {
template <typename T>
const T* findByName(const std::vector<std::unique_ptr<T>>& items, const std::string& name) {
  for (const auto& item : items)
    if (item->name == name) return item.get();
  return nullptr;
}
}  // namespace

const BoneData* SkeletonData::findBone(const std::string& name) const { return findByName(bones, name); }

int SkeletonData::findBoneIndex(const std::string& name) const {
  const BoneData* bone = findBone(name);
  return bone ? bone->index : -1;
}

const SlotData* SkeletonData::findSlot(const std::string& name) const { return findByName(slots, name); }

int SkeletonData::findSlotIndex(const std::string& name) const {
  const SlotData* slot = findSlot(name);
  return slot ? slot->index : -1;
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
  for (const auto& skin : skins)
    if (skin->getName() == name) return skin.get();
  return nullptr;
}

const EventData* SkeletonData::findEvent(const std::string& name) const { return findByName(events, name); }

const Animation* SkeletonData::findAnimation(const std::string& name) const {
  for (const auto& animation : animations)
    if (animation->getName() == name) return animation.get();
  return nullptr;
}

const IkConstraintData* SkeletonData::findIkConstraint(const std::string& name) const {
  return findByName(ikConstraints, name);
}

}  // namespace engine::skel
