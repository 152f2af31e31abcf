/*
 * Checks the rules that pick the next scene when one ends. SceneFlow::targetOf is asked directly
 * where an exit leads, and the answers are held against the loader registry, a table of fixed
 * edges and the full chain of steps of each dish. What follows a dish also depends on the page
 * index kept in the GameSaveData singleton, so the tests set the page before they ask about that
 * rule. The last test goes further: it lets moveOn make the request and reads from the harness
 * which scene was asked for.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "shell/DishSteps.h"
#include "shell/GameSaveData.h"
#include "shell/PLoader.h"
#include "shell/SceneFlow.h"
#include "support/GameHarness.h"

namespace {

using test_support::GameHarness;

class SceneFlowTest : public ::testing::Test {
 protected:
  void setPage(int page) { GameSaveData::getInstance()->setPokedexPageIdx(page); }

  // Googletest builds a new fixture object for each test, so no harness is shared between them.
  GameHarness game;
};

bool isRegistered(GameNumber number) { return PLoader::getLoader(number) != nullptr; }

// Every target an edge can give from the scene: each dish for a chosen one, both sides of the
// after-dish rule.
std::vector<GameNumber> targetsOf(GameNumber from, const SceneFlow::Edge& edge) {
  std::vector<GameNumber> targets;
  if (edge.goes == SceneFlow::Goes::FirstStep) {
    for (int dish = 0; dish < DishSteps::kDishCount; ++dish) {
      targets.push_back(SceneFlow::targetOf(from, edge.exit, dish));
    }
  } else if (edge.goes == SceneFlow::Goes::AfterDish) {
    // -1 and 1 lie on the two sides of the rule: a page above 0 leads to the book, any other to
    // the restaurant. The loop leaves the page at 1 in the shared save data, so code that runs
    // after it can't count on the earlier page.
    for (int page : {-1, 1}) {
      GameSaveData::getInstance()->setPokedexPageIdx(page);
      targets.push_back(SceneFlow::targetOf(from, edge.exit));
    }
  } else {
    targets.push_back(SceneFlow::targetOf(from, edge.exit));
  }
  return targets;
}

TEST_F(SceneFlowTest, EveryExitOfEveryRegisteredSceneLeadsToARegisteredScene) {
  for (const SceneFlow::Edge& edge : SceneFlow::edges()) {
    // GAME_NONE as the origin marks an edge that holds for every scene, so there is no single
    // scene to look up.
    if (edge.from != GAME_NONE) {
      EXPECT_TRUE(isRegistered(edge.from)) << "edge from " << edge.from;
    }
  }
  int walked = 0;
  for (int number = GAME_NONE + 1; number <= GAME_P101; ++number) {
    const GameNumber from = static_cast<GameNumber>(number);
    if (!isRegistered(from)) continue;
    for (const SceneFlow::Edge& edge : SceneFlow::edges()) {
      if (edge.from != GAME_NONE && edge.from != from) continue;
      // The dish's next step is an exit of the cooking steps only.
      if (edge.goes == SceneFlow::Goes::NextStep && DishSteps::dishOf(from) < 0) {
        // Asking for the next step outside a dish must give GAME_NONE. The edge is then skipped,
        // because the registration check below would reject that answer.
        EXPECT_EQ(SceneFlow::targetOf(from, edge.exit), GAME_NONE) << from;
        continue;
      }
      for (GameNumber target : targetsOf(from, edge)) {
        EXPECT_TRUE(isRegistered(target))
            << "scene " << from << " exit " << static_cast<int>(edge.exit) << " leads to " << target;
        ++walked;
      }
    }
  }
  // Guards against loops that find no edge or no registered scene and so check nothing.
  EXPECT_GT(walked, 0);
  // The opening movie has no number: its exit is the one shared by every scene.
  EXPECT_EQ(SceneFlow::targetOf(GAME_NONE, SceneExit::MovieDone), GAME_P001);
}

TEST_F(SceneFlowTest, EachFixedEdgeLeadsWhereTheGameGoes) {
  struct Case {
    GameNumber from;
    SceneExit exit;
    GameNumber to;
  };
  const Case cases[] = {
      {GAME_P054, SceneExit::StoryDone, GAME_P051},      {GAME_NONE, SceneExit::MovieDone, GAME_P001},
      {GAME_P011, SceneExit::MiniGameDone, GAME_P051},   {GAME_P012, SceneExit::MiniGameDone, GAME_P051},
      {GAME_P013, SceneExit::MiniGameDone, GAME_P051},   {GAME_P020, SceneExit::MiniGameDone, GAME_P051},
      {GAME_P051, SceneExit::StaffEntry, GAME_P031},     {GAME_P051, SceneExit::LampEntry, GAME_P011},
      {GAME_P051, SceneExit::PuddleEntry, GAME_P012},    {GAME_P051, SceneExit::DirtEntry, GAME_P013},
      {GAME_P051, SceneExit::RecipeBookEntry, GAME_P053}, {GAME_P031, SceneExit::Home, GAME_P051},
      {GAME_P005_03, SceneExit::Home, GAME_P051},        {GAME_P012, SceneExit::Restart, GAME_P012},
      // Exits a scene does not have lead nowhere.
      {GAME_P031, SceneExit::MiniGameDone, GAME_NONE},   {GAME_P051, SceneExit::DishDone, GAME_NONE},
      {GAME_P021, SceneExit::StoryDone, GAME_NONE},      {GAME_P053, SceneExit::StaffEntry, GAME_NONE},
      {GAME_P021, SceneExit::StepDone, GAME_NONE},       {GAME_P011, SceneExit::DishChosen, GAME_NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SceneFlow::targetOf(c.from, c.exit), c.to) << "scene " << c.from << " exit " << static_cast<int>(c.exit);
  }
}

TEST_F(SceneFlowTest, EachDishIsPlayedStepByStepToTheResultFromTheRestaurantAndTheBook) {
  // Indexed by dish, with scenes given by number: dish 1 is {2, 3, 4}, where 2 is P002_01.
  // DishSteps::kDishCount must not exceed the ten chains here, as the lookup below has no bounds
  // check.
  const std::vector<std::vector<int>> chains = {
      {1},           {2, 3, 4},       {5, 6, 7},       {8, 9},           {10, 11, 12, 13},
      {14, 15, 16},  {17, 18, 19, 20}, {21, 22, 23, 24}, {25, 26, 27, 28}, {29, 30, 31},
  };
  for (GameNumber chooser : {GAME_P051, GAME_P053}) {
    for (int dish = 0; dish < DishSteps::kDishCount; ++dish) {
      SCOPED_TRACE(testing::Message() << "dish " << dish << " from " << chooser);
      std::vector<int> played;
      GameNumber step = SceneFlow::targetOf(chooser, SceneExit::DishChosen, dish);
      // A chain that loops would never reach the result, so the length ends the walk as well. With
      // <= the walk can record one step more than kMostSteps, which lets an overlong chain show up
      // in the comparison.
      while (step != GAME_P021 && step != GAME_NONE && played.size() <= DishSteps::kMostSteps) {
        played.push_back(step);
        step = SceneFlow::targetOf(step, SceneExit::StepDone);
      }
      EXPECT_EQ(played, chains[static_cast<size_t>(dish)]);
      EXPECT_EQ(step, GAME_P021);
    }
    // A dish index that is no dish starts the salad.
    EXPECT_EQ(SceneFlow::targetOf(chooser, SceneExit::DishChosen, 10), GAME_P001);
    // With dishes numbered 0 to 9, 10 and -1 are the first values outside on either side.
    EXPECT_EQ(SceneFlow::targetOf(chooser, SceneExit::DishChosen, -1), GAME_P001);
  }
}

TEST_F(SceneFlowTest, AfterADishDoneOrLeftTheBookWhileAPageIsOpenElseTheRestaurant) {
  // The change lies between 0 and 1: page 0 still counts as no open page.
  const std::pair<int, GameNumber> pages[] = {{-1, GAME_P051}, {0, GAME_P051}, {1, GAME_P053}, {7, GAME_P053}};
  for (const auto& [page, after] : pages) {
    SCOPED_TRACE(page);
    setPage(page);
    EXPECT_EQ(SceneFlow::afterDish(), after);
    EXPECT_EQ(SceneFlow::targetOf(GAME_P021, SceneExit::DishDone), after);
    // DishLeft follows the same rule from a cooking step, from a mini game and even from the book
    // itself.
    for (GameNumber left : {GAME_P001, GAME_P007_03, GAME_P011, GAME_P031, GAME_P053}) {
      EXPECT_EQ(SceneFlow::targetOf(left, SceneExit::DishLeft), after) << left;
    }
  }
}

TEST_F(SceneFlowTest, EachRestaurantEntryTakesItsExitAndTheGiftNone) {
  const std::pair<RestaurantEntry, SceneExit> entries[] = {
      {RestaurantEntry::Staff, SceneExit::StaffEntry},  {RestaurantEntry::Lamp, SceneExit::LampEntry},
      {RestaurantEntry::Puddle, SceneExit::PuddleEntry}, {RestaurantEntry::Dirt, SceneExit::DirtEntry},
      {RestaurantEntry::RecipeBook, SceneExit::RecipeBookEntry},
  };
  for (const auto& [entry, expected] : entries) {
    // Home is not expected in any row, so a call that returns true without writing the exit fails
    // the comparison below.
    SceneExit exit = SceneExit::Home;
    EXPECT_TRUE(SceneFlow::exitOfEntry(entry, &exit)) << static_cast<int>(entry);
    EXPECT_EQ(exit, expected) << static_cast<int>(entry);
  }
  // The null pointer means that a refused entry has to return false without writing an exit.
  for (int none : {0, 6, 7, -1}) {
    EXPECT_FALSE(SceneFlow::exitOfEntry(static_cast<RestaurantEntry>(none), nullptr)) << none;
  }
}

TEST_F(SceneFlowTest, MovingOnAsksTheSwitchForTheTargetAndNothingWithoutOne) {
  // Clears the requests made so far, so the empty list below speaks for this moveOn alone.
  game.clearAsked();
  EXPECT_FALSE(SceneFlow::moveOn(GAME_P031, SceneExit::MiniGameDone));
  game.step();
  EXPECT_TRUE(game.scenesAsked().empty());
  EXPECT_TRUE(SceneFlow::moveOn(GAME_P002_01, SceneExit::StepDone));
  game.step();
  EXPECT_EQ(game.lastSceneAsked(), GAME_P002_02);
}

}  // namespace
