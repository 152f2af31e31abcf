#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {
class Node;
}  // namespace engine

// Time, chance and throttles of the framework: the engine clock, the one random source, local
// dates, the click throttle and delayed calls.
class VoClock {
 public:
  // The engine clock in milliseconds: the time base of taps, drags, throttles and game steps.
  static int64_t millisecond();
  // Seeds the one random source with the current time in seconds.
  static void randomize();
  // A draw from 0 to n - 1 for a positive n; 0 when n is 0.
  static int randomInt(int n);

  // Local date and time as "YYYYMMDDhhmmss".
  static std::string getSystemYMDHMS();
  // Local date as "YYYYMMDD".
  static std::string getSystemYMD();
  // True when more than `milliseconds` passed since the last accepted call with this name.
  static bool canClick(const std::string& name, int64_t milliseconds);
  static std::map<std::string, int64_t> s_canClickLastTimeMap;

  // --- delayed calls ---
  // Runs the function once, `seconds` from now, from the frame loop (never inside this call).
  static void delayExecute(float seconds, const std::function<void(float)>& fn);
  // The same, tied to a node: it waits while the node is off stage and is dropped when the node is
  // cleaned up or destroyed, so it never runs into a node that no longer exists.
  static void delayExecute(float seconds, const std::function<void(float)>& fn, engine::Node* owner);
};
