#pragma once

#include <cstdint>

namespace engine {

// The engine's one millisecond clock. Real time by default (monotonic, started well above
// 1,000 ms so that "now minus an unset zero" is always a long interval); tests switch it to
// manual time and the director advances it by each stepped frame's dt.
class Clock {
 public:
  // The current time in whole milliseconds.
  static int64_t milliseconds();
  // Switches to manual time starting at the given millisecond.
  static void useManualTime(int64_t startMs);
  // Switches back to real time.
  static void useRealTime();
  // Whether the clock only moves when advanced.
  static bool isManual();
  // Moves manual time forward by a number of seconds (fractions of a millisecond are kept, so
  // sixty frames of 1/60 s make exactly one second); does nothing in real time.
  static void advance(double seconds);

  // The calendar time in seconds since 1970 (UTC) that dates are made from: the system's, or the
  // one a test fixed so that dates can be checked by value.
  static int64_t calendarSeconds();
  static void useFixedCalendar(int64_t secondsSince1970);
  static void useSystemCalendar();
};

}  // namespace engine
