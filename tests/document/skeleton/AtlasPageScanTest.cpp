/*
 * Feeds small atlas texts to the preload scan and compares the image paths it collects with an
 * expected set. The table varies separators, line ends and absent images; a missing atlas and the
 * hero atlas then go through the same call.
 */
#include <filesystem>

#include "SkeletonTestSupport.h"
#include "document/PreloadJsonResourceInfo.h"
#include "document/VoLayerJsonPreload.h"

namespace skeleton_test {
namespace {

TEST(AtlasPageScan, PagesAreLinesAfterAnEmptyLineWhoseFilesExist) {
  const char* tmp = std::getenv("POMEL_TEST_TMP");
  const std::string folder = std::string(tmp ? tmp : "/tmp") + "/atlas-scan";
  std::filesystem::create_directories(folder);
  writeScratch("atlas-scan/a.png", "x");
  writeScratch("atlas-scan/b.png", "x");
  // Contains no empty line, so the text after a page name never offers another page; the cases put
  // the extra line feed between pages themselves.
  const std::string region = "size: 4,4\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nr\n  rotate: false\n";

  const struct {
    const char* name;
    std::string text;
    std::set<std::string> pages;
  } cases[] = {
      {"two pages", "\na.png\n" + region + "\nb.png\n" + region, {folder + "/a.png", folder + "/b.png"}},
      {"windows line ends", "\r\na.png\r\nsize: 4,4\r\n\r\nb.png\r\nsize: 4,4\r\n",
       {folder + "/a.png", folder + "/b.png"}},
      {"page on the first line", "a.png\n" + region, {}},
      {"page file missing", "\nmissing.png\n" + region + "\nb.png\n", {folder + "/b.png"}},
      {"last line without a line feed", "\n\na.png", {}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    const std::string atlas = writeScratch(std::string("atlas-scan/") + c.name + ".atlas", c.text);
    PreloadJsonResourceInfo result;
    EXPECT_TRUE(VoLayerJsonPreload::parseAtlasFile(atlas, &result)) << c.name;
    EXPECT_EQ(result.textures, c.pages) << c.name;
  }

  // A missing atlas still returns true and adds nothing, so the same result can be passed on to
  // the hero atlas and must then hold exactly one path.
  PreloadJsonResourceInfo result;
  EXPECT_TRUE(VoLayerJsonPreload::parseAtlasFile(folder + "/none.atlas", &result));
  EXPECT_TRUE(result.textures.empty());
  EXPECT_TRUE(VoLayerJsonPreload::parseAtlasFile(heroAtlas(), &result));
  EXPECT_EQ(result.textures, std::set<std::string>{fixture("hero.png")});
}

}  // namespace
}  // namespace skeleton_test
