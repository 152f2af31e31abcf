/*
 * Gives each table test its own settings file, named after its suite and test, and starts it with
 * language code 0. The language singleton is released after the store has been redirected and
 * again at the end, so no test inherits the instance of another.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/UserDefault.h"
#include "tables/ConfigLanguageSetting.h"

// Every table test runs against a fresh settings store of its own and starts in English.
class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("POMEL_TEST_TMP");
    // An unset or empty variable falls back to the system's temporary directory.
    std::filesystem::path dir = tmp && *tmp ? tmp : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(dir);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    storePath = (dir / (std::string("tables_") + info->test_suite_name() + "_" + info->name() +
                        ".sqlite"))
                    .string();
    // Clears what an earlier run left; a file that does not exist is no error.
    std::filesystem::remove(storePath);
    engine::UserDefault::setStoreFile(storePath);
    ConfigLanguageSetting::release();
    useLanguage(0);
  }

  void TearDown() override { ConfigLanguageSetting::release(); }

  static void useLanguage(int code) { ConfigLanguageSetting::instance()->setCurLanguage(code); }

  std::string storePath;
};
