// A scene whose layout document is damaged cannot be played: the child meets its named stand-in
// page instead, and the page leads on by a tap and by the back key.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "platform/JavaBridge.h"
#include "shell/EmptyScene.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using test_support::GameHarness;
using test_support::LogCapture;

const engine::Vec2 kPageMiddle(680.f, 300.f);

EmptyScene* runningPage(const GameHarness& game, GameNumber number) {
  auto* page = game.sceneAs<EmptyScene>();
  return page && page->getGameNumber() == number ? page : nullptr;
}

TEST(DamagedScenes, ACutStoryIsItsStandInPageAndATapGoesOnToTheRestaurant) {
  GameHarness::Options options;
  options.launch = true;
  GameHarness game(options);
  LogCapture log;
  ASSERT_TRUE(game.useCutFile("game/json/p054_story.json"));
  ASSERT_TRUE(game.stepUntil([&] { return runningPage(game, GAME_P054) != nullptr; }, 5.f));
  EXPECT_EQ(log.count("game/json/p054_story.json could not be built; the stand-in page \"P054\" is shown instead"), 1);
  // The page waits for the child, as the story would not have.
  game.stepSeconds(10.f);
  EXPECT_TRUE(game.scenesAsked().empty());
  game.tapAt(kPageMiddle);
  EXPECT_TRUE(game.wasSoundAsked("Common:button"));
  ASSERT_NE(game.waitForScene(GAME_P051, 20.f), nullptr);
  EXPECT_EQ(game.sceneAs<EmptyScene>(), nullptr) << "the restaurant itself, not a stand-in";
}

struct PageCase {
  const char* name;
  GameNumber scene;
  const char* cutDocument;  // null: a scene without its own source yet
  int recipeBookPage;       // the book's page the dish was started from; -1 from the restaurant
  GameNumber tapGoesTo;     // GAME_NONE: the tap leads nowhere
  GameNumber backGoesTo;    // GAME_NONE: no switch
  bool backExits;           // the back key asks the platform to end the app
};

const PageCase kPages[] = {
    {"story", GAME_P054, "game/json/p054_story.json", -1, GAME_P051, GAME_NONE, true},
    {"restaurant", GAME_P051, "game/json/p051_scene.json", -1, GAME_NONE, GAME_NONE, true},
    {"cod step", GAME_P003_01, "game/json/p003_fish_01.json", -1, GAME_P051, GAME_P051, false},
    {"cod step from the book", GAME_P003_01, "game/json/p003_fish_01.json", 2, GAME_P053, GAME_P053, false},
    {"dish result", GAME_P021, "game/json/p021_finish.json", -1, GAME_P051, GAME_NONE, false},
    {"recipe book", GAME_P053, "game/json/p053_pokedex.json", -1, GAME_P051, GAME_P051, false},
    {"lamp repair", GAME_P011, "game/json/p011_repair.json", -1, GAME_P051, GAME_P051, false},
    {"cleaning", GAME_P013, "game/json/p013_hygiene.json", -1, GAME_P051, GAME_P051, false},
    {"table arrangement", GAME_P012, "game/json/p012_arrangement.json", -1, GAME_P051, GAME_P051, false},
};

// Reaches the scene through the real switch with its document cut in half.
EmptyScene* openPage(GameHarness& game, const PageCase& c) {
  if (c.cutDocument && !game.useCutFile(c.cutDocument)) return nullptr;
  GameSaveData::getInstance()->setPokedexPageIdx(c.recipeBookPage);
  game.enterScene(c.scene);
  return runningPage(game, c.scene);
}

TEST(DamagedScenes, TheStandInPageOfADamagedSceneLeadsOnByATap) {
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.name);
    GameHarness game;
    LogCapture log;
    ASSERT_NE(openPage(game, c), nullptr);
    if (c.cutDocument) {
      EXPECT_EQ(log.count(std::string(c.cutDocument) + " could not be built; the stand-in page"), 1);
    }
    game.clearAsked();
    game.tapAt(kPageMiddle);
    game.stepSeconds(0.1f);
    EXPECT_EQ(game.lastSceneAsked(), c.tapGoesTo);
    if (c.tapGoesTo != GAME_NONE) {
      EXPECT_NE(game.waitForScene(c.tapGoesTo, 20.f), nullptr);
    }
  }
}

TEST(DamagedScenes, TheStandInPageOfADamagedSceneTakesTheBackKeyAsTheSceneWould) {
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.name);
    GameHarness game;
    ASSERT_NE(openPage(game, c), nullptr);
    game.clearAsked();
    JavaBridge::clearRequests();
    game.pressBack();
    game.stepSeconds(0.1f);
    EXPECT_EQ(game.lastSceneAsked(), c.backGoesTo);
    EXPECT_EQ(JavaBridge::lastRequest(16) != nullptr, c.backExits);
  }
}

}  // namespace
