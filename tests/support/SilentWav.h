/*
 * Builds a WAV file by hand, a 44-byte header and then zeroed samples, copying each number's bytes
 * as they lie in memory, which matches the format on little-endian machines.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

// Writes `samples` of 8 kHz mono 16-bit silence as a WAV file, making its folder first.
inline void writeSilentWav(const std::string& path, int samples = 8000) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t dataSize = static_cast<uint32_t>(samples) * 2;
  out.write("RIFF", 4);
  // Counts the bytes after this field: 8000 samples give 16000 data bytes, so 16036.
  u32(36 + dataSize);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  // Bytes per second: 8000 samples of 2 bytes.
  u32(16000);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataSize);
  std::vector<char> zeros(dataSize, 0);
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

}  // namespace test_support
