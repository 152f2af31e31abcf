#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

// The one random source of the process. Every draw of the engine and the game goes through the
// same Mersenne twister, so one seed fixes all of them. Game-thread only.
class Random {
 public:
  // Reseeds the source; the same seed repeats every later draw.
  static void seed(uint32_t value);
  // A draw from 0 to RAND_MAX inclusive, like std::rand.
  static int rand();
  // A float in [0, 1), from the twister (a scripted rand() does not reach it).
  static float uniform01();
  // rand() divided by 2^31: a draw in [0, 1) that a rand() script decides. Taken as a float it is
  // the float of rand() times 2^-31 exactly, which rounds up to 1 for the topmost draws.
  static double randUnit();
  // An integer from min to max inclusive (the bounds may come in either order).
  static int randomInt(int min, int max);
  // A float between min and max.
  static float randomFloat(float min, float max);
  // The twister itself, for code that feeds it to a standard distribution.
  static std::mt19937& generator();

  // For tests of code whose outcome hangs on exact draws: the next calls of rand() give these
  // values in order (each reduced into 0..RAND_MAX), then the twister takes over again. A new
  // script replaces what is left of the old one; an empty one ends it. The other draws stay on
  // the twister.
  static void scriptRand(std::vector<int> draws);
  // How many scripted rand() values have not been drawn yet.
  static size_t scriptedRandLeft();
};

}  // namespace engine
