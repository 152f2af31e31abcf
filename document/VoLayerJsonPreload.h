#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "document/PreloadInfo.h"
#include "engine/base/Ref.h"

struct PreloadJsonResourceInfo;

// The background preloader of layout documents and skeletons. Worker threads (the machine's
// cores less one, at most kMaxWorkers) read and parse the documents and atlases, decode their
// pictures one by one from a shared queue, largest first, and build the skeleton data; the
// main thread loads the
// textures and tells the requester when everything of a request is ready, through its
// completion function and the "AsyncPreloadCompleteNotification" event. Every request, nested
// documents included, posts exactly one start and later exactly one complete notification,
// each carrying the request's user pointer. Requests are made on the main thread.
class VoLayerJsonPreload : public engine::Ref {
 public:
  static constexpr const char* kStartNotification = "AsyncPreloadStartNotification";
  static constexpr const char* kCompleteNotification = "AsyncPreloadCompleteNotification";

  // The most workers the game's preloader starts, however many cores the machine has.
  static constexpr int kMaxWorkers = 4;
  // The workers the game's preloader starts here: the cores less one, at least 1, at most
  // kMaxWorkers.
  static int defaultWorkerCount();

  // The preloader, made (with its workers) on the first call; never destroyed.
  static VoLayerJsonPreload* getInstance();
  // Stops and joins the workers of a preloader made with a worker count of its own.
  ~VoLayerJsonPreload() override;

  // Posts the start notification (listeners run before this returns), then queues the layout
  // document; the callback (may be empty) runs on the main thread when its textures, skeletons
  // and nested documents' start notifications are done, right before the complete notification.
  void asyncPreload(const std::string& jsonFile, void* userData, PreloadInfo::Callback callback);
  // The same for one skeleton: its atlas pages are loaded, then its data is built into the
  // skeleton-data cache.
  void asyncPreloadSpine(const std::string& jsonFile, const std::string& atlasFile, void* userData,
                         PreloadInfo::Callback callback);
  // Requests whose results the main thread has not yet taken; 0 does not mean the last
  // result's textures, skeletons or completion are done.
  int getTaskCount() const { return static_cast<int>(taskCount_); }

  // Decodes pictures on the workers, largest first, for a build about to load them: each
  // decoded image waits in the texture cache until its processAsyncResults makes the texture
  // (main thread), and the build then finds it loaded. No request, notification or callback
  // comes of it; waitUntilIdle waits for these too. Main thread.
  void decodePicturesAhead(const std::vector<std::string>& files);
  // What a layout document needs, read now on the calling thread: its pictures, its skeletons
  // with their atlas pages and its nested documents, as a request for it would find them.
  static void scanDocument(const std::string& jsonFile, PreloadJsonResourceInfo* result);

  // Waits until the workers hold no request: each one queued so far has its result waiting for
  // the main thread. Main thread; for a host whose frames must not depend on how fast the
  // workers are.
  void waitUntilIdle();

  // Adds the atlas's page images that exist (its folder + each page name) to the result's
  // textures; a missing or empty atlas adds none. Safe on worker threads. Always true.
  static bool parseAtlasFile(const std::string& atlasFile, PreloadJsonResourceInfo* result);

 protected:
  // A preloader with its own workers, for measuring how the work scales with them; the game
  // uses the one of getInstance.
  explicit VoLayerJsonPreload(int workerCount);

 private:
  // Posts the start notification and queues the request.
  void startRequest(const std::string& file, const std::string& atlasFile, void* userData,
                    PreloadInfo::Callback callback, std::vector<std::string> documentChain);
  void queueRequest(std::unique_ptr<PreloadInfo> request);
  void workerLoop();
  // A result whose pictures are still being decoded, with how many are left.
  struct PendingResult {
    std::unique_ptr<PreloadJsonResourceInfo> result;
    size_t picturesLeft = 0;
  };
  // One picture of a pending result, for whichever worker is free.
  struct PictureJob {
    // Null for a picture decoded ahead, which no result waits for.
    PendingResult* owner = nullptr;
    std::string file;
    uintmax_t bytes = 0;
    bool premultiplyAlpha = false;
    // The owning request's sequence (0, first of all, for a picture decoded ahead).
    uint64_t sequence = 0;
  };
  // The queue's heap order: earlier requests first, the largest file first within one.
  static bool decodesLater(const PictureJob& a, const PictureJob& b);
  // Worker side: puts the result's pictures on the shared queue, or queues the result for the
  // main thread when it has none left to decode.
  void sharePictures(std::unique_ptr<PreloadJsonResourceInfo> result);
  void decodePicture(const PictureJob& job);
  void queueResult(std::unique_ptr<PreloadJsonResourceInfo> result);
  // Worker side: what a request needs (or, for a skeleton phase, its skeletons built).
  std::unique_ptr<PreloadJsonResourceInfo> runRequest(std::unique_ptr<PreloadInfo> request);
  static void parseJsonFile(PreloadJsonResourceInfo* result);
  // Leaves out the nested documents that would nest the document in itself or nest too deep.
  static void dropRecursiveDocuments(PreloadJsonResourceInfo* result);
  // Main thread, every frame while requests are out: takes at most one result.
  void checkResults(float dt);
  size_t expectedLoads() const;
  void onTextureLoaded();
  void allTexturesLoaded(float dt);
  void completeResult(std::unique_ptr<PreloadJsonResourceInfo> result);

  std::deque<std::unique_ptr<PreloadInfo>> requests_;
  // Pictures waiting for a worker, a heap with the earliest request's largest file on top: the
  // longest decodes of a request start first so the workers finish it together, and requests
  // finish in the order the main thread takes their results, so it makes one request's textures
  // while the workers decode the next; guarded by the request mutex.
  std::vector<PictureJob> pictures_;
  // Results waiting for their pictures; guarded by the request mutex.
  std::list<PendingResult> pending_;
  std::deque<std::unique_ptr<PreloadJsonResourceInfo>> results_;
  std::mutex requestMutex_;
  std::mutex resultMutex_;
  std::mutex idleMutex_;
  std::condition_variable idleCondition_;
  std::list<std::thread> workers_;
  // Set under the request mutex when a preloader with its own workers goes away.
  bool stopping_ = false;
  // Requests taken by a worker whose result is not queued yet (its pictures may still be
  // decoding), and pictures decoded ahead that a worker is decoding; guarded by the request
  // mutex.
  int inFlight_ = 0;
  // Told whenever a worker has queued a result.
  std::condition_variable resultCondition_;

  // Main thread only.
  uint32_t taskCount_ = 0;
  uint64_t nextSequence_ = 0;
  bool busy_ = false;
  uint32_t loadedCount_ = 0;
  std::unique_ptr<PreloadJsonResourceInfo> current_;
};
