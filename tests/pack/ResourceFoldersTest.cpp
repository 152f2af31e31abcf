/*
 * Checks the order in which resource folders are searched, first as a computed list of paths and
 * then through the engine's own file lookup over scratch folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/FileUtils.h"
#include "platform/ResourceFolders.h"
#include "support/ScratchFolder.h"

namespace {

TEST(ResourceFolders, ARealFolderGoesAheadOfThePackAndTheFixedResources) {
  struct Case {
    const char* real;
    const char* pack;
    const char* fixed;
    std::vector<std::string> order;
  };
  // The rows vary trailing slashes and empty folders: "/art" and "/art/" both come out as "/art/",
  // and an empty folder drops out of the list.
  const Case cases[] = {
      {"/art", "/build/pack/", "/src/resources", {"/art/", "/build/pack/", "/src/resources/"}},
      {"", "/build/pack", "/src/resources/", {"/build/pack/", "/src/resources/"}},
      {"/art/", "/build/pack", "", {"/art/", "/build/pack/"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResourceFolders::searchOrder(c.real, c.pack, c.fixed), c.order) << c.real << " " << c.pack;
  }
}

TEST(ResourceFolders, AFileOfTheRealFolderWinsOverThePacksAndThePackFillsTheGaps) {
  const std::string dir = test_support::scratchFolder("pack");
  for (const char* folder : {"real", "pack"}) std::filesystem::create_directories(dir + folder + "/ui");
  std::ofstream(dir + "real/ui/a.png") << "real";
  std::ofstream(dir + "pack/ui/a.png") << "pack";
  std::ofstream(dir + "pack/ui/b.png") << "pack";
  ResourceFolders::use(dir + "real", dir + "pack", "");
  engine::FileUtils* files = engine::FileUtils::getInstance();
  EXPECT_EQ(files->fullPathForFilename("ui/a.png"), dir + "real/ui/a.png");
  EXPECT_EQ(files->fullPathForFilename("ui/b.png"), dir + "pack/ui/b.png");
  // The search order was set for the shared FileUtils, so the instance is dropped to keep these
  // scratch folders out of later tests.
  engine::FileUtils::destroyInstance();
}

}  // namespace
