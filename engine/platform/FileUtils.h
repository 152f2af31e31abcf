#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

// Files of the game: resources found through an ordered list of search paths, the writable
// folder for saved data, and XML property lists read as value maps. Lookups and reads are safe
// on any thread (the layout preloader reads on workers); changing the search paths is meant for
// the game thread but is locked all the same.
class FileUtils {
 public:
  // The one instance.
  static FileUtils* getInstance();
  // Drops the instance (search paths and writable path return to their defaults).
  static void destroyInstance();

  // The search paths in lookup order, each a full folder path ending in '/'.
  std::vector<std::string> getSearchPaths() const;
  // Replaces the search paths; relative entries are taken under the resource root, and the root
  // itself is kept last when the list leaves it out, so plain names still resolve.
  void setSearchPaths(const std::vector<std::string>& paths);
  // Adds one search path at the end, or at the front when `front` is set.
  void addSearchPath(const std::string& path, bool front = false);
  // Sets the folder that relative search paths hang from (they move with it); the current folder
  // until set.
  void setDefaultResourceRootPath(const std::string& path);

  // The full path of a file: an absolute name when it exists, else the first search path that
  // holds it; "" when nothing does.
  std::string fullPathForFilename(const std::string& name) const;
  // Whether a file (not a folder) is found, directly or through the search paths.
  bool isFileExist(const std::string& name) const;
  // Whether a folder exists, directly or through the search paths.
  bool isDirectoryExist(const std::string& path) const;
  // Whether the path starts at the file-system root.
  bool isAbsolutePath(const std::string& path) const;

  // The whole text of a file found through the search paths; empty when missing or unreadable.
  std::string getStringFromFile(const std::string& name) const;
  // The bytes of a file found through the search paths; empty when missing or unreadable.
  std::vector<uint8_t> getDataFromFile(const std::string& name) const;
  // Writes text to a full path, replacing the file whole (never leaves half a file); false on failure.
  bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
  // Writes bytes to a full path the same way; false on failure.
  bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;

  // The folder for saved data, ending in '/'; it exists once this returns.
  std::string getWritablePath() const;
  // Moves the writable folder (tests point it at a scratch folder); it is created when missing.
  void setWritablePath(const std::string& path);

  // Creates a folder and every missing parent; true when it exists afterwards.
  bool createDirectory(const std::string& path) const;
  // Removes one file (not a folder); false when there was none or it could not be removed.
  bool removeFile(const std::string& path) const;
  // Removes a folder with everything in it; false when there was none.
  bool removeDirectory(const std::string& path) const;
  // Renames or moves a file or folder; false on failure.
  bool renameFile(const std::string& oldPath, const std::string& newPath) const;
  // Copies a file's bytes over another path. A source that cannot be read reports false and
  // leaves the target as it was.
  bool copyFile(const std::string& from, const std::string& to) const;
  // The entries of a folder as full paths, sorted, folders ending in '/'; empty when missing.
  std::vector<std::string> listFiles(const std::string& dir) const;
  // The size of a file in bytes, or -1 when it is missing.
  int64_t getFileSize(const std::string& path) const;

  // The root dictionary of a property list; empty (with a log line) when missing or malformed.
  ValueMap getValueMapFromFile(const std::string& name) const;
  // The root array of a property list; empty (with a log line) when missing or malformed.
  ValueVector getValueVectorFromFile(const std::string& name) const;
  // The root dictionary of a property list held in memory; reads only `size` bytes.
  ValueMap getValueMapFromData(const char* data, size_t size) const;
  // Writes a dictionary as an XML property list; false on failure.
  bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;

 private:
  FileUtils();

  // The full path of a name that is a regular file (wantFolder false) or a folder.
  std::string resolve(const std::string& name, bool wantFolder) const;
  std::string underRoot(const std::string& path) const;
  void rebuildSearchPaths();
  // Reads a property list's text; logs and gives false when the file cannot be read.
  bool readPropertyList(const std::string& name, std::string& text) const;

  mutable std::shared_mutex mutex_;
  std::string resourceRoot_;
  std::vector<std::string> searchEntries_;  // as the game gave them
  std::vector<std::string> searchPaths_;    // full folder paths, in lookup order
  mutable std::mutex writableMutex_;
  mutable std::string writablePath_;
};

}  // namespace engine
