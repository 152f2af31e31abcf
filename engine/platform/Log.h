#pragma once

#include <functional>
#include <string>

namespace engine {

// Priorities of the Android log, whose form the game's logging keeps.
enum class LogPriority { VERBOSE = 2, DEBUG = 3, INFO = 4, WARN = 5, ERROR = 6, FATAL = 7 };

// One log line as it was written.
struct LogLine {
  LogPriority priority;
  std::string tag;
  std::string text;
};

// Writes a formatted line (printf form) under a tag; it goes to standard error and to the capture
// sink when one is set.
void logPrint(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The same, for a line whose repeats share a cause while their texts differ (one failure met by
// one file after another): while repeats are held back, only the first line of the cause under
// the tag is written.
void logPrintCause(LogPriority priority, const char* tag, const char* cause, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The engine's own lines: debug priority under the tag "engine".
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether a line said before is written again: one of the same priority, tag and text, or of the
// same cause. Written by default. Held back, each is written once, to standard error and to the
// sink alike, and its repeats are counted for logRepeatSummary.
void setLogRepeats(bool written);
// Writes, for every line whose repeats were held back, its first text and how many times it came;
// then counts afresh.
void logRepeatSummary();

// Tests capture lines here; the sink runs under a lock, on whichever thread logged.
using LogSink = std::function<void(const LogLine&)>;
void setLogSink(LogSink sink);
// Standard error output can be silenced (the capture sink still sees every line).
void setLogToStderr(bool enabled);

}  // namespace engine
