#pragma once

#include <string>
#include <vector>

#include "tools/pack/PackEntries.h"

namespace pack {

// Where one attachment's picture sits on the skeleton's atlas page.
struct AtlasRegion {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Lays out and writes a skeleton's JSON and its one-page atlas.
class SkeletonWriter {
 public:
  explicit SkeletonWriter(const SkeletonEntry& skeleton);

  const std::string& atlasPath() const { return atlasPath_; }
  const std::string& pagePath() const { return pagePath_; }
  int pageWidth() const { return pageWidth_; }
  int pageHeight() const { return pageHeight_; }
  const std::vector<AtlasRegion>& regions() const { return regions_; }

  std::string skeletonJson() const;
  std::string atlasText() const;

 private:
  const SkeletonEntry& skeleton_;
  std::string atlasPath_;
  std::string pagePath_;
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  std::vector<AtlasRegion> regions_;
};

}  // namespace pack
