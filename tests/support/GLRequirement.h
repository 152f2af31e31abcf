#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace test_support {

// Whether a missing GL context must fail the drawing tests: on the build machines (CI=true) a
// skip would let the suite pass with nothing drawn.
inline bool glIsRequired() {
  const char* ci = std::getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}

}  // namespace test_support

// Leaves the calling test (or set-up) when `available` is false: skipped on a machine without GL,
// failed under CI=true.
#define POMEL_REQUIRE_GL(available)                                         \
  do {                                                                      \
    if (!(available)) {                                                     \
      if (test_support::glIsRequired()) FAIL() << "no GL context under CI"; \
      GTEST_SKIP() << "no GL";                                              \
    }                                                                       \
  } while (0)
