#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

class Atlas;
class AttachmentLoader;

// Reads skeleton JSON into skeleton data. Safe on a worker thread (it touches no GL), provided
// the attachment loader is.
class SkeletonJson {
 public:
  // Uses an atlas attachment loader on `atlas`, which must outlive the data.
  explicit SkeletonJson(const Atlas& atlas);
  // Uses the given loader, which must outlive the reader.
  explicit SkeletonJson(AttachmentLoader& loader);
  ~SkeletonJson();

  // Multiplies every length and position read (not rotations, scales, UVs or weights).
  void setScale(float scale) { scale_ = scale; }
  float getScale() const { return scale_; }
  // The reason of the last failed read; empty after a successful one.
  const std::string& getError() const { return error_; }

  // Null, with the error text set, when the text is not a valid skeleton.
  std::unique_ptr<SkeletonData> readSkeletonData(const std::string& json);
  // Reads the file through the file utilities.
  std::unique_ptr<SkeletonData> readSkeletonDataFile(const std::string& path);

 private:
  std::unique_ptr<AttachmentLoader> ownLoader_;
  AttachmentLoader* loader_;
  float scale_ = 1.f;
  std::string error_;
};

}  // namespace engine::skel
