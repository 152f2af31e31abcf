#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/testing/GraphicsHarness.h"

namespace markup_test {

inline const std::string kMarkupFixtures = std::string(POMEL_FIXTURES_DIR) + "/markup";
inline const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A running scene on the drawing harness (labels and images need GL) with the markup fixtures on
// the search paths and a capture of log lines.
class MarkupTest : public ::testing::Test {
 public:
  void SetUp() override {
    if (!gfx.ok()) GTEST_SKIP() << "no headless GL";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    savedSearchPaths = files->getSearchPaths();
    files->addSearchPath(kMarkupFixtures, true);
    engine::setLogSink([this](const engine::LogLine& line) {
      std::lock_guard<std::mutex> lock(logMutex);
      logLines.push_back(line.text);
    });
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    gfx.step();
  }

  void TearDown() override {
    engine::setLogSink(nullptr);
    engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
  }

  bool logged(const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex);
    for (const std::string& line : logLines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  engine::GraphicsHarness gfx;
  engine::Scene* scene = nullptr;
  std::vector<std::string> savedSearchPaths;
  std::mutex logMutex;
  std::vector<std::string> logLines;
};

}  // namespace markup_test
