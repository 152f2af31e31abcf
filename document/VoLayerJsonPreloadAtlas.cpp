// The preloader's scan of a skeleton atlas for its page images.

#include "document/PreloadJsonResourceInfo.h"
#include "document/VoLayerJsonPreload.h"
#include "engine/platform/FileUtils.h"
#include "platform/VoUtils.h"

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
