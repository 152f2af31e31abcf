#pragma once

#include <cmath>
#include <concepts>
#include <cstdlib>
#include <limits>
#include <utility>

namespace engine {

// Numbers from files and answers become integers only through these. A plain cast of a real
// beyond the target's range (1e20, infinity, NaN) is undefined, and a narrowing cast of a wide
// integer wraps; these give the nearest end of the target's range instead, and 0 for NaN.

template <std::integral Int>
Int saturatingCast(double value) {
  if (std::isnan(value)) return 0;
  // The limits as reals: for 64 bits the top one rounds up to 2^63, itself out of range, so
  // anything at or above it saturates and everything below converts exactly.
  constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double high = static_cast<double>(std::numeric_limits<Int>::max());
  if (value <= low) return std::numeric_limits<Int>::min();
  if (value >= high) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

template <std::integral Int, std::integral From>
Int saturatingCast(From value) {
  if (std::cmp_less(value, std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  if (std::cmp_greater(value, std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

// A sum of two outside numbers (a position and a size) that stays within the type.
template <std::integral Int>
Int saturatingAdd(Int a, Int b) {
  Int sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

// A length measured on nodes (a size, a size times a scale, a place in a node) as whole pixels,
// for a texture, a capture or a grid read from a picture: truncated toward zero through the
// checked conversion, and 0 when it is not finite. Whatever takes the count refuses 0, and what
// lies beyond the largest texture.
inline int pixelCount(double length) { return std::isfinite(length) ? saturatingCast<int>(length) : 0; }

// The decimal integer a text starts with (blanks and a sign allowed), 0 when it starts with
// none; a number beyond the range of int saturates.
inline int parseIntSaturated(const char* text) {
  if (!text) return 0;
  const long long value = std::strtoll(text, nullptr, 10);
  return saturatingCast<int>(value);
}

}  // namespace engine
