#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "app/HostOptions.h"
#include "engine/renderer/Image.h"

namespace {

// The path of a scratch file of this test program.
std::string scratchPath(const std::string& name) {
  std::filesystem::path folder = std::filesystem::path(std::getenv("POMEL_TEST_TMP")) / "host";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// The same, with any file of an earlier run removed.
std::string scratch(const std::string& name) {
  const std::string path = scratchPath(name);
  std::filesystem::remove(path);
  return path;
}

// Runs the host with the arguments, its output going to the file; its exit code.
int runHostInto(const std::string& arguments, const std::string& output) {
  // Headless whatever the machine has: no window, no sound card. The host has no test harness to
  // build the rule for the software rasteriser's threads in, so a ThreadSanitizer build reads it
  // from the file (other builds ignore the setting).
  const std::string command =
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy TSAN_OPTIONS='suppressions=") +
      POMEL_TSAN_SUPPRESSIONS + "' " + POMEL_HOST_PROGRAM + " " + arguments + " > " + output + " 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runHost(const std::string& arguments) { return runHostInto(arguments, "/dev/null"); }

struct HostRun {
  int exitCode;
  std::string output;  // standard output and error together
};

HostRun runHostAndRead(const std::string& arguments, const std::string& name) {
  const std::string output = scratch(name + ".txt");
  HostRun run{runHostInto(arguments, output), ""};
  std::ifstream in(output);
  run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

// ----- the options -----

TEST(Host, RefusesEveryArgumentItCannotTakeByNameWithExitCodeTwo) {
  struct Case {
    const char* arguments;
    const char* says;  // in the line that names the argument
  };
  const Case cases[] = {
      {"--size 1e8x768", "--size 1e8x768: not a frame size"},
      {"--size 1e9x1e9", "--size 1e9x1e9: not a frame size"},
      {"--size 1363x1e9", "--size 1363x1e9: not a frame size"},
      {"--size nanxnan", "--size nanxnan: not a frame size"},
      {"--size 3e9x768", "--size 3e9x768: not a frame size"},
      {"--size 1363.5x768", "--size 1363.5x768: not a frame size"},
      {"--size -5x768", "--size -5x768: not a frame size"},
      {"--size 1363", "--size 1363: not a frame size"},
      {"--size 0x768", "--size 0x768: a side is at least 1 pixel"},
      {"--size 100000x768", "--size 100000x768: larger than the largest frame the GL takes"},
      {"--size 768x123456789012", "--size 768x123456789012: far larger than any frame"},
      {"--size", "--size: needs a value"},
      {"--seconds -1", "--seconds -1: not a positive number of seconds"},
      {"--seconds abc", "--seconds abc: not a positive number of seconds"},
      {"--seconds 0", "--seconds 0: not a positive number of seconds"},
      {"--seconds nan", "--seconds nan: not a positive number of seconds"},
      {"--seconds 1e999", "--seconds 1e999: not a positive number of seconds"},
      {"--seconds 15 --screenshot 20:shot.png", "--screenshot 20:shot.png: 20 s is after the run's end at 15 s"},
      {"--screenshot 1:shot.gif", "--screenshot 1:shot.gif: the file does not end in .png, .jpg or .jpeg"},
      {"--screenshot -1:shot.png", "--screenshot -1:shot.png: the time is not a number of seconds from 0"},
      {"--screenshot shot.png", "--screenshot shot.png: not a time and a file"},
      {"--resources /no/such/folder", "--resources /no/such/folder: no such folder"},
      {"--frames-per-banana 3", "--frames-per-banana: unknown argument"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const HostRun run = runHostAndRead(c.arguments, "refused" + std::to_string(n++));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(std::string("pomel: ") + c.says), std::string::npos) << run.output;
  }
}

TEST(Host, ReadsTheSwitchesAndHowLongTheRunLastsHeadlessAndInAWindow) {
  const double noEnd = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<const char*> arguments;
    double headlessSeconds;
    double windowSeconds;
    bool window;
    bool debugMenu;
    bool verbose;
    std::vector<double> backKeys;
  };
  const Case cases[] = {
      {{}, 16.0, noEnd, false, false, false, {}},
      {{"--window"}, 16.0, noEnd, true, false, false, {}},
      {{"--window", "--seconds", "600"}, 600.0, 600.0, true, false, false, {}},
      {{"--seconds", "2.5", "--window"}, 2.5, 2.5, true, false, false, {}},
      {{"--debug-menu"}, 16.0, noEnd, false, true, false, {}},
      {{"--window", "--verbose", "--debug-menu"}, 16.0, noEnd, true, true, true, {}},
      {{"--back-key", "15", "--back-key", "0"}, 16.0, noEnd, false, false, false, {15.0, 0.0}},
      // A window with no end takes a frame at any time; should it fall back to off-screen frames,
      // the frame is named as not saved when the run ends.
      {{"--window", "--screenshot", "900:late.png"}, 16.0, noEnd, true, false, false, {}},
  };
  for (const Case& c : cases) {
    std::string named;
    for (const char* argument : c.arguments) named += std::string(argument) + " ";
    SCOPED_TRACE(named);
    HostOptions options;
    std::string error;
    ASSERT_TRUE(options.parse(static_cast<int>(c.arguments.size()), c.arguments.data(), error)) << error;
    EXPECT_EQ(options.runSeconds(false), c.headlessSeconds);
    EXPECT_EQ(options.runSeconds(true), c.windowSeconds);
    EXPECT_EQ(options.window, c.window);
    EXPECT_EQ(options.debugMenu, c.debugMenu);
    EXPECT_EQ(options.verbose, c.verbose);
    std::vector<double> backKeys;
    for (const HostBackKey& key : options.backKeys) backKeys.push_back(key.atSeconds);
    EXPECT_EQ(backKeys, c.backKeys);
  }
  const std::string usage = HostOptions::usage("pomel");
  for (const char* option : {"--debug-menu", "--verbose", "--back-key S", "--window", "--seconds S"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

TEST(Host, TheBackKeyOnTheStreetEndsTheGameAndTheRunWithExitCodeZero) {
  // The street stands from about 13 s on; the run would go on to 40 s.
  const HostRun run = runHostAndRead("--size 64x48 --seconds 40 --back-key 15", "back_key");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("D/JavaSide: cpp_actionvoid 16 (tag 0):"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("pomel: ran 15.0"), std::string::npos) << run.output;
}

TEST(Host, AnInterruptEndsTheRunAtTheNextFrameWithExitCodeZero) {
  const std::string started = scratch("interrupted_started.png");
  const std::string output = scratch("interrupted.txt");
  // Sent once the run is under way, as a tester's interrupt would be.
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy TSAN_OPTIONS='suppressions=") +
                              POMEL_TSAN_SUPPRESSIONS + "' " + POMEL_HOST_PROGRAM + " --size 64x48 --seconds 3600 --screenshot 0.5:" +
                              started + " > " + output + " 2>&1 & pid=$!; while [ ! -s " + started +
                              " ] && kill -0 $pid 2>/dev/null; do sleep 0.1; done; kill -INT $pid; wait $pid";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const std::string text = fileBytes(output);
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  EXPECT_NE(text.find("pomel: ran "), std::string::npos) << text;
  EXPECT_EQ(text.find("pomel: ran 3600"), std::string::npos) << text;
}

TEST(Host, AFrameAskedForAndNotSavedIsNamedAndFailsTheRun) {
  const std::string saved = scratch("saved.png");
  const HostRun run = runHostAndRead(
      "--size 64x48 --seconds 0.1 --screenshot 0.05:/no/such/folder/shot.png --screenshot 0.05:" + saved, "unsaved");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("pomel: --screenshot 0.05:/no/such/folder/shot.png: could not write"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("no frame to save"), std::string::npos) << "a frame was drawn";
  // The other one is saved all the same (the splash: black).
  engine::Image image;
  ASSERT_TRUE(image.initWithImageFile(saved));
  EXPECT_EQ(image.getWidth(), 64);
  EXPECT_EQ(image.getHeight(), 48);
}

TEST(Host, EndsWithTheFramesTheSecondsAndTheFrameRate) {
  const HostRun run = runHostAndRead("--size 64x48 --seconds 0.5", "rate");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("pomel: ran 0.50 s in 30 frames; "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" frames a second, frame time mean "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" ms, worst "), std::string::npos) << run.output;
}

// ----- what it shows -----

TEST(Host, TwoHeadlessRunsOfTheSameCommandSaveTheSameFramesByteForByte) {
  // The frames of the scripted run: the splash, the story, its loading screen and the restaurant's
  // street, whose loading ends on the same frame only if the workers' results do.
  const char* const times[] = {"2", "5", "9", "13", "14.5"};
  const auto run = [&](const std::string& name) {
    std::string arguments = "--seconds 15";
    for (const char* time : times) arguments += std::string(" --screenshot ") + time + ":" + scratch(name + time + ".png");
    return runHost(arguments);
  };
  // At the same time, so that the two compete for the machine as any two runs may.
  auto first = std::async(std::launch::async, run, "first");
  auto second = std::async(std::launch::async, run, "second");
  ASSERT_EQ(first.get(), 0);
  ASSERT_EQ(second.get(), 0);
  for (const char* time : times) {
    SCOPED_TRACE(time);
    const std::string a = fileBytes(scratchPath("first" + std::string(time) + ".png"));
    const std::string b = fileBytes(scratchPath("second" + std::string(time) + ".png"));
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the frames at " << time << " s differ";
  }
}

// The colour of a pixel of a saved frame, 0xRRGGBB.
uint32_t pixel(const engine::Image& image, int x, int y) {
  const uint8_t* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

TEST(Host, AWideFrameIsBlackUntilTheFirstSceneAndThenHasWhiteBarsBesideThePlayableArea) {
  const std::string splash = scratch("wide_splash.png");
  const std::string story = scratch("wide_story.png");
  ASSERT_EQ(runHost("--size 2160x1080 --seconds 5 --screenshot 1:" + splash + " --screenshot 5:" + story), 0);
  engine::Image first, later;
  ASSERT_TRUE(first.initWithImageFile(splash));
  ASSERT_TRUE(later.initWithImageFile(story));
  // The splash draws nothing of its own: the clear colour, black, everywhere.
  EXPECT_EQ(colourCount(first), 1u);
  EXPECT_EQ(pixel(first, 5, 540), 0x000000u);
  EXPECT_EQ(pixel(first, 1080, 540), 0x000000u);
  // 1080 pixels for 768 units: bars of (1536 - 1363) / 2 = 86.5 units are about 121 pixels wide.
  for (int y : {5, 540, 1074}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(pixel(later, 2, y), 0xffffffu);
    EXPECT_EQ(pixel(later, 119, y), 0xffffffu);
    EXPECT_EQ(pixel(later, 2040, y), 0xffffffu);
    EXPECT_EQ(pixel(later, 2157, y), 0xffffffu);
    EXPECT_NE(pixel(later, 124, y), 0xffffffu) << "the story's own backdrop begins";
    EXPECT_NE(pixel(later, 2035, y), 0xffffffu);
  }
}

}  // namespace
