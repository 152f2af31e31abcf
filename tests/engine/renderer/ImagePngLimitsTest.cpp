/*
 * Builds small PNG files byte by byte and checks which ones the decoder accepts. The helpers put
 * together chunks with a length, type, body and CRC, and from these a one-pixel red picture with
 * room for extra chunks between header and pixels. The tests then add oversized or numerous
 * chunks, claim huge sides in the header, or flip a bit in the pixel data. Every image is created,
 * tried and released within one call.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/renderer/Image.h"

using engine::Image;

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
  // Most significant byte first, as PNG stores its numbers: 1000000 becomes 00 0F 42 40.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// One chunk; `claimed` replaces the length field (a file's claim, not its content) when set.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body,
           uint32_t claimed = 0) {
  // A claim of 0 means the true size is written, so a false length of 0 cannot be made here.
  put32(out, claimed ? claimed : static_cast<uint32_t>(body.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  // The CRC covers the type and the body but not the length field, so a false length leaves it
  // right for the bytes really present.
  put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

std::vector<uint8_t> deflated(const std::vector<uint8_t>& raw) {
  // compressBound gives the most the output can take; compress then stores the real size in the
  // same variable, and the buffer is cut to it.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> out(size);
  compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  out.resize(size);
  return out;
}

// A 1 x 1 opaque red RGBA picture with `extra` written between its header and its pixels.
std::vector<uint8_t> redPixel(const std::function<void(std::vector<uint8_t>&)>& extra) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  put32(header, 1);
  put32(header, 1);
  // Eight bits a channel, colour type 6 for RGBA, then the standard compression and filter methods
  // and no interlacing.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  chunk(png, "IHDR", header);
  if (extra) extra(png);
  // A row begins with its filter type, 0 for none, followed by the four bytes of the pixel.
  chunk(png, "IDAT", deflated({0, 255, 0, 0, 255}));
  chunk(png, "IEND", {});
  return png;
}

std::vector<uint8_t> text(const std::string& keyword, const std::string& value) {
  std::vector<uint8_t> body(keyword.begin(), keyword.end());
  // A zero byte ends the keyword and parts it from the value.
  body.push_back(0);
  body.insert(body.end(), value.begin(), value.end());
  return body;
}

bool decodes(const std::vector<uint8_t>& png) {
  auto* image = new Image();
  const bool ok = image->initWithImageData(png.data(), png.size());
  // The picture is looked at only when it was accepted; a refusal is a valid answer that the
  // caller judges.
  if (ok) {
    EXPECT_EQ(image->getWidth(), 1);
    EXPECT_EQ(image->getData()[0], 255);
  }
  image->release();
  return ok;
}

TEST(ImagePngLimits, ChunksThatAskForMoreThanThePictureNeedsAreNeverAllocated) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> extra;
    bool decodes;
  };
  const Case cases[] = {
      {"no extra chunk", nullptr, true},
      {"a small text chunk is skipped", [](auto& png) { chunk(png, "tEXt", text("Title", "soup")); }, true},
      // The file ends inside the claimed text: refused, after reading nothing of it into memory.
      {"a text chunk claiming 1.7 GB",
       [](auto& png) { chunk(png, "tEXt", text("Comment", std::string(180, 'x')), 1700000000u); }, false},
      {"a compressed text chunk claiming 1.7 GB",
       [](auto& png) { chunk(png, "zTXt", text("Comment", std::string(180, 'x')), 1700000000u); }, false},
      {"a colour profile inflating to 16 MB",
       [](auto& png) {
         // A one-letter profile name, its closing zero and compression method 0, then the deflated
         // profile. 16 MB of zeros deflate to a small body, so the file stays short while the
         // profile is large.
         std::vector<uint8_t> body = {'p', 0, 0};
         const std::vector<uint8_t> profile = deflated(std::vector<uint8_t>(16u << 20, 0));
         body.insert(body.end(), profile.begin(), profile.end());
         chunk(png, "iCCP", body);
       },
       true},
      {"thousands of unknown chunks",
       [](auto& png) {
         for (int i = 0; i < 5000; ++i) chunk(png, "prVt", {1, 2, 3, 4});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodes(redPixel(c.extra)), c.decodes);
  }
}

TEST(ImagePngLimits, SidesBeyondTheLimitAreRefusedFromTheHeader) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  // A million pixels a side at four bytes each would need 4 * 10^12 bytes, while the pixel chunk
  // below holds a single pixel.
  put32(header, 1000000);
  put32(header, 1000000);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", deflated({0, 255, 0, 0, 255}));
  chunk(png, "IEND", {});
  auto* image = new Image();
  EXPECT_FALSE(image->initWithImageData(png.data(), png.size()));
  image->release();
}

// The pixels' stream is trusted to its chunks' CRCs alone: any changed byte of it is still
// refused, and only the stream's own checksum goes unread.
TEST(ImagePngLimits, PixelBytesThatDifferFromTheirChunkChecksumAreRefused) {
  const std::vector<uint8_t> good = redPixel(nullptr);
  // The undamaged picture has to decode first; otherwise the refusals below would prove nothing.
  ASSERT_TRUE(decodes(good));
  const std::vector<uint8_t> idat = {'I', 'D', 'A', 'T'};
  const auto type = std::search(good.begin(), good.end(), idat.begin(), idat.end());
  ASSERT_NE(type, good.end());
  // The chunk's body starts after the four letters of its type. The length field sits just before
  // the type, so its bytes are at body - 8 to body - 5.
  const size_t body = static_cast<size_t>(type - good.begin()) + 4;
  // The stream's header, a pixel byte and the stream's trailing checksum.
  const size_t length = (size_t(good[body - 8]) << 24) | (size_t(good[body - 7]) << 16) |
                        (size_t(good[body - 6]) << 8) | good[body - 5];
  for (const size_t at : {body, body + 4, body + length - 1}) {
    SCOPED_TRACE(at - body);
    std::vector<uint8_t> damaged = good;
    // Flips one bit and leaves the stored CRC as it was, so the two no longer agree.
    damaged[at] ^= 0x10;
    EXPECT_FALSE(decodes(damaged));
  }
}

}  // namespace
