// Every registered scene with its layout document missing: the child meets the scene's stand-in
// page, which names the document in the log and leads on by a tap as the scene would have.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "SceneClasses.h"
#include "shell/Common.h"
#include "shell/EmptyScene.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "support/SceneOnDocument.h"

namespace {

using scene_classes::sceneClassOf;
using test_support::GameHarness;
using test_support::LogCapture;
using test_support::ScopedSceneOnDocument;

// One row is one run of the parameterized test. The document name must stay absent from the pack,
// or the real scene would be built and the row would fail.
struct MissingDocumentCase {
  GameNumber scene;
  const char* document;  // a document the pack does not have
  GameNumber tapGoesTo;  // where a tap on the stand-in page leads; GAME_NONE: nowhere
};

const MissingDocumentCase kCases[] = {
    {GAME_P001, "game/json/no_such_salad.json", GAME_P051},
    {GAME_P002_01, "game/json/no_such_steak_board.json", GAME_P051},
    {GAME_P002_02, "game/json/p002_steak02_missing.json", GAME_P051},
    {GAME_P002_03, "game/json/no_such_steak_plate.json", GAME_P051},
    {GAME_P003_01, "game/json/p003_fish_01_missing.json", GAME_P051},
    {GAME_P003_02, "game/json/p003_fish_02_missing.json", GAME_P051},
    {GAME_P003_03, "game/json/p003_fish_03_missing.json", GAME_P051},
    {GAME_P004_01, "game/json/no_such_chicken.json", GAME_P051},
    {GAME_P004_02, "game/json/no_such_saute.json", GAME_P051},
    {GAME_P005_01, "game/json/no_such_tray.json", GAME_P051},
    {GAME_P005_02, "game/json/no_such_freezer.json", GAME_P051},
    {GAME_P005_03, "game/json/no_such_blender.json", GAME_P051},
    {GAME_P005_04, "game/json/no_such_counter.json", GAME_P051},
    {GAME_P006_01, "game/json/no_such_pastry.json", GAME_P051},
    {GAME_P006_02, "game/json/no_such_pastry_oven.json", GAME_P051},
    {GAME_P006_03, "game/json/no_such_pastry_plate.json", GAME_P051},
    {GAME_P007_01, "game/json/no_such_liver.json", GAME_P051},
    {GAME_P007_02, "game/json/no_such_pot.json", GAME_P051},
    {GAME_P007_03, "game/json/no_such_wok.json", GAME_P051},
    {GAME_P007_04, "game/json/no_such_plate.json", GAME_P051},
    {GAME_P008_01, "game/json/p008_missing.json", GAME_P051},
    {GAME_P008_02, "game/json/p008_missing_02.json", GAME_P051},
    {GAME_P008_03, "game/json/p008_snail_03_missing.json", GAME_P051},
    {GAME_P008_04, "game/json/p008_snail_04_missing.json", GAME_P051},
    {GAME_P009_01, "game/json/missing_soup_01.json", GAME_P051},
    {GAME_P009_02, "game/json/missing_soup_02.json", GAME_P051},
    {GAME_P009_03, "game/json/missing_soup_03.json", GAME_P051},
    {GAME_P009_04, "game/json/missing_soup_04.json", GAME_P051},
    {GAME_P010_01, "game/json/no_such_tart_bowl.json", GAME_P051},
    {GAME_P010_02, "game/json/no_such_tart_mould.json", GAME_P051},
    {GAME_P010_03, "game/json/no_such_tart_oven.json", GAME_P051},
    {GAME_P011, "game/json/no_such_lamp.json", GAME_P051},
    {GAME_P012, "game/json/no_such_tables.json", GAME_P051},
    {GAME_P013, "game/json/no_such_floor.json", GAME_P051},
    {GAME_P020, "game/json/no_such_lamp_steps.json", GAME_P051},
    {GAME_P021, "game/json/no_such_result.json", GAME_P051},
    {GAME_P031, "game/json/no_such_staff_room.json", GAME_P051},
    {GAME_P051, "game/json/no_such_restaurant.json", GAME_NONE},
    {GAME_P053, "game/json/no_such_book.json", GAME_P051},
    {GAME_P054, "game/json/no_such_story.json", GAME_P051},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the case
// type. Without it a failing row would be reported as raw bytes.
void PrintTo(const MissingDocumentCase& c, std::ostream* out) { *out << Common::getGameName(c.scene); }

class MissingDocument : public ::testing::TestWithParam<MissingDocumentCase> {};

TEST_P(MissingDocument, TheSceneIsItsStandInPageNamingTheDocumentAndATapLeadsOn) {
  const MissingDocumentCase& c = GetParam();
  const auto* scene = sceneClassOf(c.scene);
  ASSERT_NE(scene, nullptr);
  GameHarness game;
  // Must come before enterScene, which builds the scene. It is declared after the harness and so
  // is undone before the harness goes.
  ScopedSceneOnDocument missing(c.scene, scene->onOtherDocument, c.document);
  // Capturing starts before the scene is entered, since the message is written while the page is
  // being put in the scene's place.
  LogCapture log;
  game.enterScene(c.scene);
  auto* page = game.sceneAs<EmptyScene>();
  ASSERT_NE(page, nullptr) << "the stand-in page, not a scene without its document";
  // The page answers with the number of the scene it replaces: the page for GAME_P011 says
  // GAME_P011.
  EXPECT_EQ(page->getGameNumber(), c.scene);
  const std::string name = Common::getGameName(c.scene);
  // The whole sentence is matched, with the document's path in front and the scene's name in
  // quotes at the end, and it must appear exactly once.
  EXPECT_EQ(log.count(std::string(c.document) + " could not be built; the stand-in page \"" + name + "\""), 1);
  // Entering the scene may have left a request behind. After clearing, the last scene asked for is
  // GAME_NONE until the tap changes it, which is what the GAME_P051 row relies on.
  game.clearAsked();
  game.tapAt({680.f, 300.f});
  game.stepSeconds(0.1f);
  EXPECT_EQ(game.lastSceneAsked(), c.tapGoesTo);
}

// The scene's name becomes the end of the test's name, so gtest needs it to be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(EveryScene, MissingDocument, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return Common::getGameName(info.param.scene); });

// A scene registered later gets a row here; only the developer's test scene builds no document.
TEST(MissingDocumentTable, HoldsEveryRegisteredSceneThatBuildsADocument) {
  // The parameterized test runs just the rows it is given, so a scene without a row would go
  // unnoticed but for this check.
  scene_classes::expectARowForEveryScene(kCases);
}

}  // namespace
