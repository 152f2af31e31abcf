#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}

// The target of the game-wide scheduler entries that belong to no node: one-shot delays, the
// sound fades and the Java bridge's pending-callback run. One shared timer lives for the process.
class VoUtilsTimer : public engine::Ref {
 public:
  ~VoUtilsTimer() override = default;

  // The shared timer, made when there is none yet.
  static VoUtilsTimer* shared();
  // Makes a new shared timer; the one it replaces stays alive with whatever runs on it.
  static VoUtilsTimer* makeShared();

  // Runs the function once, `seconds` from now, on the shared timer.
  static void delayExecute(float seconds, const std::function<void(float)>& fn);
  // Runs the function once, `seconds` from now, while the owner lives: the entry belongs to the
  // owner, so it waits while the owner is off stage and goes with the owner's cleanup.
  static void delayExecute(float seconds, const std::function<void(float)>& fn,
                           engine::Node* owner);
  // Schedules one run of the function `seconds` from now under a fresh "_utilsTimer" key.
  void execute(float seconds, const std::function<void(float)>& fn);

  // Schedules one run of the bridge's pending callback in a following frame (once while waiting).
  void start();
  // Runs the bridge's pending callback with the answer it waits for, then drops that answer.
  void onTimer(float dt);

  // Counts the keyed delays of the process; the latest one is keyed "_utilsTimer" + this count.
  static int s_delayCounter;

 private:
  static std::string nextDelayKey();
};
