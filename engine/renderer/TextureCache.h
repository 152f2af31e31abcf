#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Image;
class Texture2D;

// The process-wide textures by key (the full path for files). Files decode on a worker thread
// for the asynchronous add; textures (GL objects) are made on the main thread only. Adding and
// removing belong to the main thread; other threads only take retained textures and hand over
// decoded images.
class TextureCache {
 public:
  using LoadedCallback = std::function<void(Texture2D*)>;
  using FailedCallback = std::function<void(const std::string& file)>;

  // Runs a function on the main thread at the start of a later frame; callable from any thread.
  using MainThreadPoster = std::function<void(std::function<void()>)>;

  static TextureCache* getInstance();
  // The director installs its scheduler's poster, which brings finished background loads back to
  // the main thread. Without one they wait for processAsyncResults or finishPendingLoads.
  static void setMainThreadPoster(MainThreadPoster poster);
  // Finishes the pending loads (their callbacks run), stops the worker and drops every texture.
  static void destroyInstance();

  // The texture of an image file, loaded now when it is not cached; null (with a log line) when
  // the file is missing or corrupt. A failure is not cached.
  Texture2D* addImage(const std::string& file);
  // A texture of the image under the key; an existing texture of that key is returned instead.
  Texture2D* addImage(Image* image, const std::string& key);
  // Loads a file in the background. Exactly one callback runs, always on the main thread: at once
  // for a cached texture (success) or a missing file (failure), else once the decode has finished
  // and the texture was made, at the start of a later frame. The image's premultiplication
  // follows the process-wide switch as it stands at this call, not when the worker decodes.
  void addImageAsync(const std::string& file, LoadedCallback onLoaded, FailedCallback onFailed = nullptr);

  // The texture under a key (a full path, or a file name resolved through the search paths); null
  // when not cached. Main thread: the texture is borrowed, valid until the main thread next
  // removes textures.
  Texture2D* getTextureForKey(const std::string& key) const;
  // The same lookup for any thread: the texture comes retained (taken under the cache's lock, so
  // a removal on the main thread cannot free it meanwhile). The caller's reference must be given
  // back on the main thread, since the last one frees the GL texture.
  Texture2D* retainTextureForKey(const std::string& key) const;
  // Background threads: decodes an image file that the cache does not hold yet, here, and hands
  // the image to the main thread, which makes its texture at the start of a later frame (or
  // when it next runs processAsyncResults). PNG alpha is premultiplied as the caller says (the
  // switch as it stood when the work was asked for). False when the file is missing or does
  // not decode.
  bool prepareImage(const std::string& file, bool premultiplyAlpha);
  // The key the texture is cached under, or "".
  std::string getTextureFilePath(Texture2D* texture) const;
  void removeTexture(Texture2D* texture);
  void removeTextureForKey(const std::string& key);
  void removeAllTextures();
  // Drops every texture that only the cache holds, but those kept (see beginKeepingFiles).
  void removeUnusedTextures();
  // From here to the matching endKeepingFiles (calls nest), every file the main thread loads or
  // finds through addImage(file) stays cached when nothing uses it: removeUnusedTextures leaves
  // it, so that pictures shown on every switch are decoded once for the process. removeTexture,
  // removeTextureForKey and removeAllTextures still drop it. Main thread.
  void beginKeepingFiles();
  void endKeepingFiles();
  size_t getTextureCount() const;

  // Finishes the background loads that are done: makes their textures and runs their callbacks.
  // The main loop takes them a frame's share at a time (see kUploadPixelsPerFrame); this takes
  // all of them now, for a caller that needs the textures at once and for tests.
  void processAsyncResults();
  // Pixels the main loop makes into textures in one frame (at least one picture a frame, however
  // large): a loading screen that takes a whole scene's pictures keeps its animation moving
  // while the uploads go on over a few frames.
  static constexpr size_t kUploadPixelsPerFrame = size_t{2} << 20;
  // Whether background loads are still queued, decoding, or decoded and waiting for the main
  // thread to make their textures.
  bool hasPendingLoads() const;
  // Waits until the worker has decoded every queued file and handed it to the main thread, so
  // that the next frame's start makes their textures; nothing runs here. For a host whose frames
  // must not depend on how fast the worker is.
  void waitUntilIdle();
  // Waits for every background load and runs its callback now (main thread; for shutdown and
  // the end of a test, so that no callback outlives what it was meant for).
  void finishPendingLoads();

 private:
  struct Result {
    std::string fullPath;
    Image* image = nullptr;  // null when the decode failed
    bool decodedByWorker = false;  // the cache's own worker, not another thread's prepareImage
  };

  TextureCache();
  ~TextureCache();
  void workerLoop();
  std::string keyFor(const std::string& name) const;
  Texture2D* findLocked(const std::string& key) const;
  // The texture under the key as given or as resolved; the textures mutex is held.
  Texture2D* lookUpLocked(const std::string& key, const std::string& resolved) const;
  // Queues a decoded image (or a failed decode) for the main thread and asks it to run
  // processAsyncResults; the cache's own worker also counts its decode as finished.
  void postResult(Result result, bool decodedByWorker);
  // Whether a load of that full path is queued or decoded and waiting; the queue mutex is held.
  bool queuedLocked(const std::string& fullPath) const;
  // Uploads the image and files the texture under the key; null (nothing filed) when the upload fails.
  Texture2D* fileTexture(Image* image, const std::string& key);
  // Makes decoded pictures into textures and runs their callbacks, in the order they wait, until
  // about that many pixels were made (at least one picture) or that many results were taken.
  void processAsyncResults(size_t pixelBudget, size_t resultLimit);
  // The main loop's step: one frame's share, then another step for the next frame if some are
  // left. One step at a time is posted, whatever the number of results. The share is taken from
  // what was handed over before the step began, in an order that does not depend on which
  // thread finished first, so that a host which lets every decode finish before each frame
  // makes the same textures on the same frames in every run.
  void runPostedStep();
  // Puts the first results in the order the step takes them: the cache worker's in the order it
  // decoded them (its queue's order), then the other threads' by path. The queue mutex is held.
  void orderWaitingLocked(size_t count);
  // Posts the step unless one is posted already; the queue mutex is held.
  MainThreadPoster stepPosterLocked();

  mutable std::mutex texturesMutex_;
  std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
  // Keys removeUnusedTextures leaves; guarded by the textures mutex.
  std::unordered_set<std::string> kept_;
  // Open keeping scopes (main thread only).
  int keeping_ = 0;

  // Callbacks of loads that are pending, by full path (main thread only).
  std::unordered_map<std::string, std::vector<std::pair<LoadedCallback, FailedCallback>>> pending_;

  mutable std::mutex queueMutex_;
  std::condition_variable queueCondition_;
  // Told whenever the worker has handed a decode over.
  std::condition_variable idleCondition_;
  std::deque<std::pair<std::string, bool>> requests_;  // full path, premultiply
  std::deque<Result> results_;
  size_t decoding_ = 0;
  bool quit_ = false;
  std::thread worker_;
  MainThreadPoster poster_;  // where finished decodes go back to the main thread
  bool stepPosted_ = false;   // a step is on its way to the main thread; guarded by the queue mutex
  uint64_t generation_ = 0;
};

}  // namespace engine
