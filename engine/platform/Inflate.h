#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Inflates deflate data in zlib or gzip framing (told apart by the header), as embedded
// textures and tile layers carry it.
class Inflate {
 public:
  // The inflated bytes in `out`; false when the data is damaged or ends early, or when it would
  // inflate to more than `maxSize` bytes (inflating stops there, so a small hostile file cannot
  // claim memory it has no use for).
  static bool decompress(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t maxSize);
};

}  // namespace engine
