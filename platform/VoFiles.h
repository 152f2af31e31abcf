#pragma once

#include <string>

// Files, folders and numbered file names of the framework.
class VoFiles {
 public:
  // --- files and folders ---
  // Whether the engine's file lookup finds the file through its search paths.
  static bool fileExists(const char* path);
  // Removes a file: 0 on success, -1 on failure.
  static int deleteFile(const char* path);
  // Copies a file's bytes over another; false (target untouched) when the source cannot be read.
  static bool copyFile(const char* from, const char* to);
  // The writable folder, or that folder plus `sub` and '/', creating every level of it.
  static std::string getWritableFolderPath(const char* sub);
  static std::string getCachesFolderPath(const char* sub);

  // --- file names ---
  // `count` names prefix + padded (first + i) + ".png"; free with deleteFileList.
  static char** createFileList(const char* prefix, int count, int first, int digits);
  static void deleteFileList(char** list, int count);
  // prefix + padded number + suffix (".png" when the suffix is null).
  static std::string createFileName(const char* prefix, int number, int digits,
                                    const char* suffix = nullptr);
  // prefix + padded first + '-' + padded second + ".png".
  static std::string createFileNameSuffix(const char* prefix, int first, int second, int digits);
  // The name without its last `suffix` part (up to the extension, or to the end).
  static std::string removeFileSuffix(const std::string& name, const std::string& suffix);
  // The name with suffix + tail inserted before its extension, any old suffix part cut first.
  static std::string addFileSuffix(const std::string& name, const std::string& suffix,
                                   const std::string& tail);
  static std::string addFileSuffix(const std::string& name, const std::string& suffix, int number);
  // Up to and including the last '/', or "".
  static std::string getFilePath(const std::string& path);
  // After the last '/', or the whole path.
  static std::string getFileName(const std::string& path);
  // The number of a numbered file ("a/12.png" gives 12); -1 without a '/' or a '.'.
  static int getFileNameNo(const std::string& path);
};
