#include "engine/platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

std::mutex& logMutex() {
  static std::mutex m;
  return m;
}
LogSink& sink() {
  static LogSink s;
  return s;
}
bool& toStderr() {
  static bool enabled = true;
  return enabled;
}

// A line said while repeats are held back: the first one written, and how many came.
struct Said {
  LogLine first;
  bool byCause = false;
  size_t times = 0;
};
struct Repeats {
  bool written = true;
  std::unordered_map<std::string, size_t> index;
  // In the order first said, so that the summary reads as the run went.
  std::vector<Said> said;
};
Repeats& repeats() {
  static Repeats r;
  return r;
}

char priorityLetter(LogPriority p) {
  switch (p) {
    case LogPriority::VERBOSE: return 'V';
    case LogPriority::DEBUG: return 'D';
    case LogPriority::INFO: return 'I';
    case LogPriority::WARN: return 'W';
    case LogPriority::ERROR: return 'E';
    case LogPriority::FATAL: return 'F';
  }
  return '?';
}

// Under the log's lock: whether the line is written, counting it when it is a repeat held back.
bool firstTime(const LogLine& line, const char* cause) {
  Repeats& r = repeats();
  if (r.written) return true;
  std::string key(1, priorityLetter(line.priority));
  key += line.tag;
  key += cause ? '\x01' : '\0';
  key += cause ? std::string(cause) : line.text;
  const auto [it, added] = r.index.try_emplace(std::move(key), r.said.size());
  if (added) r.said.push_back(Said{line, cause != nullptr, 0});
  return ++r.said[it->second].times == 1;
}

void emit(const LogLine& line) {
  if (toStderr()) std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(line.priority), line.tag.c_str(), line.text.c_str());
  if (sink()) sink()(line);
}

void write(LogPriority priority, const char* tag, const char* cause, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (needed > 0) {
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), static_cast<size_t>(needed));
  }
  LogLine line{priority, tag ? tag : "", std::move(text)};
  std::lock_guard<std::mutex> lock(logMutex());
  if (firstTime(line, cause)) emit(line);
}

}  // namespace

void logPrint(LogPriority priority, const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write(priority, tag ? tag : "", nullptr, format, args);
  va_end(args);
}

void logPrintCause(LogPriority priority, const char* tag, const char* cause, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write(priority, tag ? tag : "", cause ? cause : "", format, args);
  va_end(args);
}

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write(LogPriority::DEBUG, "engine", nullptr, format, args);
  va_end(args);
}

void setLogSink(LogSink s) {
  std::lock_guard<std::mutex> lock(logMutex());
  sink() = std::move(s);
}

void setLogToStderr(bool enabled) {
  std::lock_guard<std::mutex> lock(logMutex());
  toStderr() = enabled;
}

void setLogRepeats(bool written) {
  std::lock_guard<std::mutex> lock(logMutex());
  repeats().written = written;
}

void logRepeatSummary() {
  std::lock_guard<std::mutex> lock(logMutex());
  Repeats& r = repeats();
  for (const Said& said : r.said) {
    if (said.times < 2) continue;
    LogLine line = said.first;
    line.text.erase(line.text.find_last_not_of(' ') + 1);
    line.text += said.byCause ? " (" + std::to_string(said.times) + " lines like it)"
                              : " (said " + std::to_string(said.times) + " times)";
    emit(line);
  }
  r.index.clear();
  r.said.clear();
}

}  // namespace engine
