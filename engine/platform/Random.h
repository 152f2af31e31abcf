#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one random source of the process. Every draw of the engine and the game goes through the
// same Mersenne twister, so one seed fixes all of them. Game-thread only.
class Random {
 public:
  // Reseeds the source; the same seed repeats every later draw.
  static void seed(uint32_t value);
  // A draw from 0 to RAND_MAX inclusive, like std::rand.
  static int rand();
  // A float in [0, 1).
  static float uniform01();
  // An integer from min to max inclusive (the bounds may come in either order).
  static int randomInt(int min, int max);
  // A float between min and max.
  static float randomFloat(float min, float max);
  // The twister itself, for code that feeds it to a standard distribution.
  static std::mt19937& generator();
};

}  // namespace engine
