#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Image;

// An RGBA texture on the GPU, made on the main thread from an image or raw pixels. Textures
// from images keep the image's premultiplied-alpha state, which decides the blend function of
// the sprites that show them.
class Texture2D : public Ref {
 public:
  Texture2D() = default;
  ~Texture2D() override;

  // The largest side a texture may have: what the GL context allows, and without one the side
  // every device the game runs on offers.
  static int getMaxTextureSize();
  // Whether a texture of that many pixels can be made (each side 1 to the largest).
  static bool fitsTexture(int pixelsWide, int pixelsHigh);

  // Uploads the image's pixels; false for an empty image or without a GL context.
  bool initWithImage(Image* image);
  // Uploads RGBA pixels, rows from the top.
  bool initWithData(const uint8_t* data, size_t length, int pixelsWide, int pixelsHigh,
                    bool premultipliedAlpha = false);
  // Replaces the pixels (and possibly the size) in place: the GL name stays the same, so every
  // sprite and render texture bound to this texture shows the new picture.
  bool updateWithImage(Image* image);
  // Writes a rectangle of RGBA pixels into the texture (rows from the top, x/y from the top-left).
  bool updateWithData(const uint8_t* data, int x, int y, int width, int height);

  // Linear filtering.
  void setAntiAliasTexParameters();

  // The GL texture name.
  unsigned int getName() const { return name_; }
  int getPixelsWide() const { return pixelsWide_; }
  int getPixelsHigh() const { return pixelsHigh_; }
  // Size in points (equal to pixels at the game's content scale of 1).
  const Size& getContentSize() const { return contentSize_; }
  Size getContentSizeInPixels() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }
  bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
  void setPath(const std::string& path) { path_ = path; }

 private:
  void applyFilter();

  unsigned int name_ = 0;
  int pixelsWide_ = 0;
  int pixelsHigh_ = 0;
  Size contentSize_;
  bool premultipliedAlpha_ = false;
  bool antiAlias_ = true;
  std::string path_;
};

}  // namespace engine
