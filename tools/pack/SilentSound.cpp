#include "tools/pack/SilentSound.h"

#include <cmath>

namespace pack {

namespace {

// MPEG-1 layer III, 32 kbit/s, 32 kHz, mono: 144-byte frames of 1152 samples. With all side
// information zero a frame decodes to silence.
constexpr uint8_t kFrameHeader[4] = {0xFF, 0xFB, 0x18, 0xC0};
constexpr size_t kFrameBytes = 144;
constexpr double kFrameSeconds = 1152.0 / 32000.0;

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

std::vector<uint8_t> SilentSound::mp3(double seconds) {
  // One frame more than the length: decoders hold back part of the first frame.
  const size_t frames = static_cast<size_t>(std::ceil(seconds / kFrameSeconds)) + 1;
  std::vector<uint8_t> out;
  out.reserve(frames * kFrameBytes);
  for (size_t i = 0; i < frames; ++i) {
    out.insert(out.end(), kFrameHeader, kFrameHeader + 4);
    out.insert(out.end(), kFrameBytes - 4, 0);
  }
  return out;
}

std::vector<uint8_t> SilentSound::wav(double seconds) {
  const uint32_t samples = static_cast<uint32_t>(std::ceil(seconds * 8000));
  const uint32_t dataBytes = samples * 2;
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, 8000);
  put32(out, 16000);
  put16(out, 2);
  put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, dataBytes);
  out.insert(out.end(), dataBytes, 0);
  return out;
}

std::vector<uint8_t> SilentSound::forPath(const std::string& path, double seconds) {
  const bool wave = path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0;
  return wave ? wav(seconds) : mp3(seconds);
}

}  // namespace pack
