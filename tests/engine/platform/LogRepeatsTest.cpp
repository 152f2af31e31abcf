#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/Log.h"

namespace {

using engine::LogPriority;
using platform_test::LogCapture;

// Repeats held back for the life of the object, as the game's host has them; the counts of an
// earlier test are dropped first, and the summary of this one is not left for the next.
struct RepeatsHeldBack {
  RepeatsHeldBack() {
    engine::logRepeatSummary();
    engine::setLogRepeats(false);
  }
  ~RepeatsHeldBack() {
    engine::setLogRepeats(true);
    LogCapture drop;
    engine::logRepeatSummary();
  }
};

std::vector<std::string> texts(const LogCapture& log) {
  std::vector<std::string> out;
  for (const engine::LogLine& line : log.lines()) out.push_back(line.tag + ": " + line.text);
  return out;
}

TEST(LogRepeats, ByDefaultEveryLineIsWrittenAndNothingIsSummed) {
  LogCapture log;
  for (int i = 0; i < 3; ++i) engine::logPrint(LogPriority::DEBUG, "Bridge", "query %d", 57);
  engine::logRepeatSummary();
  EXPECT_EQ(texts(log), (std::vector<std::string>{"Bridge: query 57", "Bridge: query 57", "Bridge: query 57"}));
}

TEST(LogRepeats, HeldBackALineIsWrittenOnceAndItsCountComesWithTheSummary) {
  LogCapture log;
  RepeatsHeldBack held;
  for (int i = 0; i < 300; ++i) engine::logPrint(LogPriority::DEBUG, "Bridge", "query %d (tag 0): ", 57);
  engine::logPrint(LogPriority::DEBUG, "Bridge", "query %d (tag 0): ", 78);
  // Another priority or another tag is another line.
  engine::logPrint(LogPriority::WARN, "Bridge", "query %d (tag 0): ", 57);
  engine::logPrint(LogPriority::DEBUG, "Sound", "query %d (tag 0): ", 57);
  engine::log("ready");
  engine::log("ready");
  EXPECT_EQ(texts(log), (std::vector<std::string>{"Bridge: query 57 (tag 0): ", "Bridge: query 78 (tag 0): ",
                                                  "Bridge: query 57 (tag 0): ", "Sound: query 57 (tag 0): ",
                                                  "engine: ready"}));
  log.clear();
  engine::logRepeatSummary();
  // Only the lines that came again, in the order they were first said.
  EXPECT_EQ(texts(log),
            (std::vector<std::string>{"Bridge: query 57 (tag 0): (said 300 times)", "engine: ready (said 2 times)"}));
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].priority, LogPriority::DEBUG);
  // The summary starts the counts afresh: the line is said again once.
  log.clear();
  engine::logPrint(LogPriority::DEBUG, "Bridge", "query %d (tag 0): ", 57);
  engine::logPrint(LogPriority::DEBUG, "Bridge", "query %d (tag 0): ", 57);
  EXPECT_EQ(log.count(), 1u);
}

TEST(LogRepeats, LinesOfOneCauseAreSaidOnceWhateverTheirTexts) {
  LogCapture log;
  RepeatsHeldBack held;
  for (const char* file : {"a.mp3", "b.mp3", "a.mp3", "c.mp3"}) {
    engine::logPrintCause(LogPriority::WARN, "Audio", "no device", "cannot play %s: no device", file);
  }
  // A line of another cause, or none, is its own.
  engine::logPrintCause(LogPriority::WARN, "Audio", "not found", "not found: %s", "d.mp3");
  engine::logPrint(LogPriority::WARN, "Audio", "cannot play %s: no device", "a.mp3");
  EXPECT_EQ(texts(log), (std::vector<std::string>{"Audio: cannot play a.mp3: no device", "Audio: not found: d.mp3",
                                                  "Audio: cannot play a.mp3: no device"}));
  log.clear();
  engine::logRepeatSummary();
  EXPECT_EQ(texts(log), (std::vector<std::string>{"Audio: cannot play a.mp3: no device (4 lines like it)"}));
}

TEST(LogRepeats, WrittenAgainEveryLineOfACauseComesThrough) {
  LogCapture log;
  for (const char* file : {"a.mp3", "b.mp3"}) {
    engine::logPrintCause(LogPriority::WARN, "Audio", "no device", "cannot play %s: no device", file);
  }
  EXPECT_EQ(texts(log),
            (std::vector<std::string>{"Audio: cannot play a.mp3: no device", "Audio: cannot play b.mp3: no device"}));
}

}  // namespace
