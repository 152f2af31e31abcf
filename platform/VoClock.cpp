/*
 * Supplies time, random numbers and delays by passing calls to the engine and VoUtilsTimer. The
 * one state kept here is canClick's map of last accepted times, shared by all callers that use the
 * same name.
 */
#include "platform/VoClock.h"

#include <cstdint>
#include <ctime>

#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "platform/VoUtilsTimer.h"

std::map<std::string, int64_t> VoClock::s_canClickLastTimeMap;

namespace {

std::string localTime(const char* format) {
  std::time_t now = static_cast<std::time_t>(engine::Clock::calendarSeconds());
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  // strftime returns 0 when the text does not fit, which gives an empty string; the longest format
  // used here needs 14 characters and a terminator.
  size_t length = std::strftime(text, sizeof text, format, &parts);
  return std::string(text, length);
}

}  // namespace

int64_t VoClock::millisecond() { return engine::Clock::milliseconds(); }

void VoClock::randomize() {
  // The engine's calendar is the system's unless a host or a test fixed it for repeatable runs.
  engine::Random::seed(static_cast<uint32_t>(engine::Clock::calendarSeconds()));
}

int VoClock::randomInt(int n) {
  // A remainder by zero is undefined, so 0 is returned without drawing a number.
  if (n == 0) return 0;
  return engine::Random::rand() % n;
}

std::string VoClock::getSystemYMDHMS() { return localTime("%Y%m%d%H%M%S"); }

std::string VoClock::getSystemYMD() { return localTime("%Y%m%d"); }

bool VoClock::canClick(const std::string& name, int64_t milliseconds) {
  const int64_t now = millisecond();
  auto it = s_canClickLastTimeMap.find(name);
  if (it == s_canClickLastTimeMap.end()) {
    s_canClickLastTimeMap.emplace(name, now);
    return true;
  }
  // With a limit of 500 and a click accepted at 1000, 1500 is refused and 1501 accepted. Refusals
  // leave the stored time unchanged.
  if (now - it->second <= milliseconds) return false;
  it->second = now;
  return true;
}

void VoClock::delayExecute(float seconds, const std::function<void(float)>& fn) {
  VoUtilsTimer::delayExecute(seconds, fn);
}

void VoClock::delayExecute(float seconds, const std::function<void(float)>& fn,
                           engine::Node* owner) {
  VoUtilsTimer::delayExecute(seconds, fn, owner);
}
