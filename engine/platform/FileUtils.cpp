/*
 * Finds files by trying a name under an ordered list of folders, reads them whole, and replaces
 * them through a temporary file and a rename; property lists use the same two helpers. The folder
 * list is derived from the entries as given and the resource root, so a change to either must
 * bring it up to date while the lock is held exclusively. Lookups share that lock and let go of it
 * before the file is opened. The writable folder has a mutex of its own. Paths to write, create,
 * remove or rename are used as given, without the search paths.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/platform/Log.h"
#include "engine/platform/PropertyList.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "files";

std::atomic<FileUtils*> gInstance{nullptr};
std::mutex gInstanceMutex;

// Folder paths end in a slash so that a name can be appended directly. An empty path stays empty,
// since a lone slash would mean the file-system root.
std::string asFolder(std::string path) {
  if (!path.empty() && path.back() != '/') path.push_back('/');
  return path;
}

// stat follows symbolic links, so a link counts as whatever it points at, and a dangling one as
// missing.
bool statKind(const std::string& path, bool wantFolder) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return wantFolder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

std::string currentFolder() {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  return ec ? std::string("./") : asFolder(cwd.string());
}

// Reads until the end rather than trusting the size, which may change while we read.
template <typename Bytes>
bool readWhole(const std::string& fullPath, Bytes& out) {
  out.clear();
  const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Asking the open descriptor rather than the path makes sure the check is about the very file
  // that gets read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // Only a hint to save reallocations: a file that reports size 0 is still read by the loop below.
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    // A short read is simply appended, and one interrupted by a signal (EINTR) matches no branch
    // and is tried again. Any other error drops what was gathered, so a caller never sees part of
    // a file.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.insert(out.end(), buffer, buffer + n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      ::close(fd);
      out.clear();
      return false;
    }
  }
  ::close(fd);
  return true;
}

// Writes next to the target and renames over it, so a crash mid-write leaves the old file whole.
bool writeWhole(const char* bytes, size_t size, const std::string& fullPath) {
  if (fullPath.empty()) {
    logPrint(LogPriority::WARN, kTag, "cannot write a file with an empty path");
    return false;
  }
  static std::atomic<unsigned> counter{0};
  // The process id and the counter keep two writers of one target apart: process 812 writing /s/a
  // first uses /s/a.tmp812_0, then /s/a.tmp812_1. Staying in the target's folder keeps the rename
  // within one file system.
  const std::string temp = fullPath + ".tmp" + std::to_string(::getpid()) + "_" +
                           std::to_string(counter.fetch_add(1));
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    logPrint(LogPriority::WARN, kTag, "cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
    return false;
  }
  // Zero bytes skip fwrite, as an empty vector may hand over a null pointer; the result is still a
  // valid empty file.
  bool ok = size == 0 || std::fwrite(bytes, 1, size, file) == size;
  // The call stands before "&& ok" so that it runs even after an earlier failure; the other way
  // round, a failed write would skip fclose and leak the handle.
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  // Renaming waits for a successful close, because buffered bytes can still fail to reach the file
  // until then.
  if (ok && std::rename(temp.c_str(), fullPath.c_str()) != 0) ok = false;
  if (!ok) {
    logPrint(LogPriority::WARN, kTag, "cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
    std::remove(temp.c_str());
  }
  return ok;
}

// Only absolute values count: XDG_DATA_HOME=/d gives /d/pomel/, while a relative or unset one
// falls through to HOME, where /h gives /h/.local/share/pomel/.
std::string defaultWritablePath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return asFolder(data) + "pomel/";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return asFolder(home) + ".local/share/pomel/";
  return currentFolder() + "writable/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  // The acquire load pairs with the release store below, so a thread that sees the pointer also
  // sees the finished object without taking the lock.
  FileUtils* instance = gInstance.load(std::memory_order_acquire);
  if (instance) return instance;
  std::lock_guard<std::mutex> lock(gInstanceMutex);
  // Another thread may have made the instance while this one waited. Relaxed is enough here, since
  // the mutex already orders the two.
  instance = gInstance.load(std::memory_order_relaxed);
  if (!instance) {
    instance = new FileUtils();
    gInstance.store(instance, std::memory_order_release);
  }
  return instance;
}

// Pointers from earlier getInstance calls dangle after this, so nobody may still be using one. The
// next getInstance makes a fresh instance.
void FileUtils::destroyInstance() {
  std::lock_guard<std::mutex> lock(gInstanceMutex);
  delete gInstance.exchange(nullptr);
}

// The empty entry stands for the root itself. resourceRoot_ must stay declared before
// searchPaths_, which is initialised from it.
FileUtils::FileUtils() : resourceRoot_(currentFolder()), searchEntries_{""}, searchPaths_{resourceRoot_} {}

// --- search paths ---

std::string FileUtils::underRoot(const std::string& path) const {
  // Reads resourceRoot_, so the caller holds mutex_. The root ends in a slash, so an empty path
  // gives the root back.
  if (isAbsolutePath(path)) return asFolder(path);
  return asFolder(resourceRoot_ + path);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::shared_lock lock(mutex_);
  return searchPaths_;
}

// The caller holds mutex_ exclusively. Entries that resolve to the same folder collapse into the
// first: under /g/, both "ui" and "ui/" become /g/ui/, listed once.
void FileUtils::rebuildSearchPaths() {
  searchPaths_.clear();
  for (const std::string& entry : searchEntries_) {
    const std::string full = underRoot(entry);
    if (std::find(searchPaths_.begin(), searchPaths_.end(), full) == searchPaths_.end()) {
      searchPaths_.push_back(full);
    }
  }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  std::unique_lock lock(mutex_);
  searchEntries_ = paths;
  rebuildSearchPaths();
  // The check is on resolved paths, so a list that names the root by its absolute path does not
  // get it twice.
  if (std::find(searchPaths_.begin(), searchPaths_.end(), resourceRoot_) == searchPaths_.end()) {
    searchEntries_.push_back("");  // the root itself, wherever it moves
    searchPaths_.push_back(resourceRoot_);
  }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::unique_lock lock(mutex_);
  // Compared as full folders, so adding "ui/" replaces an earlier "ui" instead of standing beside
  // it.
  const std::string full = underRoot(path);
  // A path already listed moves rather than appearing twice.
  std::erase_if(searchEntries_, [&](const std::string& entry) { return underRoot(entry) == full; });
  if (front) {
    searchEntries_.insert(searchEntries_.begin(), path);
  } else {
    searchEntries_.push_back(path);
  }
  rebuildSearchPaths();
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
  std::unique_lock lock(mutex_);
  // A relative root hangs from the current folder as it is now: with /w/ current, "res" becomes
  // /w/res/, and a later change of folder does not move it.
  resourceRoot_ = path.empty() ? currentFolder()
                               : (isAbsolutePath(path) ? asFolder(path) : currentFolder() + asFolder(path));
  // Relative search paths follow the root, so the order of set-up calls does not matter.
  rebuildSearchPaths();
}

std::string FileUtils::resolve(const std::string& name, bool wantFolder) const {
  // Without this an empty name would match the first search folder itself when a folder is wanted.
  if (name.empty()) return "";
  if (isAbsolutePath(name)) return statKind(name, wantFolder) ? name : "";
  // Absolute names have returned by now and need no lock. Here it is held through the whole search
  // so that the list cannot change under the loop.
  std::shared_lock lock(mutex_);
  std::string candidate;
  for (const std::string& folder : searchPaths_) {
    candidate.assign(folder).append(name);
    if (statKind(candidate, wantFolder)) return candidate;
  }
  return "";
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  return resolve(name, false);
}

bool FileUtils::isFileExist(const std::string& name) const { return !resolve(name, false).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
  return !resolve(path, true).empty();
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
  return !path.empty() && path[0] == '/';
}

// --- reading and writing ---

std::string FileUtils::getStringFromFile(const std::string& name) const {
  std::string text;
  const std::string full = fullPathForFilename(name);
  // A file that exists but is empty also gives "", only without the log line.
  if (full.empty() || !readWhole(full, text)) {
    logPrint(LogPriority::WARN, kTag, "cannot read %s", name.c_str());
    return "";
  }
  return text;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
  std::vector<uint8_t> data;
  const std::string full = fullPathForFilename(name);
  if (full.empty() || !readWhole(full, data)) {
    logPrint(LogPriority::WARN, kTag, "cannot read %s", name.c_str());
    data.clear();
  }
  return data;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
  return writeWhole(text.data(), text.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
  return writeWhole(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

// --- writable folder ---

std::string FileUtils::getWritablePath() const {
  std::lock_guard<std::mutex> lock(writableMutex_);
  // The default is worked out at first use, so the environment is read then and not when the
  // instance is made.
  if (writablePath_.empty()) writablePath_ = defaultWritablePath();
  // Checked on each call, so a folder deleted while the game runs is made again.
  if (!statKind(writablePath_, true)) {
    std::error_code ec;
    fs::create_directories(writablePath_, ec);
    if (ec) {
      logPrint(LogPriority::ERROR, kTag, "cannot create the writable folder %s: %s",
               writablePath_.c_str(), ec.message().c_str());
    }
  }
  return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
  {
    // The inner block releases the mutex before getWritablePath takes it again; it is not
    // recursive, so holding on would deadlock.
    std::lock_guard<std::mutex> lock(writableMutex_);
    // An empty path clears the setting, and the call below then falls back to the default.
    writablePath_ = path.empty() ? std::string() : asFolder(isAbsolutePath(path) ? path : currentFolder() + path);
  }
  getWritablePath();
}

// --- folders and file operations ---

bool FileUtils::createDirectory(const std::string& path) const {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  // The folder's presence decides, not the error code, so one that already existed counts as
  // success.
  if (statKind(path, true)) return true;
  logPrint(LogPriority::WARN, kTag, "cannot create folder %s: %s", path.c_str(), ec.message().c_str());
  return false;
}

bool FileUtils::removeFile(const std::string& path) const {
  // A link to a file passes this test, and unlink then removes the link, not the file behind it.
  if (path.empty() || !statKind(path, false)) return false;
  return ::unlink(path.c_str()) == 0;
}

// Normalising catches roundabout spellings of the root, such as /saves/.. here.
bool FileUtils::removeDirectory(const std::string& path) const {
  // An empty path or the file-system root is never what a caller meant to wipe.
  if (path.empty() || fs::path(path).lexically_normal() == fs::path("/")) return false;
  if (!statKind(path, true)) return false;
  std::error_code ec;
  // Links inside the folder are removed without being followed, so what they point at stays.
  fs::remove_all(path, ec);
  if (ec) {
    logPrint(LogPriority::WARN, kTag, "cannot remove folder %s: %s", path.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) const {
  if (oldPath.empty() || newPath.empty()) return false;
  // An existing file at the new path is replaced. A move to another file system fails, as rename
  // does not copy.
  if (std::rename(oldPath.c_str(), newPath.c_str()) != 0) {
    logPrint(LogPriority::WARN, kTag, "cannot rename %s to %s: %s", oldPath.c_str(), newPath.c_str(),
             std::strerror(errno));
    return false;
  }
  return true;
}

bool FileUtils::copyFile(const std::string& from, const std::string& to) const {
  // The source is read whole before the target is touched: a missing source must not
  // truncate what the target held.
  const std::string source = fullPathForFilename(from);
  std::string bytes;
  if (source.empty() || !readWhole(source, bytes)) {
    logPrint(LogPriority::WARN, kTag, "cannot copy %s: the source cannot be read", from.c_str());
    return false;
  }
  // With all bytes in memory, copying a file onto itself works too.
  return writeWhole(bytes.data(), bytes.size(), to);
}

std::vector<std::string> FileUtils::listFiles(const std::string& dir) const {
  std::vector<std::string> entries;
  const std::string folder = resolve(dir, true);
  if (folder.empty()) return entries;
  std::error_code ec;
  // The error-code overloads keep the iterator from throwing; an error midway ends the listing
  // with the entries found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string path = asFolder(folder) + it->path().filename().string();
    // The slash goes on before sorting and takes part in the order: "a.txt" comes before the
    // folder "a/", since '.' sorts below '/'.
    if (statKind(path, true)) path.push_back('/');
    entries.push_back(std::move(path));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

int64_t FileUtils::getFileSize(const std::string& path) const {
  const std::string full = fullPathForFilename(path);
  struct stat st {};
  // The -1 tells a missing file from an empty one, which gives 0.
  if (full.empty() || ::stat(full.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

// --- property lists ---

bool FileUtils::readPropertyList(const std::string& name, std::string& text) const {
  const std::string full = fullPathForFilename(name);
  if (full.empty() || !readWhole(full, text)) {
    logPrint(LogPriority::WARN, "plist", "%s: file not found", name.c_str());
    return false;
  }
  return true;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
  std::string text;
  if (!readPropertyList(name, text)) return {};
  return PropertyList::parseDictionary(text.data(), text.size(), name);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
  std::string text;
  if (!readPropertyList(name, text)) return {};
  return PropertyList::parseArray(text.data(), text.size(), name);
}

ValueMap FileUtils::getValueMapFromData(const char* data, size_t size) const {
  return PropertyList::parseDictionary(data, size, "property list in memory");
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const {
  // The text is complete in memory before any file is touched.
  const std::string text = PropertyList::serialize(map);
  return writeWhole(text.data(), text.size(), fullPath);
}

}  // namespace engine
