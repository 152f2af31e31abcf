#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "engine/renderer/Image.h"

namespace {

std::string scratch(const std::string& name) {
  std::filesystem::path folder = std::filesystem::path(std::getenv("POMEL_TEST_TMP")) / "host";
  std::filesystem::create_directories(folder);
  std::filesystem::remove(folder / name);
  return (folder / name).string();
}

int runHost(const std::string& arguments) {
  // Headless whatever the machine has: no window, no sound card. The host has no test harness to
  // build the rule for the software rasteriser's threads in, so a ThreadSanitizer build reads it
  // from the file (other builds ignore the setting).
  const std::string command =
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy TSAN_OPTIONS='suppressions=") +
      POMEL_TSAN_SUPPRESSIONS + "' " + POMEL_HOST_PROGRAM + " " + arguments + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How many different colours the picture shows; 1 for a blank frame.
size_t colourCount(const engine::Image& image) {
  std::set<uint32_t> colours;
  const uint8_t* data = image.getData();
  const size_t pixels = image.getDataLen() / 4;
  for (size_t i = 0; i < pixels && colours.size() < 16; i += 7) {
    colours.insert(uint32_t(data[i * 4]) << 16 | uint32_t(data[i * 4 + 1]) << 8 | data[i * 4 + 2]);
  }
  return colours.size();
}

// Saved frames of a run: each of the frame size, and not blank.
void expectFrames(const std::vector<std::string>& paths, int width, int height) {
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(path));
    EXPECT_EQ(image.getWidth(), width);
    EXPECT_EQ(image.getHeight(), height);
    EXPECT_GT(colourCount(image), 1u) << "the frame is not blank";
  }
}

TEST(Host, RunsTheGameHeadlessFromTheSplashIntoTheRestaurantAndSavesWhatItShowed) {
  const std::string story = scratch("story.png");
  const std::string loading = scratch("loading.png");
  const std::string restaurant = scratch("restaurant.png");
  EXPECT_EQ(runHost("--seconds 15 --screenshot 5:" + story + " --screenshot 9:" + loading + " --screenshot 14.5:" +
                    restaurant),
            0);
  expectFrames({story, loading, restaurant}, 1363, 768);
}

TEST(Host, TakesAnyFrameSize) {
  const std::string story = scratch("story_wide.png");
  EXPECT_EQ(runHost("--size 2160x1080 --seconds 5 --screenshot 5:" + story), 0);
  expectFrames({story}, 2160, 1080);
}

TEST(Host, RefusesUnknownArgumentsWithItsUsage) {
  EXPECT_EQ(runHost("--frames-per-banana 3"), 2);
  EXPECT_EQ(runHost("--size 0x0"), 2);
  EXPECT_EQ(runHost("--help"), 0);
}

}  // namespace
