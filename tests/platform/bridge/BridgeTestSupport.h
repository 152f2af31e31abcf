#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/testing/TestHarness.h"
#include "platform/JavaBridge.h"
#include "platform/VoUtils.h"
#include "support/ScratchFolder.h"
#include "support/SilentWav.h"

namespace bridge_test {

inline std::string scratchFolder() { return test_support::scratchFolder("bridge"); }

using test_support::writeSilentWav;

// Puts every static of the bridge, the services and the sound registry back to its start value.
inline void resetVoUtils() {
  VoUtils::s_started = false;
  VoUtils::s_adsDisabled = false;
  VoUtils::s_adsLastPosY = -1;
  VoUtils::s_interstitialCounter = 0;
  VoUtils::s_platformStoreName.clear();
  VoUtils::s_pomelChannel.clear();
  VoUtils::s_deviceType.clear();
  VoUtils::s_isIPhone5 = -2;
  VoUtils::s_isLowPerformanceDevice = -2;
  VoUtils::s_isIosLowPerformanceDevice = -1;
  VoUtils::s_requestedPermissions.clear();
  VoUtils::s_canClickLastTimeMap.clear();
  VoUtils::clearActionCallback();

  engine::AudioEngine::stopAll();
  engine::AudioEngine::uncacheAll();
  engine::AudioEngine::setEffectsVolume(1.f);
  VoUtils::s_effectKeyVector.clear();
  VoUtils::s_effectVector.clear();
  VoUtils::s_effectMute = -1;
  VoUtils::s_bgMusicMute = -1;
  VoUtils::s_bgMusicEffectId = -1;
  VoUtils::s_currentBGMusic.clear();
  VoUtils::s_bgMusicVolume = 1.f;
  VoUtils::s_bgMusicIsPlaying = false;
  VoUtils::s_volume0Mute = true;
}

// Captures log lines for the life of the object.
class LogCapture {
 public:
  LogCapture() {
    engine::setLogToStderr(false);
    engine::setLogSink([this](const engine::LogLine& line) { lines_.push_back(line); });
  }
  ~LogCapture() {
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
  }
  bool contains(const std::string& text) const {
    for (const auto& line : lines_) {
      if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::vector<engine::LogLine> lines_;
};

// A booted director on the manual clock, a scratch settings store and writable folder, the
// stand-in Java side with the shipped answers file, and fresh bridge state.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<engine::TestHarness>();
    scratch_ = scratchFolder();
    engine::UserDefault::setStoreFile(scratch_ + "settings.db");
    auto* files = engine::FileUtils::getInstance();
    savedWritablePath_ = files->getWritablePath();
    files->setWritablePath(scratch_);
    files->addSearchPath(POMEL_RESOURCES_DIR);
    JavaBridge::reset();
    JavaBridge::setLogging(false);
    resetVoUtils();
  }

  void TearDown() override {
    resetVoUtils();
    JavaBridge::reset();
    JavaBridge::setLogging(true);
    harness_.reset();
    engine::FileUtils::getInstance()->setWritablePath(savedWritablePath_);
  }

  // The data of the latest request of an action ("<none>" when it was not sent).
  static std::string sent(int action) {
    const JavaBridge::Request* request = JavaBridge::lastRequest(action);
    return request ? request->data : "<none>";
  }

  std::unique_ptr<engine::TestHarness> harness_;
  std::string scratch_;
  std::string savedWritablePath_;
};

}  // namespace bridge_test
