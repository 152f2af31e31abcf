/*
 * Checks the image decoder's pixels against values worked out separately. Two tests encode known
 * RGBA pixels as PNG in memory, plain and interlaced, and decode them with the engine; the third
 * decodes PNG files from the pack with both libpng and the engine. Wherever premultiplied output
 * is wanted, the expected colours come from a table or from the file's own rounding formula. The
 * libpng helpers report errors by jumping back to a setjmp point, and the callers then see an
 * empty or false result.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/renderer/Image.h"

using engine::Image;

namespace {

std::vector<uint8_t> readBytes(const std::string& path) {
  // A file that cannot be opened gives an empty vector, not an error.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Colour times alpha over 255, rounded half up, written independently of the decoder's own sum.
uint8_t premultiplied(unsigned c, unsigned a) { return static_cast<uint8_t>((2 * c * a + 255) / 510); }

// libpng hands over the file in pieces; each is appended to the vector that was registered as its
// I/O pointer.
void appendBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// Straight RGBA pixels as a PNG file in memory, interlaced or not.
std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int w, int h, bool interlaced) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An error in any later libpng call lands here. The empty result then fails the callers'
  // comparison of pixels or size.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, appendBytes, nullptr);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_bytep> rows(h);
  // The rows point straight into the caller's pixels, w * 4 bytes apart, so nothing is copied. The
  // cast is there because libpng takes non-const rows, though writing only reads them.
  for (int y = 0; y < h; ++y) rows[y] = const_cast<png_bytep>(rgba.data()) + static_cast<size_t>(y) * w * 4;
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct Reader {
  const std::vector<uint8_t>* bytes;
  size_t offset;
};

void readBytesFn(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  // png_error does not return: it jumps to the setjmp in the decoding function, so the copy below
  // never reads past the end of the file's bytes.
  if (r->offset + n > r->bytes->size()) png_error(png, "eof");
  std::memcpy(out, r->bytes->data() + r->offset, n);
  r->offset += n;
}

// libpng's own decode to straight 8-bit RGBA; `alpha` tells whether the file carries any.
bool libpngDecode(const std::vector<uint8_t>& file, std::vector<uint8_t>& out, int& w, int& h, bool& alpha) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  Reader reader{&file, 0};
  png_set_read_fn(png, &reader, readBytesFn);
  png_read_info(png, info);
  w = static_cast<int>(png_get_image_width(png, info));
  h = static_cast<int>(png_get_image_height(png, info));
  // Read before the conversions below take effect, so it describes the file itself. Transparency
  // may come from an alpha channel or from a tRNS chunk.
  alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  // These conversions bring every kind of PNG to four bytes a pixel: palettes and low bit depths
  // are expanded, 16-bit samples cut to 8, grey spread to three channels, and 255 added where
  // there is no alpha. The row size of w * 4 below depends on it.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  out.resize(static_cast<size_t>(w) * h * 4);
  std::vector<png_bytep> rows(h);
  for (int y = 0; y < h; ++y) rows[y] = out.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::vector<uint8_t> decoded(const std::vector<uint8_t>& file, bool premultiply) {
  Image image;
  // A refused file becomes an empty vector. On success the pixels are copied out, since the image
  // is gone when the function returns.
  if (!image.initWithImageData(file.data(), file.size(), premultiply)) return {};
  return {image.getData(), image.getData() + image.getDataLen()};
}

// Only the three colours have an expected value; the alpha must come out as it went in. For
// example 128 at alpha 127 is 63.75 and becomes 64, while 1 at alpha 127 is 0.498 and becomes 0.
struct EdgeCase {
  uint8_t in[4];
  uint8_t out[3];
};

// Alpha and colour at the ends of their range and either side of the midpoint, where a sum that
// rounds the wrong way or loses a bit shows first.
const EdgeCase kEdges[] = {
    {{255, 128, 1, 0}, {0, 0, 0}},        {{255, 128, 127, 1}, {1, 1, 0}},
    {{255, 128, 1, 127}, {127, 64, 0}},   {{255, 127, 1, 128}, {128, 64, 1}},
    {{127, 0, 128, 128}, {64, 0, 64}},    {{255, 254, 1, 254}, {254, 253, 1}},
    {{254, 128, 1, 255}, {254, 128, 1}},  {{0, 0, 0, 128}, {0, 0, 0}},
    {{128, 127, 254, 1}, {1, 0, 1}},      {{1, 255, 0, 254}, {1, 254, 0}},
};

TEST(ImageDecode, PremultipliesEdgeValuesExactly) {
  // Each case fills a row of five pixels, so that it is met both four at a time and alone.
  const int w = 5, h = static_cast<int>(std::size(kEdges));
  std::vector<uint8_t> rgba;
  for (const EdgeCase& c : kEdges)
    for (int x = 0; x < w; ++x) rgba.insert(rgba.end(), c.in, c.in + 4);
  for (bool interlaced : {false, true}) {
    const std::vector<uint8_t> got = decoded(encodePng(rgba, w, h, interlaced), true);
    ASSERT_EQ(got.size(), rgba.size()) << "interlaced " << interlaced;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = &got[(static_cast<size_t>(y) * w + x) * 4];
        const EdgeCase& c = kEdges[y];
        EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{c.out[0], c.out[1], c.out[2], c.in[3]}))
            << "case " << y << " pixel " << x << " interlaced " << interlaced;
      }
  }
}

TEST(ImageDecode, EveryColourAndAlphaPairPremultipliesRoundedAndStraightStaysAsStored) {
  // 255 pixels a row, so that the pairs fall at every position of a four-pixel group over the rows.
  const int w = 255, h = 258;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  // The low byte of the pixel number is the colour and the next byte the alpha, so 65536 pixels
  // are needed to meet all pairs. 255 * 257 is 65535, one short, hence 258 rows; the pixels past
  // 65536 start the pairs again from alpha 0.
  for (size_t k = 0; k < rgba.size() / 4; ++k) {
    const uint8_t c = static_cast<uint8_t>(k), a = static_cast<uint8_t>(k >> 8);
    rgba[k * 4] = c;
    // Green and blue are one-to-one mappings of red, so each channel also meets every value at
    // every alpha, while the three usually differ and a swapped channel would show.
    rgba[k * 4 + 1] = static_cast<uint8_t>(255 - c);
    rgba[k * 4 + 2] = static_cast<uint8_t>(c ^ 0x5A);
    rgba[k * 4 + 3] = a;
  }
  for (bool interlaced : {false, true}) {
    const std::vector<uint8_t> file = encodePng(rgba, w, h, interlaced);
    // Without premultiplying, every byte must survive, even the colour of pixels whose alpha is 0.
    EXPECT_EQ(decoded(file, false), rgba) << "interlaced " << interlaced;
    const std::vector<uint8_t> got = decoded(file, true);
    ASSERT_EQ(got.size(), rgba.size());
    size_t wrong = 0;
    for (size_t i = 0; i < rgba.size(); ++i) {
      // Setting the two low bits of a byte's index gives the index of its pixel's alpha: 4, 5 and
      // 6 all lead to 7. The alpha byte itself is expected unchanged.
      const uint8_t want = i % 4 == 3 ? rgba[i] : premultiplied(rgba[i], rgba[i | 3]);
      // The counter moves only on a mismatch. The first five are printed in full and the rest are
      // only counted, so a broken decoder does not flood the log.
      if (got[i] != want && wrong++ < 5)
        ADD_FAILURE() << "byte " << i << ": " << int(got[i]) << " instead of " << int(want) << " interlaced "
                      << interlaced;
    }
    EXPECT_EQ(wrong, 0u);
  }
}

TEST(ImageDecode, PackPicturesComeOutAsLibpngDecodesThemPremultiplied) {
  std::vector<std::filesystem::path> pictures;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(POMEL_PACK_DIR))
    if (entry.is_regular_file() && entry.path().extension() == ".png") pictures.push_back(entry.path());
  // The largest, and so the most varied, few of the pack.
  std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) {
    return std::filesystem::file_size(a) > std::filesystem::file_size(b);
  });
  // Keeps at most eight files. The check below makes an empty folder a failure; otherwise the loop
  // would pass without testing anything.
  pictures.resize(std::min<size_t>(pictures.size(), 8));
  ASSERT_FALSE(pictures.empty());
  for (const auto& path : pictures) {
    SCOPED_TRACE(path.string());
    const std::vector<uint8_t> file = readBytes(path.string());
    std::vector<uint8_t> want;
    int w = 0, h = 0;
    bool alpha = false;
    ASSERT_TRUE(libpngDecode(file, want, w, h, alpha));
    Image image;
    ASSERT_TRUE(image.initWithImageData(file.data(), file.size(), true));
    EXPECT_EQ(image.getWidth(), w);
    EXPECT_EQ(image.getHeight(), h);
    EXPECT_EQ(image.isPremultipliedAlpha(), alpha);
    // Working in place is sound because the alpha bytes are skipped, so each colour still finds
    // its pixel's original alpha.
    if (alpha)
      for (size_t i = 0; i < want.size(); ++i)
        if (i % 4 != 3) want[i] = premultiplied(want[i], want[i | 3]);
    EXPECT_TRUE(std::vector<uint8_t>(image.getData(), image.getData() + image.getDataLen()) == want);
  }
}

}  // namespace
