#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/base/Ref.h"
#include "engine/platform/Log.h"

namespace layer_json_test {

inline std::string fixture(const std::string& name) {
  return std::string(POMEL_FIXTURES_DIR) + "/document/" + name;
}

// The smallest document layer: no format, no animations, so the shared parts can be checked alone.
class PlainLayerJson : public VoLayerJson {
 public:
  static PlainLayerJson* create() { return engine::createAutoreleased<PlainLayerJson>(); }
  VoActionTimeline* playAllAnimation(bool, bool, engine::Node*, const VoActionTimelineCallback&) override {
    return nullptr;
  }
  VoActionTimeline* playAnimation(const char*, bool, bool, engine::Node*,
                                  const VoActionTimelineCallback&) override {
    return nullptr;
  }
  void stopAllAnimation() override {}
  float getAnimationDuration(const char*) override { return 0.f; }
};

// Collects log lines instead of printing them.
struct LogCapture {
  std::mutex mutex;
  std::vector<std::string> lines;
  LogCapture() {
    engine::setLogToStderr(false);
    engine::setLogSink([this](const engine::LogLine& line) {
      std::lock_guard<std::mutex> lock(mutex);
      lines.push_back(line.tag + " " + line.text);
    });
  }
  ~LogCapture() {
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
  }
  int count(const std::string& part) {
    std::lock_guard<std::mutex> lock(mutex);
    int n = 0;
    for (const std::string& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }
};

}  // namespace layer_json_test
