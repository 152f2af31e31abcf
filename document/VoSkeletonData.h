#pragma once

#include <memory>

#include "engine/base/Ref.h"

namespace engine::skel {
class Atlas;
class AtlasAttachmentLoader;
class SkeletonData;
}  // namespace engine::skel

// One loaded skeleton, shared by every skeleton node built on it. The skeleton-data cache holds
// one reference; each node takes one more while it lives, so a count of 1 means "unused".
// Never changed after construction.
class VoSkeletonData : public engine::Ref {
 public:
  // Takes ownership of all three (the data was read through the loader, on the atlas).
  VoSkeletonData(std::unique_ptr<engine::skel::SkeletonData> skeletonData,
                 std::unique_ptr<engine::skel::Atlas> atlas,
                 std::unique_ptr<engine::skel::AtlasAttachmentLoader> attachmentLoader);
  ~VoSkeletonData() override;

  const engine::skel::SkeletonData* getSkeletonData() const { return skeletonData_.get(); }
  engine::skel::Atlas* getAtlas() const { return atlas_.get(); }
  engine::skel::AtlasAttachmentLoader* getAttachmentLoader() const { return attachmentLoader_.get(); }

 private:
  std::unique_ptr<engine::skel::SkeletonData> skeletonData_;
  std::unique_ptr<engine::skel::Atlas> atlas_;
  std::unique_ptr<engine::skel::AtlasAttachmentLoader> attachmentLoader_;
};
