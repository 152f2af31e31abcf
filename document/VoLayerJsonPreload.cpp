#include "document/VoLayerJsonPreload.h"

#include <set>
#include <utility>

#include "document/PreloadJsonResourceInfo.h"
#include "document/VoLayerJson.h"
#include "document/VoLayerJson1x.h"
#include "document/VoLayerJson2x.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/renderer/TextureCache.h"

namespace {

constexpr int kWorkerCount = 2;

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

void notify(const char* event, void* userData) {
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, userData);
}

}  // namespace

VoLayerJsonPreload* VoLayerJsonPreload::getInstance() {
  // Never destroyed: its workers wait for requests until the process ends.
  static VoLayerJsonPreload* const instance = new VoLayerJsonPreload(kWorkerCount);
  return instance;
}

VoLayerJsonPreload::VoLayerJsonPreload(int workerCount) {
  for (int i = 0; i < workerCount; ++i) workers_.emplace_back([this] { workerLoop(); });
}

VoLayerJsonPreload::~VoLayerJsonPreload() {
  {
    std::lock_guard<std::mutex> lock(requestMutex_);
    stopping_ = true;
  }
  {
    std::lock_guard<std::mutex> idle(idleMutex_);
    idleCondition_.notify_all();
  }
  for (std::thread& worker : workers_) worker.join();
  scheduler()->unscheduleAllForTarget(this);
  // A phase request carries its result without owning it.
  for (auto& request : requests_) delete request->phaseResult;
}

void VoLayerJsonPreload::asyncPreload(const std::string& jsonFile, void* userData, PreloadInfo::Callback callback) {
  notify(kStartNotification, userData);
  auto request = std::make_unique<PreloadInfo>();
  request->fileName = jsonFile;
  request->userData = userData;
  request->callback = std::move(callback);
  queueRequest(std::move(request));
}

void VoLayerJsonPreload::asyncPreloadSpine(const std::string& jsonFile, const std::string& atlasFile,
                                           void* userData, PreloadInfo::Callback callback) {
  notify(kStartNotification, userData);
  auto request = std::make_unique<PreloadInfo>();
  request->fileName = jsonFile;
  request->atlasFileName = atlasFile;
  request->userData = userData;
  request->callback = std::move(callback);
  queueRequest(std::move(request));
}

void VoLayerJsonPreload::queueRequest(std::unique_ptr<PreloadInfo> request) {
  {
    std::lock_guard<std::mutex> lock(requestMutex_);
    requests_.push_back(std::move(request));
  }
  // Taken after the request mutex is let go: a worker holds the idle mutex from its emptiness
  // test until it waits, so this signal cannot fall between the two.
  {
    std::lock_guard<std::mutex> idle(idleMutex_);
    idleCondition_.notify_one();
  }
  ++taskCount_;
  // Also when a director reset dropped the check while requests were out.
  if (taskCount_ == 1 || !scheduler()->isScheduled(schedule_selector(VoLayerJsonPreload::checkResults), this))
    scheduler()->schedule(schedule_selector(VoLayerJsonPreload::checkResults), this, 0.f, false);
}

void VoLayerJsonPreload::workerLoop() {
  for (;;) {
    std::unique_ptr<PreloadInfo> request;
    {
      std::unique_lock<std::mutex> idle(idleMutex_);
      {
        std::lock_guard<std::mutex> lock(requestMutex_);
        if (stopping_) return;
        if (!requests_.empty()) {
          request = std::move(requests_.front());
          requests_.pop_front();
        }
      }
      if (!request) {
        // Woken with or without cause, the loop tests the queue again.
        idleCondition_.wait(idle);
        continue;
      }
    }
    std::unique_ptr<PreloadJsonResourceInfo> result = runRequest(std::move(request));
    std::lock_guard<std::mutex> lock(resultMutex_);
    results_.push_back(std::move(result));
  }
}

std::unique_ptr<PreloadJsonResourceInfo> VoLayerJsonPreload::runRequest(std::unique_ptr<PreloadInfo> request) {
  if (request->phaseResult) {
    std::unique_ptr<PreloadJsonResourceInfo> result(request->phaseResult);
    // Failures are logged by the cache; the skeleton then loads when a node is made for it.
    for (const auto& [json, atlas] : result->skeletons)
      VoSkeletonDataCache::getInstance()->addSkeletonData(json.c_str(), atlas.c_str());
    result->done = true;
    return result;
  }
  auto result = std::make_unique<PreloadJsonResourceInfo>();
  result->request = std::move(request);
  const PreloadInfo& asked = *result->request;
  if (!asked.atlasFileName.empty()) {
    parseAtlasFile(asked.atlasFileName, result.get());
    result->skeletons.emplace(asked.fileName, asked.atlasFileName);
  } else {
    parseJsonFile(result.get());
  }
  // Decoding is the slow half of loading an image: it happens here, and the main thread only
  // makes the decoded images into textures when it takes the result.
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  for (const std::string& texture : result->textures) cache->prepareImage(texture);
  return result;
}

void VoLayerJsonPreload::parseJsonFile(PreloadJsonResourceInfo* result) {
  // A document that cannot be read or parsed (logged by the reader) needs nothing: the request
  // still completes, since the loading screen waits for its notification.
  JsonItem* document = VoLayerJson::readJsonFromFile(result->request->fileName.c_str(), nullptr);
  if (!document) return;
  if (VoLayerJson::isJson1x(document)) {
    VoLayerJson1x::parseJsonPreloadRoot(result, document);
  } else {
    VoLayerJson2x::parseJsonPreloadRoot(result, document);
  }
  VoLayerJson::disposeJson(document, false);
}

void VoLayerJsonPreload::checkResults(float /*dt*/) {
  if (busy_) return;
  std::unique_ptr<PreloadJsonResourceInfo> result;
  {
    std::lock_guard<std::mutex> lock(resultMutex_);
    if (results_.empty()) return;
    result = std::move(results_.front());
    results_.pop_front();
  }
  // The images the worker decoded for this result (and any page images its skeleton phase had
  // to decode) were handed over before the result was queued: they become textures now, so
  // that their loads below succeed at once and a completed result leaves none pending.
  engine::TextureCache::getInstance()->processAsyncResults();
  // Emptied first, so that the result coming back after its skeleton phase asks for nothing
  // again; the nested requests' start notifications precede this result's completion.
  std::set<std::string> nested;
  nested.swap(result->jsonFiles);
  for (const std::string& name : nested) asyncPreload(name, nullptr, {});

  if (result->done) {
    completeResult(std::move(result));
  } else {
    busy_ = true;
    loadedCount_ = 0;
    current_ = std::move(result);
    if (current_->textures.empty()) {
      onTextureLoaded();
    } else {
      // Copied: a callback that comes at once must not see the set change under the loop.
      const std::set<std::string> textures = current_->textures;
      engine::TextureCache* cache = engine::TextureCache::getInstance();
      for (const std::string& texture : textures)
        cache->addImageAsync(texture, [this](engine::Texture2D*) { onTextureLoaded(); },
                             [this](const std::string&) { onTextureLoaded(); });
    }
  }

  if (--taskCount_ == 0) scheduler()->unschedule(schedule_selector(VoLayerJsonPreload::checkResults), this);
}

void VoLayerJsonPreload::onTextureLoaded() {
  // A texture that failed counts as loaded: the request completes all the same.
  ++loadedCount_;
  const size_t expected = current_ && !current_->textures.empty() ? current_->textures.size() : 1;
  if (loadedCount_ == expected)
    scheduler()->schedule(schedule_selector(VoLayerJsonPreload::allTexturesLoaded), this, 0.f, 0, 0.f, false);
}

void VoLayerJsonPreload::allTexturesLoaded(float /*dt*/) {
  std::unique_ptr<PreloadJsonResourceInfo> result = std::move(current_);
  if (result && !result->skeletons.empty()) {
    // Queued only now that the pages are in the texture cache, where the worker building the
    // skeleton data finds them.
    auto phase = std::make_unique<PreloadInfo>();
    phase->phaseResult = result.release();
    queueRequest(std::move(phase));
  } else if (result) {
    completeResult(std::move(result));
  }
  busy_ = false;
}

void VoLayerJsonPreload::completeResult(std::unique_ptr<PreloadJsonResourceInfo> result) {
  const PreloadInfo& request = *result->request;
  if (request.callback) request.callback(request.fileName, request.userData);
  notify(kCompleteNotification, request.userData);
}
