#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/UserDefault.h"
#include "shell/GameSaveData.h"

namespace savedata_test {

// A fresh save data object over a scratch settings store of this test process; tests reopen the
// store to check what was really written.
class SaveDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("POMEL_TEST_TMP");
    const std::filesystem::path folder =
        std::filesystem::path(tmp ? tmp : "/tmp") / "savedata";
    std::filesystem::create_directories(folder);
    store = (folder / ("store-" + std::to_string(getpid()) + ".sqlite")).string();
    engine::UserDefault::destroyInstance();
    std::filesystem::remove(store);
    engine::UserDefault::setStoreFile(store);
    GameSaveData::destroy();
  }
  void TearDown() override {
    GameSaveData::destroy();
    engine::UserDefault::destroyInstance();
    std::filesystem::remove(store);
    engine::UserDefault::setStoreFile("");
  }
  // Closes the store and opens it again from its file.
  void reopenStore() {
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStoreFile(store);
  }
  engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
  GameSaveData* data() { return GameSaveData::getInstance(); }

  std::string store;
};

}  // namespace savedata_test
