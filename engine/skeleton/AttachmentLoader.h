#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/Attachment.h"

namespace engine::skel {

class Atlas;
class Skin;

// Makes the attachments that a skeleton reader asks for; null with an error text when it cannot.
class AttachmentLoader {
 public:
  virtual ~AttachmentLoader() = default;
  virtual std::unique_ptr<RegionAttachment> newRegionAttachment(const Skin* skin, const std::string& name,
                                                                const std::string& path) = 0;
  // `type` is one of the mesh kinds.
  virtual std::unique_ptr<MeshAttachment> newMeshAttachment(const Skin* skin, const std::string& name,
                                                            const std::string& path, AttachmentType type) = 0;
  virtual std::unique_ptr<BoundingBoxAttachment> newBoundingBoxAttachment(const Skin* skin,
                                                                          const std::string& name);
  // Called once an attachment is fully read (the placement is final).
  virtual void configureAttachment(Attachment*) {}
  const std::string& getError() const { return error_; }

 protected:
  std::string error_;
};

// Takes every region from one atlas, which must outlive the attachments.
class AtlasAttachmentLoader : public AttachmentLoader {
 public:
  explicit AtlasAttachmentLoader(const Atlas& atlas) : atlas_(atlas) {}
  std::unique_ptr<RegionAttachment> newRegionAttachment(const Skin* skin, const std::string& name,
                                                        const std::string& path) override;
  std::unique_ptr<MeshAttachment> newMeshAttachment(const Skin* skin, const std::string& name,
                                                    const std::string& path, AttachmentType type) override;
  const Atlas& getAtlas() const { return atlas_; }

 private:
  const Atlas& atlas_;
};

}  // namespace engine::skel
