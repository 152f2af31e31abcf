/*
 * Checks the file helpers of VoUtils, copying, deleting, existence and writable folders, against
 * real files in a scratch folder. Each test writes what it needs first, because the folder is
 * shared and not emptied between tests.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "platform/VoUtils.h"

namespace {

std::string scratchFolder() {
  // An unset or empty variable falls back to /tmp.
  const char* tmp = std::getenv("POMEL_TEST_TMP");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  std::string folder = base + "/voutils-files/";
  engine::FileUtils::getInstance()->createDirectory(folder);
  return folder;
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(VoUtilsFilesTest, CopyFileCopiesBytes) {
  const std::string dir = scratchFolder();
  // The explicit length keeps the zero byte; without it the string would end after the letter a.
  const std::string data("a\0b\xff", 4);
  writeFile(dir + "source.bin", data);
  // The old content is 24 bytes against 4 new ones, so leftovers of the target would show up in
  // the comparison.
  writeFile(dir + "target.bin", "older and longer content");
  EXPECT_TRUE(VoUtils::copyFile((dir + "source.bin").c_str(), (dir + "target.bin").c_str()));
  EXPECT_EQ(readFile(dir + "target.bin"), data);
}

TEST(VoUtilsFilesTest, CopyFromAMissingSourceReportsFailureAndKeepsTheTarget) {
  const std::string dir = scratchFolder();
  writeFile(dir + "keep.txt", "player progress");
  EXPECT_FALSE(VoUtils::copyFile((dir + "missing.txt").c_str(), (dir + "keep.txt").c_str()));
  EXPECT_EQ(readFile(dir + "keep.txt"), "player progress");
}

TEST(VoUtilsFilesTest, DeleteFileAndExists) {
  const std::string dir = scratchFolder();
  writeFile(dir + "gone.txt", "x");
  EXPECT_TRUE(VoUtils::fileExists((dir + "gone.txt").c_str()));
  EXPECT_EQ(VoUtils::deleteFile((dir + "gone.txt").c_str()), 0);
  EXPECT_FALSE(VoUtils::fileExists((dir + "gone.txt").c_str()));
  // Deleting gives 0 on success and -1 once the file is no longer there.
  EXPECT_EQ(VoUtils::deleteFile((dir + "gone.txt").c_str()), -1);
}

TEST(VoUtilsFilesTest, WritableFolderPathCreatesEveryLevel) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  // The writable path belongs to the shared FileUtils, so it has to be put back for later tests.
  const std::string saved = files->getWritablePath();
  const std::string root = scratchFolder() + "writable/";
  files->createDirectory(root);
  files->setWritablePath(root);
  EXPECT_EQ(VoUtils::getWritableFolderPath(nullptr), root);
  EXPECT_EQ(VoUtils::getWritableFolderPath(""), root);
  // A closing slash is added when the name lacks one, and c/ below does not get a second.
  EXPECT_EQ(VoUtils::getWritableFolderPath("a/b"), root + "a/b/");
  EXPECT_TRUE(isDirectory(root + "a"));
  EXPECT_TRUE(isDirectory(root + "a/b"));
  EXPECT_EQ(VoUtils::getCachesFolderPath("c/"), root + "c/");
  EXPECT_TRUE(isDirectory(root + "c"));
  // The checks above use EXPECT, so a failed one still reaches this line.
  files->setWritablePath(saved);
}

}  // namespace
