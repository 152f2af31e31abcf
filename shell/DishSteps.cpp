/*
 * Keeps the order of the cooking steps in one table, a row for each dish, and answers the step
 * questions from it. A scene number is first turned into its row and column, and the next step is
 * read from the column after it. Unknown numbers give a place of -1, which the callers turn into
 * their own "no step" answer.
 */
#include "shell/DishSteps.h"

namespace {

// GAME_NONE fills the places of a shorter dish.
constexpr GameNumber kSteps[DishSteps::kDishCount][DishSteps::kMostSteps] = {
    {GAME_P001},
    {GAME_P002_01, GAME_P002_02, GAME_P002_03},
    {GAME_P003_01, GAME_P003_02, GAME_P003_03},
    {GAME_P004_01, GAME_P004_02},
    {GAME_P005_01, GAME_P005_02, GAME_P005_03, GAME_P005_04},
    {GAME_P006_01, GAME_P006_02, GAME_P006_03},
    {GAME_P007_01, GAME_P007_02, GAME_P007_03, GAME_P007_04},
    {GAME_P008_01, GAME_P008_02, GAME_P008_03, GAME_P008_04},
    {GAME_P009_01, GAME_P009_02, GAME_P009_03, GAME_P009_04},
    {GAME_P010_01, GAME_P010_02, GAME_P010_03},
};

struct Place {
  int dish = -1;
  int step = -1;
};

Place placeOf(GameNumber number) {
  // GAME_NONE also pads the short rows, so without this test it would be found in the first row as
  // a step.
  if (number == GAME_NONE) return {};
  for (int dish = 0; dish < DishSteps::kDishCount; ++dish) {
    for (int step = 0; step < DishSteps::kMostSteps; ++step) {
      if (kSteps[dish][step] == number) return {dish, step};
    }
  }
  return {};
}

}  // namespace

GameNumber DishSteps::firstStepOf(int dish) {
  if (dish < 0 || dish >= kDishCount) return GAME_P001;
  return kSteps[dish][0];
}

GameNumber DishSteps::nextStepAfter(GameNumber number) {
  const Place place = placeOf(number);
  if (place.dish < 0) return GAME_NONE;
  const int next = place.step + 1;
  // The bound is tested before the table is read: GAME_P005_04 is in the last column and has no
  // place after it, while GAME_P002_03 is followed by padding. Both lead to the result scene.
  if (next < kMostSteps && kSteps[place.dish][next] != GAME_NONE) return kSteps[place.dish][next];
  return kResultScene;
}

int DishSteps::dishOf(GameNumber number) { return placeOf(number).dish; }

bool DishSteps::isFirstStep(GameNumber number) {
  const Place place = placeOf(number);
  return place.dish >= 0 && place.step == 0;
}
