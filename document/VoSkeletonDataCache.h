#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "engine/base/RefPtr.h"
#include "document/VoSkeletonData.h"

// The process's one store of loaded skeletons, keyed by the skeleton JSON file name exactly as
// the caller wrote it (no path resolution: "./a.json" and "a.json" are two keys). Every call is
// safe from any thread; loading runs outside the lock. Holders are released on the main thread
// only: a load on another thread that finds its copy beaten hands it there when it holds textures.
class VoSkeletonDataCache {
 public:
  using AsyncCallback = std::function<void(const std::string& jsonFile, const std::string& atlasFile, void* userData)>;

  // The cache, made on the first call from whichever thread comes first.
  static VoSkeletonDataCache* getInstance();
  virtual ~VoSkeletonDataCache();

  // The cached holder of that JSON file, else a newly loaded and stored one; null, with a log
  // line, when the atlas or the skeleton cannot be loaded. The holder is not retained for the
  // caller: another thread may load with it but takes the holder with retainSkeletonData. On a
  // hit the atlas name is not looked at.
  VoSkeletonData* addSkeletonData(const char* jsonFile, const char* atlasFile);
  // The cached holder, or null; not retained for the caller, so it is for the main thread, where
  // holders are released.
  VoSkeletonData* getSkeletonData(const char* jsonFile);
  // The same lookup for any thread: the holder comes retained (taken under the lock, so that
  // removing unused skeletons cannot free it meanwhile). The caller's reference must be given
  // back on the main thread, since the last one frees page textures.
  VoSkeletonData* retainSkeletonData(const char* jsonFile);
  // Drops the cache's reference on that entry and forgets it; nodes keep theirs.
  void removeSkeletonData(const char* jsonFile);
  // Loads the skeleton in the background through the preloader (with its start and complete
  // notifications); the callback (may be empty) then runs on the main thread. Main thread.
  void addSkeletonDataAsync(const char* jsonFile, const char* atlasFile, void* userData, AsyncCallback callback);
  // Drops every holder that no node retains (reference count 1), but those kept.
  void removeUnusedSkeletonData();
  // From here to the matching endKeepingFiles (calls nest), every skeleton the main thread
  // loads or finds through addSkeletonData or getSkeletonData stays cached when no node retains
  // it, with its page textures: skeletons shown on every switch are read once for the process.
  // removeSkeletonData and removeAllSkeletonData still drop it. Main thread.
  void beginKeepingFiles();
  void endKeepingFiles();
  // Drops the cache's reference on every holder and forgets them all.
  void removeAllSkeletonData();

 private:
  VoSkeletonDataCache() = default;

  // Notes the name as kept while a keeping scope is open on the main thread.
  void noteKept(const char* jsonFile);

  std::mutex mutex_;
  std::map<std::string, engine::RefPtr<VoSkeletonData>> cache_;
  // Names removeUnusedSkeletonData leaves; guarded by the mutex.
  std::set<std::string> kept_;
  // Open keeping scopes (main thread only).
  int keeping_ = 0;
};
