#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/testing/GraphicsHarness.h"
#include "support/LogCapture.h"
#include "support/GLRequirement.h"

namespace markup_test {

inline const std::string kMarkupFixtures = std::string(POMEL_FIXTURES_DIR) + "/markup";
inline const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A running scene on the drawing harness (labels and images need GL) with the markup fixtures on
// the search paths and a capture of log lines.
class MarkupTest : public ::testing::Test {
 public:
  void SetUp() override {
    POMEL_REQUIRE_GL(gfx.ok());
    engine::FileUtils* files = engine::FileUtils::getInstance();
    savedSearchPaths = files->getSearchPaths();
    files->addSearchPath(kMarkupFixtures, true);
    logCapture.start();
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    gfx.step();
  }

  void TearDown() override {
    logCapture.stop();
    engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
  }

  // Whether some captured log line holds the text.
  bool logged(const std::string& text) { return logCapture.logged(text); }

  engine::GraphicsHarness gfx;
  engine::Scene* scene = nullptr;
  std::vector<std::string> savedSearchPaths;
  test_support::LogTextCapture logCapture;
};

}  // namespace markup_test
