/*
 * Handles files on disk and the names of numbered files. Folder calls start from the engine's
 * writable path and create missing levels on the way, while the copy and delete calls take paths
 * as given. The name calls are pure text work: addFileSuffix first lets removeFileSuffix cut the
 * old part, and getFilePath and getFileName split a path at its last '/'. Lists from
 * createFileList belong to the caller, who frees them with deleteFileList.
 */
#include "platform/VoFiles.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/base/SaturatingNumbers.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "platform/VoUtils.h"

namespace {

const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

// ----- files and folders -----

bool VoFiles::fileExists(const char* path) {
  return path && *path && engine::FileUtils::getInstance()->isFileExist(path);
}

int VoFiles::deleteFile(const char* path) {
  if (!path) return -1;
  return std::remove(path) == 0 ? 0 : -1;
}

bool VoFiles::copyFile(const char* from, const char* to) {
  if (!from || !to) return false;
  // The source is read whole before the target is opened: a missing source must not leave an
  // emptied target behind.
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "copyFile",
                     (std::string("cannot read ") + from).c_str());
    return false;
  }
  // The extra parentheses keep this from being read as a function declaration. With all bytes in
  // memory, copying a file onto itself keeps its content.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!out) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "copyFile",
                     (std::string("cannot write ") + to).c_str());
    return false;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string VoFiles::getWritableFolderPath(const char* sub) {
  std::string result = engine::FileUtils::getInstance()->getWritablePath();
  if (!sub || !*sub) return result;
  std::string rest = sub;
  if (rest.back() != '/') rest += '/';
  size_t from = 0;
  // mkdir makes one level at a time, so the path grows folder by folder: "a/b" is read as "a/b/",
  // and "a/" is created before "a/b/".
  for (size_t slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/', from)) {
    result += rest.substr(from, slash + 1 - from);
    from = slash + 1;
    struct stat info {};
    if (stat(result.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) mkdir(result.c_str(), 0755);
  }
  return result;
}

std::string VoFiles::getCachesFolderPath(const char* sub) { return getWritableFolderPath(sub); }

// ----- file names -----

char** VoFiles::createFileList(const char* prefix, int count, int first, int digits) {
  // A count of 0 or less gives null, which deleteFileList accepts.
  if (count <= 0) return nullptr;
  char** list = new char*[count];
  for (int i = 0; i < count; ++i) {
    // Each buffer is as long as its name: no name is cut or overruns.
    const std::string name = createFileName(prefix, first + i, digits, ".png");
    list[i] = new char[name.size() + 1];
    std::memcpy(list[i], name.c_str(), name.size() + 1);
  }
  return list;
}

void VoFiles::deleteFileList(char** list, int count) {
  if (!list) return;
  // The list does not carry its length, so count must be the one given to createFileList.
  for (int i = 0; i < count; ++i) delete[] list[i];
  delete[] list;
}

std::string VoFiles::createFileName(const char* prefix, int number, int digits, const char* suffix) {
  std::string name = orEmpty(prefix);
  VoUtils::stringAddInt(name, number, digits);
  name += suffix ? suffix : ".png";
  return name;
}

std::string VoFiles::createFileNameSuffix(const char* prefix, int first, int second, int digits) {
  std::string name = orEmpty(prefix);
  VoUtils::stringAddInt(name, first, digits);
  name += '-';
  VoUtils::stringAddInt(name, second, digits);
  name += ".png";
  return name;
}

// Cuts from the last suffix up to the last dot, with whatever stands between: "a_x1.png" without
// "_x" is "a.png".
std::string VoFiles::removeFileSuffix(const std::string& name, const std::string& suffix) {
  const size_t at = name.rfind(suffix);
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  if (at == std::string::npos || dot == std::string::npos) return name;
  // A match in the folder part does not count: "hd_x/a.png" stays as it is.
  if (slash != std::string::npos && slash >= at) return name;
  if (dot > at) return name.substr(0, at) + name.substr(dot);
  return name.substr(0, at);
}

std::string VoFiles::addFileSuffix(const std::string& name, const std::string& suffix,
                                   const std::string& tail) {
  // The old part goes first, so repeated calls replace it instead of piling up: "a_x1.png" with
  // "_x" and "2" gives "a_x2.png".
  std::string base = removeFileSuffix(name, suffix);
  const size_t dot = base.rfind('.');
  if (dot == std::string::npos) return base;
  return base.substr(0, dot) + suffix + tail + base.substr(dot);
}

std::string VoFiles::addFileSuffix(const std::string& name, const std::string& suffix, int number) {
  return addFileSuffix(name, suffix, std::to_string(number));
}

std::string VoFiles::getFilePath(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string VoFiles::getFileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int VoFiles::getFileNameNo(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (slash == std::string::npos || dot == std::string::npos) return -1;
  // The last dot belongs to a folder, as in "a.b/12", so the name has no extension and the result
  // is 0.
  if (dot <= slash) return 0;
  return engine::parseIntSaturated(path.substr(slash + 1, dot - slash - 1).c_str());
}

