#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"

using engine::Clock;
using engine::Random;

namespace {

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { Clock::useRealTime(); }
};

TEST_F(ClockTest, ManualTimeMovesOnlyWhenAdvanced) {
  Clock::useManualTime(5000);
  EXPECT_TRUE(Clock::isManual());
  EXPECT_EQ(Clock::milliseconds(), 5000);
  EXPECT_EQ(Clock::milliseconds(), 5000);

  struct Step {
    double seconds;
    int times;
    int64_t expected;
  };
  const Step steps[] = {
      {1.0 / 60.0, 60, 6000},   // sixty frames are one second, not 960 ms of truncated steps
      {0.0004, 1, 6000},        // part of a millisecond is kept, not yet shown
      {0.0006, 1, 6001},
      {-1.0, 1, 6001},          // time never runs backwards
      {0.5, 3, 7501},
  };
  for (const Step& s : steps) {
    for (int i = 0; i < s.times; ++i) Clock::advance(s.seconds);
    EXPECT_EQ(Clock::milliseconds(), s.expected) << s.seconds;
  }

  Clock::useManualTime(100000);
  EXPECT_EQ(Clock::milliseconds(), 100000);
}

TEST_F(ClockTest, RealTimeStartsWellAboveOneSecondAndNeverGoesBack) {
  Clock::useRealTime();
  EXPECT_FALSE(Clock::isManual());
  const int64_t first = Clock::milliseconds();
  EXPECT_GT(first, 100000);
  Clock::advance(10.0);  // advancing real time does nothing
  int64_t last = first;
  for (int i = 0; i < 1000; ++i) {
    const int64_t now = Clock::milliseconds();
    EXPECT_GE(now, last);
    last = now;
  }
}

TEST(RandomTest, OneSeedRepeatsEveryKindOfDraw) {
  auto draws = [] {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(Random::rand());
      out.push_back(Random::uniform01());
      out.push_back(Random::randomInt(-3, 3));
      out.push_back(Random::randomFloat(10.f, 20.f));
      out.push_back(static_cast<double>(Random::generator()()));
      out.push_back(std::uniform_int_distribution<int>(0, 99)(Random::generator()));
    }
    return out;
  };
  Random::seed(42);
  const std::vector<double> first = draws();
  Random::seed(42);
  EXPECT_EQ(draws(), first);
  Random::seed(43);
  EXPECT_NE(draws(), first);
}

TEST(RandomTest, DrawsStayInTheirRanges) {
  Random::seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int r = Random::rand();
    EXPECT_GE(r, 0);
    EXPECT_LE(r, RAND_MAX);
    const float u = Random::uniform01();
    EXPECT_GE(u, 0.f);
    EXPECT_LT(u, 1.f);
    const int n = Random::randomInt(3, 1);  // bounds in either order
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 3);
    seen.insert(n);
    const float f = Random::randomFloat(-2.f, 2.f);
    EXPECT_GE(f, -2.f);
    EXPECT_LE(f, 2.f);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));  // both ends are reachable
  EXPECT_EQ(Random::randomInt(5, 5), 5);
  // The whole int range neither overflows nor sticks to one half.
  std::set<int> halves;
  for (int i = 0; i < 200; ++i) halves.insert(Random::randomInt(INT_MIN, INT_MAX) < 0 ? 0 : 1);
  EXPECT_EQ(halves.size(), 2u);
}

}  // namespace

TEST(RandomTest, AScriptedRandGivesItsValuesInOrderThenTheTwisterAgain) {
  Random::seed(5);
  const int first = Random::rand();
  Random::seed(5);
  Random::scriptRand({7, 0, RAND_MAX, -1});
  EXPECT_EQ(Random::scriptedRandLeft(), 4u);
  EXPECT_EQ(Random::rand(), 7);
  EXPECT_EQ(Random::rand(), 0);
  EXPECT_EQ(Random::rand(), RAND_MAX);
  EXPECT_EQ(Random::rand(), RAND_MAX);  // a value outside the range is reduced into it
  EXPECT_EQ(Random::scriptedRandLeft(), 0u);
  // The script took no draw from the twister, so the seeded sequence picks up where it was.
  EXPECT_EQ(Random::rand(), first);

  Random::scriptRand({1, 2});
  Random::scriptRand({});
  EXPECT_EQ(Random::scriptedRandLeft(), 0u);
}

TEST(RandomTest, TheUnitDrawIsRandOverTwoToTheThirtyOneAndFollowsTheScript) {
  struct Case {
    int draw;
    double unit;
    float asFloat;
  };
  const std::vector<Case> cases = {
      {0, 0.0, 0.f},
      {1 << 29, 0.25, 0.25f},
      {1 << 30, 0.5, 0.5f},
      {(1 << 30) - 1, 0.49999999953433871, 0.5f},  // a float of it rounds onto the half
      {RAND_MAX, 0.99999999953433871, 1.f},       // below 1, yet 1 as a float
  };
  for (const Case& c : cases) {
    Random::scriptRand({c.draw});
    const double unit = Random::randUnit();
    EXPECT_DOUBLE_EQ(unit, c.unit) << c.draw;
    EXPECT_LT(unit, 1.0) << c.draw;
    EXPECT_EQ(static_cast<float>(unit), c.asFloat) << c.draw;
    // The float of the draw is what the float of rand() times 2^-31 always was.
    EXPECT_EQ(static_cast<float>(unit), static_cast<float>(c.draw) * (1.f / 2147483648.f)) << c.draw;
  }
  EXPECT_EQ(Random::scriptedRandLeft(), 0u);
  Random::seed(11);
  const int draw = Random::rand();
  Random::seed(11);
  EXPECT_EQ(Random::randUnit(), static_cast<double>(draw) / 2147483648.0);
}
