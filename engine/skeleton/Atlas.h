#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {
class Texture2D;
}

namespace engine::skel {

enum class AtlasFormat { Unknown, Alpha, Intensity, LuminanceAlpha, RGB565, RGBA4444, RGB888, RGBA8888 };
enum class AtlasFilter {
  Unknown, Nearest, Linear, MipMap, MipMapNearestNearest, MipMapLinearNearest, MipMapNearestLinear,
  MipMapLinearLinear
};
enum class AtlasWrap { ClampToEdge, Repeat };

// One texture page of an atlas. `texture`, once set, is a reference the atlas holds and gives
// back when it goes; it stays null when the atlas was read where no GL is available, until the
// main thread gives it one (Atlas::loadPendingTextures, or the skeleton node when it draws).
struct AtlasPage {
  std::string name;
  std::string path;  // folder of the atlas file + page name: the texture's file name
  AtlasFormat format = AtlasFormat::Unknown;
  AtlasFilter minFilter = AtlasFilter::Unknown;
  AtlasFilter magFilter = AtlasFilter::Unknown;
  AtlasWrap uWrap = AtlasWrap::ClampToEdge;
  AtlasWrap vWrap = AtlasWrap::ClampToEdge;
  int width = 0;
  int height = 0;
  RefPtr<Texture2D> texture;
  bool textureFailed = false;  // loading was tried and failed: not tried again every frame
};

// One packed image of a page, with the UVs derived from the page's pixel size.
struct AtlasRegion {
  std::string name;
  AtlasPage* page = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  int originalWidth = 0, originalHeight = 0;
  int offsetX = 0, offsetY = 0;
  int index = -1;
  bool rotate = false;
  int splits[4] = {0, 0, 0, 0};
  int pads[4] = {0, 0, 0, 0};
  bool hasSplits = false, hasPads = false;
  float u = 0.f, v = 0.f, u2 = 0.f, v2 = 0.f;
};

// How pages get their textures. `load` sets the page's texture (or leaves it null to defer it)
// and its pixel size; `unload` gives the texture back when the atlas goes away.
struct PageTextureLoader {
  std::function<void(AtlasPage& page)> load;
  std::function<void(AtlasPage& page)> unload;
};

// Replaces the loader used by atlases created without one of their own (main-thread glue).
void setDefaultPageTextureLoader(PageTextureLoader loader);
// The loader atlases use by default.
PageTextureLoader defaultPageTextureLoader();
// A loader for worker threads: reads the page's pixel size from the image file's header and
// leaves the texture to be created later on the main thread.
PageTextureLoader deferredPageTextureLoader();

// A texture atlas read from the atlas text format: pages and their regions.
class Atlas {
 public:
  // Reads an atlas file through the file utilities; null (with a log line) when it is missing
  // or malformed. A null loader means the default one.
  static std::unique_ptr<Atlas> createFromFile(const std::string& path,
                                               const PageTextureLoader* loader = nullptr);
  // Reads atlas text held in memory; page paths start with `folder` (may be empty).
  static std::unique_ptr<Atlas> createFromText(const std::string& text, const std::string& folder,
                                               const PageTextureLoader* loader = nullptr);
  ~Atlas();
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // The first region with that name over all pages in file order, or null.
  const AtlasRegion* findRegion(const std::string& name) const;
  const std::vector<std::unique_ptr<AtlasPage>>& getPages() const { return pages_; }
  const std::vector<std::unique_ptr<AtlasRegion>>& getRegions() const { return regions_; }
  // Main thread: gives every page without a texture one through `loader` (default: the default
  // loader), which then also gives them back. Region UVs stay as they were computed.
  void loadPendingTextures(const PageTextureLoader* loader = nullptr);

 private:
  Atlas() = default;
  bool parse(const std::string& text, const std::string& folder, std::string& error);

  std::vector<std::unique_ptr<AtlasPage>> pages_;
  std::vector<std::unique_ptr<AtlasRegion>> regions_;
  PageTextureLoader loader_;
};

}  // namespace engine::skel
