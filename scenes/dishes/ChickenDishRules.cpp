#include "scenes/dishes/ChickenDishRules.h"

#include <algorithm>

int ChickenDishRules::dishType(const Chosen& chosen) {
  struct Pair {
    int first;
    int second;
    int type;
  };
  // Tried in this order: a choice that holds two pairs is the earlier one's.
  static constexpr Pair kPairs[] = {{1, 7, 1}, {8, 9, 2}, {4, 5, 3}, {6, 12, 4}, {3, 11, 5}};
  for (const Pair& pair : kPairs) {
    if (chosen[static_cast<size_t>(pair.first - 1)] && chosen[static_cast<size_t>(pair.second - 1)]) return pair.type;
  }
  return 0;
}

uint8_t ChickenDishRules::stirredOpacity(int strokes) {
  return static_cast<uint8_t>(std::clamp(strokes, 0, kStrokeCount) * 255 / kStrokeCount);
}
