#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace platform_test {

// A fresh scratch folder per test, under the build tree's scratch area when there is one.
inline std::string scratchFolder(const std::string& area) {
  const char* tmp = std::getenv("POMEL_TEST_TMP");
  std::filesystem::path base = tmp && *tmp ? tmp : std::filesystem::temp_directory_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = area + "_" + info->test_suite_name() + "_" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const std::filesystem::path dir = base / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string() + "/";
}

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
