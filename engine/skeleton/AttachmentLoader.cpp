/*
 * Creates attachments for a skeleton reader, looking up region and mesh images by path in one
 * atlas. The results are incomplete: the reader still has to fill in placement or geometry, then
 * call updateOffset for a region or updateUVs for a mesh.
 */
#include "engine/skeleton/AttachmentLoader.h"

#include "engine/skeleton/Atlas.h"

namespace engine::skel {

std::unique_ptr<BoundingBoxAttachment> AttachmentLoader::newBoundingBoxAttachment(const Skin*,
                                                                                  const std::string& name) {
  return std::make_unique<BoundingBoxAttachment>(name);
}

std::unique_ptr<RegionAttachment> AtlasAttachmentLoader::newRegionAttachment(const Skin*, const std::string& name,
                                                                             const std::string& path) {
  const AtlasRegion* region = atlas_.findRegion(path);
  if (!region) {
    // A later success does not clear this text, so it is meaningful only after a null result.
    error_ = "Region not found: " + path;
    return nullptr;
  }
  auto attachment = std::make_unique<RegionAttachment>(name);
  attachment->path = path;
  attachment->setRegion(region);
  return attachment;
}

std::unique_ptr<MeshAttachment> AtlasAttachmentLoader::newMeshAttachment(const Skin*, const std::string& name,
                                                                         const std::string& path,
                                                                         AttachmentType type) {
  const AtlasRegion* region = atlas_.findRegion(path);
  if (!region) {
    error_ = "Region not found: " + path;
    return nullptr;
  }
  auto attachment = std::make_unique<MeshAttachment>(name, type);
  attachment->path = path;
  // Set directly, not through setRegion, because regionUVs is still empty and there is nothing to
  // map yet.
  attachment->region = region;
  return attachment;
}

}  // namespace engine::skel
