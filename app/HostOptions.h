#pragma once

#include <string>
#include <vector>

// A frame the host was asked to save: the one shown at a time of the run, into a file.
struct HostScreenshot {
  double atSeconds = 0.0;
  std::string path;
  // The argument as given, for the lines that report on it.
  std::string argument;
  bool done = false;
};

// A back key the host was asked to press at a time of the run.
struct HostBackKey {
  double atSeconds = 0.0;
  bool done = false;
};

// The host's command line, read and checked. Every refusal is one line that names the argument
// and why; the caller prints it and exits with 2.
struct HostOptions {
  // Longest frame side taken when GL cannot be asked for its own: the GL of every machine this
  // runs on takes at least that many.
  static constexpr int kLargestSideWithoutGL = 16384;
  static constexpr int kDefaultWidth = 1363;
  static constexpr int kDefaultHeight = 768;
  // How long a headless run lasts without --seconds. A window without it has no end of its own:
  // it runs until it is closed or the game ends itself.
  static constexpr double kDefaultSeconds = 16.0;

  std::string resources;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  // The --size argument as given; empty for the default size.
  std::string sizeArgument;
  double seconds = kDefaultSeconds;
  // Whether --seconds was given; without it a window runs until it is closed.
  bool secondsGiven = false;
  bool window = false;
  // The game's debug switch on: the debug buttons of every scene and the test menu.
  bool debugMenu = false;
  // Every bridge request and every repeated log line on standard error, not only the first.
  bool verbose = false;
  bool help = false;
  std::vector<HostScreenshot> screenshots;
  std::vector<HostBackKey> backKeys;

  // Reads the arguments after the program name; false with `error` set on the first refusal.
  // The frame size is checked here as whole numbers of pixels from 1; how large the GL takes
  // them is for checkFrameSize, once GL can be asked.
  bool parse(int argc, const char* const* argv, std::string& error);
  // How long the run lasts in game seconds: the --seconds given, else the default headless and
  // no end (infinity) in a window.
  double runSeconds(bool windowOpen) const;
  // Refuses a frame size above the GL's largest frame side; true when it fits.
  bool checkFrameSize(int largestSide, std::string& error) const;
  // The help text.
  static std::string usage(const char* program);

 private:
  // One argument that takes a value, the value read from argv[i + 1] (i moves past it).
  bool readValued(const std::string& arg, int argc, const char* const* argv, int& i, std::string& error);
  bool readResources(const std::string& text, std::string& error);
  bool readSize(const std::string& text, std::string& error);
  bool readSeconds(const std::string& text, std::string& error);
  bool readScreenshot(const std::string& text, std::string& error);
  bool readBackKey(const std::string& text, std::string& error);
  bool checkScreenshotsInRun(std::string& error) const;
};
