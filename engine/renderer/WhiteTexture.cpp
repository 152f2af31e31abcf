/*
 * Hands out one shared white texture, looked up by key first so that its 16 bytes (2 x 2 pixels of
 * 4 bytes, all 255) are built only on a cache miss.
 */
#include "engine/renderer/WhiteTexture.h"

#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

Texture2D* whiteTexture() {
  static const char* kKey = "/engine/white-2x2";
  TextureCache* cache = TextureCache::getInstance();
  if (Texture2D* t = cache->getTextureForKey(kKey)) return t;
  uint8_t pixels[16];
  for (auto& p : pixels) p = 255;
  Image image;
  if (!image.initWithRawData(pixels, sizeof(pixels), 2, 2, 8, true)) return nullptr;
  return cache->addImage(&image, kKey);
}

}  // namespace engine
