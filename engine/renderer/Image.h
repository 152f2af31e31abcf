#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Pixels in memory: always 8-bit RGBA, rows from the top. PNG, JPEG and TIFF files decode into
// it (PNG and TIFF with alpha are premultiplied while the process-wide switch is on, as
// textures expect), and it saves back to PNG or JPEG by the file's extension.
class Image : public Ref {
 public:
  enum class Format { UNKNOWN, PNG, JPG, TIFF, RAW };

  // An empty image, autoreleased.
  static Image* create();
  Image() = default;
  ~Image() override = default;

  // Decodes a file found through the search paths; false (with a log line) when it is missing or corrupt.
  bool initWithImageFile(const std::string& path);
  // Decodes PNG, JPEG or TIFF bytes in memory, told apart by their signature.
  bool initWithImageData(const uint8_t* data, size_t length);
  // The same with premultiplication of alpha chosen by the caller instead of the switch.
  bool initWithImageData(const uint8_t* data, size_t length, bool premultiplyAlpha);
  // Takes RGBA pixels (rows from the top, 8 bits a component) as they are.
  bool initWithRawData(const uint8_t* data, size_t length, int width, int height, int bitsPerComponent = 8,
                       bool premultipliedAlpha = false);

  uint8_t* getData() { return data_.data(); }
  const uint8_t* getData() const { return data_.data(); }
  size_t getDataLen() const { return data_.size(); }
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  // Whether the source had an alpha channel (JPEG never does).
  bool hasAlpha() const { return hasAlpha_; }
  bool isPremultipliedAlpha() const { return premultiplied_; }
  Format getFileType() const { return format_; }
  const std::string& getFilePath() const { return filePath_; }

  // Writes a PNG or a JPEG by the extension (".png", ".jpg", ".jpeg", any case); with
  // `isToRGB` the alpha channel is dropped. False when the write fails or the extension is unknown.
  bool saveToFile(const std::string& filename, bool isToRGB = true) const;
  // Whether saveToFile knows the file name's extension.
  static bool canSaveAs(const std::string& filename);

  // Reads the pixel size from the file's header without decoding it; false when unreadable.
  static bool getImageSize(const std::string& path, int& width, int& height);

  // The process-wide switch: decoded PNGs and TIFFs with alpha are premultiplied while it is on
  // (default).
  static void setPNGPremultipliedAlphaEnabled(bool enabled);
  static bool isPNGPremultipliedAlphaEnabled();

 private:
  bool decodePng(const uint8_t* data, size_t length, bool premultiply);
  bool decodeJpeg(const uint8_t* data, size_t length);
  bool decodeTiff(const uint8_t* data, size_t length, bool premultiply);
  bool savePng(const std::string& path, bool toRGB) const;
  bool saveJpeg(const std::string& path) const;
  void unpremultiplyPixels();

  // Pages of a picture's pixels, mapped for it alone and given back to the system when it goes.
  static void* mapPages(size_t bytes);
  static void unmapPages(void* pages, size_t bytes);
  // Pictures this large or larger are mapped on their own rather than taken from the heap.
  static constexpr size_t kMappedPixelBytes = size_t(256) << 10;

  // Leaves new bytes uninitialised: every decoder writes all of its pixels, so clearing a
  // picture of megabytes first would only cost a pass over memory. Large pictures are mapped on
  // their own: they are decoded on the preloader's threads and freed on the main thread once
  // uploaded, and from the heap their megabytes would stay with the decoding thread's arena,
  // resident for the rest of the process, however few pictures are alive.
  template <class T>
  struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
      const size_t bytes = n * sizeof(T);
      if (bytes < kMappedPixelBytes) return std::allocator<T>::allocate(n);
      void* pages = mapPages(bytes);
      if (!pages) throw std::bad_alloc();
      return static_cast<T*>(pages);
    }
    void deallocate(T* p, size_t n) noexcept {
      const size_t bytes = n * sizeof(T);
      if (bytes < kMappedPixelBytes) {
        std::allocator<T>::deallocate(p, n);
      } else {
        unmapPages(p, bytes);
      }
    }
    template <class U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };
  using Pixels = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

  Pixels data_;
  int width_ = 0;
  int height_ = 0;
  bool hasAlpha_ = false;
  bool premultiplied_ = false;
  Format format_ = Format::UNKNOWN;
  std::string filePath_;
};

}  // namespace engine
