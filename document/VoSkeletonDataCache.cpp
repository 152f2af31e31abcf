#include "document/VoSkeletonDataCache.h"

#include <memory>
#include <thread>
#include <vector>

#include "document/VoSkeletonData.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLContext.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonTextureGlue.h"

namespace {

constexpr const char* kTag = "VoUtils";

// Static initialisation runs on the thread that later runs main(), which owns GL.
const std::thread::id kMainThread = std::this_thread::get_id();

// Page textures are GL objects: only the main thread with a context makes them at once. A
// worker reads just the page sizes; the pages get their textures (by then usually already in
// the texture cache, thanks to the preloader) on the main thread when the skeleton first draws.
engine::skel::PageTextureLoader pageLoaderForThisThread() {
  if (std::this_thread::get_id() == kMainThread && engine::GLContext::current())
    return engine::skel::textureCachePageLoader();
  return engine::skel::deferredPageTextureLoader();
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

VoSkeletonData* VoSkeletonDataCache::getSkeletonData(const char* jsonFile) {
  if (!jsonFile) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = cache_.find(jsonFile);
  return found == cache_.end() ? nullptr : found->second;
}

VoSkeletonData* VoSkeletonDataCache::addSkeletonData(const char* jsonFile, const char* atlasFile) {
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
    return nullptr;
  }

  auto* holder = new VoSkeletonData(std::move(data), std::move(atlas), std::move(loader));
  VoSkeletonData* stored = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto [it, inserted] = cache_.emplace(json, holder);
    stored = it->second;
  }
  // Another thread stored the same name while this one loaded: the first one stays. This copy
  // was never seen by anyone else, so releasing it here is safe on any thread.
  if (stored != holder) holder->release();
  return stored;
}

void VoSkeletonDataCache::removeSkeletonData(const char* jsonFile) {
  if (!jsonFile) return;
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = cache_.find(jsonFile);
  if (found == cache_.end()) return;
  found->second->release();
  cache_.erase(found);
}

void VoSkeletonDataCache::removeUnusedSkeletonData() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> unused;
  for (auto& [key, holder] : cache_) {
    if (holder->getReferenceCount() == 1) {
      holder->release();
      unused.push_back(key);
    }
  }
  for (const std::string& key : unused) cache_.erase(key);
}

void VoSkeletonDataCache::removeAllSkeletonData() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& entry : cache_) entry.second->release();
  cache_.clear();
}
