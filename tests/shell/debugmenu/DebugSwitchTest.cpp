/*
 * Checks what the global DEBUG_APP flag changes in running scenes. With the flag on, scenes carry
 * the "Show Menu" and "Restart" buttons and the restaurant's more-games button opens the test
 * menu; with it off, the buttons are absent and that same click sends a dialog request to the
 * platform. The flag is set before the harness is built, and scenes are then entered, tapped and
 * stepped.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/VoButton.h"
#include "platform/JavaBridge.h"
#include "platform/KuPopupMenu.h"
#include "shell/Common.h"
#include "shell/Loading.h"
#include "shell/PBase.h"
#include "support/GameHarness.h"

namespace {

using test_support::GameHarness;

constexpr int kMoreGamesTag = 125;
constexpr int kMoreGamesDialogAction = 25;

// The debug switch as a developer's host sets it, for the life of the object.
struct DebugSwitch {
  explicit DebugSwitch(bool on) { DEBUG_APP = on; }
  // Goes back to false and not to the earlier value, so the flag must be off outside these
  // objects.
  ~DebugSwitch() { DEBUG_APP = false; }
};

TEST(DebugSwitch, OnEveryScenesShowMenuButtonOpensTheTestMenuWhichReachesTheLampRepair) {
  // Declared before the harness, so the flag is set before the game starts and is reset only after
  // the game is gone.
  DebugSwitch on(true);
  GameHarness game;
  ASSERT_NE(game.enterScene(GAME_P053), nullptr);
  ASSERT_NE(game.findNode("Restart"), nullptr);
  ASSERT_TRUE(game.tapNode("Show Menu"));
  game.stepSeconds(0.7f);
  ASSERT_NE(game.findNode("Test Menu"), nullptr);
  ASSERT_TRUE(game.tapNode(Common::getGameName(GAME_P011)));
  EXPECT_EQ(game.lastSceneAsked(), GAME_P011);
  ASSERT_NE(game.waitForScene(GAME_P011), nullptr);
  // The scene reached has its own pair of debug buttons; Restart builds it again.
  game.clearAsked();
  ASSERT_TRUE(game.tapNode("Restart"));
  EXPECT_EQ(game.lastSceneAsked(), GAME_P011);
  EXPECT_NE(game.waitForScene(GAME_P011), nullptr);
}

TEST(DebugSwitch, TheRestaurantsMoreGamesButtonOpensTheTestMenuOnlyWhileItIsOn) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    DebugSwitch debug(on);
    GameHarness game;
    JavaBridge::setAnswer(79, "1");
    auto* scene = dynamic_cast<PBase*>(game.enterScene(GAME_P051));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->popupMenu, nullptr);
    VoButton* moreGames = scene->popupMenu->getButtonByTag(kMoreGamesTag);
    ASSERT_NE(moreGames, nullptr);
    JavaBridge::clearRequests();
    // Calling the handler directly spares the test from opening the popup menu and tapping the
    // button.
    scene->onPopupMenuClick(moreGames, nullptr);
    game.stepSeconds(0.7f);
    EXPECT_EQ(game.findNode("Test Menu") != nullptr, on);
    EXPECT_EQ(JavaBridge::lastRequest(kMoreGamesDialogAction) != nullptr, !on);
    EXPECT_EQ(game.findNode("Show Menu") != nullptr, on);
  }
}

TEST(DebugSwitch, OffNoSceneHasTheDebugButtons) {
  GameHarness game;
  for (GameNumber number : {GAME_P053, GAME_P011}) {
    SCOPED_TRACE(Common::getGameName(number));
    ASSERT_NE(game.enterScene(number), nullptr);
    EXPECT_EQ(game.findNode("Show Menu"), nullptr);
    EXPECT_EQ(game.findNode("Restart"), nullptr);
  }
}

}  // namespace
