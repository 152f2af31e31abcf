// Image decode throughput against libpng's own decode of the same file into RGBA rows. The
// engine's decode adds the premultiplication of alpha and hands out a picture of its own;
// "ratio" is engine time over libpng time, both measured in the same iterations (the goal is at
// most 1.03). Where libspng is installed, its decode of the same file to RGBA (the other PNG
// decoder of the distribution) is measured beside them, as "spng_ratio" (libspng over libpng).
#include <benchmark/benchmark.h>
#include <png.h>
#ifdef POMEL_BENCH_SPNG
#include <spng.h>
#endif

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "engine/renderer/Image.h"

using namespace engine;

namespace {

// A 1024 x 1024 picture with soft shapes, noise and partial alpha, like a game texture.
const std::vector<uint8_t>& pngFile() {
  static std::vector<uint8_t> bytes = [] {
    const int w = 1024, h = 1024;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    std::mt19937 rng(11);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        const int n = static_cast<int>(rng() % 9);
        p[0] = static_cast<uint8_t>((x / 4 + n) & 255);
        p[1] = static_cast<uint8_t>((y / 4 + n) & 255);
        p[2] = static_cast<uint8_t>(((x + y) / 8) & 255);
        const int dx = x % 256 - 128, dy = y % 256 - 128;
        const int d = dx * dx + dy * dy;
        p[3] = d < 90 * 90 ? 255 : d < 120 * 120 ? static_cast<uint8_t>(255 - (d - 8100) / 25) : 0;
      }
    Image image;
    image.initWithRawData(px.data(), px.size(), w, h);
    const std::string path = "/tmp/pomel_bench_decode.png";
    image.saveToFile(path, false);
    FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> data;
    if (f) {
      std::fseek(f, 0, SEEK_END);
      data.resize(static_cast<size_t>(std::ftell(f)));
      std::fseek(f, 0, SEEK_SET);
      if (std::fread(data.data(), 1, data.size(), f) != data.size()) data.clear();
      std::fclose(f);
    }
    return data;
  }();
  return bytes;
}

struct Reader {
  const uint8_t* data;
  size_t size, offset;
};

void readFn(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (r->offset + n > r->size) png_error(png, "eof");
  std::memcpy(out, r->data + r->offset, n);
  r->offset += n;
}

// libpng's own decode to 8-bit RGBA rows, the same transforms the engine asks for.
bool libpngDecode(const std::vector<uint8_t>& file, std::vector<uint8_t>& out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  Reader reader{file.data(), file.size(), 0};
  png_set_read_fn(png, &reader, readFn);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  out.resize(static_cast<size_t>(w) * h * 4);
  std::vector<png_bytep> rows(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

#ifdef POMEL_BENCH_SPNG
// libspng's decode to 8-bit RGBA with the transparency chunk applied: what libpng is asked for.
bool spngDecode(const std::vector<uint8_t>& file, std::vector<uint8_t>& out) {
  spng_ctx* ctx = spng_ctx_new(0);
  if (!ctx) return false;
  size_t size = 0;
  bool ok = spng_set_png_buffer(ctx, file.data(), file.size()) == 0 &&
            spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
  if (ok) {
    out.resize(size);
    ok = spng_decode_image(ctx, out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
  }
  spng_ctx_free(ctx);
  return ok;
}

void BM_SpngDecode(benchmark::State& state) {
  const auto& file = pngFile();
  std::vector<uint8_t> out;
  for (auto _ : state) benchmark::DoNotOptimize(spngDecode(file, out));
  state.SetBytesProcessed(state.iterations() * 1024 * 1024 * 4);
}
BENCHMARK(BM_SpngDecode)->Unit(benchmark::kMillisecond);
#endif

void BM_EngineImageDecode(benchmark::State& state) {
  const auto& file = pngFile();
  for (auto _ : state) {
    Image image;
    benchmark::DoNotOptimize(image.initWithImageData(file.data(), file.size()));
  }
  state.SetBytesProcessed(state.iterations() * 1024 * 1024 * 4);
}
BENCHMARK(BM_EngineImageDecode)->Unit(benchmark::kMillisecond);

void BM_LibpngDecode(benchmark::State& state) {
  const auto& file = pngFile();
  std::vector<uint8_t> out;
  for (auto _ : state) benchmark::DoNotOptimize(libpngDecode(file, out));
  state.SetBytesProcessed(state.iterations() * 1024 * 1024 * 4);
}
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);

// Both decodes in each iteration, alternating, so that both see the same machine load.
void BM_DecodeRatio(benchmark::State& state) {
  const auto& file = pngFile();
  using clock = std::chrono::steady_clock;
  double engineSeconds = 0, libpngSeconds = 0, spngSeconds = 0;
  std::vector<uint8_t> out;
  for (auto _ : state) {
    auto t0 = clock::now();
    {
      Image image;
      benchmark::DoNotOptimize(image.initWithImageData(file.data(), file.size()));
    }
    auto t1 = clock::now();
    benchmark::DoNotOptimize(libpngDecode(file, out));
    auto t2 = clock::now();
    engineSeconds += std::chrono::duration<double>(t1 - t0).count();
    libpngSeconds += std::chrono::duration<double>(t2 - t1).count();
#ifdef POMEL_BENCH_SPNG
    benchmark::DoNotOptimize(spngDecode(file, out));
    spngSeconds += std::chrono::duration<double>(clock::now() - t2).count();
#endif
  }
  state.counters["ratio"] = libpngSeconds > 0 ? engineSeconds / libpngSeconds : 0;
  if (spngSeconds > 0) state.counters["spng_ratio"] = spngSeconds / libpngSeconds;
}
BENCHMARK(BM_DecodeRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
