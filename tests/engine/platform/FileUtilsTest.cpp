/*
 * Checks name lookup, reading, writing, copying and folder handling of FileUtils against real
 * files in a scratch folder. The fixture builds a small tree with put(), makes it the resource
 * root and destroys the FileUtils instance after each test, so search paths and other settings do
 * not carry over. A name is resolved by trying the search paths in order, and most reading calls
 * go through that lookup. Files are set up, and in the copy test read back, with plain streams, so
 * that the class under test does not vouch for itself. LogCapture is used where failures are
 * expected to log.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/FileUtils.h"

using engine::FileUtils;
using platform_test::LogCapture;

namespace {

// Creates missing parent folders and replaces an existing file. The temporary stream closes at the
// end of its statement, so the text can be read as soon as put() returns.
void put(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Returns the file's bytes unchanged. A missing file also gives an empty string, so test for
// existence separately where that matters.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A resource root holding a/x.txt, b/x.txt, b/y.txt, z.txt and a folder a/sub/.
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name has to end with a slash, because names are appended to it directly.
    root = platform_test::scratchFolder("files");
    put(root + "a/x.txt", "a");
    put(root + "b/x.txt", "b");
    put(root + "b/y.txt", "by");
    put(root + "z.txt", "root");
    std::filesystem::create_directories(root + "a/sub");
    files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(root);
  }
  void TearDown() override { FileUtils::destroyInstance(); }

  std::string root;
  // Borrowed from the singleton: it is no longer valid once destroyInstance() has run.
  FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheNameWins) {
  // One path comes without a slash and one with it. Both are stored below the root with exactly
  // one, and the root itself is added as the last place to look.
  files->setSearchPaths({"a", "b/"});
  EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{root + "a/", root + "b/", root}));

  struct Case {
    const char* name;
    std::string expected;
  };
  const Case cases[] = {
      {"x.txt", root + "a/x.txt"},        // in both: the first path wins
      {"y.txt", root + "b/y.txt"},        // only in the second
      {"z.txt", root + "z.txt"},          // the root stays last
      {"missing.txt", ""},                // nowhere
      {"", ""},                           // no name
      {"sub", ""},                        // a folder is not a file
  };
  for (const Case& c : cases) EXPECT_EQ(files->fullPathForFilename(c.name), c.expected) << c.name;

  // True puts the path in front. "b" is already listed, so it moves there instead of appearing
  // twice.
  files->addSearchPath("b", true);
  EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{root + "b/", root + "a/", root}));
  EXPECT_EQ(files->fullPathForFilename("x.txt"), root + "b/x.txt");
  // x.txt was found in a/ a moment ago, so reading "b" shows that the earlier result is not reused
  // after the order has changed.
  EXPECT_EQ(files->getStringFromFile("x.txt"), "b");

  // Without the flag the path goes to the very end, even behind the root.
  files->addSearchPath(root + "a/sub/");
  EXPECT_EQ(files->getSearchPaths().back(), root + "a/sub/");

  // Relative paths follow a new root; absolute ones stay where they are.
  files->setSearchPaths({"zh-cn", root + "a/"});
  files->setDefaultResourceRootPath(root + "b");
  EXPECT_EQ(files->getSearchPaths(),
            (std::vector<std::string>{root + "b/zh-cn/", root + "a/", root + "b/"}));
  // Both a/ and b/ hold x.txt, and a/ comes earlier because the absolute path was listed before
  // the root.
  EXPECT_EQ(files->fullPathForFilename("x.txt"), root + "a/x.txt");
  EXPECT_EQ(files->fullPathForFilename("y.txt"), root + "b/y.txt");
}

TEST_F(FileUtilsTest, AbsoluteNamesPassThroughOnlyWhenTheyExist) {
  EXPECT_TRUE(files->isAbsolutePath(root + "z.txt"));
  EXPECT_FALSE(files->isAbsolutePath("z.txt"));
  EXPECT_FALSE(files->isAbsolutePath(""));
  EXPECT_EQ(files->fullPathForFilename(root + "b/y.txt"), root + "b/y.txt");
  // An absolute name gets no fallback to the search paths: if nothing is there, the result is
  // empty.
  EXPECT_EQ(files->fullPathForFilename(root + "b/nothing.txt"), "");
  EXPECT_TRUE(files->isFileExist(root + "z.txt"));
  EXPECT_FALSE(files->isFileExist(root + "a"));
  EXPECT_TRUE(files->isDirectoryExist(root + "a"));
  EXPECT_TRUE(files->isDirectoryExist("a/sub"));  // through the search paths
  EXPECT_FALSE(files->isDirectoryExist("z.txt"));
}

TEST_F(FileUtilsTest, ReadsAndWritesTextAndBytes) {
  // The zeros show that length does not depend on a terminator, and the 10, a line feed, that no
  // line endings are translated.
  const std::vector<uint8_t> bytes = {0, 1, 2, 255, 0, 10};
  ASSERT_TRUE(files->writeDataToFile(bytes, root + "bytes.bin"));
  EXPECT_EQ(files->getDataFromFile("bytes.bin"), bytes);
  EXPECT_EQ(files->getFileSize("bytes.bin"), 6);

  ASSERT_TRUE(files->writeStringToFile("first", root + "note.txt"));
  ASSERT_TRUE(files->writeStringToFile("second, longer", root + "note.txt"));
  EXPECT_EQ(files->getStringFromFile(root + "note.txt"), "second, longer");
  // Writing nothing must still create the file. Its size of 0 then differs from the -1 reported
  // for a missing one.
  ASSERT_TRUE(files->writeStringToFile("", root + "empty.txt"));
  EXPECT_TRUE(files->isFileExist("empty.txt"));
  EXPECT_EQ(files->getFileSize("empty.txt"), 0);

  // Writing leaves no temporary files behind.
  for (const std::string& entry : files->listFiles(root)) {
    EXPECT_EQ(entry.find(".tmp"), std::string::npos) << entry;
  }

  LogCapture log;
  EXPECT_TRUE(files->getDataFromFile("missing.bin").empty());
  EXPECT_EQ(files->getStringFromFile("a/sub"), "");  // a folder reads as nothing
  EXPECT_EQ(files->getFileSize("missing.bin"), -1);
  // Writing does not create missing parent folders; it fails instead.
  EXPECT_FALSE(files->writeStringToFile("x", root + "no/such/folder/file.txt"));
  // Four calls above fail, and at least three of them must log; the exact number is left open.
  EXPECT_GE(log.count(), 3u);
}

TEST_F(FileUtilsTest, CopyWithAMissingSourceLeavesTheTargetUntouched) {
  put(root + "target.txt", "saved progress");
  LogCapture log;
  // The source has to be checked before the target is opened for writing, since opening it would
  // already empty the saved text. For the same reason the failed copy below must not leave an
  // empty new.txt.
  EXPECT_FALSE(files->copyFile(root + "missing.txt", root + "target.txt"));
  EXPECT_EQ(slurp(root + "target.txt"), "saved progress");
  EXPECT_FALSE(files->copyFile(root + "missing.txt", root + "new.txt"));
  EXPECT_FALSE(std::filesystem::exists(root + "new.txt"));
  EXPECT_GE(log.count(), 1u);

  EXPECT_TRUE(files->copyFile(root + "b/y.txt", root + "target.txt"));
  EXPECT_EQ(slurp(root + "target.txt"), "by");
  EXPECT_TRUE(files->copyFile("z.txt", root + "copy.txt"));  // the source goes through the search
  EXPECT_EQ(slurp(root + "copy.txt"), "root");
}

TEST_F(FileUtilsTest, FoldersAreCreatedListedRenamedAndRemoved) {
  const std::string deep = root + "p/q/r";
  EXPECT_TRUE(files->createDirectory(deep));
  EXPECT_TRUE(files->createDirectory(deep));  // already there is fine
  EXPECT_TRUE(files->isDirectoryExist(deep));
  put(root + "p/one.txt", "1");

  // Full paths come back sorted, folders marked by a trailing slash. The listing is one level
  // deep: p/q/ is there, but p/q/r is not.
  EXPECT_EQ(files->listFiles(root + "p"), (std::vector<std::string>{root + "p/one.txt", root + "p/q/"}));
  // A relative folder is looked up through the search paths, and the entries still come back as
  // full paths.
  EXPECT_EQ(files->listFiles("a"), (std::vector<std::string>{root + "a/sub/", root + "a/x.txt"}));
  EXPECT_TRUE(files->listFiles(root + "nothing").empty());

  EXPECT_TRUE(files->renameFile(root + "p/one.txt", root + "p/two.txt"));
  EXPECT_FALSE(files->isFileExist(root + "p/one.txt"));
  EXPECT_TRUE(files->isFileExist(root + "p/two.txt"));

  EXPECT_FALSE(files->removeFile(root + "p/q"));  // a folder is not removed as a file
  EXPECT_TRUE(files->removeFile(root + "p/two.txt"));
  EXPECT_FALSE(files->removeFile(root + "p/two.txt"));
  // Removes the folder with its contents, since q/r is still inside.
  EXPECT_TRUE(files->removeDirectory(root + "p"));
  EXPECT_FALSE(files->isDirectoryExist(root + "p"));
  EXPECT_FALSE(files->removeDirectory(root + "p"));
  // An empty name is refused instead of being resolved to the resource root.
  EXPECT_FALSE(files->removeDirectory(""));
  {
    // The inner scope limits the capture to this one rename, so the count can be exact.
    LogCapture log;
    EXPECT_FALSE(files->renameFile(root + "gone", root + "still-gone"));
    EXPECT_EQ(log.count(), 1u);
  }
}

TEST_F(FileUtilsTest, WritablePathExistsAndEndsWithASlash) {
  const std::string place = root + "writable/deeper";
  files->setWritablePath(place);
  // The path was set without a slash and comes back with one, and the folder is created although
  // its parent did not exist either.
  EXPECT_EQ(files->getWritablePath(), place + "/");
  EXPECT_TRUE(std::filesystem::is_directory(place));

  // The default is the user's data folder, created on first use.
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied, because setenv may invalidate the text that getenv returned. After this, saved serves
  // only to tell whether the variable was set.
  const std::string savedValue = saved ? saved : "";
  setenv("XDG_DATA_HOME", (root + "data").c_str(), 1);
  // Forgets the writable path set above, so that the next instance has to work out its default
  // from the changed environment.
  FileUtils::destroyInstance();
  const std::string fallback = FileUtils::getInstance()->getWritablePath();
  // The environment is put back before the checks, so a failing expectation cannot leave it
  // altered for later tests.
  if (saved) {
    setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(fallback, root + "data/pomel/");
  EXPECT_TRUE(std::filesystem::is_directory(fallback));
}

TEST_F(FileUtilsTest, ReadsFromSeveralThreadsWhileSearchPathsChange) {
  files->setSearchPaths({"a", "b"});
  const std::string plist = std::string(POMEL_FIXTURES_DIR) + "/platform/all_types.plist";
  std::atomic<bool> stop{false};
  // Readers count mismatches here, and the main thread checks the total once they have all
  // finished.
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 6; ++t) {
    readers.emplace_back([&] {
      // Six threads make 300 rounds of four checks each. The expected answers stay fixed
      // throughout: x.txt comes from a/, y.txt holds two bytes, z.txt lies in the root, and the
      // plist is given by its absolute path.
      for (int i = 0; i < 300; ++i) {
        if (files->getStringFromFile("x.txt") != "a") ++wrong;
        if (files->getDataFromFile("y.txt").size() != 2) ++wrong;
        if (!files->isFileExist("z.txt")) ++wrong;
        if (files->getValueMapFromFile(plist).size() != 16) ++wrong;
      }
    });
  }
  // Paths that hold none of the names move around while the readers run.
  std::thread changer([&] {
    int n = 0;
    while (!stop.load()) files->addSearchPath("a/sub", (n++ % 2) == 0);
  });
  // The readers are joined first so that paths keep changing for as long as they run. stop must be
  // set before joining the changer, which would otherwise loop forever.
  for (auto& r : readers) r.join();
  stop = true;
  changer.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
