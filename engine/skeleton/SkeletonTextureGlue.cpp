/*
 * Finds textures for atlas pages, from a mutex-guarded registry of replacements or from the
 * texture cache. The main-thread loader gives a page its texture at once. The background loader
 * takes only a texture the cache already holds; otherwise it sets the size and leaves the texture
 * to a later loadPageTexture call on the main thread.
 */
#include "engine/skeleton/SkeletonTextureGlue.h"

#include <map>
#include <mutex>

#include "engine/platform/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine::skel {

namespace {

// The pointers are not owned, so whoever registers a texture must keep it alive until its key is
// removed.
struct Registry {
  std::mutex mutex;
  std::map<std::string, Texture2D*> textures;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void _addSlotAttachmentTexture(const std::string& key, Texture2D* texture) {
  if (!texture) return;
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // emplace does nothing when the key exists; replacing a texture takes a removal first.
  r.textures.emplace(key, texture);
}

Texture2D* _getSlotAttachmentTexture(const std::string& key) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto found = r.textures.find(key);
  return found == r.textures.end() ? nullptr : found->second;
}

void _removeSlotAttachmentTexture(const std::string& key) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.textures.erase(key);
}

bool loadPageTexture(AtlasPage& page) {
  if (page.texture) return true;
  if (page.textureFailed) return false;
  Texture2D* texture = _getSlotAttachmentTexture(page.path);
  if (!texture) texture = TextureCache::getInstance()->addImage(page.path);
  if (!texture) {
    page.textureFailed = true;
    logPrint(LogPriority::WARN, "skeleton", "atlas page texture not loaded: %s", page.path.c_str());
    return false;
  }
  page.texture = texture;
  return true;
}

PageTextureLoader textureCachePageLoader() {
  PageTextureLoader loader;
  loader.load = [](AtlasPage& page) {
    // On failure the page keeps the size it had.
    if (!loadPageTexture(page)) return;
    page.width = page.texture->getPixelsWide();
    page.height = page.texture->getPixelsHigh();
  };
  loader.unload = [](AtlasPage& page) {
    page.texture = nullptr;
  };
  return loader;
}

PageTextureLoader backgroundPageLoader() {
  // Starting from the main-thread loader keeps its unload; only load is replaced.
  PageTextureLoader loader = textureCachePageLoader();
  const PageTextureLoader sizeOnly = deferredPageTextureLoader();
  loader.load = [sizeOnly](AtlasPage& page) {
    // The registry keeps its textures without a reference: only the main thread may take one.
    if (!_getSlotAttachmentTexture(page.path)) {
      TextureCache* cache = TextureCache::getInstance();
      if (Texture2D* texture = cache->retainTextureForKey(page.path)) {
        // The cache has already added a reference for this caller, so adopt takes it over;
        // retaining again would leak the texture.
        page.texture = RefPtr<Texture2D>::adopt(texture);
        page.width = texture->getPixelsWide();
        page.height = texture->getPixelsHigh();
        return;
      }
      // Missed by the preload scan, or purged since: the decode happens here, off the main thread.
      cache->prepareImage(page.path, Image::isPNGPremultipliedAlphaEnabled());
    }
    sizeOnly.load(page);
  };
  return loader;
}

}  // namespace engine::skel
