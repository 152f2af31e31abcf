#include "document/VoLayerJsonPreload.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "document/JsonBuildScope.h"
#include "document/PreloadJsonResourceInfo.h"
#include "document/VoLayerJson.h"
#include "document/VoLayerJson1x.h"
#include "document/VoLayerJson2x.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/ResourceFiles.h"
#include "engine/renderer/TextureCache.h"
#include "platform/VoUtils.h"

namespace {

constexpr const char* kLogTag = "VoLayerJsonPreload";

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

void notify(const char* event, void* userData) {
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, userData);
}

}  // namespace

VoLayerJsonPreload* VoLayerJsonPreload::getInstance() {
  // Never destroyed: its workers wait for requests until the process ends.
  static VoLayerJsonPreload* const instance = new VoLayerJsonPreload(defaultWorkerCount());
  return instance;
}

int VoLayerJsonPreload::defaultWorkerCount() {
  // One core stays for the main thread, which draws and uploads while the workers decode.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1, kMaxWorkers);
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
  startRequest(jsonFile, "", userData, std::move(callback), {});
}

void VoLayerJsonPreload::asyncPreloadSpine(const std::string& jsonFile, const std::string& atlasFile,
                                           void* userData, PreloadInfo::Callback callback) {
  startRequest(jsonFile, atlasFile, userData, std::move(callback), {});
}

namespace {

// The queue orders by file size; a file that is not found counts as empty and decodes last.
uintmax_t fileBytes(const std::string& file) {
  std::error_code error;
  const std::string full = engine::resource::fullPath(file);
  const uintmax_t bytes = full.empty() ? 0 : std::filesystem::file_size(full, error);
  return error ? 0 : bytes;
}

}  // namespace

bool VoLayerJsonPreload::decodesLater(const PictureJob& a, const PictureJob& b) {
  if (a.sequence != b.sequence) return a.sequence > b.sequence;
  return a.bytes < b.bytes;
}

void VoLayerJsonPreload::decodePicturesAhead(const std::vector<std::string>& files) {
  const bool premultiply = engine::Image::isPNGPremultipliedAlphaEnabled();
  {
    std::lock_guard<std::mutex> lock(requestMutex_);
    for (const std::string& file : files) {
      PictureJob job;
      job.file = file;
      job.premultiplyAlpha = premultiply;
      job.bytes = fileBytes(file);
      pictures_.push_back(std::move(job));
      std::push_heap(pictures_.begin(), pictures_.end(), decodesLater);
    }
  }
  std::lock_guard<std::mutex> idle(idleMutex_);
  idleCondition_.notify_all();
}

void VoLayerJsonPreload::scanDocument(const std::string& jsonFile, PreloadJsonResourceInfo* result) {
  result->request = std::make_unique<PreloadInfo>();
  result->request->fileName = jsonFile;
  parseJsonFile(result);
}

void VoLayerJsonPreload::startRequest(const std::string& file, const std::string& atlasFile, void* userData,
                                      PreloadInfo::Callback callback, std::vector<std::string> documentChain) {
  notify(kStartNotification, userData);
  auto request = std::make_unique<PreloadInfo>();
  request->fileName = file;
  request->atlasFileName = atlasFile;
  request->userData = userData;
  request->callback = std::move(callback);
  request->documentChain = std::move(documentChain);
  request->premultiplyAlpha = engine::Image::isPNGPremultipliedAlphaEnabled();
  queueRequest(std::move(request));
}

void VoLayerJsonPreload::queueRequest(std::unique_ptr<PreloadInfo> request) {
  request->sequence = ++nextSequence_;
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
    PictureJob picture;
    bool havePicture = false;
    {
      std::unique_lock<std::mutex> idle(idleMutex_);
      {
        std::lock_guard<std::mutex> lock(requestMutex_);
        if (stopping_) return;
        // Requests first: reading a document is quick and puts its pictures on the queue for
        // the other workers.
        if (!requests_.empty()) {
          request = std::move(requests_.front());
          requests_.pop_front();
          ++inFlight_;
        } else if (!pictures_.empty()) {
          std::pop_heap(pictures_.begin(), pictures_.end(), decodesLater);
          picture = std::move(pictures_.back());
          pictures_.pop_back();
          havePicture = true;
          if (!picture.owner) ++inFlight_;
        }
      }
      if (!request && !havePicture) {
        // Woken with or without cause, the loop tests the queue again.
        idleCondition_.wait(idle);
        continue;
      }
    }
    if (request) {
      sharePictures(runRequest(std::move(request)));
    } else {
      decodePicture(picture);
    }
  }
}

void VoLayerJsonPreload::sharePictures(std::unique_ptr<PreloadJsonResourceInfo> result) {
  // A skeleton phase's pages are in the texture cache already.
  if (result->done || result->textures.empty()) {
    queueResult(std::move(result));
    return;
  }
  std::vector<PictureJob> jobs;
  jobs.reserve(result->textures.size());
  for (const std::string& texture : result->textures) {
    PictureJob job;
    job.file = texture;
    job.premultiplyAlpha = result->request->premultiplyAlpha;
    job.sequence = result->sequence;
    job.bytes = fileBytes(texture);
    jobs.push_back(std::move(job));
  }
  {
    std::lock_guard<std::mutex> lock(requestMutex_);
    pending_.push_back(PendingResult{std::move(result), jobs.size()});
    PendingResult* owner = &pending_.back();
    for (PictureJob& job : jobs) {
      job.owner = owner;
      pictures_.push_back(std::move(job));
      std::push_heap(pictures_.begin(), pictures_.end(), decodesLater);
    }
  }
  {
    std::lock_guard<std::mutex> idle(idleMutex_);
    idleCondition_.notify_all();
  }
}

void VoLayerJsonPreload::decodePicture(const PictureJob& job) {
  // Decoding is the slow half of loading an image: it happens here, and the main thread only
  // makes the decoded images into textures when it takes the result.
  engine::TextureCache::getInstance()->prepareImage(job.file, job.premultiplyAlpha);
  if (!job.owner) {
    {
      std::lock_guard<std::mutex> lock(requestMutex_);
      --inFlight_;
    }
    resultCondition_.notify_all();
    return;
  }
  std::unique_ptr<PreloadJsonResourceInfo> finished;
  {
    std::lock_guard<std::mutex> lock(requestMutex_);
    if (--job.owner->picturesLeft > 0) return;
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const PendingResult& pending) { return &pending == job.owner; });
    finished = std::move(it->result);
    pending_.erase(it);
    // Still counted in flight until queued below, so that waitUntilIdle cannot return between.
  }
  queueResult(std::move(finished));
}

void VoLayerJsonPreload::queueResult(std::unique_ptr<PreloadJsonResourceInfo> result) {
  {
    // In the order of the requests, whichever worker finished first: the main thread then
    // takes the results in one order however the work was shared out.
    std::lock_guard<std::mutex> lock(resultMutex_);
    auto later = std::find_if(results_.begin(), results_.end(),
                              [&](const auto& queued) { return queued->sequence > result->sequence; });
    results_.insert(later, std::move(result));
  }
  {
    std::lock_guard<std::mutex> lock(requestMutex_);
    --inFlight_;
  }
  resultCondition_.notify_all();
}

void VoLayerJsonPreload::waitUntilIdle() {
  std::unique_lock<std::mutex> lock(requestMutex_);
  resultCondition_.wait(lock, [this] {
    return stopping_ || (requests_.empty() && pictures_.empty() && inFlight_ == 0);
  });
}

std::unique_ptr<PreloadJsonResourceInfo> VoLayerJsonPreload::runRequest(std::unique_ptr<PreloadInfo> request) {
  if (request->phaseResult) {
    std::unique_ptr<PreloadJsonResourceInfo> result(request->phaseResult);
    result->sequence = request->sequence;
    // Failures are logged by the cache; the skeleton then loads when a node is made for it.
    for (const auto& [json, atlas] : result->skeletons)
      VoSkeletonDataCache::getInstance()->addSkeletonData(json.c_str(), atlas.c_str());
    result->done = true;
    return result;
  }
  auto result = std::make_unique<PreloadJsonResourceInfo>();
  result->sequence = request->sequence;
  result->request = std::move(request);
  const PreloadInfo& asked = *result->request;
  if (!asked.atlasFileName.empty()) {
    parseAtlasFile(asked.atlasFileName, result.get());
    result->skeletons.emplace(asked.fileName, asked.atlasFileName);
  } else {
    parseJsonFile(result.get());
  }
  return result;
}

void VoLayerJsonPreload::parseJsonFile(PreloadJsonResourceInfo* result) {
  // A document that cannot be read or parsed (logged by the reader) needs nothing: the request
  // still completes, since the loading screen waits for its notification.
  const std::string& file = result->request->fileName;
  JsonItem* document = VoLayerJson::readJsonFromFile(file.c_str(), nullptr);
  if (!document) return;
  {
    // Bounds how deep the scans follow nested node objects, as building does.
    JsonBuildScope scope(file.c_str());
    if (VoLayerJson::isJson1x(document)) {
      VoLayerJson1x::parseJsonPreloadRoot(result, document);
    } else {
      VoLayerJson2x::parseJsonPreloadRoot(result, document);
    }
  }
  VoLayerJson::disposeJson(document, false);
  dropRecursiveDocuments(result);
}

void VoLayerJsonPreload::dropRecursiveDocuments(PreloadJsonResourceInfo* result) {
  // A document that nests itself, directly or further down, would otherwise be requested
  // without end, and the loading screen would never see the last completion.
  auto* files = engine::FileUtils::getInstance();
  auto resolved = [files](const std::string& name) {
    const std::string full = files->fullPathForFilename(name);
    return full.empty() ? name : full;
  };
  std::vector<std::string>& chain = result->request->documentChain;
  chain.push_back(resolved(result->request->fileName));
  for (auto it = result->jsonFiles.begin(); it != result->jsonFiles.end();) {
    const char* why = nullptr;
    if (std::find(chain.begin(), chain.end(), resolved(*it)) != chain.end()) {
      why = "nests itself";
    } else if (static_cast<int>(chain.size()) >= JsonBuildScope::kMaxDocumentDepth) {
      why = "is nested too deep";
    }
    if (why) {
      engine::logPrint(engine::LogPriority::WARN, kLogTag, "preload of %s: nested document %s %s; left out",
                       result->request->fileName.c_str(), it->c_str(), why);
      it = result->jsonFiles.erase(it);
    } else {
      ++it;
    }
  }
}

void VoLayerJsonPreload::checkResults(float /*dt*/) {
  if (busy_) {
    // A director reset (between tests) drops the pending all-loaded step with every timer.
    if (loadedCount_ >= expectedLoads() &&
        !scheduler()->isScheduled(schedule_selector(VoLayerJsonPreload::allTexturesLoaded), this))
      scheduler()->schedule(schedule_selector(VoLayerJsonPreload::allTexturesLoaded), this, 0.f, 0, 0.f, false);
    return;
  }
  std::unique_ptr<PreloadJsonResourceInfo> result;
  {
    std::lock_guard<std::mutex> lock(resultMutex_);
    if (results_.empty()) return;
    result = std::move(results_.front());
    results_.pop_front();
  }
  // The images the worker decoded for this result (and any page images its skeleton phase had
  // to decode) were handed over before the result was queued. The texture cache makes them into
  // textures a frame's share at a time, at the start of a frame, so its loads below complete
  // over the next frames (and at once for those made already); the result waits for them.
  // Emptied first, so that the result coming back after its skeleton phase asks for nothing
  // again; the nested requests' start notifications precede this result's completion.
  std::set<std::string> nested;
  nested.swap(result->jsonFiles);
  for (const std::string& name : nested) startRequest(name, "", nullptr, {}, result->request->documentChain);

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

size_t VoLayerJsonPreload::expectedLoads() const {
  // A result without textures runs its one success callback directly.
  return current_ && !current_->textures.empty() ? current_->textures.size() : 1;
}

void VoLayerJsonPreload::onTextureLoaded() {
  // A texture that failed counts as loaded: the request completes all the same.
  ++loadedCount_;
  if (loadedCount_ == expectedLoads())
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

// The preloader's scan of a skeleton atlas for its page images.

bool VoLayerJsonPreload::parseAtlasFile(const std::string& atlasFile, PreloadJsonResourceInfo* result) {
  if (!result) return true;
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string text = files->getStringFromFile(atlasFile);
  if (text.empty()) return true;
  const std::string folder = VoUtils::getFilePath(atlasFile);
  // A page name is a line that follows an empty line; the first line has none before it, and a
  // last line without its line feed is not looked at.
  bool previousEmpty = false;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
    size_t lineEnd = end;
    if (lineEnd > start && text[lineEnd - 1] == '\r') --lineEnd;
    const bool empty = lineEnd == start;
    if (!empty && previousEmpty) {
      const std::string page = folder + text.substr(start, lineEnd - start);
      if (files->isFileExist(page)) result->textures.insert(page);
    }
    previousEmpty = empty;
  }
  return true;
}
