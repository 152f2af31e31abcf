#pragma once

#include <array>
#include <cstdint>

// The sautéed chicken's rules that need no scene: which recipe the three side foods make, and how
// the stirring browns them.
class ChickenDishRules {
 public:
  // Side foods are tagged 1 to 12 across the three boards.
  static constexpr int kFoodCount = 12;
  // Ten pieces of a food go into the wok.
  static constexpr int kPiecesPerFood = 10;
  // The stirring is done after this many strokes; every third one smokes.
  static constexpr int kStrokeCount = 12;
  static constexpr int kSmokeEvery = 3;

  using Chosen = std::array<bool, kFoodCount>;
  // Whether a food tag is one of the twelve.
  static bool isFoodTag(int tag) { return tag >= 1 && tag <= kFoodCount; }
  // The dish type (1 to 5) of the first pair of foods that were both chosen, in a fixed order of
  // pairs; 0 when none was.
  static int dishType(const Chosen& chosen);
  // The cooked look of the side foods after that many strokes: a twelfth of full each.
  static uint8_t stirredOpacity(int strokes);
};
