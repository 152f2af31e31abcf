#pragma once

#include <string>

#include "engine/platform/JsonMembers.h"

namespace engine::skel {

class MeshAttachment;
class SkeletonData;

// Reads the animations of a skeleton file into skeleton data that already holds its bones, IK
// constraints, slots, skins and events, which the timelines name. The first fault stops the
// reading with its text in the error the skeleton reader reports.
class SkeletonAnimationReader {
 public:
  SkeletonAnimationReader(SkeletonData& data, float scale, std::string& error);

  // Appends the animation named `name` to the data; false, with the error set, on a fault.
  bool read(const std::string& name, const OrderedJson& map);

 private:
  struct AnimationParts;
  using Json = OrderedJson;

  bool failed(const std::string& text);

  bool readSlotTimelines(const Json& map, AnimationParts& parts);
  void readAttachmentTimeline(int slotIndex, const Json& keys, AnimationParts& parts);
  void readColorTimeline(int slotIndex, const Json& keys, AnimationParts& parts);
  bool readBoneTimelines(const Json& map, AnimationParts& parts);
  void readRotateTimeline(int boneIndex, const Json& keys, AnimationParts& parts);
  void readTranslateTimeline(int boneIndex, bool scale, const Json& keys, AnimationParts& parts);
  bool readIkTimelines(const Json& map, AnimationParts& parts);
  bool readDeformTimelines(const Json& map, AnimationParts& parts);
  void readDeformTimeline(int slotIndex, const MeshAttachment* mesh, const Json& keys, AnimationParts& parts);
  bool readDrawOrderTimeline(const std::string& name, const Json& keys, AnimationParts& parts);
  bool readEventTimeline(const Json& keys, AnimationParts& parts);

  SkeletonData& data_;
  float scale_;
  std::string& error_;
};

}  // namespace engine::skel
