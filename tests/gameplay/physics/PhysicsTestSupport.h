#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/testing/TestHarness.h"
#include "framework/VoLayer.h"
#include "gameplay/PhysicsLoader.h"

namespace physics_test {

constexpr const char* kShapes = "game/box2d/shapes.plist";

// A running scene on a harness, the shape fixtures on the search paths, and the log captured.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { boot(engine::TestHarness::Options{}); }

  void boot(const engine::TestHarness::Options& options) {
    harness_.reset();
    harness_ = std::make_unique<engine::TestHarness>(options);
    scene_ = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene_);
    harness_->step(1);
    auto* files = engine::FileUtils::getInstance();
    savedPaths_ = files->getSearchPaths();
    files->addSearchPath(std::string(POMEL_FIXTURES_DIR) + "/gameplay", true);
    PhysicsLoader::getInstance()->reset();
    engine::setLogSink([this](const engine::LogLine& line) {
      if (line.priority >= engine::LogPriority::WARN) warnings_.push_back(line.text);
    });
  }

  void TearDown() override {
    engine::setLogSink(nullptr);
    PhysicsLoader::getInstance()->reset();
    engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    harness_.reset();
  }

  // A framework layer of the given content size, at a position in `parent` (the scene if null).
  VoLayer* addNode(const engine::Vec2& position, const engine::Size& size,
                   engine::Node* parent = nullptr) {
    VoLayer* node = VoLayer::create();
    node->setContentSize(size);
    node->setPosition(position);
    (parent ? parent : scene_)->addChild(node);
    return node;
  }

  bool warned(const std::string& piece) const {
    for (const std::string& line : warnings_) {
      if (line.find(piece) != std::string::npos) return true;
    }
    return false;
  }

  std::unique_ptr<engine::TestHarness> harness_;
  engine::Scene* scene_ = nullptr;
  std::vector<std::string> savedPaths_;
  std::vector<std::string> warnings_;
};

}  // namespace physics_test
