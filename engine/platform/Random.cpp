#include "engine/platform/Random.h"

#include <cstdlib>
#include <deque>
#include <utility>

namespace engine {

static_assert(RAND_MAX == 0x7fffffff, "rand() draws assume a 31-bit RAND_MAX");

std::mt19937& Random::generator() {
  static std::mt19937 twister;  // default seed until the game seeds it: runs repeat
  return twister;
}

static std::deque<int>& script() {
  static std::deque<int> pending;
  return pending;
}

void Random::seed(uint32_t value) { generator().seed(value); }

int Random::rand() {
  std::deque<int>& pending = script();
  if (!pending.empty()) {
    const int value = pending.front();
    pending.pop_front();
    return value & RAND_MAX;
  }
  return static_cast<int>(generator()() >> 1);
}

void Random::scriptRand(std::vector<int> draws) { script().assign(draws.begin(), draws.end()); }

size_t Random::scriptedRandLeft() { return script().size(); }

double Random::randUnit() { return static_cast<double>(rand()) / 2147483648.0; }

float Random::uniform01() {
  // 24 bits fill a float's mantissa exactly, so the result can never round up to 1.
  return static_cast<float>(generator()() >> 8) * (1.0f / 16777216.0f);
}

int Random::randomInt(int min, int max) {
  if (min > max) std::swap(min, max);
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  // Rejection keeps every value equally likely; the bound is the largest multiple of span.
  const uint64_t limit = (0x100000000ull / span) * span;
  uint64_t draw;
  do {
    draw = generator()();
  } while (draw >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float Random::randomFloat(float min, float max) { return min + (max - min) * uniform01(); }

}  // namespace engine
