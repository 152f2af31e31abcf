/*
 * Checks what the GL requirement macro does with and without GL, depending on the CI environment
 * variable. One helper sets the variable for a scope, and another runs the macro under a reporter
 * that catches its result, so that a skip or failure can be compared as a value instead of ending
 * the test.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/GLRequirement.h"

namespace {

// Sets CI (null: unset) while it lives, so the rest of the process keeps the machine's value.
class ScopedCI {
 public:
  explicit ScopedCI(const char* value) {
    // Copied into a string, because the pointer from getenv may not survive the setenv below.
    if (const char* now = std::getenv("CI")) saved_ = now;
    if (value) {
      setenv("CI", value, 1);
    } else {
      unsetenv("CI");
    }
  }
  ~ScopedCI() {
    // An empty optional means CI was not set, which is restored by unsetting it, not by an empty
    // value.
    if (saved_) {
      setenv("CI", saved_->c_str(), 1);
    } else {
      unsetenv("CI");
    }
  }

 private:
  std::optional<std::string> saved_;
};

// What a drawing fixture reports for a machine without GL.
testing::TestPartResult::Type resultWithoutGL(const char* ci) {
  ScopedCI scoped(ci);
  testing::TestPartResultArray results;
  {
    // Lives in its own block, so the check on the count below reports to the real test again.
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    // The lambda confines the macro's early return, so the code after it still runs.
    [] { POMEL_REQUIRE_GL(false); }();
  }
  EXPECT_EQ(results.size(), 1);
  // kSuccess is none of the types the callers expect, so a wrong count fails them too.
  return results.size() == 1 ? results.GetTestPartResult(0).type() : testing::TestPartResult::kSuccess;
}

TEST(GLRequirement, MissingGLSkipsLocallyAndFailsUnderCI) {
  EXPECT_EQ(resultWithoutGL(nullptr), testing::TestPartResult::kSkip);
  EXPECT_EQ(resultWithoutGL("false"), testing::TestPartResult::kSkip);
  EXPECT_EQ(resultWithoutGL("true"), testing::TestPartResult::kFatalFailure);
}

TEST(GLRequirement, AvailableGLLetsTheTestRun) {
  ScopedCI scoped("true");
  bool ran = false;
  [&ran] {
    POMEL_REQUIRE_GL(true);
    ran = true;
  }();
  EXPECT_TRUE(ran);
}

}  // namespace
