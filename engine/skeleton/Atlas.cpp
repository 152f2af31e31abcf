/*
 * Reads a text atlas into pages and the image regions on them, in one forward pass.
 * createFromFile() finds the text and the folder of the page images, createFromText() chooses a
 * texture loader, and parse() consumes lines by position: a page name and header, then its
 * regions, until a blank line. Each page goes through the loader before its regions are read,
 * because their UVs are divided by a page size the loader may set. The default loader is shared
 * behind a mutex, and loadPendingTextures() can supply textures after parsing.
 */
#include "engine/skeleton/Atlas.h"

#include <mutex>

#include "engine/base/SaturatingNumbers.h"
#include "engine/base/Text.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/skeleton/SkeletonFiles.h"

namespace engine::skel {

namespace {

std::mutex& loaderMutex() {
  static std::mutex m;
  return m;
}

PageTextureLoader& defaultLoaderSlot() {
  static PageTextureLoader loader = deferredPageTextureLoader();
  return loader;
}

std::string trim(const std::string& s, size_t begin, size_t end) {
  return trimSpaces(std::string_view(s).substr(begin, end - begin));
}

// Optionally signed decimal from the start of the text; stops at the first non-digit.
int toInt(const std::string& s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  long long value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    // Takes digits only while the value is below 1e9, which keeps it under 1e10 and so within long
    // long however long the text is. Text without digits gives 0.
    if (value < 1000000000LL) value = value * 10 + (s[i] - '0');
  }
  return saturatingCast<int>(negative ? -value : value);
}

AtlasFormat toFormat(const std::string& s) {
  static const char* names[] = {"Alpha", "Intensity", "LuminanceAlpha", "RGB565", "RGBA4444", "RGB888", "RGBA8888"};
  // The position in the table fixes the enum value: RGB565 at index 3 becomes 4. The table and the
  // enum must change together, and the comparison is case-sensitive.
  for (int i = 0; i < 7; ++i)
    if (s == names[i]) return static_cast<AtlasFormat>(i + 1);
  return AtlasFormat::Unknown;
}

AtlasFilter toFilter(const std::string& s) {
  static const char* names[] = {"Nearest", "Linear", "MipMap", "MipMapNearestNearest", "MipMapLinearNearest",
                                "MipMapNearestLinear", "MipMapLinearLinear"};
  for (int i = 0; i < 7; ++i)
    if (s == names[i]) return static_cast<AtlasFilter>(i + 1);
  return AtlasFilter::Unknown;
}

// Walks the lines of the text, each trimmed, so CRLF and LF files read alike.
class LineReader {
 public:
  explicit LineReader(const std::string& text) : text_(text) {}
  bool next(std::string& line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) end = text_.size();
    line = trim(text_, pos_, end);
    pos_ = end + 1;
    return true;
  }
  // A property line: the value after the first ':', trimmed; false without ':' or at the end.
  bool value(std::string& out) {
    std::string line;
    if (!next(line)) return false;
    size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    out = trim(line, colon + 1, line.size());
    return true;
  }
  // A tuple line: at most 4 parts, the last keeping the rest; 0 when the line is not a property.
  int tuple(std::string parts[4]) {
    std::string v;
    if (!value(v)) return 0;
    int count = 0;
    size_t start = 0;
    // Splits at the first three commas at most: 1,2,3,4,5 gives 1, 2, 3 and 4,5. An empty value
    // still counts as one part. Entries past the returned count keep what an earlier call left
    // there, so callers must go by the count.
    while (count < 3) {
      size_t comma = v.find(',', start);
      if (comma == std::string::npos) break;
      parts[count++] = trim(v, start, comma);
      start = comma + 1;
    }
    parts[count++] = trim(v, start, v.size());
    return count;
  }

 private:
  const std::string& text_;
  size_t pos_ = 0;
};

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  char last = folder.back();
  if (last == '/' || last == '\\') return folder + name;
  return folder + "/" + name;
}

// The lines of a page after its name: size (optional), format, filters and repeat.
bool readPageHeader(LineReader& reader, AtlasPage& page, const std::string& line, std::string& error) {
  std::string parts[4];
  int count = reader.tuple(parts);
  if (count == 0) return error = "page header cut short: " + line, false;
  // Property names are not checked; the number of parts tells the lines apart. Two parts, as in
  // size: 1024,512, are a size, while format: RGBA8888 has one and is taken as the format
  // directly.
  if (count == 2) {
    page.width = toInt(parts[0]);
    page.height = toInt(parts[1]);
    count = reader.tuple(parts);
    if (count == 0) return error = "page format missing: " + line, false;
  }
  page.format = toFormat(parts[0]);
  count = reader.tuple(parts);
  if (count == 0) return error = "page filter missing: " + line, false;
  page.minFilter = toFilter(parts[0]);
  page.magFilter = count > 1 ? toFilter(parts[1]) : AtlasFilter::Unknown;
  std::string repeat;
  if (!reader.value(repeat)) return error = "page repeat missing: " + line, false;
  if (repeat == "x") page.uWrap = AtlasWrap::Repeat;
  else if (repeat == "y") page.vWrap = AtlasWrap::Repeat;
  else if (repeat == "xy") page.uWrap = page.vWrap = AtlasWrap::Repeat;
  return true;
}

// The lines of a region after its name: rotate, xy, size, splits and pads (optional), orig,
// offset and index.
bool readRegion(LineReader& reader, AtlasRegion& region, const std::string& line, std::string& error) {
  std::string parts[4];
  std::string rotate;
  if (!reader.value(rotate)) return error = "region cut short: " + line, false;
  region.rotate = rotate == "true";
  if (reader.tuple(parts) != 2) return error = "region xy malformed: " + line, false;
  region.x = toInt(parts[0]);
  region.y = toInt(parts[1]);
  if (reader.tuple(parts) != 2) return error = "region size malformed: " + line, false;
  region.width = toInt(parts[0]);
  region.height = toInt(parts[1]);
  // Splits and pads have four parts and orig has two, so the count shows which line was read. Pads
  // are looked for only after splits.
  int count = reader.tuple(parts);
  if (count == 4) {
    region.hasSplits = true;
    for (int i = 0; i < 4; ++i) region.splits[i] = toInt(parts[i]);
    count = reader.tuple(parts);
    if (count == 4) {
      region.hasPads = true;
      for (int i = 0; i < 4; ++i) region.pads[i] = toInt(parts[i]);
      count = reader.tuple(parts);
    }
  }
  if (count == 0) return error = "region orig missing: " + line, false;
  region.originalWidth = toInt(parts[0]);
  region.originalHeight = count > 1 ? toInt(parts[1]) : 0;
  count = reader.tuple(parts);
  if (count == 0) return error = "region offset missing: " + line, false;
  region.offsetX = toInt(parts[0]);
  region.offsetY = count > 1 ? toInt(parts[1]) : 0;
  std::string index;
  if (!reader.value(index)) return error = "region index missing: " + line, false;
  region.index = toInt(index);
  return true;
}

void setRegionUVs(AtlasRegion& region, const AtlasPage& page) {
  // A page whose size is still unknown gives pixel UVs rather than a division by zero.
  float w = page.width > 0 ? static_cast<float>(page.width) : 1.f;
  float h = page.height > 0 ? static_cast<float>(page.height) : 1.f;
  // With a page width of 200, x 100 and width 50 give u 0.5 and, unrotated, u2 0.75.
  region.u = region.x / w;
  region.v = region.y / h;
  if (region.rotate) {
    // A rotated region lies on its side in the page, so its height runs along x: x 10, width 30
    // and height 60 on a page 100 wide give u2 0.7. The sums use saturatingAdd because numbers
    // from the text can be large enough to overflow a plain int addition.
    region.u2 = static_cast<float>(saturatingAdd(region.x, region.height)) / w;
    region.v2 = static_cast<float>(saturatingAdd(region.y, region.width)) / h;
  } else {
    region.u2 = static_cast<float>(saturatingAdd(region.x, region.width)) / w;
    region.v2 = static_cast<float>(saturatingAdd(region.y, region.height)) / h;
  }
}

}  // namespace

void setDefaultPageTextureLoader(PageTextureLoader loader) {
  std::lock_guard<std::mutex> lock(loaderMutex());
  defaultLoaderSlot() = std::move(loader);
}

PageTextureLoader defaultPageTextureLoader() {
  std::lock_guard<std::mutex> lock(loaderMutex());
  // Returns a copy made under the lock, so the callbacks run without holding it.
  return defaultLoaderSlot();
}

PageTextureLoader deferredPageTextureLoader() {
  PageTextureLoader loader;
  loader.load = [](AtlasPage& page) {
    int w = 0, h = 0;
    // Uses just the start of the image to learn its size and sets no texture. That size replaces
    // the one in the atlas text; if it cannot be read, the text's size stays.
    if (imageSizeFromHeader(readFileHead(page.path, 64 * 1024), w, h)) {
      page.width = w;
      page.height = h;
    }
  };
  loader.unload = [](AtlasPage&) {};
  return loader;
}

std::unique_ptr<Atlas> Atlas::createFromFile(const std::string& path, const PageTextureLoader* loader) {
  std::string text;
  if (!readSkeletonTextFile(path, text)) {
    logPrint(LogPriority::WARN, "skeleton", "atlas file not found: %s", path.c_str());
    return nullptr;
  }
  size_t slash = path.find_last_of("/\\");
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  auto atlas = createFromText(text, folder, loader);
  if (!atlas) logPrint(LogPriority::WARN, "skeleton", "atlas not created: %s", path.c_str());
  return atlas;
}

std::unique_ptr<Atlas> Atlas::createFromText(const std::string& text, const std::string& folder,
                                             const PageTextureLoader* loader) {
  std::unique_ptr<Atlas> atlas(new Atlas());
  // Must be set before parse(), which calls it for each page. If parse() fails, the destructor
  // also uses it to unload the pages already added.
  atlas->loader_ = loader ? *loader : defaultPageTextureLoader();
  std::string error;
  if (!atlas->parse(text, folder, error)) {
    logPrint(LogPriority::WARN, "skeleton", "malformed atlas: %s", error.c_str());
    return nullptr;
  }
  return atlas;
}

bool Atlas::parse(const std::string& text, const std::string& folder, std::string& error) {
  LineReader reader(text);
  std::string line;
  AtlasPage* page = nullptr;
  while (reader.next(line)) {
    if (line.empty()) {
      // A blank line ends the page, so the next line with text is the name of a new one. Several
      // blank lines in a row change nothing.
      page = nullptr;
      continue;
    }
    if (!page) {
      auto newPage = std::make_unique<AtlasPage>();
      newPage->name = line;
      newPage->path = joinPath(folder, line);
      if (!readPageHeader(reader, *newPage, line, error)) return false;
      page = newPage.get();
      pages_.push_back(std::move(newPage));
      // Runs before a region of this page is read, as setRegionUVs() needs the final size. The
      // page pointer stays valid when pages_ grows, because the vector holds pointers.
      if (loader_.load) loader_.load(*page);
      continue;
    }
    auto region = std::make_unique<AtlasRegion>();
    region->name = line;
    region->page = page;
    if (!readRegion(reader, *region, line, error)) return false;
    setRegionUVs(*region, *page);
    regions_.push_back(std::move(region));
  }
  return true;
}

Atlas::~Atlas() {
  for (auto& page : pages_) {
    // Called for each page whether or not it has a texture, so an unload callback must cope with a
    // page that has none.
    if (loader_.unload) loader_.unload(*page);
    // A texture given to the page later (on the main thread) is still held here.
    page->texture = nullptr;
  }
}

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
  // Linear search in file order; with duplicate names the first region wins, whatever its index.
  for (const auto& region : regions_)
    if (region->name == name) return region.get();
  return nullptr;
}

void Atlas::loadPendingTextures(const PageTextureLoader* loader) {
  PageTextureLoader mainLoader = loader ? *loader : defaultPageTextureLoader();
  for (auto& page : pages_) {
    // Pages with a texture are skipped, so a repeated call tries only those still without one.
    if (page->texture) continue;
    int w = page->width, h = page->height;
    if (mainLoader.load) mainLoader.load(*page);
    // UVs were computed from the size known then; keep it so they stay consistent.
    if (w > 0 && h > 0) {
      page->width = w;
      page->height = h;
    }
  }
  // Kept for the destructor, which from now on unloads through this loader.
  loader_ = std::move(mainLoader);
}

}  // namespace engine::skel
