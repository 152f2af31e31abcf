#include "document/VoSkeletonDataCache.h"

#include <functional>
#include <memory>
#include <vector>

#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonData.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLContext.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonTextureGlue.h"

namespace {

constexpr const char* kTag = "VoUtils";

// Page textures are GL objects: only the main thread with a context makes them. A worker takes
// the pages the texture cache holds already (the preloader loads them first) and leaves the
// others to the main thread, which gives them their textures when the skeleton first draws.
engine::skel::PageTextureLoader pageLoaderForThisThread() {
  if (!engine::Director::isMainThread()) return engine::skel::backgroundPageLoader();
  if (engine::GLContext::current()) return engine::skel::textureCachePageLoader();
  return engine::skel::deferredPageTextureLoader();
}

bool holdsPageTextures(const engine::skel::Atlas& atlas) {
  for (const auto& page : atlas.getPages())
    if (page->texture) return true;
  return false;
}

// The last reference to a page texture frees GL storage, which only the main thread may do: a
// worker hands what it would dispose of to the main thread when a page holds a texture.
void disposeWhereTexturesMayGo(const engine::skel::Atlas* atlas, std::function<void()> dispose) {
  if (engine::Director::isMainThread() || !atlas || !holdsPageTextures(*atlas)) {
    dispose();
    return;
  }
  engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(dispose));
}

// A failed load's atlas and loader (the loader points into the atlas: it goes first).
void disposeFailedLoad(std::unique_ptr<engine::skel::Atlas> atlas,
                       std::unique_ptr<engine::skel::AtlasAttachmentLoader> loader) {
  engine::skel::Atlas* a = atlas.release();
  engine::skel::AtlasAttachmentLoader* l = loader.release();
  disposeWhereTexturesMayGo(a, [a, l] {
    delete l;
    delete a;
  });
}

}  // namespace

VoSkeletonDataCache* VoSkeletonDataCache::getInstance() {
  // Never destroyed: holders left at exit would give their textures back after GL is gone.
  static VoSkeletonDataCache* instance = new VoSkeletonDataCache();
  return instance;
}

VoSkeletonDataCache::~VoSkeletonDataCache() {
  removeUnusedSkeletonData();
  std::lock_guard<std::mutex> lock(mutex_);
  cache_.clear();
}

void VoSkeletonDataCache::noteKept(const char* jsonFile) {
  // Other threads never open a scope: the count is the main thread's own.
  if (!jsonFile || !engine::Director::isMainThread() || keeping_ == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  kept_.insert(jsonFile);
}

void VoSkeletonDataCache::beginKeepingFiles() { ++keeping_; }

void VoSkeletonDataCache::endKeepingFiles() {
  if (keeping_ > 0) --keeping_;
}

VoSkeletonData* VoSkeletonDataCache::getSkeletonData(const char* jsonFile) {
  if (!jsonFile) return nullptr;
  noteKept(jsonFile);
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = cache_.find(jsonFile);
  return found == cache_.end() ? nullptr : found->second.get();
}

VoSkeletonData* VoSkeletonDataCache::retainSkeletonData(const char* jsonFile) {
  if (!jsonFile) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = cache_.find(jsonFile);
  if (found == cache_.end()) return nullptr;
  found->second->retain();
  return found->second.get();
}

VoSkeletonData* VoSkeletonDataCache::addSkeletonData(const char* jsonFile, const char* atlasFile) {
  // Noted through the lookup below, which every load starts with.
  if (VoSkeletonData* cached = getSkeletonData(jsonFile)) return cached;
  const char* json = jsonFile ? jsonFile : "";
  const char* atlasName = atlasFile ? atlasFile : "";

  // Loading is slow and runs unlocked: two threads may load one file at once (see below).
  engine::skel::PageTextureLoader pageLoader = pageLoaderForThisThread();
  std::unique_ptr<engine::skel::Atlas> atlas =
      *atlasName ? engine::skel::Atlas::createFromFile(atlasName, &pageLoader) : nullptr;
  if (!atlas) {
    engine::logPrint(engine::LogPriority::DEBUG, kTag, "create spine atlas failed: %s, %s", json, atlasName);
    return nullptr;
  }
  auto loader = std::make_unique<engine::skel::AtlasAttachmentLoader>(*atlas);
  std::unique_ptr<engine::skel::SkeletonData> data;
  {
    engine::skel::SkeletonJson reader(*loader);
    if (*json) data = reader.readSkeletonDataFile(json);
    std::string error = *json ? reader.getError() : std::string("no skeleton file name");
    if (!error.empty()) {
      engine::logPrint(engine::LogPriority::DEBUG, kTag, "create spine read skeleton data file error: %s, %s, %s",
                       error.c_str(), json, atlasName);
    }
  }
  if (!data) {
    engine::logPrint(engine::LogPriority::DEBUG, kTag, "create spine data failed: %s, %s", json, atlasName);
    disposeFailedLoad(std::move(atlas), std::move(loader));
    return nullptr;
  }

  auto* holder = new VoSkeletonData(std::move(data), std::move(atlas), std::move(loader));
  VoSkeletonData* stored = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Found before anything is made: a copy that lost the race must not be released here.
    auto it = cache_.find(json);
    if (it == cache_.end()) it = cache_.emplace(json, engine::RefPtr<VoSkeletonData>::adopt(holder)).first;
    stored = it->second.get();
  }
  // Another thread stored the same name while this one loaded: the first one stays. Nobody else
  // has seen this copy; only its page textures decide where it may go.
  if (stored != holder) disposeWhereTexturesMayGo(holder->getAtlas(), [holder] { holder->release(); });
  return stored;
}

void VoSkeletonDataCache::addSkeletonDataAsync(const char* jsonFile, const char* atlasFile, void* userData,
                                               AsyncCallback callback) {
  const std::string atlas = atlasFile ? atlasFile : "";
  VoLayerJsonPreload::getInstance()->asyncPreloadSpine(
      jsonFile ? jsonFile : "", atlas, userData,
      [atlas, callback = std::move(callback)](const std::string& json, void* user) {
        if (callback) callback(json, atlas, user);
      });
}

void VoSkeletonDataCache::removeSkeletonData(const char* jsonFile) {
  if (!jsonFile) return;
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = cache_.find(jsonFile);
  if (found == cache_.end()) return;
  cache_.erase(found);
}

void VoSkeletonDataCache::removeUnusedSkeletonData() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second->getReferenceCount() == 1 && !kept_.count(it->first)) {
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

void VoSkeletonDataCache::removeAllSkeletonData() {
  std::lock_guard<std::mutex> lock(mutex_);
  cache_.clear();
}
