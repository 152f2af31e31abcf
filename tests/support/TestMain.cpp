#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
  // Tests never need a sound card or a display.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // A scratch folder inside the build tree, so no test writes into the home folder.
  setenv("POMEL_TEST_TMP", POMEL_TEST_TMP_DIR, 0);
  std::error_code ignored;
  std::filesystem::create_directories(std::getenv("POMEL_TEST_TMP"), ignored);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
