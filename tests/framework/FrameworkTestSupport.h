#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Clock.h"
#include "engine/testing/TestHarness.h"
#include "framework/VoBase.h"
#include "framework/VoLayer.h"

namespace framework_test {

using engine::Vec2;

// A minimal framework sprite for these tests: an engine sprite with the mixin, hit over its
// content rectangle, that records the pressed-look suffix calls.
class TestSprite : public engine::Sprite, public VoBase {
 public:
  static TestSprite* create() { return engine::createAutoreleased<TestSprite>(); }
  TestSprite() { setVoInstanceType(1); }
  bool init() override {
    if (!engine::Sprite::init()) return false;
    setTextureRect(engine::Rect(0, 0, 50, 50));
    return true;
  }
  void onEnter() override {
    doOnEnter();
    engine::Sprite::onEnter();
  }
  void onExit() override {
    doOnExit();
    engine::Sprite::onExit();
  }
  void loadSpriteTexture(bool) override {}
  void unloadSpriteTexture() override {}
  engine::Size getContentScaleSize() override { return getContentSize(); }
  engine::Rect getContentRectInWorld() override {
    return getNodeToWorldAffineTransform().applyRect(getContentRectInNode());
  }
  engine::Rect getContentRectInNode() override {
    return engine::Rect(0, 0, getContentSize().width, getContentSize().height);
  }
  VoBase* clone(bool copyEvents, bool cloneOthers) override {
    TestSprite* copy = create();
    copy->setTextureRect(getTextureRect());
    copyProperties(this, copy, copyEvents);
    cloneSubNodes(this, copy, copyEvents, cloneOthers);
    return copy;
  }
  void loadSpriteTextureAddSuffix(const char* suffix, const char*, bool) override {
    looks.push_back(std::string("+") + suffix);
  }
  void loadSpriteTextureRemoveSuffix(const char* suffix, bool) override {
    looks.push_back(std::string("-") + suffix);
  }
  std::vector<std::string> looks;
};

// A running scene on the headless harness (clock in manual time from 10,000 ms) and a journal
// that the callbacks write to.
class FrameworkTest : public ::testing::Test {
 public:
  void SetUp() override {
    VoBase::globalMovingTouchId = -1;
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    harness.step();
  }

  void TearDown() override { VoBase::globalMovingTouchId = -1; }

  // A framework layer of 200 x 200 points whose lower-left corner is at `origin`.
  VoLayer* addLayer(const Vec2& origin = Vec2(100, 100), engine::Node* parent = nullptr) {
    VoLayer* layer = VoLayer::create();
    layer->setContentSize(engine::Size(200, 200));
    layer->setPosition(origin);
    (parent ? parent : scene)->addChild(layer);
    return layer;
  }

  // Records every callback of the node under a name: "name:click", "name:moving", ...
  void journalAll(VoBase* base, const std::string& name) {
    auto note = [this, name](const char* what) {
      return [this, name, what](engine::Node*, VoTouchEvent*) { journal.push_back(name + ":" + what); };
    };
    base->setOnClick(note("click"));
    base->setOnTouchEnded(note("ended"));
    base->setOnTouchCancelled(note("cancelled"));
  }

  void journalDrag(VoBase* base, const std::string& name) {
    base->setOnMoving([this, name](engine::Node*, VoTouchEvent*) { journal.push_back(name + ":moving"); });
    base->setOnMoveEnded(
        [this, name](engine::Node*, VoTouchEvent*) { journal.push_back(name + ":moveEnded"); });
    base->setOnTouchEnded([this, name](engine::Node*, VoTouchEvent*) { journal.push_back(name + ":ended"); });
  }

  // Moves the clock without a frame, so that gaps between taps are exact.
  static void advanceMs(int ms) { engine::Clock::advance(ms / 1000.0); }

  engine::TestHarness harness;
  engine::Scene* scene = nullptr;
  std::vector<std::string> journal;
};

}  // namespace framework_test
