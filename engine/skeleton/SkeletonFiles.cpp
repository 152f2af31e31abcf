/*
 * Loads skeleton text and file heads through the engine's path lookup, and extracts an image's
 * size from such a head without decoding pixels. A path that does not resolve yields false or an
 * empty buffer.
 */
#include "engine/skeleton/SkeletonFiles.h"

#include <algorithm>
#include <fstream>

#include "engine/platform/FileUtils.h"

namespace engine::skel {

bool readSkeletonTextFile(const std::string& path, std::string& out) {
  FileUtils* files = FileUtils::getInstance();
  if (path.empty() || files->fullPathForFilename(path).empty()) return false;
  out = files->getStringFromFile(path);
  return true;
}

std::vector<uint8_t> readFileHead(const std::string& path, size_t count) {
  std::vector<uint8_t> data;
  std::string full = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
  if (full.empty()) return data;
  std::ifstream in(full, std::ios::binary);
  if (!in) return data;
  data.resize(count);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(count));
  // A file shorter than the request leaves only the bytes really read.
  data.resize(static_cast<size_t>(in.gcount()));
  return data;
}

namespace {
uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint32_t be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
}  // namespace

bool imageSizeFromHeader(const std::vector<uint8_t>& head, int& width, int& height) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  // The 8-byte signature, then a 4-byte chunk length and 4-byte type, put the width at 16 and the
  // height at 20, hence 24 bytes.
  if (head.size() >= 24 && std::equal(kPng, kPng + 8, head.begin())) {
    uint32_t w = be32(&head[16]), h = be32(&head[20]);
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
  }
  if (head.size() >= 4 && head[0] == 0xff && head[1] == 0xd8) {
    // Walk the JPEG segments up to the first start-of-frame marker.
    size_t i = 2;
    while (i + 9 < head.size()) {
      if (head[i] != 0xff) return false;
      uint8_t marker = head[i + 1];
      uint32_t length = be16(&head[i + 2]);
      // C4, C8 and CC lie in the frame marker range but do not start a frame.
      bool sof = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
      if (sof) {
        // Marker, length and a precision byte take five bytes; height precedes width.
        height = static_cast<int>(be16(&head[i + 5]));
        width = static_cast<int>(be16(&head[i + 7]));
        return width > 0 && height > 0;
      }
      if (length < 2) return false;
      // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
      // leads to 20. A head ending before the frame marker gives false.
      i += 2 + length;
    }
  }
  return false;
}

}  // namespace engine::skel
