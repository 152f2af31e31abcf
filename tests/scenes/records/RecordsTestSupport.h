#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/JavaBridge.h"
#include "shell/GameSaveData.h"
#include "shell/savedata/SaveDataTestSupport.h"
#include "tables/ClothTemplate.h"
#include "tables/ConfigLanguageSetting.h"
#include "tables/CookToolTemplate.h"

namespace records_test {

// The save data's scratch store, with the tables in English and a quiet Java side whose analytics
// requests the tests read back.
class RecordsTest : public savedata_test::SaveDataTest {
 protected:
  static constexpr int kAnalyticsAction = 43;

  void SetUp() override {
    SaveDataTest::SetUp();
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
    SaveDataTest::TearDown();
  }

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
};

}  // namespace records_test
