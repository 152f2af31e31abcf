/*
 * Inflates one whole buffer through zlib in 16 KB steps; unless the stream reaches its end mark,
 * the output is emptied.
 */
#include "engine/platform/Inflate.h"

#include <zlib.h>

#include <climits>
#include <cstring>

namespace engine {

bool Inflate::decompress(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t maxSize) {
  out.clear();
  // zlib counts input in an unsigned int, so a larger buffer would be cut short by the cast below.
  if (!data || size == 0 || size > UINT_MAX) return false;
  z_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  // 15 window bits + 32: the framing (zlib or gzip) is detected from the header.
  if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  uint8_t chunk[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = chunk;
    stream.avail_out = sizeof(chunk);
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    const size_t produced = sizeof(chunk) - stream.avail_out;
    // Subtracting cannot wrap, as out never exceeds maxSize: with a limit of 20000, a second full
    // chunk of 16384 is over the 3616 left.
    if (produced > maxSize - out.size()) {
      status = Z_BUF_ERROR;
      break;
    }
    out.insert(out.end(), chunk, chunk + produced);
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
      status = Z_DATA_ERROR;  // the stream ends early
    }
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) out.clear();
  return status == Z_STREAM_END;
}

}  // namespace engine
