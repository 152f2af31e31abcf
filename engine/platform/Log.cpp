#include "engine/platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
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

void write(LogPriority priority, const char* tag, const char* format, va_list args) {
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
  std::lock_guard<std::mutex> lock(logMutex());
  if (toStderr()) std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(priority), tag, text.c_str());
  if (sink()) sink()(LogLine{priority, tag ? tag : "", text});
}

}  // namespace

void logPrint(LogPriority priority, const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write(priority, tag ? tag : "", format, args);
  va_end(args);
}

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write(LogPriority::DEBUG, "engine", format, args);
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

}  // namespace engine
