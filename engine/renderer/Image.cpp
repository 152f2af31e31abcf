#include "engine/renderer/Image.h"

#include <png.h>
#include <jpeglib.h>
#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/platform/Log.h"
#include "engine/renderer/ResourceFiles.h"

namespace engine {

namespace {

std::atomic<bool> g_premultiplyPng{true};

// Largest side accepted from a file: larger ones are corrupt headers, not pictures.
constexpr uint32_t kMaxSide = 16384;
// The most a PNG may ask for beside its rows: one chunk (a colour profile) and the number of
// ancillary chunks kept.
constexpr png_alloc_size_t kMaxPngChunkBytes = png_alloc_size_t(4) << 20;
constexpr png_uint_32 kMaxPngAncillaryChunks = 64;

bool isPng(const uint8_t* d, size_t n) { return n >= 8 && png_sig_cmp(d, 0, 8) == 0; }
bool isJpeg(const uint8_t* d, size_t n) { return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }
bool isTiff(const uint8_t* d, size_t n) {
  return n >= 4 && ((d[0] == 'I' && d[1] == 'I' && d[2] == '*' && d[3] == 0) ||
                    (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == '*'));
}

std::string lowerExtension(const std::string& path) {
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos) return "";
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

struct PngReader {
  const uint8_t* data;
  size_t length;
  size_t offset;
};

void pngRead(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
  if (reader->offset + count > reader->length) png_error(png, "read past end");
  std::memcpy(out, reader->data + reader->offset, count);
  reader->offset += count;
}

void pngWarning(png_structp, png_const_charp) {}

void pngErrorHandler(png_structp png, png_const_charp message) {
  logPrint(LogPriority::WARN, "engine", "Image: PNG error: %s", message);
  png_longjmp(png, 1);
}

struct JpegError {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void jpegErrorExit(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  info->err->format_message(info, text);
  logPrint(LogPriority::WARN, "engine", "Image: JPEG error: %s", text);
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

// libtiff reads from memory through these: the bytes stay the caller's, nothing is written.
struct TiffReader {
  const uint8_t* data;
  size_t length;
  size_t offset;
};

tmsize_t tiffRead(thandle_t handle, void* out, tmsize_t count) {
  auto* reader = static_cast<TiffReader*>(handle);
  if (count <= 0 || reader->offset >= reader->length) return 0;
  const size_t n = std::min(static_cast<size_t>(count), reader->length - reader->offset);
  std::memcpy(out, reader->data + reader->offset, n);
  reader->offset += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
  auto* reader = static_cast<TiffReader*>(handle);
  uint64_t base = 0;
  if (whence == SEEK_CUR) base = reader->offset;
  else if (whence == SEEK_END) base = reader->length;
  else if (whence != SEEK_SET) return static_cast<toff_t>(-1);
  // Offsets come from the file: one past the end is as far as a read may start.
  if (offset > reader->length || base + offset > reader->length) return static_cast<toff_t>(-1);
  reader->offset = static_cast<size_t>(base + offset);
  return reader->offset;
}

int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t handle) { return static_cast<TiffReader*>(handle)->length; }
int tiffMap(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmap(thandle_t, void*, toff_t) {}

int tiffError(TIFF*, void*, const char* module, const char* format, va_list args) {
  char text[256];
  std::vsnprintf(text, sizeof text, format, args);
  logPrint(LogPriority::WARN, "engine", "Image: TIFF error: %s%s%s", module ? module : "", module ? ": " : "", text);
  return 1;
}

// Tags a decoder does not know are common in tool output and change nothing drawn.
int tiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Colours times alpha, rounded to nearest: with v = c * a + 128, (v + (v >> 8)) >> 8 is exactly
// round(c * a / 255) for 8-bit values and leaves c as it is when a is 255, so alpha itself goes
// through the same sum with a factor of 255 and every pixel is handled alike, without a branch.
void premultiplyRow(uint8_t* p, size_t pixels) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i full = _mm_set1_epi16(255);
  // Two pixels as eight 16-bit lanes; a product stays below 65536, so 16 bits hold it exactly.
  auto scaled = [&](__m128i v) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i factor = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, full));
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, factor), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  // Game pictures are mostly opaque or clear: four such pixels in a row need no arithmetic.
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= pixels; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(p + i * 4);
    const __m128i px = _mm_loadu_si128(at);
    const __m128i alpha = _mm_and_si128(px, alphaBytes);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(alpha, alphaBytes)) == 0xFFFF) continue;
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(alpha, zero)) == 0xFFFF) {
      _mm_storeu_si128(at, zero);
      continue;
    }
    _mm_storeu_si128(at, _mm_packus_epi16(scaled(_mm_unpacklo_epi8(px, zero)), scaled(_mm_unpackhi_epi8(px, zero))));
  }
#endif
  for (p += i * 4; i < pixels; ++i, p += 4) {
    const unsigned a = p[3];
    const unsigned r = p[0] * a + 128, g = p[1] * a + 128, b = p[2] * a + 128;
    p[0] = static_cast<uint8_t>((r + (r >> 8)) >> 8);
    p[1] = static_cast<uint8_t>((g + (g >> 8)) >> 8);
    p[2] = static_cast<uint8_t>((b + (b >> 8)) >> 8);
  }
}

}  // namespace

Image* Image::create() {
  auto* image = new Image();
  image->autorelease();
  return image;
}

void* Image::mapPages(size_t bytes) {
  void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages == MAP_FAILED ? nullptr : pages;
}

void Image::unmapPages(void* pages, size_t bytes) { munmap(pages, bytes); }

void Image::setPNGPremultipliedAlphaEnabled(bool enabled) { g_premultiplyPng.store(enabled); }
bool Image::isPNGPremultipliedAlphaEnabled() { return g_premultiplyPng.load(); }

bool Image::initWithImageFile(const std::string& path) {
  const std::string full = resource::fullPath(path);
  if (full.empty()) {
    logPrint(LogPriority::WARN, "engine", "Image: file not found: %s", path.c_str());
    return false;
  }
  const std::vector<uint8_t> bytes = resource::readFile(full);
  if (bytes.empty()) {
    logPrint(LogPriority::WARN, "engine", "Image: cannot read %s", full.c_str());
    return false;
  }
  filePath_ = full;
  if (!initWithImageData(bytes.data(), bytes.size())) {
    logPrint(LogPriority::WARN, "engine", "Image: cannot decode %s", full.c_str());
    return false;
  }
  return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t length) {
  return initWithImageData(data, length, isPNGPremultipliedAlphaEnabled());
}

bool Image::initWithImageData(const uint8_t* data, size_t length, bool premultiplyAlpha) {
  if (!data || length == 0) return false;
  if (isPng(data, length)) return decodePng(data, length, premultiplyAlpha);
  if (isJpeg(data, length)) return decodeJpeg(data, length);
  if (isTiff(data, length)) return decodeTiff(data, length, premultiplyAlpha);
  logPrint(LogPriority::WARN, "engine", "Image: unknown image format");
  return false;
}

bool Image::initWithRawData(const uint8_t* data, size_t length, int width, int height, int bitsPerComponent,
                            bool premultipliedAlpha) {
  if (!data || width <= 0 || height <= 0 || bitsPerComponent != 8) return false;
  const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (length < need) return false;
  data_.assign(data, data + need);
  width_ = width;
  height_ = height;
  hasAlpha_ = true;
  premultiplied_ = premultipliedAlpha;
  format_ = Format::RAW;
  return true;
}

namespace {

// Steps of a PNG decode. They run under the decode's setjmp: a corrupt file's png_error jumps out
// of them, so they hold nothing that needs destroying.

// A chunk's length is the file's own claim: a text chunk may claim gigabytes in a file of a few
// hundred bytes. Pictures need no text, no profile of megabytes and no thousands of ancillary
// chunks, so those are skipped or refused before anything is allocated for them.
void limitPngChunks(png_structp png) {
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
  png_set_chunk_cache_max(png, kMaxPngAncillaryChunks);
  static const png_byte kTextChunks[] = {'t', 'E', 'X', 't', '\0', 'z', 'T', 'X', 't', '\0',
                                         'i', 'T', 'X', 't', '\0'};
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kTextChunks, 3);
#ifdef PNG_IGNORE_ADLER32
  // The compressed pixels are checked twice: by each chunk's CRC, which stays on, and by the
  // stream's own Adler-32, a fifth of a picture's decode. A file damaged on the disk or in the
  // pack fails the CRC all the same.
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
}

// Reads the header and asks for 8-bit RGBA rows whatever the file holds; returns whether the
// picture has alpha (its own channel or a transparent colour).
bool readPngHeaderAsRgba(png_structp png, png_infop info, png_uint_32& w, png_uint_32& h) {
  png_read_info(png, info);
  int depth = 0, colourType = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colourType, nullptr, nullptr, nullptr);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) png_error(png, "bad size");
  bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0;
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_tRNS_to_alpha(png);
    alpha = true;
  }
  if (depth == 16) png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  return alpha;
}

// Reads every row into `pixels` (w * 4 bytes a row), premultiplied when asked. `rows` is the
// caller's, for the same reason as the pixels.
void readPngRows(png_structp png, uint8_t* pixels, png_uint_32 w, png_uint_32 h, int passes, bool premultiply,
                 std::vector<png_bytep>& rows) {
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  if (passes > 1) {
    // Interlaced rows fill in over seven passes: only the finished picture can be premultiplied.
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels + y * rowBytes;
    png_read_image(png, rows.data());
    if (premultiply) premultiplyRow(pixels, static_cast<size_t>(w) * h);
  } else {
    // Each row is premultiplied as it arrives, while it is still in the cache.
    for (png_uint_32 y = 0; y < h; ++y) {
      png_bytep row = pixels + y * rowBytes;
      png_read_row(png, row, nullptr);
      if (premultiply) premultiplyRow(row, w);
    }
  }
}

}  // namespace

bool Image::decodePng(const uint8_t* data, size_t length, bool premultiply) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngErrorHandler, pngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngReader reader{data, length, 0};
  // Rows live outside the jump so that a corrupt file's longjmp leaves nothing half built.
  std::vector<png_bytep> rows;
  Pixels pixels;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, pngRead);
  limitPngChunks(png);
  png_uint_32 w = 0, h = 0;
  const bool alpha = readPngHeaderAsRgba(png, info, w, h);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "unexpected row size");
  pixels.resize(static_cast<size_t>(w) * 4 * h);
  const bool premultiplyNow = alpha && premultiply;
  readPngRows(png, pixels.data(), w, h, passes, premultiplyNow, rows);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  data_ = std::move(pixels);
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
  hasAlpha_ = alpha;
  format_ = Format::PNG;
  premultiplied_ = premultiplyNow;
  return true;
}

bool Image::decodeJpeg(const uint8_t* data, size_t length) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.base);
  error.base.error_exit = jpegErrorExit;
  error.base.emit_message = jpegQuiet;
  Pixels pixels;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
  jpeg_read_header(&info, TRUE);
#ifdef JCS_EXTENSIONS
  info.out_color_space = JCS_EXT_RGBA;
  const int channels = 4;
#else
  info.out_color_space = JCS_RGB;
  const int channels = 3;
#endif
  jpeg_start_decompress(&info);
  const uint32_t w = info.output_width, h = info.output_height;
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || info.output_components != channels) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  pixels.resize(static_cast<size_t>(w) * h * 4);
  std::vector<uint8_t> rgbRow(channels == 3 ? static_cast<size_t>(w) * 3 : 0);
  while (info.output_scanline < h) {
    uint8_t* dst = pixels.data() + static_cast<size_t>(info.output_scanline) * w * 4;
    JSAMPROW row = channels == 4 ? dst : rgbRow.data();
    jpeg_read_scanlines(&info, &row, 1);
    if (channels == 3) {
      for (uint32_t x = 0; x < w; ++x) {
        dst[x * 4] = rgbRow[x * 3];
        dst[x * 4 + 1] = rgbRow[x * 3 + 1];
        dst[x * 4 + 2] = rgbRow[x * 3 + 2];
        dst[x * 4 + 3] = 255;
      }
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  data_ = std::move(pixels);
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
  hasAlpha_ = false;
  premultiplied_ = false;
  format_ = Format::JPG;
  return true;
}

bool Image::decodeTiff(const uint8_t* data, size_t length, bool premultiply) {
  TiffReader reader{data, length, 0};
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return false;
  TIFFOpenOptionsSetErrorHandlerExtR(options, tiffError, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, tiffWarning, nullptr);
  // "m": never map the bytes, they are already in memory and the map would bypass the bounds.
  TIFF* tiff = TIFFClientOpenExt("memory", "rm", &reader, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                                 tiffMap, tiffUnmap, options);
  TIFFOpenOptionsFree(options);
  if (!tiff) return false;
  char message[1024] = "";
  TIFFRGBAImage rgba;
  if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&rgba, tiff, 0, message)) {
    logPrint(LogPriority::WARN, "engine", "Image: TIFF cannot be read: %s", message);
    TIFFClose(tiff);
    return false;
  }
  const uint32_t w = rgba.width, h = rgba.height;
  bool ok = w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
  if (!ok) logPrint(LogPriority::WARN, "engine", "Image: TIFF of %ux%u is outside the accepted size", w, h);
  std::vector<uint32_t> raster;
  if (ok) {
    raster.resize(static_cast<size_t>(w) * h);
    rgba.req_orientation = ORIENTATION_TOPLEFT;
    ok = TIFFRGBAImageGet(&rgba, raster.data(), w, h) != 0;
  }
  // The reader hands out colours multiplied by alpha, whatever the file stored.
  const bool alpha = rgba.alpha != 0;
  TIFFRGBAImageEnd(&rgba);
  TIFFClose(tiff);
  if (!ok) return false;

  Pixels pixels(raster.size() * 4);
  for (size_t i = 0; i < raster.size(); ++i) {
    const uint32_t p = raster[i];
    pixels[i * 4] = static_cast<uint8_t>(TIFFGetR(p));
    pixels[i * 4 + 1] = static_cast<uint8_t>(TIFFGetG(p));
    pixels[i * 4 + 2] = static_cast<uint8_t>(TIFFGetB(p));
    pixels[i * 4 + 3] = static_cast<uint8_t>(TIFFGetA(p));
  }
  data_ = std::move(pixels);
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
  hasAlpha_ = alpha;
  format_ = Format::TIFF;
  premultiplied_ = alpha && premultiply;
  if (alpha && !premultiply) unpremultiplyPixels();
  return true;
}

void Image::unpremultiplyPixels() {
  uint8_t* p = data_.data();
  const size_t count = data_.size() / 4;
  for (size_t i = 0; i < count; ++i, p += 4) {
    const unsigned a = p[3];
    if (a == 255 || a == 0) continue;
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
  }
  premultiplied_ = false;
}

bool Image::saveToFile(const std::string& filename, bool isToRGB) const {
  if (data_.empty()) {
    logPrint(LogPriority::WARN, "engine", "Image: nothing to save to %s", filename.c_str());
    return false;
  }
  if (!canSaveAs(filename)) {
    logPrint(LogPriority::WARN, "engine", "Image: unknown extension to save: %s", filename.c_str());
    return false;
  }
  const std::string ext = lowerExtension(filename);
  return ext == ".png" ? savePng(filename, isToRGB) : saveJpeg(filename);
}

bool Image::canSaveAs(const std::string& filename) {
  const std::string ext = lowerExtension(filename);
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool Image::savePng(const std::string& path, bool toRGB) const {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    logPrint(LogPriority::WARN, "engine", "Image: cannot write %s", path.c_str());
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngErrorHandler, pngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<uint8_t> rgb;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width_, height_, 8, toRGB ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t w = static_cast<size_t>(width_);
  if (toRGB) rgb.resize(w * 3);
  for (int y = 0; y < height_; ++y) {
    const uint8_t* src = data_.data() + static_cast<size_t>(y) * w * 4;
    if (toRGB) {
      for (size_t x = 0; x < w; ++x) {
        rgb[x * 3] = src[x * 4];
        rgb[x * 3 + 1] = src[x * 4 + 1];
        rgb[x * 3 + 2] = src[x * 4 + 2];
      }
      png_write_row(png, rgb.data());
    } else {
      png_write_row(png, const_cast<png_bytep>(src));
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

bool Image::saveJpeg(const std::string& path) const {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    logPrint(LogPriority::WARN, "engine", "Image: cannot write %s", path.c_str());
    return false;
  }
  jpeg_compress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.base);
  error.base.error_exit = jpegErrorExit;
  std::vector<uint8_t> row(static_cast<size_t>(width_) * 3);
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width_);
  info.image_height = static_cast<JDIMENSION>(height_);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const uint8_t* src = data_.data() + static_cast<size_t>(info.next_scanline) * width_ * 4;
    for (int x = 0; x < width_; ++x) {
      row[x * 3] = src[x * 4];
      row[x * 3 + 1] = src[x * 4 + 1];
      row[x * 3 + 2] = src[x * 4 + 2];
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(file) == 0;
}

bool Image::getImageSize(const std::string& path, int& width, int& height) {
  const std::string full = resource::fullPath(path);
  if (full.empty()) return false;
  std::vector<uint8_t> head = resource::readHead(full, 24);
  if (isPng(head.data(), head.size())) {
    if (head.size() < 24 || std::memcmp(head.data() + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&](size_t o) {
      return (uint32_t(head[o]) << 24) | (uint32_t(head[o + 1]) << 16) | (uint32_t(head[o + 2]) << 8) | head[o + 3];
    };
    width = static_cast<int>(be32(16));
    height = static_cast<int>(be32(20));
    return width > 0 && height > 0;
  }
  if (!isJpeg(head.data(), head.size())) return false;
  // JPEG: walk the marker segments up to the first start-of-frame; the header rarely passes 64 KB.
  head = resource::readHead(full, 1 << 16);
  size_t o = 2;
  while (o + 9 < head.size()) {
    if (head[o] != 0xFF) return false;
    const uint8_t marker = head[o + 1];
    if (marker == 0xFF) {
      ++o;
      continue;
    }
    const size_t segment = (size_t(head[o + 2]) << 8) | head[o + 3];
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      height = (head[o + 5] << 8) | head[o + 6];
      width = (head[o + 7] << 8) | head[o + 8];
      return width > 0 && height > 0;
    }
    if (segment < 2) return false;
    o += 2 + segment;
  }
  return false;
}

}  // namespace engine
