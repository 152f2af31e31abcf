#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine {

class FontAtlas;

// The font atlases shared by every label, by font file, size and outline width; atlases that no
// label holds any more go when the director purges its cached data. Main thread only.
class FontAtlasCache {
 public:
  // The atlas of a TrueType file at a pixel size and outline width, with the system's CJK face
  // for characters the file lacks; null (logged) when the file is missing or not a font.
  static FontAtlas* getTTF(const std::string& fontFile, int pixelSize, int outlineSize);
  // The atlas of the system font for text with or without CJK characters; null when no system
  // font is installed.
  static FontAtlas* getSystemFont(bool cjk, int pixelSize, int outlineSize);
  // The atlas of a bitmap-font descriptor; null (logged) when it cannot be read.
  static FontAtlas* getFNT(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
  // Drops the atlases that only the cache holds.
  static void removeUnusedAtlases();
  // Drops every atlas (labels keep theirs alive).
  static void removeAllAtlases();

 private:
  static FontAtlas* store(const std::string& key, FontAtlas* atlas);
  static FontAtlas* find(const std::string& key);
  static std::unordered_map<std::string, RefPtr<FontAtlas>>& atlases();
};

}  // namespace engine
