#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/UserDefault.h"
#include "platform/JavaBridge.h"
#include "shell/GameSaveData.h"
#include "tables/ClothTemplate.h"
#include "tables/ConfigLanguageSetting.h"
#include "tables/CookToolTemplate.h"

namespace records_test {

// Fresh save data over a scratch settings store, the tables in English and a quiet Java side
// whose analytics requests the tests read back.
class RecordsTest : public ::testing::Test {
 protected:
  static constexpr int kAnalyticsAction = 43;

  void SetUp() override {
    const char* tmp = std::getenv("POMEL_TEST_TMP");
    const std::filesystem::path folder = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "records";
    std::filesystem::create_directories(folder);
    store = (folder / ("store-" + std::to_string(getpid()) + ".sqlite")).string();
    engine::UserDefault::destroyInstance();
    std::filesystem::remove(store);
    engine::UserDefault::setStoreFile(store);
    GameSaveData::destroy();
    ConfigLanguageSetting::release();
    ConfigLanguageSetting::instance()->setCurLanguage(0);
    JavaBridge::reset();
    JavaBridge::setLogging(false);
  }

  void TearDown() override {
    // A test that edits table rows must not leave them edited for the next one.
    ConfigDataTemplate<ClothTemplate>::Release();
    ConfigDataTemplate<CookToolTemplate>::Release();
    JavaBridge::reset();
    JavaBridge::setLogging(true);
    ConfigLanguageSetting::release();
    GameSaveData::destroy();
    engine::UserDefault::destroyInstance();
    std::filesystem::remove(store);
    engine::UserDefault::setStoreFile("");
  }

  engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
  GameSaveData* data() { return GameSaveData::getInstance(); }

  // The analytics events sent so far, as "name" or "name,value".
  static std::vector<std::string> analytics() {
    std::vector<std::string> events;
    for (const JavaBridge::Request& request : JavaBridge::requests()) {
      if (request.action == kAnalyticsAction) events.push_back(request.data);
    }
    return events;
  }

  void seedChef(int npcSelected, int level, int exp) {
    settings()->setIntegerForKey("npcSelected", npcSelected);
    const std::string prefix = npcSelected == 1 ? "boy" : "girl";
    settings()->setIntegerForKey(prefix + "Level", level);
    settings()->setIntegerForKey(prefix + "Exp", exp);
  }

  std::string store;
};

}  // namespace records_test
