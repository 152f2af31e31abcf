#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// The process-wide sprite frames by name, filled from sprite-sheet property lists (formats 0
// to 3). A name already present keeps its frame (the first registration wins); version-3
// aliases lead to their frame. Main thread only.
class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();
  static void destroyInstance();

  // Adds the frames of a sheet whose image is its "textureFileName" (relative to the sheet's
  // folder) or, without one, the sheet's name with ".png"; a sheet already added this way is
  // skipped. A missing or malformed sheet or image adds nothing and logs a line.
  void addSpriteFramesWithFile(const std::string& plist);
  // The same with an explicit image file.
  void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
  // The same with a loaded texture.
  void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
  // Adds the frames of a sheet already read into a value map; false (logged) when it is malformed.
  bool addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture);
  bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

  // Adds one frame under a name (retained); a name already present keeps its frame.
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  // The frame of that name or alias, or null (with a log line).
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFrames();
  // Drops every frame only the cache holds and forgets which sheet files were added.
  void removeUnusedSpriteFrames();
  size_t getSpriteFrameCount() const { return frames_.size(); }

 private:
  SpriteFrameCache() = default;
  ~SpriteFrameCache();
  bool readSheet(const std::string& plist, ValueMap& out) const;

  std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
  std::unordered_map<std::string, std::string> aliases_;
  std::unordered_set<std::string> loadedFiles_;
};

}  // namespace engine
