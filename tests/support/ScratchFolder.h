#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test_support {

// A fresh scratch folder for the running test, named after the area, its suite and its name,
// under the build tree's scratch area when there is one; returned with a trailing slash.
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

}  // namespace test_support
