/*
 * Keeps textures by key and moves file loads between threads. An asynchronous load goes from
 * requests_ to the worker, which decodes it into results_; prepareImage puts images decoded on
 * other threads there too. The main thread then takes the results, uploads them through
 * fileTexture and runs the callbacks waiting in pending_. texturesMutex_ guards the map and
 * queueMutex_ the queues and their flags, while pending_ and keeping_ have no lock and stay on the
 * main thread. A posted step, at most one outstanding at a time, drives the main thread's part.
 */
#include "engine/renderer/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "engine/platform/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/ResourceFiles.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {
// Worker threads may look textures up before the main thread first asked for the cache.
std::atomic<TextureCache*> g_cache{nullptr};
std::mutex g_cacheCreation;
// Identifies the cache a posted completion belongs to, so one posted before destroyInstance
// does nothing to the next cache.
std::atomic<uint64_t> g_generation{0};

std::mutex g_posterMutex;
// Hands out a reference, so callers hold g_posterMutex while they use it. The function-local
// static is built on first use, whatever the order of static initialisation.
TextureCache::MainThreadPoster& installedPoster() {
  static TextureCache::MainThreadPoster poster;
  return poster;
}

// Returns a copy, so the poster can be called with the mutex already released.
TextureCache::MainThreadPoster mainThreadPoster() {
  std::lock_guard<std::mutex> lock(g_posterMutex);
  return installedPoster();
}
}  // namespace

TextureCache* TextureCache::getInstance() {
  // The acquire load pairs with the release store below: a thread that sees the pointer also sees
  // the constructed cache. Later calls thus skip the mutex, and the second check under it stops
  // two first callers from creating two caches.
  if (TextureCache* cache = g_cache.load(std::memory_order_acquire)) return cache;
  std::lock_guard<std::mutex> lock(g_cacheCreation);
  if (!g_cache.load()) g_cache.store(new TextureCache(), std::memory_order_release);
  return g_cache.load();
}

void TextureCache::setMainThreadPoster(MainThreadPoster poster) {
  std::lock_guard<std::mutex> lock(g_posterMutex);
  installedPoster() = std::move(poster);
}

void TextureCache::destroyInstance() {
  // Runs while g_cache is still set, so a callback that asks for the instance gets this cache and
  // not a new one. The pointer is cleared before the delete, so a step posted earlier finds null
  // and does nothing.
  if (TextureCache* cache = g_cache.load()) cache->finishPendingLoads();
  TextureCache* cache = g_cache.exchange(nullptr);
  delete cache;
}

TextureCache::TextureCache() : generation_(++g_generation) {}

TextureCache::~TextureCache() {
  {
    // Set under the mutex so the worker cannot miss it between testing its condition and going to
    // sleep.
    std::lock_guard<std::mutex> lock(queueMutex_);
    quit_ = true;
  }
  queueCondition_.notify_all();
  if (worker_.joinable()) worker_.join();
  // Only after the join, because a worker in the middle of a decode still posts that last result.
  for (auto& r : results_) delete r.image;
  results_.clear();
  removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& name) const {
  const std::string full = resource::fullPath(name);
  // A name that resolves to no file stands as its own key, which suits textures added from an
  // Image under a made-up key.
  return full.empty() ? name : full;
}

Texture2D* TextureCache::findLocked(const std::string& key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : it->second;
}

Texture2D* TextureCache::lookUpLocked(const std::string& key, const std::string& resolved) const {
  if (Texture2D* t = findLocked(key)) return t;
  return resolved.empty() || resolved == key ? nullptr : findLocked(resolved);
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
  {
    std::lock_guard<std::mutex> lock(texturesMutex_);
    // Tries the key as given first, which spares the path search for full paths and made-up keys.
    if (Texture2D* t = findLocked(key)) return t;
  }
  // The search runs outside the lock; it touches the file system.
  const std::string full = resource::fullPath(key);
  std::lock_guard<std::mutex> lock(texturesMutex_);
  // Looks up both forms again, since the map may have changed while the lock was released.
  return lookUpLocked(key, full);
}

Texture2D* TextureCache::retainTextureForKey(const std::string& key) const {
  const std::string full = resource::fullPath(key);
  std::lock_guard<std::mutex> lock(texturesMutex_);
  Texture2D* texture = lookUpLocked(key, full);
  // Retained under the same lock as the lookup; between two separate locks a removal could free
  // the texture.
  if (texture) texture->retain();
  return texture;
}

// Returns true without decoding when the texture is cached or the file is already queued or
// waiting. A decode in progress on another thread is not seen here, so a file may be decoded
// twice; processAsyncResults then files one texture and deletes the second image.
bool TextureCache::prepareImage(const std::string& file, bool premultiplyAlpha) {
  const std::string full = resource::fullPath(file);
  if (full.empty()) return false;
  {
    std::lock_guard<std::mutex> lock(texturesMutex_);
    if (findLocked(full)) return true;
  }
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (queuedLocked(full)) return true;
  }
  auto* image = new Image();
  const std::vector<uint8_t> bytes = resource::readFile(full);
  if (bytes.empty() || !image->initWithImageData(bytes.data(), bytes.size(), premultiplyAlpha)) {
    logPrint(LogPriority::WARN, "engine", "TextureCache: cannot decode %s", full.c_str());
    delete image;
    return false;
  }
  postResult(Result{full, image}, false);
  return true;
}

bool TextureCache::queuedLocked(const std::string& fullPath) const {
  for (const auto& request : requests_)
    if (request.first == fullPath) return true;
  for (const Result& result : results_)
    if (result.fullPath == fullPath) return true;
  return false;
}

// Returns the poster only when a step has to be posted, and marks it as posted. The caller must
// therefore call what it gets, after releasing the mutex; if it did not, stepPosted_ would stay
// true and no further step would be posted. Null means that a step is already on its way or that
// no poster is installed.
TextureCache::MainThreadPoster TextureCache::stepPosterLocked() {
  // An image prepared before any background load was asked for still finds its way back.
  if (!poster_) poster_ = mainThreadPoster();
  if (stepPosted_ || !poster_) return nullptr;
  stepPosted_ = true;
  return poster_;
}

void TextureCache::runPostedStep() {
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Cleared before any work, so a result that arrives during this step can post the next one. If
    // that happens, stepPosterLocked returns null below and no second step is added.
    stepPosted_ = false;
  }
  size_t waiting = 0;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Fixes this step's share. Results that arrive later go to the back of the deque, behind the
    // sorted part.
    waiting = results_.size();
    orderWaitingLocked(waiting);
  }
  processAsyncResults(kUploadPixelsPerFrame, waiting);
  MainThreadPoster poster;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (!results_.empty()) poster = stepPosterLocked();
  }
  const uint64_t generation = generation_;
  // Captures the generation and not the cache pointer, since the cache may be gone when the step
  // runs.
  if (poster) poster([generation] {
      TextureCache* cache = g_cache.load();
      if (cache && cache->generation_ == generation) cache->runPostedStep();
    });
}

void TextureCache::orderWaitingLocked(size_t count) {
  // Worker results compare equal to each other, so the stable sort keeps their order. For example,
  // other threads' "b", the worker's "z" and other threads' "a" become "z", "a", "b".
  const auto takenBefore = [](const Result& a, const Result& b) {
    if (a.decodedByWorker != b.decodedByWorker) return a.decodedByWorker;
    return !a.decodedByWorker && a.fullPath < b.fullPath;
  };
  std::stable_sort(results_.begin(), results_.begin() + static_cast<std::ptrdiff_t>(count), takenBefore);
}

void TextureCache::postResult(Result result, bool decodedByWorker) {
  MainThreadPoster poster;
  result.decodedByWorker = decodedByWorker;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Queued before decoding_ goes down, so hasPendingLoads never sees a gap in which a finished
    // decode is counted nowhere.
    results_.push_back(std::move(result));
    poster = stepPosterLocked();
  }
  if (poster) {
    const uint64_t generation = generation_;
    poster([generation] {
      TextureCache* cache = g_cache.load();
      if (cache && cache->generation_ == generation) cache->runPostedStep();
    });
  }
  if (!decodedByWorker) return;
  // Counted as finished only once posted: a waiter that sees no decode left knows the main
  // thread has been asked to take every result.
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    --decoding_;
  }
  idleCondition_.notify_all();
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
  std::lock_guard<std::mutex> lock(texturesMutex_);
  for (const auto& entry : textures_) {
    if (entry.second == texture) return entry.first;
  }
  return "";
}

Texture2D* TextureCache::addImage(const std::string& file) {
  const std::string full = resource::fullPath(file);
  if (full.empty()) {
    logPrint(LogPriority::WARN, "engine", "TextureCache: file not found: %s", file.c_str());
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(texturesMutex_);
    // Recorded before the lookup, so a file cached before the keeping scope opened is kept as
    // well.
    if (keeping_ > 0) kept_.insert(full);
    if (Texture2D* t = findLocked(full)) return t;
  }
  Image image;
  if (!image.initWithImageFile(full)) return nullptr;
  Texture2D* texture = fileTexture(&image, full);
  if (!texture) logPrint(LogPriority::WARN, "engine", "TextureCache: cannot make a texture of %s", full.c_str());
  return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
  if (!image || key.empty()) return nullptr;
  {
    std::lock_guard<std::mutex> lock(texturesMutex_);
    if (Texture2D* t = findLocked(key)) return t;
  }
  Texture2D* texture = fileTexture(image, key);
  if (!texture) logPrint(LogPriority::WARN, "engine", "TextureCache: cannot make a texture for key %s", key.c_str());
  return texture;
}

// The upload runs without the lock, which is taken only to file the result.
Texture2D* TextureCache::fileTexture(Image* image, const std::string& key) {
  auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
  if (!texture->initWithImage(image)) return nullptr;
  texture->setPath(key);
  std::lock_guard<std::mutex> lock(texturesMutex_);
  // emplace leaves an existing entry alone, so the caller gets whichever texture the map holds
  // under the key.
  return textures_.emplace(key, std::move(texture)).first->second;
}

void TextureCache::addImageAsync(const std::string& file, LoadedCallback onLoaded, FailedCallback onFailed) {
  const std::string full = resource::fullPath(file);
  if (full.empty()) {
    logPrint(LogPriority::WARN, "engine", "TextureCache: file not found: %s", file.c_str());
    if (onFailed) onFailed(file);
    return;
  }
  Texture2D* cached = nullptr;
  {
    std::lock_guard<std::mutex> lock(texturesMutex_);
    cached = findLocked(full);
  }
  if (cached) {
    if (onLoaded) onLoaded(cached);
    return;
  }
  // Keyed by full path, so different names for one file share a load. A non-empty list means that
  // load is under way and the new callbacks just join it.
  auto& callbacks = pending_[full];
  const bool first = callbacks.empty();
  callbacks.emplace_back(std::move(onLoaded), std::move(onFailed));
  if (!first) return;  // the same file is already on its way
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    poster_ = mainThreadPoster();
    // Decoded already by a background thread: its result brings the callbacks their texture.
    if (queuedLocked(full)) return;
    // The premultiply switch is read now and travels with the request.
    requests_.emplace_back(full, Image::isPNGPremultipliedAlphaEnabled());
    // The thread starts with the first request that needs it, so a cache used only synchronously
    // never has one.
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
  }
  queueCondition_.notify_one();
}

void TextureCache::workerLoop() {
  for (;;) {
    std::string path;
    bool premultiply = true;
    {
      std::unique_lock<std::mutex> lock(queueMutex_);
      queueCondition_.wait(lock, [this] { return quit_ || !requests_.empty(); });
      // Quitting leaves queued requests undecoded; destroyInstance has the pending loads finished
      // beforehand.
      if (quit_) return;
      path = std::move(requests_.front().first);
      premultiply = requests_.front().second;
      requests_.pop_front();
      // Raised under the lock that removes the request, so the load is at all times visible as
      // either queued or decoding.
      ++decoding_;
    }
    // The path is already full: the worker reads it directly instead of searching again.
    auto* image = new Image();
    const std::vector<uint8_t> bytes = resource::readFile(path);
    if (bytes.empty() || !image->initWithImageData(bytes.data(), bytes.size(), premultiply)) {
      logPrint(LogPriority::WARN, "engine", "TextureCache: cannot decode %s", path.c_str());
      delete image;
      image = nullptr;
    }
    // A failed decode is posted too, with a null image, so that its failure callbacks run and the
    // decode counts as finished.
    postResult(Result{path, image}, true);
  }
}

void TextureCache::processAsyncResults() { processAsyncResults(SIZE_MAX, SIZE_MAX); }

void TextureCache::processAsyncResults(size_t pixelBudget, size_t resultLimit) {
  size_t pixels = 0;
  // The budget is tested before each picture, so one may overshoot it. With a budget of 2097152
  // pixels, two 1024x1024 pictures use it up and a third waits. Failed decodes add no pixels.
  for (size_t taken = 0; pixels < pixelBudget && taken < resultLimit; ++taken) {
    Result result;
    {
      std::lock_guard<std::mutex> lock(queueMutex_);
      if (results_.empty()) return;
      result = results_.front();
      results_.pop_front();
    }
    Texture2D* texture = nullptr;
    if (result.image) {
      pixels += static_cast<size_t>(result.image->getWidth()) * static_cast<size_t>(result.image->getHeight());
      {
        std::lock_guard<std::mutex> lock(texturesMutex_);
        texture = findLocked(result.fullPath);
      }
      // Reached only when no texture was filed while the image waited, for instance by a
      // synchronous addImage of the same file.
      if (!texture) texture = fileTexture(result.image, result.fullPath);
      delete result.image;
    }
    auto it = pending_.find(result.fullPath);
    // Results of prepareImage usually have no callbacks unless addImageAsync asked for the file
    // meanwhile.
    if (it == pending_.end()) continue;
    // Taken out of pending_ before any callback runs, so a callback may call addImageAsync for the
    // same file without changing the list being walked.
    auto callbacks = std::move(it->second);
    pending_.erase(it);
    if (!texture) logPrint(LogPriority::WARN, "engine", "TextureCache: cannot load %s", result.fullPath.c_str());
    for (auto& cb : callbacks) {
      if (texture) {
        if (cb.first) cb.first(texture);
      } else if (cb.second) {
        cb.second(result.fullPath);
      }
    }
  }
}

bool TextureCache::hasPendingLoads() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return !requests_.empty() || decoding_ > 0 || !results_.empty();
}

void TextureCache::waitUntilIdle() {
  std::unique_lock<std::mutex> lock(queueMutex_);
  // Results still waiting do not count: only the main thread takes them, and it may be the thread
  // blocked here.
  idleCondition_.wait(lock, [this] { return quit_ || (requests_.empty() && decoding_ == 0); });
}

void TextureCache::finishPendingLoads() {
  // Decodes are bounded by file size; the loop ends when the worker has nothing left.
  while (hasPendingLoads()) {
    processAsyncResults();
    if (!hasPendingLoads()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  processAsyncResults();
}

void TextureCache::removeTexture(Texture2D* texture) {
  if (!texture) return;
  // Released once the lock is given back: the lock is never held across a texture's destruction.
  RefPtr<Texture2D> victim;
  {
    std::lock_guard<std::mutex> lock(texturesMutex_);
    // The map is keyed by path, so finding an entry by its texture means a walk over the map.
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
      if (it->second == texture) {
        victim = std::move(it->second);
        textures_.erase(it);
        break;
      }
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& key) {
  // Declared outside the locked block, so the cache's reference is released after the mutex.
  RefPtr<Texture2D> victim;
  {
    std::lock_guard<std::mutex> lock(texturesMutex_);
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    if (it != textures_.end()) {
      victim = std::move(it->second);
      textures_.erase(it);
    }
  }
}

void TextureCache::removeAllTextures() {
  std::unordered_map<std::string, RefPtr<Texture2D>> all;
  {
    std::lock_guard<std::mutex> lock(texturesMutex_);
    // Leaves kept_ as it is: a file named there is kept again once it is reloaded.
    all.swap(textures_);
  }
}

void TextureCache::removeUnusedTextures() {
  std::vector<RefPtr<Texture2D>> unused;
  {
    std::lock_guard<std::mutex> lock(texturesMutex_);
    for (auto it = textures_.begin(); it != textures_.end();) {
      // A count of 1 is the cache's own reference. retainTextureForKey needs this same mutex, so
      // it cannot take a texture between the test and the erase.
      if (it->second->getReferenceCount() == 1 && !kept_.count(it->first)) {
        unused.push_back(std::move(it->second));
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void TextureCache::beginKeepingFiles() { ++keeping_; }

void TextureCache::endKeepingFiles() {
  // Closing a scope only stops new names from being recorded; those already in kept_ stay. After
  // two begins and one end, keeping_ is 1 and addImage still records. An end without a begin is
  // ignored.
  if (keeping_ > 0) --keeping_;
}

size_t TextureCache::getTextureCount() const {
  std::lock_guard<std::mutex> lock(texturesMutex_);
  return textures_.size();
}

}  // namespace engine
