#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "support/ScratchFolder.h"

namespace platform_test {

// A fresh scratch folder per test, under the build tree's scratch area when there is one.
using test_support::scratchFolder;

// Captures log lines for the life of the object.
class LogCapture {
 public:
  LogCapture() {
    engine::setLogToStderr(false);
    engine::setLogSink([this](const engine::LogLine& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~LogCapture() {
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
  }
  std::vector<engine::LogLine> lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  size_t count() const { return lines().size(); }
  // Whether some line contains the text.
  bool contains(const std::string& text) const {
    for (const auto& line : lines()) {
      if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<engine::LogLine> lines_;
};

}  // namespace platform_test
