#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/GraphicsHarness.h"
#include "support/LogCapture.h"
#include "framework/VoBase.h"
#include "support/GLRequirement.h"

namespace hints_test {

using engine::Vec2;

inline const std::string kHintsFixtures = std::string(POMEL_FIXTURES_DIR) + "/hints";

// A running scene on the drawing harness (the images need GL), the hint fixtures ("game/common/...",
// "particles/...") and the shared placeholder image on the search paths, and a capture of log lines.
class HintsTest : public ::testing::Test {
 public:
  void SetUp() override {
    POMEL_REQUIRE_GL(gfx.ok());
    VoBase::globalMovingTouchId = -1;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    savedSearchPaths = files->getSearchPaths();
    files->addSearchPath(POMEL_RESOURCES_DIR, true);
    files->addSearchPath(kHintsFixtures, true);
    logCapture.start();
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    gfx.step();
  }

  void TearDown() override {
    logCapture.stop();
    engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    VoBase::globalMovingTouchId = -1;
  }

  // Whether some captured log line holds the text.
  bool logged(const std::string& text) { return logCapture.logged(text); }

  engine::GraphicsHarness gfx;
  engine::Scene* scene = nullptr;
  std::vector<std::string> savedSearchPaths;
  test_support::LogTextCapture logCapture;
};

}  // namespace hints_test
