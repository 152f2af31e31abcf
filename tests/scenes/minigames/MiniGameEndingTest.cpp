/*
 * Checks what is stored and which analytics events go out when a mini game finishes. Each case
 * sets up the saved values, clears the recorded requests, calls the ending directly and then reads
 * the save data and the events back. The last two tests tie this to its neighbours: dishes share
 * the finished-game counter, and entering a mini game stores the label and key that the finish
 * event needs.
 */
#include "scenes/minigames/MiniGameEnding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniGameSupport.h"
#include "scenes/minigames/P011.h"
#include "scenes/records/DishGrading.h"
#include "support/GameHarness.h"

using test_support::GameHarness;
using namespace minigame_test;

namespace {

// An event goes out when the new count is a listed round number, so 4 finished games before this
// one send game_5. After 90 they stop: 99 becomes 100 without an event, though the count is still
// saved.
TEST(MiniGameEnding, TheRoundCountsOfFinishedGamesSendTheirEventsAndTheCountGoesOnRising) {
  const struct {
    int before;
    const char* event;  // null: none
  } cases[] = {
      {0, nullptr},     {3, nullptr},     {4, "game_5"},   {9, "game_10"}, {19, "game_20"},
      {89, "game_90"},  {90, nullptr},    {94, nullptr},   {99, nullptr},  {109, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    // A fresh game for each case keeps counts from adding up; the into-game count is expected to
    // be 1 every time.
    GameHarness game;
    // With 0 the key is left unwritten, so that case also covers a first run with no stored count.
    if (c.before > 0) settings()->setIntegerForKey("playGameCount", c.before);
    JavaBridge::clearRequests();
    MiniGameEnding::recordMiniGameFinished(nullptr);
    EXPECT_EQ(game.savedInt("playGameCount"), c.before + 1);
    EXPECT_TRUE(save()->getIsMiniGameDone());
    EXPECT_EQ(save()->getIntoGameCount(), 1);
    std::vector<std::string> rounds;
    for (const std::string& e : analytics()) {
      // The underscore matters: gameFinish_ events do not start with game_ and stay out of the
      // list.
      if (e.rfind("game_", 0) == 0) rounds.push_back(e);
    }
    if (c.event) {
      EXPECT_EQ(rounds, std::vector<std::string>{c.event});
    } else {
      EXPECT_TRUE(rounds.empty());
    }
  }
}

TEST(MiniGameEnding, TheFinishEventNeedsBothTheEntryLabelAndTheAnalyticsKey) {
  const struct {
    const char* label;
    const char* key;
    bool sent;
  } cases[] = {
      {"dish", "p013_hygiene", true},
      {"", "p013_hygiene", false},
      {"dish", "", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + "/" + c.key);
    GameHarness game;
    save()->setGameUmengLabel(c.label);
    save()->setGameUmengName(c.key);
    JavaBridge::clearRequests();
    MiniGameEnding::recordMiniGameFinished(nullptr);
    int finishes = 0;
    // Counting by prefix as well as by the full text catches a finish event sent with an empty
    // label or key, which the exact match alone would miss.
    for (const std::string& e : analytics()) finishes += e.rfind("gameFinish_", 0) == 0;
    EXPECT_EQ(finishes, c.sent ? 1 : 0);
    EXPECT_EQ(countOf(analytics(), "gameFinish_dish,p013_hygiene"), c.sent ? 1 : 0);
  }
}

TEST(MiniGameEnding, ADishAndAMiniGameAdvanceTheSameCounter) {
  GameHarness game;
  DishGrading::countFinishedGame();
  MiniGameEnding::recordMiniGameFinished(nullptr);
  DishGrading::countFinishedGame();
  // Dish, mini game, dish: three calls through two classes give 3 under one key.
  EXPECT_EQ(game.savedInt("playGameCount"), 3);
}

TEST(MiniGameEnding, AMiniGamesEntranceKeepsItsLabelWithItsKey) {
  GameHarness game;
  test_support::ScopedSceneRegistration restaurant{GAME_P051, &test_support::StandInScene<GAME_P051>::create,
                                                   &test_support::StandInScene<GAME_P051>::preload};
  // The label starts empty, so the value found after entering the scene was set by that entrance.
  EXPECT_EQ(save()->getGameUmengLabel(), "");
  JavaBridge::clearRequests();
  ASSERT_NE(game.enterScene(GAME_P011), nullptr);
  EXPECT_EQ(save()->getGameUmengName(), "p011_repair");
  EXPECT_EQ(save()->getGameUmengLabel(), "dish");
  EXPECT_EQ(countOf(analytics(), "gameIn_dish,p011_repair"), 1);
}

}  // namespace
