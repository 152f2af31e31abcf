/*
 * Shares atlases between all requests for the same font, size and outline, or the same bitmap font
 * and image offset. Each getter builds a text key, returns the stored atlas if there is one, and
 * otherwise creates and stores it. The map holds a reference to each atlas, so entries last until
 * one of the remove methods drops them. Callers get a plain pointer and must retain it to keep the
 * atlas beyond that.
 */
#include "engine/nodes/FontAtlasCache.h"

#include "engine/core/Director.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/FontFreeType.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

std::unordered_map<std::string, RefPtr<FontAtlas>>& FontAtlasCache::atlases() {
  // Never destroyed: labels in static objects may still release atlases at exit.
  static auto* map = new std::unordered_map<std::string, RefPtr<FontAtlas>>();
  static bool hooked = false;
  if (!hooked) {
    // Set before the call, so that coming back here during registration would not add the hook
    // twice.
    hooked = true;
    Director::getInstance()->addPurgeHook([] { FontAtlasCache::removeUnusedAtlases(); });
  }
  return *map;
}

FontAtlas* FontAtlasCache::find(const std::string& key) {
  auto& map = atlases();
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

FontAtlas* FontAtlasCache::store(const std::string& key, FontAtlas* atlas) {
  // Failures are not remembered, so a later request for the same font tries again.
  if (!atlas) return nullptr;
  atlases()[key] = atlas;
  return atlas;
}

FontAtlas* FontAtlasCache::getTTF(const std::string& fontFile, int pixelSize, int outlineSize) {
  if (fontFile.empty()) {
    logPrint(LogPriority::WARN, "engine", "Font: empty font file name");
    return nullptr;
  }
  const std::string full = FileUtils::getInstance()->fullPathForFilename(fontFile);
  if (full.empty()) {
    logPrint(LogPriority::WARN, "engine", "Font: \"%s\" not found", fontFile.c_str());
    return nullptr;
  }
  // Uses the resolved path, so different names for one file share an atlas. The prefix keeps it
  // apart from `getSystemFont`, which may combine the same file with another fallback.
  const std::string key = "ttf|" + full + "|" + std::to_string(pixelSize) + "|" + std::to_string(outlineSize);
  if (FontAtlas* atlas = find(key)) return atlas;
  // Characters the font lacks come from the system's CJK face, so Chinese text never vanishes.
  std::vector<std::string> faces{full};
  const std::string fallback = FontFreeType::systemFontPath(true);
  if (!fallback.empty() && fallback != full) faces.push_back(fallback);
  return store(key, FontAtlas::createTTF(faces, pixelSize, outlineSize));
}

FontAtlas* FontAtlasCache::getSystemFont(bool cjk, int pixelSize, int outlineSize) {
  const std::string primary = FontFreeType::systemFontPath(cjk);
  if (primary.empty()) {
    logPrint(LogPriority::WARN, "engine", "Font: no system font is installed");
    return nullptr;
  }
  // The other face covers what the primary lacks (Latin marks in a CJK face, CJK in a Latin one).
  const std::string other = FontFreeType::systemFontPath(!cjk);
  std::vector<std::string> faces{primary};
  if (!other.empty() && other != primary) faces.push_back(other);
  // A key has the form "sys|path|24|2" for size 24 and outline 2.
  const std::string key = "sys|" + primary + "|" + std::to_string(pixelSize) + "|" + std::to_string(outlineSize);
  if (FontAtlas* atlas = find(key)) return atlas;
  return store(key, FontAtlas::createTTF(faces, pixelSize, outlineSize));
}

FontAtlas* FontAtlasCache::getFNT(const std::string& fntFile, const Vec2& imageOffset) {
  const std::string full = FileUtils::getInstance()->fullPathForFilename(fntFile);
  // The offset belongs in the key because it is baked into the glyph rectangles; (2, 0) is written
  // "2.000000,0.000000". An unresolved file falls back to the name as given.
  const std::string key = "fnt|" + (full.empty() ? fntFile : full) + "|" + std::to_string(imageOffset.x) + "," +
                          std::to_string(imageOffset.y);
  if (FontAtlas* atlas = find(key)) return atlas;
  return store(key, FontAtlas::createFNT(fntFile, imageOffset));
}

void FontAtlasCache::removeUnusedAtlases() {
  auto& map = atlases();
  for (auto it = map.begin(); it != map.end();) {
    // A count of 1 means the map's own reference is the last one. `erase` returns the next entry,
    // which keeps the loop valid.
    if (it->second->getReferenceCount() == 1) {
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

void FontAtlasCache::removeAllAtlases() {
  auto& map = atlases();
  // Atlases retained elsewhere live on, but the next request for the same font builds a separate
  // one.
  map.clear();
}

}  // namespace engine
