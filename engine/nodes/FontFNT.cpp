/*
 * Turns the bytes of a bitmap-font descriptor into lookup tables for characters and kerning pairs
 * and a checked list of page images. Loading by file name resolves the path, reads the bytes and
 * hands them to the byte loader, which picks the binary or the text parser from the first three
 * bytes. Both parsers fill the same tables and pass back the page names, the page count and
 * whether a common record was seen. The header values, page images and page numbers are checked
 * only after parsing, so a caller gets a complete font or null.
 */
#include "engine/nodes/FontFNT.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/base/SaturatingNumbers.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Image.h"

namespace engine {

namespace {

// Packs an ordered pair into one map key with the first code point in the upper 32 bits. 'A'
// before 'V' gives 0x0000004100000056, and 'V' before 'A' gives another key, so the two orders can
// kern differently.
uint64_t pairKey(char32_t a, char32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

// The key=value pairs of one descriptor line after its tag; quoted values keep their spaces.
std::unordered_map<std::string, std::string> pairsOf(const std::string& line, std::string& tag) {
  std::unordered_map<std::string, std::string> out;
  size_t i = 0;
  const size_t n = line.size();
  while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
  size_t start = i;
  while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
  tag = line.substr(start, i - start);
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    start = i;
    while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
    std::string key = line.substr(start, i - start);
    // A word without '=' is passed over; i already stands on the blank after it or at the end of
    // the line, so the outer loop carries on from there.
    if (i >= n || line[i] != '=') continue;
    ++i;
    std::string value;
    if (i < n && line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      // A quote that is never closed takes the rest of the line as its value, and i then ends the
      // loop.
      const size_t end = close == std::string::npos ? n : close;
      value = line.substr(i + 1, end - i - 1);
      i = close == std::string::npos ? n : close + 1;
    } else {
      start = i;
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      value = line.substr(start, i - start);
    }
    // A stray '=' with no key before it is dropped, and a key given twice keeps its last value.
    if (!key.empty()) out[key] = value;
  }
  return out;
}

// An absent key and an empty value both give the fallback, so a caller can pass -1 to tell a
// missing id from id 0.
int intOf(const std::unordered_map<std::string, std::string>& pairs, const char* key, int fallback = 0) {
  auto it = pairs.find(key);
  if (it == pairs.end() || it->second.empty()) return fallback;
  return parseIntSaturated(it->second.c_str());
}

// Builds a little-endian value byte by byte, so the host's byte order and the alignment of p do
// not matter: the bytes 34 12 give 0x1234 as uint16_t, and FE FF give -2 as int16_t.
template <typename T>
T readLE(const uint8_t* p) {
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<T>(p[i]) << (8 * i));
  return v;
}

}  // namespace

std::unique_ptr<FontFNT> FontFNT::create(const std::string& file) {
  if (file.empty()) {
    logPrint(LogPriority::WARN, "engine", "Bitmap font: empty file name");
    return nullptr;
  }
  FileUtils* fu = FileUtils::getInstance();
  const std::string full = fu->fullPathForFilename(file);
  if (full.empty()) {
    logPrint(LogPriority::WARN, "engine", "Bitmap font: \"%s\" not found", file.c_str());
    return nullptr;
  }
  // An empty result needs no check of its own: without bytes there are no records, and
  // createWithData refuses the font.
  const std::vector<uint8_t> bytes = fu->getDataFromFile(full);
  // The folder keeps its last slash so that a page name can be appended as it is: "fonts/a.fnt"
  // gives "fonts/", and a path without a slash gives an empty folder.
  const size_t slash = full.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : full.substr(0, slash + 1);
  return createWithData(std::string(bytes.begin(), bytes.end()), folder, file);
}

std::unique_ptr<FontFNT> FontFNT::createWithData(const std::string& data, const std::string& folder,
                                                 const std::string& name) {
  std::unique_ptr<FontFNT> font(new FontFNT());
  PageFiles pageFiles;
  int pages = -1;
  bool haveCommon = false;
  // The letters BMF mark the binary form, whose fourth byte parseBinary checks. Other data is read
  // as text and refused below when no common line turns up.
  const bool binary = data.size() >= 4 && data.compare(0, 3, "BMF") == 0;
  const bool parsed = binary ? font->parseBinary(data, pageFiles, pages, haveCommon)
                             : font->parseText(data, pageFiles, pages, haveCommon);
  if (!parsed || !haveCommon || font->lineHeight_ <= 0) {
    logPrint(LogPriority::WARN, "engine", "Bitmap font: \"%s\" is not a font descriptor", name.c_str());
    return nullptr;
  }
  if (pages < 1) {
    logPrint(LogPriority::WARN, "engine", "Bitmap font: \"%s\" has %d pages", name.c_str(), pages);
    return nullptr;
  }
  // This tests the size the descriptor declares; the real size of each image is tested in the
  // loop, since the two may differ. A side of 4096 passes and 4097 does not.
  if (font->scaleW_ > kMaxPageSize || font->scaleH_ > kMaxPageSize) {
    logPrint(LogPriority::WARN, "engine", "Bitmap font: \"%s\" page %dx%d is larger than the texture limit",
             name.c_str(), font->scaleW_, font->scaleH_);
    return nullptr;
  }
  FileUtils* fu = FileUtils::getInstance();
  // Every page must be there: a glyph on a missing page would silently draw nothing.
  for (int id = 0; id < pages; ++id) {
    auto named = pageFiles.find(id);
    if (named == pageFiles.end() || named->second.empty()) {
      logPrint(LogPriority::WARN, "engine", "Bitmap font: \"%s\" names no image for page %d", name.c_str(), id);
      return nullptr;
    }
    const std::string& pageFile = named->second;
    // A relative page name is looked up beside the descriptor, an absolute one as it stands.
    const std::string pagePath = fu->fullPathForFilename(fu->isAbsolutePath(pageFile) ? pageFile : folder + pageFile);
    int w = 0, h = 0;
    if (pagePath.empty() || !Image::getImageSize(pagePath, w, h) || w <= 0 || h <= 0) {
      logPrint(LogPriority::WARN, "engine", "Bitmap font: \"%s\" page image \"%s\" cannot be read", name.c_str(),
               pageFile.c_str());
      return nullptr;
    }
    if (w > kMaxPageSize || h > kMaxPageSize) {
      logPrint(LogPriority::WARN, "engine", "Bitmap font: \"%s\" page image \"%s\" is larger than the texture limit",
               name.c_str(), pageFile.c_str());
      return nullptr;
    }
    // Pages are added in id order and none is skipped, so a character's page number is also its
    // index in pages_.
    font->pages_.push_back(Page{pagePath, w, h});
  }
  // This waits until the page count is final, because char lines may come before the common line.
  // With two pages, a character on page 1 stays and one on page 2 goes.
  for (auto it = font->chars_.begin(); it != font->chars_.end();) {
    it = it->second.page < pages ? std::next(it) : font->chars_.erase(it);
  }
  return font;
}

// Reads one record per line in whatever order they come and skips unknown tags. The result is true
// once an info or a common line has been seen; the caller tests for the common line separately.
bool FontFNT::parseText(const std::string& data, PageFiles& pageFiles, int& pages, bool& haveCommon) {
  std::istringstream in(data);
  std::string line, tag;
  bool any = false;
  while (std::getline(in, line)) {
    const auto pairs = pairsOf(line, tag);
    if (tag == "info") {
      fontSize_ = intOf(pairs, "size");
      any = true;
    } else if (tag == "common") {
      lineHeight_ = intOf(pairs, "lineHeight");
      scaleW_ = intOf(pairs, "scaleW");
      scaleH_ = intOf(pairs, "scaleH");
      pages = intOf(pairs, "pages", 1);
      haveCommon = any = true;
    } else if (tag == "page") {
      auto it = pairs.find("file");
      const int id = intOf(pairs, "id", -1);
      // A page line without a file or a usable id leaves no entry, and createWithData then refuses
      // the font if that id is below the page count.
      if (it != pairs.end() && id >= 0) pageFiles[id] = it->second;
    } else if (tag == "char") {
      if (pairs.find("id") == pairs.end()) continue;
      const int id = intOf(pairs, "id", -1);
      const int page = intOf(pairs, "page");
      if (id < 0 || page < 0) continue;
      Char c;
      c.page = page;
      c.x = intOf(pairs, "x");
      c.y = intOf(pairs, "y");
      c.width = intOf(pairs, "width");
      c.height = intOf(pairs, "height");
      c.xoffset = intOf(pairs, "xoffset");
      c.yoffset = intOf(pairs, "yoffset");
      c.xadvance = intOf(pairs, "xadvance");
      // Negative sizes are refused but zero is kept, since a space has an advance and no image.
      // Offsets may be negative.
      if (c.width < 0 || c.height < 0) continue;
      chars_[static_cast<char32_t>(id)] = c;
    } else if (tag == "kerning") {
      const int a = intOf(pairs, "first", -1), b = intOf(pairs, "second", -1);
      // The -1 fallback means a pair is stored only when both characters are given. A negative
      // amount draws the two closer together.
      if (a >= 0 && b >= 0) kernings_[pairKey(char32_t(a), char32_t(b))] = intOf(pairs, "amount");
    }
  }
  return any;
}

// Walks the blocks, each a type byte, a four-byte length and a payload, and skips unknown types by
// their length. It fails on a fourth byte other than 3, a block longer than the data left or a
// common block that is too short.
bool FontFNT::parseBinary(const std::string& data, PageFiles& pageFiles, int& pages, bool& haveCommon) {
  const auto* p = reinterpret_cast<const uint8_t*>(data.data());
  const size_t n = data.size();
  if (n < 4 || p[3] != 3) return false;
  size_t i = 4;
  while (i + 5 <= n) {
    const uint8_t type = p[i];
    const uint32_t size = readLE<uint32_t>(p + i + 1);
    i += 5;
    // Comparing with the bytes left, rather than adding size to i, cannot overflow, and it keeps
    // the reads below inside the data.
    if (size > n - i) return false;
    const uint8_t* b = p + i;
    switch (type) {
      case 1:
        // The size is signed in the file and only its magnitude is kept: -32 becomes 32.
        if (size >= 2) fontSize_ = std::abs(static_cast<int>(readLE<int16_t>(b)));
        break;
      case 2:
        // The last field read here ends at byte 9, so ten bytes are the least that will do.
        if (size < 10) return false;
        lineHeight_ = readLE<uint16_t>(b);
        scaleW_ = readLE<uint16_t>(b + 4);
        scaleH_ = readLE<uint16_t>(b + 6);
        pages = readLE<uint16_t>(b + 8);
        haveCommon = true;
        break;
      case 3: {
        // The names follow each other, each ended by a zero, in page order.
        int id = 0;
        // Each step passes the name and its zero. Two five-letter names fill 12 bytes and start at
        // 0 and 6, for ids 0 and 1. A last name without a zero runs to the end of the block.
        for (size_t at = 0; at < size; ++id) {
          const void* zero = std::memchr(b + at, 0, size - at);
          const size_t len = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - (b + at)) : size - at;
          pageFiles[id].assign(reinterpret_cast<const char*>(b + at), len);
          at += len + 1;
        }
        break;
      }
      case 4:
        // A remainder shorter than one 20-byte record is ignored: a block of 50 bytes holds two
        // characters.
        for (uint32_t k = 0; k + 20 <= size; k += 20) {
          const uint8_t* c = b + k;
          Char ch;
          ch.page = c[18];
          ch.x = readLE<uint16_t>(c + 4);
          ch.y = readLE<uint16_t>(c + 6);
          ch.width = readLE<uint16_t>(c + 8);
          ch.height = readLE<uint16_t>(c + 10);
          ch.xoffset = readLE<int16_t>(c + 12);
          ch.yoffset = readLE<int16_t>(c + 14);
          ch.xadvance = readLE<int16_t>(c + 16);
          chars_[static_cast<char32_t>(readLE<uint32_t>(c))] = ch;
        }
        break;
      case 5:
        for (uint32_t k = 0; k + 10 <= size; k += 10)
          kernings_[pairKey(readLE<uint32_t>(b + k), readLE<uint32_t>(b + k + 4))] = readLE<int16_t>(b + k + 8);
        break;
      default:
        break;
    }
    i += size;
  }
  return true;
}

// The pointer leads into chars_, which does not change once createWithData has returned, so it
// stays good for as long as the font lives.
const FontFNT::Char* FontFNT::findChar(char32_t codePoint) const {
  auto it = chars_.find(codePoint);
  return it == chars_.end() ? nullptr : &it->second;
}

int FontFNT::getKerning(char32_t first, char32_t second) const {
  if (kernings_.empty()) return 0;
  auto it = kernings_.find(pairKey(first, second));
  return it == kernings_.end() ? 0 : it->second;
}

}  // namespace engine
