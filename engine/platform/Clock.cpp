#include "engine/platform/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

namespace {

// Real time starts here, far above the intervals the game measures from a zero start.
constexpr int64_t kRealTimeStartMs = 1000000;

std::atomic<bool> gManual{false};
// Manual time in fractional milliseconds: frame steps of 1/60 s must not be truncated one by one.
std::atomic<double> gManualMs{0.0};

std::chrono::steady_clock::time_point processStart() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}

std::atomic<bool> gFixedCalendar{false};
std::atomic<int64_t> gCalendarSeconds{0};

// Forces the start point to be taken when the program loads, not at the first read.
const auto gStartTaken = processStart();

}  // namespace

int64_t Clock::milliseconds() {
  if (gManual.load(std::memory_order_acquire)) {
    // The small epsilon absorbs the rounding of many added frame steps (999.9999... is 1000).
    return static_cast<int64_t>(std::floor(gManualMs.load(std::memory_order_acquire) + 1e-6));
  }
  const auto elapsed = std::chrono::steady_clock::now() - processStart();
  return kRealTimeStartMs +
         std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

void Clock::useManualTime(int64_t startMs) {
  gManualMs.store(static_cast<double>(startMs), std::memory_order_release);
  gManual.store(true, std::memory_order_release);
}

void Clock::useRealTime() { gManual.store(false, std::memory_order_release); }

bool Clock::isManual() { return gManual.load(std::memory_order_acquire); }

void Clock::advance(double seconds) {
  if (!gManual.load(std::memory_order_acquire)) return;
  if (!(seconds > 0.0)) return;  // time never runs backwards, and NaN moves nothing
  gManualMs.fetch_add(seconds * 1000.0, std::memory_order_acq_rel);
}

int64_t Clock::calendarSeconds() {
  if (gFixedCalendar.load(std::memory_order_acquire)) return gCalendarSeconds.load(std::memory_order_acquire);
  return static_cast<int64_t>(std::time(nullptr));
}

void Clock::useFixedCalendar(int64_t secondsSince1970) {
  gCalendarSeconds.store(secondsSince1970, std::memory_order_release);
  gFixedCalendar.store(true, std::memory_order_release);
}

void Clock::useSystemCalendar() { gFixedCalendar.store(false, std::memory_order_release); }

}  // namespace engine
