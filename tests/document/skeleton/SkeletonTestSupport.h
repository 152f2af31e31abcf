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
#include "support/LogCapture.h"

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

using test_support::LogCapture;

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
