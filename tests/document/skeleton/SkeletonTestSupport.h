#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "document/VoSkeletonDataCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Log.h"

namespace skeleton_test {

inline std::string fixture(const std::string& name) {
  return std::string(POMEL_FIXTURES_DIR) + "/skeleton/" + name;
}

inline const std::string& heroJson() {
  static const std::string path = fixture("hero.json");
  return path;
}

inline const std::string& heroAtlas() {
  static const std::string path = fixture("hero.atlas");
  return path;
}

// Writes a scratch file of the test process and returns its full path.
inline std::string writeScratch(const std::string& name, const std::string& text) {
  const char* dir = std::getenv("POMEL_TEST_TMP");
  std::string path = std::string(dir ? dir : "/tmp") + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Collects log lines (from any thread) instead of printing them.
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

// Every test starts and ends with an empty cache and a drained autorelease pool.
class SkeletonCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { VoSkeletonDataCache::getInstance()->removeAllSkeletonData(); }
  void TearDown() override {
    engine::AutoreleasePool::getInstance()->clear();
    VoSkeletonDataCache::getInstance()->removeAllSkeletonData();
  }
  static void drainPool() { engine::AutoreleasePool::getInstance()->clear(); }
  VoSkeletonDataCache* cache = VoSkeletonDataCache::getInstance();
};

}  // namespace skeleton_test
