#include <gtest/gtest.h>

#include <map>

#include "shell/DishSteps.h"
#include "shell/PLoader.h"

namespace {

// Every dish's chain as the game plays it, written out number by number: the step each number
// leads to (37 is the dish result) and the dish it cooks.
struct Link {
  int next;
  int dish;
};
const std::map<int, Link> kChains = {
    {1, {37, 0}},                                                           // salad
    {2, {3, 1}},   {3, {4, 1}},   {4, {37, 1}},                             // steak
    {5, {6, 2}},   {6, {7, 2}},   {7, {37, 2}},                             // cod
    {8, {9, 3}},   {9, {37, 3}},                                            // chicken
    {10, {11, 4}}, {11, {12, 4}}, {12, {13, 4}}, {13, {37, 4}},             // drink
    {14, {15, 5}}, {15, {16, 5}}, {16, {37, 5}},                            // pastry
    {17, {18, 6}}, {18, {19, 6}}, {19, {20, 6}}, {20, {37, 6}},             // goose liver
    {21, {22, 7}}, {22, {23, 7}}, {23, {24, 7}}, {24, {37, 7}},             // snails
    {25, {26, 8}}, {26, {27, 8}}, {27, {28, 8}}, {28, {37, 8}},             // onion soup
    {29, {30, 9}}, {30, {31, 9}}, {31, {37, 9}},                            // tart
};

TEST(DishSteps, EveryNumberLeadsToItsDishsNextStepOrNowhere) {
  // One past the last number too; the tart's fourth number has a name but no step.
  for (int number = 0; number <= GAME_P101 + 1; ++number) {
    SCOPED_TRACE(number);
    const auto found = kChains.find(number);
    const GameNumber game = static_cast<GameNumber>(number);
    if (found == kChains.end()) {
      EXPECT_EQ(DishSteps::nextStepAfter(game), GAME_NONE);
      EXPECT_EQ(DishSteps::dishOf(game), -1);
      EXPECT_FALSE(DishSteps::isFirstStep(game));
    } else {
      EXPECT_EQ(DishSteps::nextStepAfter(game), found->second.next);
      EXPECT_EQ(DishSteps::dishOf(game), found->second.dish);
    }
  }
}

TEST(DishSteps, EachDishStartsAtTheFirstStepOfItsChainAndAnUnknownOneAtTheSalad) {
  const std::pair<int, int> cases[] = {{0, 1},   {1, 2},   {2, 5},   {3, 8},  {4, 10}, {5, 14},
                                       {6, 17},  {7, 21},  {8, 25},  {9, 29}, {10, 1}, {-1, 1}};
  for (const auto& [dish, first] : cases) {
    SCOPED_TRACE(dish);
    EXPECT_EQ(DishSteps::firstStepOf(dish), first);
    if (dish >= 0 && dish < DishSteps::kDishCount) {
      EXPECT_TRUE(DishSteps::isFirstStep(static_cast<GameNumber>(first)));
      EXPECT_EQ(DishSteps::dishOf(static_cast<GameNumber>(first)), dish);
    }
  }
  for (int later : {3, 4, 6, 7, 9, 11, 12, 13, 15, 16, 18, 19, 20, 22, 23, 24, 26, 27, 28, 30, 31}) {
    EXPECT_FALSE(DishSteps::isFirstStep(static_cast<GameNumber>(later))) << later;
  }
}

TEST(DishSteps, EveryStepAndTheResultCanBeSwitchedTo) {
  // A scene or its stand-in stands under every number a dish passes through.
  for (const auto& [number, link] : kChains) {
    EXPECT_NE(PLoader::getLoader(static_cast<GameNumber>(number)), nullptr) << number;
    EXPECT_NE(PLoader::getLoader(static_cast<GameNumber>(link.next)), nullptr) << link.next;
  }
}

}  // namespace
