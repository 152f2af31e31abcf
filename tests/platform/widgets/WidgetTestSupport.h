#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/GraphicsHarness.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "platform/JavaBridge.h"
#include "platform/KuToolbar.h"
#include "platform/VoUtils.h"

namespace widget_test {

using engine::Size;
using engine::Vec2;

inline engine::GraphicsHarness::Options window() {
  engine::GraphicsHarness::Options o;
  o.frameSize = Size(400, 300);
  o.designSize = Size(400, 300);
  o.policy = engine::ResolutionPolicy::EXACT_FIT;
  return o;
}

// A running 400 x 300 scene on the drawing harness (manual clock from 10,000 ms), the framework
// fixtures on the search paths, the key guards and switches of the toolbars back at their start,
// music and effects playing, the stand-in Java side emptied, and a journal for the callbacks.
class WidgetTest : public ::testing::Test {
 public:
  WidgetTest() : gfx(window()) {}

  void SetUp() override {
    VoBase::globalMovingTouchId = -1;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath(POMEL_RESOURCES_DIR, true);
    files->addSearchPath(std::string(POMEL_FIXTURES_DIR) + "/framework", true);
    // The main button's opened look of the popup menu.
    files->addSearchPath(std::string(POMEL_FIXTURES_DIR) + "/widgets", true);
    KuToolbar::s_backKeyEnabled = true;
    KuToolbar::s_keyBackClickedTime = 0;
    KuToolbar::s_keyMenuClickedTime = 0;
    VoUtils::setIsBGMusicMute(false);
    VoUtils::setIsEffectMute(false);
    JavaBridge::reset();
    JavaBridge::setLogging(false);
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    gfx.step();
  }

  void TearDown() override {
    VoBase::globalMovingTouchId = -1;
    KuToolbar::s_backKeyEnabled = true;
    JavaBridge::reset();
    JavaBridge::setLogging(true);
  }

  // A toolbar on the scene at the z-order whose clicks are journalled as "name:<tag>".
  KuToolbar* addToolbar(const std::string& name, int zOrder = 0, engine::Node* parent = nullptr) {
    KuToolbar* toolbar = KuToolbar::create([this, name](engine::Node* node, VoTouchEvent*) {
      journal.push_back(name + ":" + std::to_string(node->getTag()));
    });
    (parent ? parent : scene)->addChild(toolbar, zOrder);
    return toolbar;
  }

  // Journals the toolbar's accepted back keys as "name:back".
  void journalBackKey(KuToolbar* toolbar, const std::string& name) {
    toolbar->setOnBackKey([this, name]() { journal.push_back(name + ":back"); });
  }

  // A 20 x 10 plate button on the toolbar.
  static VoButton* plate(KuToolbar* toolbar, int tag, const Vec2& at = Vec2(200, 150)) {
    return toolbar->addButton("plate.png", at.x, at.y, tag);
  }

  // Moves the clock without a frame, so that gaps between keys are exact.
  static void advanceMs(int ms) { engine::Clock::advance(ms / 1000.0); }

  // The journal so far, emptied.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(journal);
    return out;
  }

  static int sentCount(int action) {
    int count = 0;
    for (const auto& request : JavaBridge::requests()) count += request.action == action;
    return count;
  }

  engine::GraphicsHarness gfx;
  engine::Scene* scene = nullptr;
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

}  // namespace widget_test
