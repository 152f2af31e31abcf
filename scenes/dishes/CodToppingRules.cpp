/*
 * Names the toppings in index order, picks the one with the largest amount and finds a recipe
 * variant by searching a small table of dish and topping pairs.
 */
#include "scenes/dishes/CodToppingRules.h"

#include "scenes/dishes/CookingStep.h"

namespace CodToppingRules {

const std::array<const char*, kToppingCount> kToppingNodes = {"layer_lemon", "layer_tomato", "layer_fish",
                                                              "layer_water", "layer_pepper"};
const std::array<const char*, kToppingCount> kToppingNames = {"lemon", "tomato", "fish", "water", "pepper"};

int largestTopping(const std::array<float, kToppingCount>& amounts) { return CookingStep::largestLaterWins(amounts); }

int codVariant(int dishNumber, int topping) {
  struct Pair {
    int dish;
    int topping;
  };
  // Indexed by variant - 1; toppings counted from 0 (lemon) as on the board.
  static constexpr Pair kRecipes[] = {{3, 0}, {5, 2}, {2, 1}, {1, 3}, {4, 4}};
  // Dish 2 with topping 1 (tomato) matches the third row and gives 3; dish 2 with topping 0
  // matches no row and gives 0.
  for (int v = 0; v < 5; ++v) {
    if (kRecipes[v].dish == dishNumber && kRecipes[v].topping == topping) return v + 1;
  }
  return 0;
}

}  // namespace CodToppingRules
