#include "document/VoSkeletonData.h"

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/SkeletonData.h"

VoSkeletonData::VoSkeletonData(std::unique_ptr<engine::skel::SkeletonData> skeletonData,
                               std::unique_ptr<engine::skel::Atlas> atlas,
                               std::unique_ptr<engine::skel::AtlasAttachmentLoader> attachmentLoader)
    : skeletonData_(std::move(skeletonData)),
      atlas_(std::move(atlas)),
      attachmentLoader_(std::move(attachmentLoader)) {}

VoSkeletonData::~VoSkeletonData() {
  // The attachments point into the atlas's regions, and the loader into the atlas: data first.
  skeletonData_.reset();
  atlas_.reset();
  attachmentLoader_.reset();
}
