/*
 * Owns one GL texture name and uploads RGBA pixels, four bytes each, into it. Images and raw
 * pixels both go through initWithData, which checks sizes, creates the name on first use and
 * reuses it later, then records the size and alpha kind. Partial updates need a name and stay
 * within the recorded size. Without a current GL context the GL calls are skipped, while sizes are
 * still recorded.
 */
#include "engine/renderer/Texture2D.h"

#include "engine/platform/Log.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLHeaders.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Image.h"

namespace engine {

Texture2D::~Texture2D() {
  // A name exists only if an upload once reached GL; with no context current there is nothing to
  // delete it from.
  if (name_ && GLContext::current()) gl::deleteTexture(name_);
}

bool Texture2D::initWithImage(Image* image) {
  if (!image || image->getDataLen() == 0) {
    logPrint(LogPriority::WARN, "engine", "Texture2D: no image to upload");
    return false;
  }
  return initWithData(image->getData(), image->getDataLen(), image->getWidth(), image->getHeight(),
                      image->isPremultipliedAlpha());
}

int Texture2D::getMaxTextureSize() {
  constexpr int kWithoutContext = 4096;
  if (!GLContext::current()) return kWithoutContext;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // The fallback also covers a query that leaves maxSize at 0, so callers get a positive limit.
  return maxSize > 0 ? maxSize : kWithoutContext;
}

bool Texture2D::fitsTexture(int pixelsWide, int pixelsHigh) {
  const int largest = getMaxTextureSize();
  return pixelsWide >= 1 && pixelsHigh >= 1 && pixelsWide <= largest && pixelsHigh <= largest;
}

bool Texture2D::initWithData(const uint8_t* data, size_t length, int pixelsWide, int pixelsHigh,
                             bool premultipliedAlpha) {
  if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
  // Four bytes per pixel: a 3x2 texture needs at least 24. The cast widens the product to size_t
  // before it can overflow int. Null data skips the check, since GL then only allocates storage.
  if (data && length < static_cast<size_t>(pixelsWide) * pixelsHigh * 4) return false;
  if (!GLContext::current()) {
    // Without graphics (node tests run without a GL context) the texture keeps its size and
    // alpha kind so sprites still measure right; it simply draws nothing.
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    contentSize_ = Size(float(pixelsWide), float(pixelsHigh));
    premultipliedAlpha_ = premultipliedAlpha;
    return true;
  }
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (pixelsWide > maxSize || pixelsHigh > maxSize) {
    logPrint(LogPriority::WARN, "engine", "Texture2D: %dx%d exceeds the largest texture %d", pixelsWide,
             pixelsHigh, maxSize);
    return false;
  }
  // Created once; a later call respecifies the same name, so whoever holds it sees the new pixels.
  if (!name_) glGenTextures(1, &name_);
  gl::bindTexture2D(name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  applyFilter();
  pixelsWide_ = pixelsWide;
  pixelsHigh_ = pixelsHigh;
  contentSize_ = Size(float(pixelsWide), float(pixelsHigh));
  premultipliedAlpha_ = premultipliedAlpha;
  return glGetError() == GL_NO_ERROR;
}

bool Texture2D::updateWithImage(Image* image) {
  if (!image || image->getDataLen() == 0) return false;
  return initWithData(image->getData(), image->getDataLen(), image->getWidth(), image->getHeight(),
                      image->isPremultipliedAlpha());
}

bool Texture2D::updateWithData(const uint8_t* data, int x, int y, int width, int height) {
  // The rectangle must lie inside the recorded size: in a texture 256 wide, x 200 with width 56
  // fits and width 57 is refused.
  if (!GLContext::current() || !name_ || !data || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > pixelsWide_ ||
      y + height > pixelsHigh_)
    return false;
  gl::bindTexture2D(name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, data);
  return glGetError() == GL_NO_ERROR;
}

void Texture2D::setAntiAliasTexParameters() {
  antiAlias_ = true;
  // Before the first upload only the flag is stored; initWithData applies it once the name exists.
  if (name_) applyFilter();
}

void Texture2D::applyFilter() {
  if (!GLContext::current()) return;
  gl::bindTexture2D(name_);
  // Neither filter uses mipmaps. Only level 0 is uploaded, and GL's default minifying filter would
  // treat such a texture as incomplete.
  const GLint filter = antiAlias_ ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace engine
