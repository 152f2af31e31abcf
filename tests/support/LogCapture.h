#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace test_support {

// Collects log lines (from any thread) as "tag text" instead of printing them, for as long as it lives.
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
  // How many captured lines contain the text.
  int count(const std::string& part) {
    std::lock_guard<std::mutex> lock(mutex);
    int n = 0;
    for (const std::string& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }
};

// Collects the text of log lines (from any thread) between start() and stop(), leaving the printing
// as it is; for fixtures that capture from SetUp to TearDown.
class LogTextCapture {
 public:
  void start() {
    engine::setLogSink([this](const engine::LogLine& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line.text);
    });
  }
  void stop() { engine::setLogSink(nullptr); }
  // Whether some captured line holds the text.
  bool logged(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& line : lines_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace test_support
