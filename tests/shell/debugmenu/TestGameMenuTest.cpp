/*
 * Checks the debug menu as it stands over a running scene. The fixture enters a scene, sets a
 * score, shows the menu and steps past its zoom, so each test starts with a menu that takes taps.
 * The tests then look items up by game name and watch whether Loading begins a scene switch.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/TestGameMenu.h"
#include "support/GameHarness.h"

namespace {

using test_support::GameHarness;

// The menu shown over a running scene, its zoom finished.
class DebugMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(game.enterScene(GAME_P053), nullptr);
    // A score other than 0 lets the first test see that showing the menu resets it.
    GameSaveData::getInstance()->setScore(40);
    TestGameMenu::show();
    game.stepSeconds(0.7f);
  }
  GameHarness game;
};

TEST_F(DebugMenu, TheTitleEveryItemAndBackAreOnScreen) {
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 0);
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  std::vector<std::string> names = {"Test Menu", "Back"};
  // The items are the game numbers 1 to 48; number 49 must have no item, which is checked after
  // the loop.
  for (int i = 1; i <= 48; ++i) names.push_back(Common::getGameName(static_cast<GameNumber>(i)));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    engine::Node* node = game.findNode(name);
    ASSERT_NE(node, nullptr);
    const engine::Vec2 point = GameHarness::worldPoint(node);
    EXPECT_GT(point.x, 0.f);
    EXPECT_LT(point.x, win.width);
    EXPECT_GT(point.y, 0.f);
    EXPECT_LT(point.y, win.height);
  }
  EXPECT_EQ(game.findNode(Common::getGameName(static_cast<GameNumber>(49))), nullptr);
}

TEST_F(DebugMenu, ItemsWithASceneGoThereAndTheOthersDoNothing) {
  for (const char* name : {"P010_04", "P022", "main", "P032", "P035"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(game.tapNode(name));
    // These items do have a button that takes the tap, but no scene change may start from it.
    EXPECT_FALSE(Loading::isSwitching());
  }
  ASSERT_TRUE(game.tapNode("test"));
  EXPECT_EQ(game.lastSceneAsked(), GAME_TEST);
  EXPECT_NE(game.waitForScene(GAME_TEST), nullptr);
}

TEST_F(DebugMenu, BackClosesTheMenu) {
  ASSERT_TRUE(game.tapNode("Back"));
  game.stepSeconds(1.f);
  EXPECT_EQ(game.findNode("Test Menu"), nullptr);
  EXPECT_FALSE(Loading::isSwitching());
}

}  // namespace
