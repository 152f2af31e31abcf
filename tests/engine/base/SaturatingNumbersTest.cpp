/*
 * Checks that reals, wide integers and texts land within the target type instead of wrapping or
 * going through an undefined conversion. The larger tests walk a table of inputs with their
 * expected results. Fractions are cut toward zero, NaN becomes 0, and finite values out of range
 * stop at the nearer end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/base/SaturatingNumbers.h"
#include "engine/base/Value.h"

namespace {

using engine::Value;

TEST(SaturatingNumbers, RealsBeyondTheRangeGiveItsEndsAndNanGivesZero) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int asInt;
    uint8_t asByte;
    int64_t asWide;
  };
  // The last two rows sit on the edges: 2147483647.5 loses only its fraction as an int64_t, while
  // 9223372036854775808.0 is 2^63, one more than INT64_MAX, and must already saturate.
  const Case cases[] = {
      {0.0, 0, 0, 0},
      {-0.9, 0, 0, 0},
      {42.7, 42, 42, 42},
      {-42.7, -42, 0, -42},
      {1e20, INT_MAX, 255, INT64_MAX},
      {-1e20, INT_MIN, 0, INT64_MIN},
      {inf, INT_MAX, 255, INT64_MAX},
      {-inf, INT_MIN, 0, INT64_MIN},
      {std::nan(""), 0, 0, 0},
      {2147483647.5, INT_MAX, 255, 2147483647},
      {9223372036854775808.0, INT_MAX, 255, INT64_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(engine::saturatingCast<int>(c.value), c.asInt);
    EXPECT_EQ(engine::saturatingCast<uint8_t>(c.value), c.asByte);
    EXPECT_EQ(engine::saturatingCast<int64_t>(c.value), c.asWide);
  }
}

TEST(SaturatingNumbers, WideIntegersAndSumsSaturateInsteadOfWrapping) {
  EXPECT_EQ(engine::saturatingCast<int>(99999999999LL), INT_MAX);
  EXPECT_EQ(engine::saturatingCast<int>(-99999999999LL), INT_MIN);
  EXPECT_EQ(engine::saturatingCast<int>(ULLONG_MAX), INT_MAX);
  // -1 lies below the unsigned range and stops at 0, where a plain cast would give UINT_MAX.
  EXPECT_EQ(engine::saturatingCast<unsigned>(-1), 0u);
  EXPECT_EQ(engine::saturatingCast<int>(-5LL), -5);
  EXPECT_EQ(engine::saturatingAdd(INT_MAX, 1), INT_MAX);
  EXPECT_EQ(engine::saturatingAdd(INT_MIN, -1), INT_MIN);
  EXPECT_EQ(engine::saturatingAdd(2000000000, 2000000000), INT_MAX);
  EXPECT_EQ(engine::saturatingAdd(-7, 3), -4);
}

TEST(SaturatingNumbers, TextsReadTheirLeadingNumberAndSaturate) {
  struct Case {
    const char* text;
    int value;
  };
  // Leading blanks and a sign are accepted, reading stops at the first character that is no digit,
  // and a text without a leading number gives 0.
  const Case cases[] = {{"12abc", 12},        {"  -3", -3},           {"x", 0}, {"", 0},
                        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"+7", 7}};
  for (const Case& c : cases) EXPECT_EQ(engine::parseIntSaturated(c.text), c.value) << c.text;
  EXPECT_EQ(engine::parseIntSaturated(nullptr), 0);
}

TEST(SaturatingNumbers, ValueAsIntOfOutsideNumbersStaysInRange) {
  EXPECT_EQ(Value(1e20).asInt(), INT_MAX);
  EXPECT_EQ(Value(-1e20f).asInt(), INT_MIN);
  EXPECT_EQ(Value(std::nan("")).asInt(), 0);
  EXPECT_EQ(Value("99999999999").asInt(), INT_MAX);
  EXPECT_EQ(Value("-12.9").asInt(), -12);
  EXPECT_EQ(Value(3.99).asInt(), 3);
}

}  // namespace

TEST(SaturatingNumbers, LengthsOnNodesBecomeWholePixelsAndNothingForNoNumber) {
  struct Case {
    double length;
    int pixels;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Unlike in saturatingCast<int>, an infinite length counts as no number and gives 0, while the
  // finite 1e30 still saturates.
  const Case cases[] = {{300.7, 300}, {0.4, 0}, {-2.5, -2}, {1e30, INT_MAX}, {-1e30, INT_MIN},
                        {inf, 0},     {-inf, 0}, {std::nan(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(engine::pixelCount(c.length), c.pixels) << c.length;
}
