#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestHarness.h"
#include "support/LogCapture.h"

namespace format_test {

using test_support::LogCapture;

// A running scene with the test fixtures on the search paths, so that documents name their files
// as "framework/cup.png" or "document/nested_inner.json".
class FormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    savedPaths_ = files->getSearchPaths();
    files->addSearchPath(POMEL_FIXTURES_DIR, true);
    VoSkeletonDataCache::getInstance()->removeAllSkeletonData();
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    harness.step(1);
    scene = harness.runningScene();
    ASSERT_NE(scene, nullptr);
  }
  void TearDown() override {
    engine::AutoreleasePool::getInstance()->clear();
    VoSkeletonDataCache::getInstance()->removeAllSkeletonData();
    engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
  }

  // Builds the document text into a layer of the given format class, added to the running scene.
  template <typename Layer>
  Layer* buildAs(const std::string& text, const char* file = "inline.json") {
    JsonItem json = JsonItem::parse(text);
    Layer* layer = Layer::create();
    EXPECT_NE(layer, nullptr);
    if (!layer) return nullptr;
    EXPECT_TRUE(layer->initFromJson(&json, file));
    scene->addChild(layer);
    return layer;
  }

  engine::TestHarness harness;
  engine::Node* scene = nullptr;

 private:
  std::vector<std::string> savedPaths_;
};

}  // namespace format_test
