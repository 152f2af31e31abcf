/*
 * Checks how scene records enter the registry and what it holds once the program runs. A PLoader
 * registers itself under its number when it is constructed, so the static test record below is
 * already there when the tests start, beside those of the game's scenes. The largest test walks
 * the whole map, creates the scenes, runs their preloaders and looks for the pictures of each
 * layout document in the texture cache. The last tests cover the translation between scene numbers
 * and names.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/PreloadJsonResourceInfo.h"
#include "document/VoLayerJsonPreload.h"
#include "engine/renderer/TextureCache.h"
#include "shell/Common.h"
#include "shell/PBase.h"
#include "shell/PLoader.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

engine::Node* createNothing(void*) { return nullptr; }
engine::Node* createOther(void*) { return nullptr; }
void preloadNothing() {}

// A number that no scene of the game uses, claimed by this program during static initialisation.
constexpr GameNumber kTestNumber = static_cast<GameNumber>(77);
PLoader s_testLoader(kTestNumber, &createNothing, &preloadNothing);

TEST(SceneRegistry, ARecordRegisteredAtLoadTimeIsFoundWithItsFunctions) {
  PLoader* loader = PLoader::getLoader(kTestNumber);
  // A fatal check, since the lines below dereference the pointer.
  ASSERT_EQ(loader, &s_testLoader);
  EXPECT_EQ(loader->getGameNumber(), kTestNumber);
  EXPECT_EQ(loader->getCreateSceneSelector(), &createNothing);
  EXPECT_EQ(loader->getAsyncLoadSceneSelector(), &preloadNothing);
}

TEST(SceneRegistry, NumbersWithoutASceneClassHaveNoRecord) {
  for (int number : {0, 32, 38, 39, 41, 42, 43, 44, 49, 50}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(PLoader::getLoader(static_cast<GameNumber>(number)), nullptr);
  }
}

TEST(SceneRegistry, ASecondRecordForARegisteredNumberLeavesTheFirstInForce) {
  test_support::LogCapture log;
  // The refused record is a local object that ends with this test, so the map must keep pointing
  // at the static one.
  PLoader second(kTestNumber, &createOther, &preloadNothing);
  EXPECT_EQ(PLoader::getLoader(kTestNumber), &s_testLoader);
  EXPECT_EQ(log.count("registered twice"), 1);
  ASSERT_FALSE(PLoader::getRefusedNumbers().empty());
  // The refusal can outlast this test, so the next one has to accept kTestNumber.
  EXPECT_EQ(PLoader::getRefusedNumbers().back(), kTestNumber);
}

TEST(SceneRegistry, NoSceneOfTheGameClaimsANumberTwice) {
  // Only this program's own second record below is refused.
  for (GameNumber number : PLoader::getRefusedNumbers()) EXPECT_EQ(number, kTestNumber);
}

// A scene whose preload leaves out the document it builds has that document read and its
// pictures decoded on the main thread, during the switch.
TEST(SceneRegistry, EverySceneIsPreloadedWithTheDocumentItBuilds) {
  test_support::GameHarness game;
  ASSERT_TRUE(PLoader::s_loaderMap);
  for (const auto& [number, loader] : *PLoader::s_loaderMap) {
    if (number == kTestNumber) continue;
    SCOPED_TRACE(Common::getGameName(number));
    // A scene that is not a PBase gives null here, and with it an empty document, so it is skipped
    // below.
    auto* scene = dynamic_cast<PBase*>(loader->getCreateSceneSelector()(nullptr));
    // Kept as text: the scene is freed with the frame.
    const std::string document = scene ? scene->getLayoutDocument() : "";
    if (document.empty()) continue;
    PreloadJsonResourceInfo needs;
    VoLayerJsonPreload::scanDocument(document, &needs);
    if (needs.textures.empty()) continue;
    // With the cache emptied, a picture found later was loaded by this scene's preloader and not
    // left over from an earlier scene or from creating this one.
    engine::TextureCache::getInstance()->removeAllTextures();
    loader->getAsyncLoadSceneSelector()();
    // The preloader's last result taken, and its pictures made into textures, a frame's share
    // at a time.
    ASSERT_TRUE(game.stepUntil([] {
      return VoLayerJsonPreload::getInstance()->getTaskCount() == 0 &&
             !engine::TextureCache::getInstance()->hasPendingLoads();
    }));
    for (const std::string& picture : needs.textures)
      EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(picture), nullptr)
          << document << ": " << picture;
  }
}

TEST(GameNames, NumbersAndNamesTranslateBothWays) {
  struct Row {
    int number;
    const char* name;
  };
  const Row named[] = {{1, "P001"},     {2, "P002_01"}, {31, "P010_03"}, {32, "P010_04"}, {36, "P020"},
                       {39, "main"},    {45, "P051"},   {47, "P054"},    {48, "test"},    {49, "P101"}};
  for (const Row& row : named) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Common::getGameName(static_cast<GameNumber>(row.number)), row.name);
    EXPECT_EQ(Common::getGameNumber(row.name), row.number);
  }
}

TEST(GameNames, NumbersWithoutANameArePrintedWithThreeDigits) {
  EXPECT_EQ(Common::getGameName(static_cast<GameNumber>(0)), "P000");
  EXPECT_EQ(Common::getGameName(static_cast<GameNumber>(50)), "P050");
  EXPECT_EQ(Common::getGameName(static_cast<GameNumber>(123)), "P123");
}

TEST(GameNames, TextsWithoutANameAreReadAsTheNumberAfterTheFirstLetter) {
  struct Row {
    const char* text;
    int number;
  };
  // Names are matched exactly before a number is read: "P054" is a name and gives 47, while "p054"
  // and "P054 " are not and give 54. Reading stops at the first character that can't belong to the
  // number, so "X12abc" gives 12, and a text without a number gives 0.
  const Row rows[] = {{"P099", 99}, {"", 0}, {"P", 0}, {"X12abc", 12}, {"P-3", -3}, {"p054", 54}, {"P054 ", 54}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Common::getGameNumber(row.text), row.number);
  }
}

}  // namespace
