#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/Log.h"
#include "shell/GameNumber.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using test_support::GameHarness;
using test_support::LogCapture;

// The log as the host writes it in a run without --verbose: a line said before is held back.
struct HostLog {
  HostLog() {
    engine::logRepeatSummary();
    engine::setLogRepeats(false);
  }
  ~HostLog() {
    engine::setLogRepeats(true);
    LogCapture drop;
    engine::logRepeatSummary();
  }
};

// How many times each line came, by its tag and text.
std::map<std::string, int> kinds(LogCapture& log) {
  std::lock_guard<std::mutex> lock(log.mutex);
  std::map<std::string, int> counted;
  for (const std::string& line : log.lines) ++counted[line];
  return counted;
}

TEST(HostLog, AMinuteOfTheRestaurantSaysEveryLineOnceAndCountsTheRepeatsAtTheEnd) {
  LogCapture log;
  HostLog hostLog;
  GameHarness::Options options;
  options.launch = true;
  GameHarness game(options);
  ASSERT_NE(game.waitForScene(GAME_P051, 40.f), nullptr);
  game.stepSeconds(3.f);
  ASSERT_TRUE(game.tapNode("startButton"));
  game.stepSeconds(60.f);

  for (const auto& [line, times] : kinds(log)) {
    EXPECT_EQ(times, 1) << line;
  }
  // The banner is asked about five times a second; once is enough to know it was.
  EXPECT_EQ(log.count("JavaSide cpp_action_retstring 57 (tag 0):"), 1);
  log.lines.clear();
  engine::logRepeatSummary();
  for (const auto& [line, times] : kinds(log)) {
    EXPECT_EQ(times, 1) << line;
  }
  EXPECT_EQ(log.count("JavaSide cpp_action_retstring 57 (tag 0): (said "), 1);
}

}  // namespace
