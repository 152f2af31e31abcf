#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pack {

// Silent sound files that the engine's mixer plays for their whole length, so that the game's
// sound timings (finish callbacks, time limits) run as they would with real sounds.
class SilentSound {
 public:
  // MPEG audio frames of silence (32 kHz mono), at least `seconds` long.
  static std::vector<uint8_t> mp3(double seconds);
  // 8 kHz mono 16-bit PCM silence.
  static std::vector<uint8_t> wav(double seconds);
  // The file for a path by its extension (".wav" gives PCM, anything else MPEG audio).
  static std::vector<uint8_t> forPath(const std::string& path, double seconds);
};

}  // namespace pack
