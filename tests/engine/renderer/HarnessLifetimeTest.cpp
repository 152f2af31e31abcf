#include <gtest/gtest.h>

#include "engine/testing/GraphicsHarness.h"

TEST(GraphicsHarnessLifetime, ExplicitTearDownThenDestructionIsSafe) {
  engine::GraphicsHarness harness;
  harness.step(1);
  harness.tearDown();
  // The destructor runs after the director has dropped the view; it must not touch it again.
}
