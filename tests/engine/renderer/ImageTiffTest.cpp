/*
 * Writes small TIFF files through a support helper and checks how the image class decodes them
 * from memory. The first test runs one 3 x 2 picture through several byte orders, compressions and
 * alpha layouts, each loaded both premultiplied and straight, and compares pixels with values
 * computed here. The second feeds in cut, damaged and oversized files and expects a refusal, a log
 * line and no pixel data.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/renderer/Image.h"
#include "support/EmbeddedImage.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

using namespace engine;
using test_support::TiffLayout;

namespace {

// 3 x 2 straight RGBA, rows from the top: opaque, half and a quarter see-through, and empty.
const std::vector<uint8_t> kPixels = {
    255, 0,  0,  255, /**/ 0,   255, 0,   128, /**/ 10, 20, 30, 255,
    0,   0,  0,  0,   /**/ 255, 255, 255, 64,  /**/ 0,  0,  255, 255,
};

void expectPixel(const Image& image, int index, const std::vector<uint8_t>& want, int tolerance) {
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(image.getData()[index * 4 + c], want[index * 4 + c], tolerance) << "pixel " << index << " channel " << c;
}

std::vector<uint8_t> premultiplied(const std::vector<uint8_t>& straight) {
  std::vector<uint8_t> out = straight;
  // Adding 127 before dividing by 255 rounds to the nearest value: 255 at alpha 128 gives 32767 /
  // 255, which is 128. The alpha byte is left as copied.
  for (size_t i = 0; i < out.size(); i += 4)
    for (int c = 0; c < 3; ++c) out[i + c] = static_cast<uint8_t>((straight[i + c] * straight[i + 3] + 127) / 255);
  return out;
}

std::vector<uint8_t> opaque(const std::vector<uint8_t>& straight) {
  std::vector<uint8_t> out = straight;
  // Only the alpha changes. A pixel that was empty is expected as opaque black, with its stored
  // colour kept.
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

}  // namespace

TEST(ImageTiff, DecodesTheLayoutsImageToolsWriteFromMemory) {
  const std::string scratch = test_support::scratchFolder("image");
  const struct {
    const char* what;
    TiffLayout layout;
  } cases[] = {
      {"little-endian, uncompressed, straight alpha", {false, COMPRESSION_NONE, true, false}},
      {"big-endian, LZW, straight alpha", {true, COMPRESSION_LZW, true, false}},
      {"little-endian, PackBits, premultiplied alpha", {false, COMPRESSION_PACKBITS, true, true}},
      {"big-endian, Deflate, no alpha", {true, COMPRESSION_ADOBE_DEFLATE, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case writes the same scratch file again, so the bytes belong to the current layout.
    const std::vector<uint8_t> bytes = test_support::tiffBytes(scratch + "a.tif", kPixels, 3, 2, c.layout);
    ASSERT_GT(bytes.size(), 8u);
    for (bool premultiply : {true, false}) {
      SCOPED_TRACE(premultiply ? "premultiplied on load" : "kept straight");
      Image image;
      ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size(), premultiply));
      EXPECT_EQ(image.getFileType(), Image::Format::TIFF);
      EXPECT_EQ(image.getWidth(), 3);
      EXPECT_EQ(image.getHeight(), 2);
      // The decoded data has four bytes a pixel, 24 in all, even when the file stores no alpha.
      ASSERT_EQ(image.getDataLen(), kPixels.size());
      EXPECT_EQ(image.hasAlpha(), c.layout.alpha);
      // A file without alpha never counts as premultiplied, even when that was asked for.
      EXPECT_EQ(image.isPremultipliedAlpha(), c.layout.alpha && premultiply);
      // The missing alpha is decided first: such a file must give the same opaque pixels in both
      // loads.
      const std::vector<uint8_t> want =
          !c.layout.alpha ? opaque(kPixels) : premultiply ? premultiplied(kPixels) : kPixels;
      for (int i = 0; i < 6; ++i) {
        // An empty pixel has no colour to give back; a straight colour comes back from a
        // premultiplied one only to within the rounding of its alpha.
        if (!premultiply && c.layout.alpha && kPixels[i * 4 + 3] == 0) continue;
        // A straight result may have been divided back from premultiplied values, which magnifies
        // rounding. Half a step at alpha 64 grows to 0.5 * 255 / 64, about 2, so 4 is allowed
        // there and 1 elsewhere.
        expectPixel(image, i, want, premultiply ? 1 : 4);
      }
    }
  }
}

TEST(ImageTiff, DamagedOrOversizedTiffsAreRefusedWithALogLine) {
  const std::string scratch = test_support::scratchFolder("image");
  const std::vector<uint8_t> good = test_support::tiffBytes(scratch + "good.tif", kPixels, 3, 2, TiffLayout{});
  ASSERT_GT(good.size(), 64u);
  // One row wider than the largest accepted side.
  const std::vector<uint8_t> wideRow(16385 * 4, 255);
  const std::vector<uint8_t> wide =
      test_support::tiffBytes(scratch + "wide.tif", wideRow, 16385, 1, TiffLayout{false, COMPRESSION_LZW, true, false});
  ASSERT_FALSE(wide.empty());
  std::vector<uint8_t> badDirectory = good;
  // The first directory's offset, pointed far past the end.
  badDirectory[4] = badDirectory[5] = badDirectory[6] = 0x7F;
  // The header-only case names offset 8 for its directory, which is exactly where the file ends.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"header only", {'I', 'I', '*', 0, 8, 0, 0, 0}},
      {"cut in the middle", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
      {"directory past the end", badDirectory},
      {"too wide", wide},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, opened before decoding, so the count cannot include lines from
    // the case before.
    test_support::LogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size(), true));
    EXPECT_GE(log.count("TIFF"), 1);
    // A refused file must leave no partly decoded pixels behind.
    EXPECT_EQ(image.getDataLen(), 0u);
  }
}
