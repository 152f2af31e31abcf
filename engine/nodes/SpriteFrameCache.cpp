/*
 * Keeps sprite frames by name and fills the table from sprite-sheet dictionaries. The file
 * overloads read a sheet through readSheet, get its texture and pass both to
 * addSpriteFramesWithDictionary, which decodes each entry by the sheet's format and stores it
 * through addSpriteFrame. frames_ owns a reference to each frame, aliases_ maps an alias to a
 * frame name, and loadedFiles_ holds the sheets that the one-argument overload may skip. An alias
 * stores a name and not a pointer, so it can outlive its frame and lookups allow for that.
 */
#include "engine/nodes/SpriteFrameCache.h"

#include <cmath>
#include <vector>

#include "engine/nodes/SpriteFrame.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

SpriteFrameCache* g_instance = nullptr;

// An absent key gives the shared Value::Null, so callers can test the type at once. The reference
// points into the map, which must outlive it.
const Value& member(const ValueMap& map, const char* key) {
  auto it = map.find(key);
  return it == map.end() ? Value::Null : it->second;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A frame's place in the sheet, as each sheet format writes it.
struct FrameGeometry {
  Rect rect;
  // Stays false for formats 0 and 1, which are read without a rotation key.
  bool rotated = false;
  Vec2 offset;
  Size original;
};

// Expects a format from 0 to 3, which addSpriteFramesWithDictionary checks first; another value
// would match no case and return the defaults.
FrameGeometry readFrameGeometry(int format, const ValueMap& f) {
  FrameGeometry g;
  switch (format) {
    case 0:
      g.rect = Rect(member(f, "x").asFloat(), member(f, "y").asFloat(), member(f, "width").asFloat(),
                    member(f, "height").asFloat());
      g.offset = Vec2(member(f, "offsetX").asFloat(), member(f, "offsetY").asFloat());
      g.original = Size(std::fabs(member(f, "originalWidth").asFloat()),
                        std::fabs(member(f, "originalHeight").asFloat()));
      break;
    case 1:
    case 2:
      g.rect = RectFromString(member(f, "frame").asString());
      if (format == 2) g.rotated = member(f, "rotated").asBool();
      g.offset = PointFromString(member(f, "offset").asString());
      g.original = SizeFromString(member(f, "sourceSize").asString());
      break;
    case 3: {
      const Size spriteSize = SizeFromString(member(f, "spriteSize").asString());
      const Rect textureRect = RectFromString(member(f, "textureRect").asString());
      // Only the origin comes from textureRect; the size is spriteSize.
      g.rect = Rect(textureRect.origin, spriteSize);
      g.rotated = member(f, "textureRotated").asBool();
      g.offset = PointFromString(member(f, "spriteOffset").asString());
      g.original = SizeFromString(member(f, "spriteSourceSize").asString());
      break;
    }
  }
  return g;
}

// The newest sheet's alias wins, with a warning when it took the alias from another frame.
void addAliases(std::unordered_map<std::string, std::string>& aliases, const ValueMap& f, const std::string& name) {
  const Value& list = member(f, "aliases");
  if (list.getType() != Value::Type::VECTOR) return;
  for (const Value& a : list.asValueVector()) {
    const std::string alias = a.asString();
    auto it = aliases.find(alias);
    if (it != aliases.end() && it->second != name)
      logPrint(LogPriority::WARN, "engine", "SpriteFrameCache: alias %s now names %s", alias.c_str(), name.c_str());
    aliases[alias] = name;
  }
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  if (!g_instance) g_instance = new SpriteFrameCache();
  return g_instance;
}

// The pointer is reset so that the next getInstance builds a new, empty cache; pointers kept from
// before dangle.
void SpriteFrameCache::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

// The path is resolved first so that the log tells a missing sheet from an unreadable one. An
// empty dictionary counts as unreadable, so on true `out` has at least one entry.
bool SpriteFrameCache::readSheet(const std::string& plist, ValueMap& out) const {
  FileUtils* files = FileUtils::getInstance();
  if (files->fullPathForFilename(plist).empty()) {
    logPrint(LogPriority::WARN, "engine", "SpriteFrameCache: sheet not found: %s", plist.c_str());
    return false;
  }
  out = files->getValueMapFromFile(plist);
  if (out.empty()) {
    logPrint(LogPriority::WARN, "engine", "SpriteFrameCache: sheet unreadable: %s", plist.c_str());
    return false;
  }
  return true;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  if (loadedFiles_.count(plist)) return;
  ValueMap dictionary;
  if (!readSheet(plist, dictionary)) return;
  std::string image;
  const Value& metadata = member(dictionary, "metadata");
  if (metadata.getType() == Value::Type::MAP) image = member(metadata.asValueMap(), "textureFileName").asString();
  if (!image.empty()) {
    image = folderOf(plist) + image;
  } else {
    // The extension is cut only when the last dot follows the last slash: "ui/hud.plist" becomes
    // "ui/hud.png", while "v1.2/hud" keeps its folder's dot and becomes "v1.2/hud.png".
    const auto dot = plist.find_last_of('.');
    const auto slash = plist.find_last_of('/');
    image = (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? plist.substr(0, dot) : plist) +
            ".png";
  }
  Texture2D* texture = TextureCache::getInstance()->addImage(image);
  if (!texture) {
    logPrint(LogPriority::WARN, "engine", "SpriteFrameCache: image %s of sheet %s cannot be loaded", image.c_str(),
             plist.c_str());
    return;
  }
  // Recorded only on success, so a sheet that failed is tried again at the next call.
  if (addSpriteFramesWithDictionary(dictionary, texture)) loadedFiles_.insert(plist);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
  Texture2D* texture = TextureCache::getInstance()->addImage(textureFileName);
  if (!texture) {
    logPrint(LogPriority::WARN, "engine", "SpriteFrameCache: image %s of sheet %s cannot be loaded",
             textureFileName.c_str(), plist.c_str());
    return;
  }
  addSpriteFramesWithFile(plist, texture);
}

// Neither this overload nor the one with an image file consults or fills loadedFiles_, so the
// sheet is read again at each call.
void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
  if (!texture) return;
  ValueMap dictionary;
  if (!readSheet(plist, dictionary)) return;
  addSpriteFramesWithDictionary(dictionary, texture);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
  return loadedFiles_.count(plist) != 0;
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture) {
  if (!texture) return false;
  const Value& framesValue = member(dictionary, "frames");
  if (framesValue.getType() != Value::Type::MAP) {
    logPrint(LogPriority::WARN, "engine", "SpriteFrameCache: sheet without frames");
    return false;
  }
  int format = 0;
  const Value& metadata = member(dictionary, "metadata");
  if (metadata.getType() == Value::Type::MAP) format = member(metadata.asValueMap(), "format").asInt();
  if (format < 0 || format > 3) {
    logPrint(LogPriority::WARN, "engine", "SpriteFrameCache: unsupported sheet format %d", format);
    return false;
  }
  for (const auto& entry : framesValue.asValueMap()) {
    const std::string& name = entry.first;
    if (entry.second.getType() != Value::Type::MAP) {
      logPrint(LogPriority::WARN, "engine", "SpriteFrameCache: frame %s is not a dictionary", name.c_str());
      continue;
    }
    const ValueMap& f = entry.second.asValueMap();
    const FrameGeometry g = readFrameGeometry(format, f);
    // Runs before the duplicate check, so a name already present still gains the aliases this
    // sheet lists for it.
    if (format == 3) addAliases(aliases_, f, name);
    if (frames_.count(name)) continue;  // the first registration wins
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, g.rect, g.rotated, g.offset, g.original);
    if (frame) addSpriteFrame(frame, name);
  }
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame || frames_.count(name)) return;
  frames_.emplace(name, frame);
}

// Frame names win over aliases, and an alias is followed one step only. The cache keeps its own
// reference; a caller that holds the result past a removal needs another.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  if (it != frames_.end()) return it->second;
  auto alias = aliases_.find(name);
  if (alias != aliases_.end()) {
    it = frames_.find(alias->second);
    if (it != frames_.end()) return it->second;
  }
  logPrint(LogPriority::DEBUG, "engine", "SpriteFrameCache: no frame named %s", name.c_str());
  return nullptr;
}

// Accepts a frame name or an alias. By frame name, its aliases stay and find nothing until a frame
// of that name returns; by alias, that alias goes too. A frame does not record its sheet, so the
// whole of loadedFiles_ is cleared; adding a sheet again skips the names still present.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  auto it = frames_.find(name);
  if (it == frames_.end()) {
    auto alias = aliases_.find(name);
    if (alias == aliases_.end()) return;
    it = frames_.find(alias->second);
    aliases_.erase(alias);
    if (it == frames_.end()) return;
  }
  frames_.erase(it);
  // The sheet may be added again to bring the frame back.
  loadedFiles_.clear();
}

void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  aliases_.clear();
  loadedFiles_.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  for (auto it = frames_.begin(); it != frames_.end();) {
    // A count of 1 is the reference held by frames_ itself.
    if (it->second->getReferenceCount() == 1) {
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
  // Has to follow the frame loop, because an alias is kept only while its target is still in
  // frames_.
  for (auto it = aliases_.begin(); it != aliases_.end();) {
    if (!frames_.count(it->second)) it = aliases_.erase(it); else ++it;
  }
  loadedFiles_.clear();
}

}  // namespace engine
