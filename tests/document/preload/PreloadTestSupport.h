#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/TestHarness.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace preload_test {

using test_support::LogCapture;

inline std::string fixture(const std::string& name) { return std::string(POMEL_FIXTURES_DIR) + "/" + name; }

// What the requester sees of one request, in the order it happened.
struct Seen {
  enum Kind { Start, Callback, Complete };
  Kind kind;
  void* userData;
  std::string file;  // the callback's file name; empty for notifications
  uint64_t frame;
};

// A headless director, a scratch folder of resources, and a record of both notifications and of
// every completion callback. Each test ends only when every request it made has completed, so
// that no result of one test reaches the next.
class PreloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::scratchFolder("preload");
    engine::TextureCache::getInstance()->removeAllTextures();
    VoSkeletonDataCache::getInstance()->removeAllSkeletonData();
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    events->addCustomEventListener(VoLayerJsonPreload::kStartNotification, [this](engine::EventCustom* e) {
      seen.push_back({Seen::Start, e->getUserData(), "", frame()});
    });
    events->addCustomEventListener(VoLayerJsonPreload::kCompleteNotification, [this](engine::EventCustom* e) {
      seen.push_back({Seen::Complete, e->getUserData(), "", frame()});
    });
  }

  void TearDown() override {
    EXPECT_TRUE(stepUntil([this] { return started() == completed(); })) << "requests left unfinished";
    engine::TextureCache::getInstance()->finishPendingLoads();
    engine::AutoreleasePool::getInstance()->clear();
    VoSkeletonDataCache::getInstance()->removeAllSkeletonData();
    engine::TextureCache::getInstance()->removeAllTextures();
  }

  static uint64_t frame() { return engine::Director::getInstance()->getTotalFrames(); }

  // A completion function that records its call.
  PreloadInfo::Callback recorder() {
    return [this](const std::string& file, void* userData) {
      seen.push_back({Seen::Callback, userData, file, frame()});
    };
  }

  // Runs frames until the condition holds; false when it still fails after a generous wall-clock
  // bound (the workers run in real time, so frames alone cannot bound the wait).
  bool stepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      harness.step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  int count(Seen::Kind kind, void* userData) const {
    int n = 0;
    for (const Seen& s : seen) n += s.kind == kind && s.userData == userData;
    return n;
  }
  int count(Seen::Kind kind) const {
    int n = 0;
    for (const Seen& s : seen) n += s.kind == kind;
    return n;
  }
  int started() const { return count(Seen::Start); }
  int completed() const { return count(Seen::Complete); }
  // Index in `seen` of the first event of that kind and user pointer, or -1.
  int indexOf(Seen::Kind kind, void* userData) const {
    for (size_t i = 0; i < seen.size(); ++i)
      if (seen[i].kind == kind && seen[i].userData == userData) return static_cast<int>(i);
    return -1;
  }

  // Writes a text file into the scratch folder; returns its full path.
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(dir + name, std::ios::binary) << text;
    return dir + name;
  }
  // Copies a fixture into the scratch folder under a name; returns the full path.
  std::string copy(const std::string& fixtureName, const std::string& name) const {
    std::filesystem::copy_file(fixture(fixtureName), dir + name, std::filesystem::copy_options::overwrite_existing);
    return dir + name;
  }
  // A skeleton pair in the scratch folder whose atlas names the page `page`.png beside it.
  std::string skeleton(const std::string& base) const {
    copy("skeleton/hero.json", base + ".json");
    std::ifstream in(fixture("skeleton/hero.atlas"));
    std::string atlas((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    atlas.replace(atlas.find("hero.png"), 8, base + ".png");
    write(base + ".atlas", atlas);
    copy("skeleton/hero.png", base + ".png");
    return dir + base + ".json";
  }

  engine::TestHarness harness;
  VoLayerJsonPreload* preload = VoLayerJsonPreload::getInstance();
  std::string dir;
  std::vector<Seen> seen;
};

}  // namespace preload_test
