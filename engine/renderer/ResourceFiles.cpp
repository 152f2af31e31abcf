/*
 * Resolves resource names to full paths and reads whole files or just their first bytes, with an
 * empty result standing for failure.
 */
#include "engine/renderer/ResourceFiles.h"

#include <fstream>

#include "engine/platform/FileUtils.h"

namespace engine::resource {

std::string fullPath(const std::string& name) {
  if (name.empty()) return "";
  return FileUtils::getInstance()->fullPathForFilename(name);
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::vector<uint8_t> data;
  std::ifstream in(path, std::ios::binary);
  if (!in) return data;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  // tellg gives -1 on failure, so a failed seek and a zero-length file both end here.
  if (size <= 0) return data;
  in.seekg(0);
  data.resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(data.data()), size);
  // A short read drops everything, so a caller sees the full contents or nothing.
  if (!in) data.clear();
  return data;
}

std::vector<uint8_t> readHead(const std::string& path, size_t count) {
  std::vector<uint8_t> data(count);
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(count));
  // Cuts the buffer to what was read: asking for 16 bytes of a 10-byte file gives 10.
  data.resize(static_cast<size_t>(in.gcount()));
  return data;
}

}  // namespace engine::resource
