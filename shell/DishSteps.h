#pragma once

#include "shell/GameNumber.h"

// The cooking steps of each dish in the order they are played, by dish index (0 salad, 1 steak,
// 2 cod, 3 chicken, 4 drink, 5 pastry, 6 goose liver, 7 snails, 8 onion soup, 9 tart), and the
// scene that follows the last step of every dish. The restaurant and the recipe book start a dish
// here and every step hands over through it, so a new step scene only fills in its class.
class DishSteps {
 public:
  static constexpr int kDishCount = 10;
  // The most steps a dish has.
  static constexpr int kMostSteps = 4;
  // Where every dish goes once its last step is done: the dish result.
  static constexpr GameNumber kResultScene = GAME_P021;

  // The first step of the dish; the salad for an index that is no dish.
  static GameNumber firstStepOf(int dish);
  // The step that follows the step, the dish result after a dish's last step, and GAME_NONE after
  // a number that is no cooking step.
  static GameNumber nextStepAfter(GameNumber number);
  // The dish the step cooks; -1 for a number that is no cooking step.
  static int dishOf(GameNumber number);
  // Whether the number is the step a dish starts with.
  static bool isFirstStep(GameNumber number);
};
