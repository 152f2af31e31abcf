#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/Random.h"

// Random picks of the scenes, all drawn from the one random source.
class GameRandom {
 public:
  static bool randomBool();
  // A draw in 0..n-1, negated on a coin toss.
  static int randomInt(int n);
  // A point whose coordinates each lie in [min, max - 1] or in [-(max - 1), -min].
  static engine::Vec2 randomPostion(int min, int max);
  // Shuffles the list in place: each entry from the second on swaps with one at or before it,
  // drawn by rand() modulo the count so far, so one seed (or a rand() script) repeats the order.
  template <typename T>
  static void MakeRandomVector(std::vector<T>& list) {
    for (size_t i = 1; i < list.size(); ++i) {
      std::swap(list[i], list[static_cast<size_t>(engine::Random::rand()) % (i + 1)]);
    }
  }
};
